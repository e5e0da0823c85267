// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopSession.h"
#include "platform/Defaults.h"
#include "testmain/BuiltProgram.h"
#include "testmain/FixtureCopy.h"
#include "testmain/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include <csignal>

// The real `jorvane` in its own X server: "jorvane3" URLs handed over by a second start, URLs
// of other schemes, and the global hot key pressed through the X server (xdotool).
class TestE2eExternal : public QObject
{
    Q_OBJECT

private:
    // The path comes from the build, not from PATH, so an installed copy of the program is not run
    // by mistake; init() checks that the file exists before each test.
    static QString program() { return jv::test::builtProgram(QStringLiteral("bin/jorvane")); }

    // Members are destroyed in reverse order after the destructor's body has run. The program is
    // therefore ended while its X server and its home folder still exist; declaring `desktop` or
    // `home` below `process` would not change the body, but would take them away before the
    // process object is gone.
    struct Run
    {
        QTemporaryDir home;
        jv::test::DesktopSession desktop;
        QProcess process;
        // All that the program has printed so far. It is appended to and not cut, because the
        // tests keep its size at some moment as a mark and later search from that byte on.
        QByteArray output;
        // Filled by start(). A second start needs this same environment: with another runtime or
        // config folder it would not meet the running program.
        QProcessEnvironment env;

        // After terminate() the process has ended and this does nothing. It matters when a failed
        // check returns from a test early. After kill() no wait is needed here, as the destructor
        // of QProcess waits for the end itself.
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

        // Searches the output from byte `from` on until the pattern matches, the time is over or
        // the program has ended. The text is searched as a whole in each round, so a line that
        // arrives in two pieces still matches once its second piece is there.
        bool waitFor(const QRegularExpression &pattern, int milliseconds, qsizetype from = 0)
        {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                // Reading and matching come before the check of the state, so that the last words
                // of a program that has just ended are still searched.
                output += process.readAll();
                // The bytes are cut before they are decoded, since `from` counts bytes of the
                // output and not characters.
                if (pattern.match(QString::fromUtf8(output.mid(from))).hasMatch())
                    return true;
                if (waited.elapsed() > milliseconds || process.state() != QProcess::Running)
                    return false;
                // No event loop runs here, so this call is what takes in new output and notices
                // the program's end. Its 100 ms also bound how far the wait can overrun its limit.
                process.waitForReadyRead(100);
            }
        }

        // A second start of the program with these arguments; true when it handed them over
        // and ended.
        bool second(const QStringList &arguments)
        {
            // A start that has not ended after 30 seconds counts as a failure, and the destructor
            // of `other` then kills it. True says no more than that this process ended with status
            // 0; what the running program made of the request has to be read from its own output,
            // so the callers follow up with waitFor().
            QProcess other;
            other.setProcessEnvironment(env);
            other.setProcessChannelMode(QProcess::MergedChannels);
            other.start(program(), arguments);
            const bool ended = other.waitForFinished(30000);
            if (!ended || other.exitStatus() != QProcess::NormalExit || other.exitCode() != 0) {
                qWarning("second start: ended %d, code %d: %s", ended, other.exitCode(),
                         other.readAll().constData());
                return false;
            }
            return true;
        }

        bool xdotool(const QStringList &arguments, QByteArray *printed = nullptr)
        {
            return desktop.run(QStringLiteral("xdotool"), arguments, printed);
        }

