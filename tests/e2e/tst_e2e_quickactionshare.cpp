// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopSession.h"
#include "platform/Defaults.h"
#include "preferences/QuickActionShare.h"
#include "testmain/BuiltProgram.h"
#include "testmain/FixtureCopy.h"
#include "testmain/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

// A quick action shared as a link by the Quick Actions tab, handed to the real `jorvane` in
// its own X server and confirmed there: it is stored with a new identifier, and its list step
// names the receiving store's list of the shared title.
class TestE2eQuickActionShare : public QObject
{
    Q_OBJECT

private:
    // Path of the built program, used both for the instance under test and for the second call
    // that hands over the link.
    static QString program() { return jv::test::builtProgram(QStringLiteral("bin/jorvane")); }

    // Members are destroyed in reverse order after the destructor body has run, so the program has
    // ended before its X server and its folders go away. Keep home and desktop declared ahead of
    // process.
    struct Run
    {
        QTemporaryDir home;
        jv::test::DesktopSession desktop;
        QProcess process;
        QByteArray output;
        QProcessEnvironment env;

        // Does nothing once terminate() has seen the program exit; it matters when a failed check
        // leaves the test early with the program still running.
        ~Run()
        {
            if (process.state() != QProcess::NotRunning) {
                process.terminate();
                if (!process.waitForFinished(30000))
                    process.kill();
            }
        }
        QString path(const char *folder) const
        {
            return home.filePath(QString::fromLatin1(folder));
        }
        // Gathers output until the pattern matches the text after byte offset from. The whole
        // stretch is matched again on each pass, so a line that arrives in two reads is still
        // found. Gives false when the time is up or the program has ended.
        bool waitFor(const QRegularExpression &pattern, int milliseconds, qsizetype from = 0)
        {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                output += process.readAll();
                if (pattern.match(QString::fromUtf8(output.mid(from))).hasMatch())
                    return true;
                // Tested after the match, so text already received counts even when the program
                // has just ended.
                if (waited.elapsed() > milliseconds || process.state() != QProcess::Running)
                    return false;
                process.waitForReadyRead(100);
            }
        }
        // Runs a second program to its end in the same environment. Only a normal exit with code 0
        // within 30 seconds gives true; a failed start, a crash or a timeout gives false.
        bool run(const QString &command, const QStringList &arguments)
        {
            QProcess other;
            other.setProcessEnvironment(env);
            other.setProcessChannelMode(QProcess::MergedChannels);
            other.start(command, arguments);
            return other.waitForFinished(30000) && other.exitStatus() == QProcess::NormalExit &&
                   other.exitCode() == 0;
        }
    };

    void start(Run &run, const QString &calendarRoot)
    {
        // A desktop of the test's own: an X server with a window manager.
        QString error;
        QVERIFY2(run.desktop.start(&error), qPrintable(error));
        QProcessEnvironment env = run.desktop.environment(QProcessEnvironment::systemEnvironment());
        // mkpath also makes the parents: "config/jorvane" yields the "config" folder that
        // XDG_CONFIG_HOME names below.
        for (const char *folder : {"home", "data", "config/jorvane", "cache", "runtime"})
            QDir(run.home.path()).mkpath(QString::fromLatin1(folder));
        // The XDG rules ask for a runtime folder that only its owner can access, hence mode 0700.
        QFile::setPermissions(run.path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), run.path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), run.path("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), run.path("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), run.path("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run.path("runtime"));
        // The program is quiet unless asked: the lines waited for are its informational ones,
        // and the windows it shows are named in its debug lines ("window shown: ...").
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("jv.app.debug=true"));
        // The test presses keys in real X windows, so this replaces a platform such as offscreen
        // inherited from the caller.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("JORVANE_CONFIG_DIR"));
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), calendarRoot);
        // Kept for Run::run(): the call with the link must see the same runtime and data folders
        // as the running program.
        run.env = env;
        run.process.setProcessEnvironment(env);
        // waitFor() reads standard output only, while Qt's log lines usually go to standard error;
        // without merging they would be missed.
        run.process.setProcessChannelMode(QProcess::MergedChannels);
        run.process.start(program(), {});
        QVERIFY(run.process.waitForStarted(10000));
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("window painted after")), 60000),
                 run.output.constData());
    }

    // The stored quick actions, read from the shared suite's file as another program reads it.
    static QVariantList storedQuickActions(Run &run)
    {
        // The database's file name is not assumed: the files are tried in name order, and the
        // first that holds the key decides, even if its list is empty. No such file gives an empty
        // list.
        const QDir group(run.path("data") + QStringLiteral("/jorvane/group"));
        for (const QString &name : group.entryList({QStringLiteral("*.sqlite")}, QDir::Files)) {
            jv::Defaults suite(group.filePath(name));
            const QVariant value = suite.objectForKey(QStringLiteral("jvQuickActions2"));
            if (value.isValid())
                return value.toList();
        }
        return {};
    }

    // Ends the program through the process id on the first line of its lock file and expects an
    // orderly exit.
    static void terminate(Run &run)
    {
        QFile lock(run.path("runtime") + QStringLiteral("/jorvane/instance.lock"));
        QVERIFY(lock.open(QIODevice::ReadOnly));
        const qint64 pid = lock.readLine().trimmed().toLongLong();
        // Unreadable text converts to 0, and kill() with 0 would signal the test's own process
        // group.
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(run.process.waitForFinished(60000));
        run.output += run.process.readAll();
        // Death by the signal itself would be reported as CrashExit, so this shows that the
        // program handles SIGTERM.
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.process.exitCode() == 0, run.output.constData());
    }

