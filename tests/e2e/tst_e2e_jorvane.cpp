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

// The real `jorvane` in a real X server (xvfb-run) on an empty home: the window appears, shows
// the store's lists, and SIGTERM ends the program cleanly.
class TestE2eJorvane : public QObject
{
    Q_OBJECT

private:
    static QString program() { return QStringLiteral(JV_BINARY_DIR "/bin/jorvane"); }

    struct Run
    {
        QTemporaryDir home;
        QProcess process;
        QByteArray output;

        // A test that failed half-way still ends the program, so that neither it nor its X
        // server outlives the test.
        ~Run()
        {
            if (process.state() == QProcess::NotRunning)
                return;
            QFile lock(path("runtime") + QStringLiteral("/jorvane/instance.lock"));
            const qint64 pid =
                lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
            if (pid > 0)
                ::kill(pid_t(pid), SIGTERM);
            if (!process.waitForFinished(30000))
                process.kill();
        }

        QString path(const char *folder) const
        {
            return home.filePath(QString::fromLatin1(folder));
        }

        bool waitFor(const QRegularExpression &pattern, int milliseconds,
                     QRegularExpressionMatch *found = nullptr)
        {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                output += process.readAll();
                const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(output));
                if (match.hasMatch()) {
                    if (found)
                        *found = match;
                    return true;
                }
                if (waited.elapsed() > milliseconds || process.state() != QProcess::Running)
                    return false;
                process.waitForReadyRead(100);
            }
        }
    };

    void start(Run &run, const QString &calendarRoot)
    {
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        QVERIFY2(!xvfbRun.isEmpty(), "xvfb-run is missing: bash scripts/deps.sh installs it");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *folder : {"home", "data", "config", "cache", "runtime"})
            QDir(run.home.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(run.path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), run.path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), run.path("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), run.path("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), run.path("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run.path("runtime"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("JORVANE_CALENDAR_ROOT"));
        if (!calendarRoot.isEmpty())
            env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), calendarRoot);
        run.process.setProcessEnvironment(env);
        run.process.setProcessChannelMode(QProcess::MergedChannels);
        run.process.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"),
                                    QStringLiteral("-screen 0 1280x800x24"), program()});
        QVERIFY(run.process.waitForStarted(10000));
    }

    // The first painted window. How soon it comes is measured by bench/ui/bench_startup on a
    // Release build; here the time is only reported.
    void expectWindow(Run &run)
    {
        QRegularExpressionMatch painted;
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("window painted after (\\d+) ms")),
                             60000, &painted),
                 run.output.constData());
        qInfo("%s", qPrintable(painted.captured(0)));
    }

    void terminate(Run &run)
    {
        QFile lock(run.path("runtime") + QStringLiteral("/jorvane/instance.lock"));
        QVERIFY(lock.open(QIODevice::ReadOnly));
        const qint64 pid = lock.readLine().trimmed().toLongLong();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(run.process.waitForFinished(60000));
        run.output += run.process.readAll();
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.process.exitCode() == 0, run.output.constData());
        QVERIFY2(run.output.contains("terminated"), run.output.constData());
    }

private slots:
    void init() { QVERIFY(QFile::exists(program())); }

    void emptyHomeGetsTheDefaultStore()
    {
        Run run;
        start(run, {});
        expectWindow(run);
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("lists: .*Reminders")), 30000),
                 run.output.constData());
        const QString calendars = run.path("data") + QStringLiteral("/jorvane/calendars/local");
        QVERIFY(QFileInfo::exists(calendars + QStringLiteral("/reminders/displayname")));
        QVERIFY(QFileInfo::exists(calendars + QStringLiteral("/calendar/displayname")));
        terminate(run);
    }

    void copiedVdirShowsItsLists()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        start(run, vdir.root());
        expectWindow(run);
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral(
                                 "[1-9]\\d* tasks; lists: .*Groceries.*Work Projects")),
                             30000),
                 run.output.constData());
        terminate(run);
        // The user's files are as they were: nothing was added to the vdir.
        QVERIFY(!QFileInfo::exists(vdir.path(QStringLiteral("local"))));
    }
};

JV_TEST_MAIN(TestE2eJorvane)
#include "tst_e2e_jorvane.moc"