        // Waits for the program to show the window named NAME after `from` bytes of its
        // output, gives it the keyboard through the window manager and presses KEYS there.
        bool pressIn(const QString &name, qsizetype from, const QString &keys)
        {
            // The name is escaped and followed by a blank, so a window whose name merely begins
            // with this one does not end the wait.
            if (!waitFor(QRegularExpression(QStringLiteral("window shown: ") +
                                            QRegularExpression::escape(name) + QLatin1Char(' ')),
                         60000, from))
                return false;
            // If the window was shown more than once since `from`, the last identifier is taken,
            // as an earlier one may belong to a window that is gone.
            const quint64 window = jv::test::DesktopSession::shownWindow(output, name, from);
            // The order counts: `key` is given no window and goes to whichever has the keyboard,
            // so activate() must have succeeded first. An identifier of 0 means that none was
            // found in the output.
            return window != 0 && desktop.activate(window) &&
                   xdotool({QStringLiteral("key"), keys});
        }
    };

    // Brings up the desktop, the folders, the environment and the stored hot key, then the
    // program, and returns once the first window is painted. The order is fixed: the display's
    // number is known only when the desktop runs, and the hot key must be stored before the
    // program reads its settings.
    void start(Run &run, const QString &calendarRoot)
    {
        // A desktop of the test's own: an X server with a window manager.
        QString error;
        QVERIFY2(run.desktop.start(&error), qPrintable(error));
        QProcessEnvironment env = run.desktop.environment(QProcessEnvironment::systemEnvironment());
        // "config/jorvane" is made in full because the settings database is written there before
        // the program has run for the first time.
        for (const char *folder : {"home", "data", "config/jorvane", "cache", "runtime"})
            QDir(run.home.path()).mkpath(QString::fromLatin1(folder));
        // Mode 0700: the XDG base directory specification wants the runtime folder to be
        // accessible to its owner alone.
        QFile::setPermissions(run.path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // HOME and the XDG folders all point into the run's temporary folder, so the test neither
        // reads nor changes the settings, data or cache of the user who runs it.
        env.insert(QStringLiteral("HOME"), run.path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), run.path("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), run.path("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), run.path("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run.path("runtime"));
        // The X11 plugin of Qt is named outright, since xdotool and wmctrl can find and drive X
        // windows only.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The program names the windows it shows ("window shown: ..."), by which the test
        // finds them.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("jv.app.debug=true"));
        // A value inherited from the shell that runs the tests must not reach the program beside
        // the folders set above.
        env.remove(QStringLiteral("JORVANE_CONFIG_DIR"));
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), calendarRoot);
        // Kept before the program starts, so that second() passes on exactly what the first start
        // got.
        run.env = env;

        // Hot key 1 is Ctrl+Alt+J, recorded as the preferences record it.
        {
            // The block ends the life of this object before the program is started on the same
            // database file.
            jv::Defaults standard(run.path("config") + QStringLiteral("/jorvane/defaults.sqlite"));
            // Stored as plain numbers: Key_J is 0x4a, that is 74, and Control (0x04000000) with
            // Alt (0x08000000) gives 0x0c000000, that is 201326592. hotKeyTogglesTheMainWindow()
            // presses the same combination as "ctrl+alt+j", so the two have to change together.
            standard.setValue(QStringLiteral("shortcut"),
                              QVariantMap{{QStringLiteral("keyCode"), qlonglong(Qt::Key_J)},
                                          {QStringLiteral("modifierFlags"),
                                           qlonglong(Qt::ControlModifier | Qt::AltModifier)}});
        }

        run.process.setProcessEnvironment(env);
        run.process.setProcessChannelMode(QProcess::MergedChannels);
        run.process.start(program(), {});
        QVERIFY(run.process.waitForStarted(10000));
        // Searched from the first byte, as the line may already have been read. A mark that a test
        // takes after this call leaves out the output of the start.
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("window painted after")), 60000),
                 run.output.constData());
    }

    // Ends the program as a session does and requires a clean end. The signal goes to the process
    // named in the lock file, while the wait is on the process the test started, so this also
    // shows that the lock belongs to the running instance.
    void terminate(Run &run)
    {
        QFile lock(run.path("runtime") + QStringLiteral("/jorvane/instance.lock"));
        QVERIFY(lock.open(QIODevice::ReadOnly));
        const qint64 pid = lock.readLine().trimmed().toLongLong();
        // A line that is no number gives 0, and kill() with 0 would signal the test's own process
        // group.
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(run.process.waitForFinished(60000));
        run.output += run.process.readAll();
        // A SIGTERM left to its default action would be reported as a crash, so a normal exit with
        // status 0 shows that the program handled the signal and shut down by itself.
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.process.exitCode() == 0, run.output.constData());
    }

    // The .ics files under the folder whose SUMMARY is one of the titles, by title.
    static QMap<QString, QString> filesTitled(const QString &root, const QStringList &titles)
    {
        // The keys are titles, so the size tells how many of the titles were found; a second file
        // with the same title replaces the path of the first.
        QMap<QString, QString> found;
        QDirIterator it(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // A file can vanish or be replaced between the listing and the opening while the
            // program writes; it is passed over and looked at again in the caller's next round.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            // The line break on both sides makes the match exact: "a" is found in "SUMMARY:a" but
            // not in "SUMMARY:apples". Both endings, CRLF and LF, are accepted. A title so long
            // that its line is folded would not be found.
            for (const QString &title : titles)
                if (text.contains(QStringLiteral("\nSUMMARY:") + title + QStringLiteral("\r")) ||
                    text.contains(QStringLiteral("\nSUMMARY:") + title + QStringLiteral("\n")))
                    found.insert(title, path);
        }
        return found;
    }