private slots:
    void init() { QVERIFY(QFile::exists(program())); }

    void sharedLinkIsImportedAfterConfirmation()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        start(run, vdir.root());

        // Made on the sending computer, where the list has another identifier.
        const QVariantMap shared{
            {QStringLiteral("identifier"), QStringLiteral("SENDER-QA-1")},
            {QStringLiteral("title"), QStringLiteral("To groceries")},
            {QStringLiteral("actions"),
             QVariantList{QVariantMap{
                 {QStringLiteral("type"), 8},
                 {QStringLiteral("detailType"), 1},
                 {QStringLiteral("textArray"), QStringList{QStringLiteral("SENDER-LIST")}}}}}};
        // The callback gives the title for a list identifier: "SENDER-LIST" becomes "Groceries", a
        // title that means something in another store too.
        const QString link = jv::QuickActionShare::link(shared, [](const QString &identifier) {
            return identifier == QStringLiteral("SENDER-LIST") ? QStringLiteral("Groceries")
                                                               : QString();
        });
        QVERIFY(!link.isEmpty());
        // Taken before the link is sent, so the waits below cannot match lines printed during
        // startup.
        const qsizetype mark = run.output.size();
        // The second call must exit with 0, while the request is then looked for in the first
        // program's output: the link has to reach the instance already running.
        QVERIFY(run.run(program(), {link}));
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("open request jorvane3://qa")),
                             30000, mark),
                 run.output.constData());
        // Cancel is the default: the user turns to the confirmation and chooses Import.
        QVERIFY2(
            run.waitFor(QRegularExpression(QStringLiteral("window shown: importConfirmation ")),
                        30000, mark),
            run.output.constData());
        const quint64 confirmation = jv::test::DesktopSession::shownWindow(
            run.output, QStringLiteral("importConfirmation"), mark);
        QVERIFY(confirmation != 0);
        // xdotool sends keys to the focused window when none is named, so the confirmation must be
        // active first.
        QVERIFY(run.desktop.activate(confirmation));
        QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")};
        // Each key becomes an argument of its own: a value of the form "a b" adds two, pressed in
        // that order.
        keys << QString::fromLatin1(JV_IMPORT_KEYS).split(QLatin1Char(' '));
        QVERIFY(run.desktop.run(QStringLiteral("xdotool"), keys));
        QVERIFY2(
            run.waitFor(QRegularExpression(QStringLiteral("imported a quick action")), 30000, mark),
            run.output.constData());

        // Filtered by title, since the store may hold other quick actions; exactly one match also
        // rules out a double import.
        QVariantList imports;
        for (const QVariant &stored : storedQuickActions(run)) {
            if (stored.toMap().value(QStringLiteral("title")).toString() ==
                QLatin1String("To groceries"))
                imports << stored;
        }
        QCOMPARE(imports.size(), 1);
        const QVariantMap imported = imports.first().toMap();
        const QString identifier = imported.value(QStringLiteral("identifier")).toString();
        QVERIFY(!identifier.isEmpty());
        QVERIFY(identifier != QStringLiteral("SENDER-QA-1"));
        const QStringList lists = imported.value(QStringLiteral("actions"))
                                      .toList()
                                      .first()
                                      .toMap()
                                      .value(QStringLiteral("textArray"))
                                      .toStringList();
        QCOMPARE(lists.size(), 1);
        // Mapped by title to the receiving store's own list: an entry without a list of that
        // title would have been dropped.
        QVERIFY(lists.first() != QStringLiteral("SENDER-LIST"));
        QVERIFY(!lists.first().isEmpty());
        terminate(run);
    }
};

JV_TEST_MAIN(TestE2eQuickActionShare)
#include "tst_e2e_quickactionshare.moc"