private slots:
    void init() { QVERIFY(QFile::exists(program())); }

    // A URL handed over by a second start asks first; confirmed, it writes one task per line
    // a second apart, due at the next 14:00. A URL of another scheme opens nothing.
    void urlAddAsksThenWrites()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        start(run, vdir.root());
        const qsizetype mark = run.output.size();
        // Taken before the request, because the expected due day below is reckoned from the moment
        // of asking and not from the moment of the check.
        const QDateTime asked = QDateTime::currentDateTime();
        // "a%0A%0Ab" decodes to three lines, "a", an empty one and "b". Two tasks are expected, so
        // the empty line must not become a task.
        QVERIFY(run.second({QStringLiteral("jorvane3://add?title=a%0A%0Ab&multiple=1&due=14:00")}));
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("asking before creating 2 tasks")),
                             30000, mark),
                 run.output.constData());
        // Nothing is written before the answer; the question does not take the keyboard by
        // itself, and Return there is Cancel: the user turns to it and answers Create (Alt+C).
        QTest::qWait(1500);
        QVERIFY(filesTitled(vdir.root(), {QStringLiteral("a"), QStringLiteral("b")}).isEmpty());
        QVERIFY2(run.pressIn(QStringLiteral("urlAddConfirmation"), mark, QStringLiteral("alt+c")),
                 run.output.constData());
        QMap<QString, QString> files;
        QElapsedTimer waited;
        waited.start();
        // The program's output is read along with the files, so that the message of a failure
        // below holds what it printed in the meantime.
        while (files.size() < 2 && waited.elapsed() < 30000) {
            QTest::qWait(100);
            run.output += run.process.readAll();
            files = filesTitled(vdir.root(), {QStringLiteral("a"), QStringLiteral("b")});
        }
        QVERIFY2(files.size() == 2, run.output.constData());
        // Measured from "a" to "b", so the order counts too: with "a" at 10:00:00.0 and "b" at
        // 10:00:01.1 this is 1100, and with "b" written first it is negative and fails. The bounds
        // leave room around the one second for a busy machine.
        const qint64 apart =
            QFileInfo(files.value(QStringLiteral("a")))
                .lastModified()
                .msecsTo(QFileInfo(files.value(QStringLiteral("b"))).lastModified());
        QVERIFY2(apart >= 700 && apart <= 3000, qPrintable(QString::number(apart)));
        // Asked at 13:59 the tasks are due today; asked at 14:00 sharp or later they are due
        // tomorrow, as the comparison is strict.
        const QDate dueDay = asked.time() < QTime(14, 0) ? asked.date() : asked.date().addDays(1);
        for (const QString &path : files) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // Takes "DUE:20260502T120000Z" as well as "DUE;TZID=Europe/Berlin:20260502T140000";
            // the second group is empty without the Z. A date alone has no time part, does not
            // match and fails the test.
            const QRegularExpressionMatch due =
                QRegularExpression(QStringLiteral("\nDUE[^:]*:(\\d{8}T\\d{6})(Z?)")).match(text);
            QVERIFY2(due.hasMatch(), qPrintable(text));
            QDateTime moment =
                QDateTime::fromString(due.captured(1), QStringLiteral("yyyyMMdd'T'HHmmss"));
            // The parsed moment is in local time. With a Z the same clock reading is first
            // declared to be UTC and then converted: at two hours ahead of UTC, 120000Z becomes
            // 14:00. Without a Z the reading is compared as it stands.
            if (!due.captured(2).isEmpty()) {
                moment.setTimeZone(QTimeZone::utc());
                moment = moment.toLocalTime();
            }
            QCOMPARE(moment.date(), dueDay);
            QCOMPARE(moment.time(), QTime(14, 0));
        }

        const qsizetype before = run.output.size();
        // The second start has to end with status 0 for a foreign scheme too; the refusal is
        // looked for in the output of the running program.
        QVERIFY(run.second({QStringLiteral("https://example.org")}));
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("ignored")), 20000, before),
                 run.output.constData());
        // Checked after "ignored" has been seen, so the program has dealt with the URL by then and
        // the absence of the line means something.
        QVERIFY(!run.output.mid(before).contains("open request"));
        terminate(run);
    }

    // "smartadd" asks first; confirmed, the words of the text become the task's priority, due
    // day and time, list and notes, and todoman reads the one new file as such.
    void smartAddWritesOneTask()
    {
        const QString todomanProgram = QStandardPaths::findExecutable(QStringLiteral("todoman"));
        if (todomanProgram.isEmpty())
            QSKIP("todoman is not installed");
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        start(run, vdir.root());
        const qsizetype mark = run.output.size();
        const QDateTime asked = QDateTime::currentDateTime();
        // Decoded, the text is "!! buy milk tomorrow 5pm /Groc #home". The checks below expect
        // "!!" as priority 5, "tomorrow 5pm" as 17:00 on the next day, "/Groc" as the list
        // Groceries, "#home" as the notes and the remaining words as the title.
        QVERIFY(run.second({QStringLiteral(
            "jorvane3://smartadd?text=%21%21%20buy%20milk%20tomorrow%205pm%20%2FGroc%20%23home")}));
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("asking before creating 1 tasks")),
                             30000, mark),
                 run.output.constData());
        // Nothing is written before the answer.
        QTest::qWait(1500);
        QVERIFY(filesTitled(vdir.root(), {QStringLiteral("buy milk")}).isEmpty());
        QVERIFY2(run.pressIn(QStringLiteral("urlAddConfirmation"), mark, QStringLiteral("alt+c")),
                 run.output.constData());
        QMap<QString, QString> files;
        QElapsedTimer waited;
        waited.start();
        while (files.isEmpty() && waited.elapsed() < 30000) {
            QTest::qWait(100);
            run.output += run.process.readAll();
            files = filesTitled(vdir.root(), {QStringLiteral("buy milk")});
        }
        QVERIFY2(files.size() == 1, run.output.constData());
        QVERIFY2(files.first().contains(QStringLiteral("/groceries/")), qPrintable(files.first()));

        const QString config = run.path("todoman.py");
        {
            QFile file(config);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Just %1 and %2 are places for arg(); "%Y" or "%H" have no digit and stay as they
            // are. Both values go in with one call, so a "%2" inside the first path would not be
            // replaced. The pattern reaches two levels down, as in "personal/groceries".
            file.write(QStringLiteral("path = \"%1/*/*\"\ndate_format = \"%Y-%m-%d\"\n"
                                      "time_format = \"%H:%M\"\ncolor = \"never\"\n"
                                      "cache_path = \"%2/todoman.sqlite3\"\n")
                           .arg(vdir.root(), run.path("cache"))
                           .toUtf8());
        }
        QProcess todoman;
        QProcessEnvironment todomanEnv = run.env;
        todomanEnv.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        todomanEnv.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        todoman.setProcessEnvironment(todomanEnv);
        todoman.start(todomanProgram,
                      {QStringLiteral("--config"), config, QStringLiteral("--porcelain"),
                       QStringLiteral("list"), QStringLiteral("--status"), QStringLiteral("ANY")});
        QVERIFY(todoman.waitForFinished(60000));
        const QByteArray listed = todoman.readAllStandardOutput();
        QVERIFY2(todoman.exitCode() == 0, todoman.readAllStandardError().right(800).constData());
        QJsonObject task;
        for (const QJsonValue &value : QJsonDocument::fromJson(listed).array())
            if (value.toObject().value(QStringLiteral("summary")).toString() ==
                QLatin1String("buy milk"))
                task = value.toObject();
        QVERIFY2(!task.isEmpty(), listed.constData());
        QCOMPARE(task.value(QStringLiteral("list")).toString(), QStringLiteral("Groceries"));
        QCOMPARE(task.value(QStringLiteral("priority")).toInt(), 5);
        QCOMPARE(task.value(QStringLiteral("description")).toString(), QStringLiteral("#home"));
        const QDateTime due =
            QDateTime::fromSecsSinceEpoch(task.value(QStringLiteral("due")).toInteger());
        QCOMPARE(due, QDateTime(asked.date().addDays(1), QTime(17, 0)));
        terminate(run);
    }

    // A task link opened after a search link shows the task in its own list, not in the
    // list of search results, which does not hold it; again after another search.
    void taskLinkAfterSearchShowsTheTask()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        start(run, vdir.root());
        // A search needs tasks to look in. The line may have come during start(), so the whole
        // output is searched and not just what follows.
        QVERIFY2(
            run.waitFor(QRegularExpression(QStringLiteral("tasks published \\(\\d+, fetched\\)")),
                        60000),
            run.output.constData());
        // Each pair joins a search word with a task that this search does not find: "lemons" goes
        // with the report, "quarterly" with the oat milk. The second round begins with the task of
        // the first still shown.
        const QList<std::pair<const char *, const char *>> searches = {
            {"lemons", "7a0b9c22-report"}, {"quarterly", "5f1c2a10-oat"}};
        for (const auto &[keyword, task] : searches) {
            qsizetype mark = run.output.size();
            QVERIFY(run.second(
                {QStringLiteral("jorvane3://search?keyword=") + QString::fromLatin1(keyword)}));
            QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("window shows 1 tasks")), 30000,
                                 mark),
                     run.output.constData());
            // The mark moves on, so that a selection made by the search itself is not taken for
            // the answer to the task link.
            mark = run.output.size();
            QVERIFY(run.second(
                {QStringLiteral("jorvane3://task?identifier=") + QString::fromLatin1(task)}));
            QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("list selects ") +
                                                    QString::fromLatin1(task)),
                                 30000, mark),
                     run.output.constData());
        }
        terminate(run);
    }

    // The global hot key closes the main window while it is the active window and brings it
    // back when pressed again; the program keeps running in between. The window comes back
    // where it was, not where the window manager would place a new one.
    void hotKeyTogglesTheMainWindow()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        start(run, vdir.root());
        // Looked up without a wait: the line must have been printed by the time the first window
        // was painted.
        QVERIFY2(run.output.contains("hot key Jorvane3 registered"), run.output.constData());
        // The start of an xdotool command chain; a command appended to it acts on the window
        // found. The name is anchored on both sides, so a window with a longer title is not taken,
        // and "--onlyvisible" leaves out the window while it is closed.
        const QStringList window = {QStringLiteral("search"), QStringLiteral("--sync"),
                                    QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QStringLiteral("^Jorvane$")};
        // Gives the place as "x,y", or an empty text when no window was found or a coordinate is
        // negative.
        const auto position = [&run, &window] {
            QByteArray printed;
            run.xdotool(window + QStringList{QStringLiteral("getwindowgeometry")}, &printed);
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("Position: (\\d+,\\d+)"))
                    .match(QString::fromUtf8(printed));
            return match.captured(1);
        };
        // Moved away from where the manager first put it. Otherwise a newly placed window could
        // land on the same spot and the comparison below would pass with nothing restored.
        QVERIFY(
            run.xdotool(window + QStringList{QStringLiteral("windowmove"), QStringLiteral("--sync"),
                                             QStringLiteral("251"), QStringLiteral("177")}));
        QVERIFY(run.xdotool(
            window + QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync")}));
        // Read back and not taken as 251,177, since the frame the window manager adds can shift
        // the reported figures.
        const QString before = position();
        QVERIFY(!before.isEmpty());
        // The third press shows that the toggle still works after the window has come back once.
        const QStringList expected = {QStringLiteral("closed"), QStringLiteral("shown"),
                                      QStringLiteral("closed")};
        for (const QString &state : expected) {
            const qsizetype mark = run.output.size();
            QTest::qWait(300);
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+j")}));
            QVERIFY2(
                run.waitFor(QRegularExpression(QStringLiteral("hot key: main window ") + state),
                            10000, mark),
                run.output.constData());
            if (state == QLatin1String("shown")) {
                // The program's line can come before the window manager has mapped and moved the
                // window, so both checks are repeated until they hold.
                QTRY_VERIFY_WITH_TIMEOUT(!position().isEmpty(), 10000);
                QTRY_COMPARE_WITH_TIMEOUT(position(), before, 10000);
                // The next press is expected to close the window, which happens while it is the
                // active one.
                QVERIFY(run.xdotool(window + QStringList{QStringLiteral("windowactivate"),
                                                         QStringLiteral("--sync")}));
            }
        }
        QVERIFY(run.process.state() == QProcess::Running);
        terminate(run);
    }
};

JV_TEST_MAIN(TestE2eExternal)
#include "tst_e2e_external.moc"
