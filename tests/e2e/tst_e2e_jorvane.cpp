// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "testmain/FixtureCopy.h"
#include "testmain/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#ifdef JV_E2E_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

// The real `jorvane` in a real X server (xvfb-run) on an empty home: the window appears, shows
// the store's lists, and SIGTERM ends the program cleanly. In an X server of the test's own
// (driven with xdotool): every way of ending the program writes the edits made just before,
// and a program killed after an edit writes it at its next start.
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
        // With an X server of the test's own: the server, its display and the program's
        // environment.
        QProcess xserver;
        QString display;
        QProcessEnvironment env;

        // A test that failed half-way still ends the program, so that neither it nor its X
        // server outlives the test.
        ~Run()
        {
            if (process.state() != QProcess::NotRunning) {
                const qint64 pid = programPid();
                if (pid > 0)
                    ::kill(pid_t(pid), SIGTERM);
                if (!process.waitForFinished(30000))
                    process.kill();
            }
            if (xserver.state() != QProcess::NotRunning) {
                xserver.terminate();
                if (!xserver.waitForFinished(10000))
                    xserver.kill();
            }
        }

        qint64 programPid() const
        {
            // Under xvfb-run the program is a grandchild: its lock file names it.
            QFile lock(path("runtime") + QStringLiteral("/jorvane/instance.lock"));
            return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
        }

        bool xdotool(const QStringList &arguments, QByteArray *printed = nullptr)
        {
            QProcess tool;
            tool.setProcessEnvironment(env);
            tool.start(QStringLiteral("xdotool"), arguments);
            const bool ok = tool.waitForFinished(20000) && tool.exitCode() == 0;
            if (printed)
                *printed = tool.readAllStandardOutput();
            return ok;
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

    // The environment of a program run: an empty home and XDG folders of the run's own, on X.
    static QProcessEnvironment homeEnvironment(Run &run)
    {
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
        // The program says which tasks its list selects ("list selects ...").
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("jv.app.debug=true"));
        return env;
    }

    void start(Run &run, const QString &calendarRoot)
    {
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        QVERIFY2(!xvfbRun.isEmpty(), "xvfb-run is missing: bash scripts/deps.sh installs it");
        QProcessEnvironment env = homeEnvironment(run);
        env.remove(QStringLiteral("JORVANE_CALENDAR_ROOT"));
        if (!calendarRoot.isEmpty())
            env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), calendarRoot);
        run.process.setProcessEnvironment(env);
        run.process.setProcessChannelMode(QProcess::MergedChannels);
        run.process.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"),
                                    QStringLiteral("-screen 0 1280x800x24"), program()});
        QVERIFY(run.process.waitForStarted(10000));
    }

    // The program in an X server of the test's own, on a copy of a vdir, so that xdotool
    // can drive it.
    // Quiet: as a user starts it, without logging rules; its standard error is kept apart and
    // the window is waited for by its name.
    void startInOwnServer(Run &run, const QString &calendarRoot, bool quiet = false)
    {
        if (run.display.isEmpty()) {
            const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
            QVERIFY2(!xvfb.isEmpty(), "Xvfb is missing: bash scripts/deps.sh installs it");
            QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                     "xdotool is missing: bash scripts/deps.sh installs it");
            // The server picks a free display and tells its number.
            run.xserver.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                     QStringLiteral("-screen"), QStringLiteral("0"),
                                     QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                     QStringLiteral("tcp")});
            QVERIFY(run.xserver.waitForStarted(10000));
            QByteArray number;
            QElapsedTimer waited;
            waited.start();
            while (!number.contains('\n') && waited.elapsed() < 20000) {
                run.xserver.waitForReadyRead(200);
                number += run.xserver.readAllStandardOutput();
            }
            QVERIFY2(number.contains('\n'), "Xvfb did not start");
            run.display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

            QProcessEnvironment env = homeEnvironment(run);
            env.insert(QStringLiteral("DISPLAY"), run.display);
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), calendarRoot);
            if (quiet)
                env.remove(QStringLiteral("QT_LOGGING_RULES"));
            run.env = env;
        }
        run.output.clear();
        run.process.setProcessEnvironment(run.env);
        run.process.setProcessChannelMode(quiet ? QProcess::SeparateChannels
                                                : QProcess::MergedChannels);
        run.process.start(program(), {});
        QVERIFY(run.process.waitForStarted(10000));
        if (quiet) {
            QVERIFY(run.xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                                 QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                 QStringLiteral("^Jorvane$")}));
            return;
        }
        expectWindow(run);
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("[1-9]\\d* tasks; lists: ")), 30000),
                 run.output.constData());
    }

    // Selects the task through a "jorvane3" URL handed over by a second start, and makes the
    // main window the active one.
    void selectTask(Run &run, const QString &uid)
    {
        QProcess other;
        other.setProcessEnvironment(run.env);
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(program(), {QStringLiteral("jorvane3://task?identifier=") + uid});
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("open request")), 20000),
                 run.output.constData());
        // The list that shows the task is selected, the task itself 0.3 s later; keys typed
        // before would land in the list.
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("list selects ") +
                                                QRegularExpression::escape(uid)),
                             20000),
                 run.output.constData());
        QVERIFY(run.xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                             QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                             QStringLiteral("^Jorvane$"), QStringLiteral("windowfocus"),
                             QStringLiteral("--sync")}));
        QTest::qWait(300);
    }

    // The main window asked to close, as a window manager asks when its close button is
    // clicked (WM_DELETE_WINDOW).
    void closeMainWindow(Run &run)
    {
#ifdef JV_E2E_XCB
        QByteArray found;
        QVERIFY(run.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), QStringLiteral("^Jorvane$")},
                            &found));
        const QList<QByteArray> windows = found.trimmed().split('\n');
        QVERIFY2(!windows.isEmpty() && !windows.first().isEmpty(), found.constData());
        xcb_connection_t *connection = xcb_connect(run.display.toLatin1().constData(), nullptr);
        QVERIFY(!xcb_connection_has_error(connection));
        const auto atom = [connection](const char *name) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name),
                nullptr);
            const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
            return value;
        };
        for (const QByteArray &window : windows) {
            xcb_client_message_event_t event = {};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = xcb_window_t(window.toULong());
            event.type = atom("WM_PROTOCOLS");
            event.data.data32[0] = atom("WM_DELETE_WINDOW");
            event.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&event));
        }
        xcb_flush(connection);
        xcb_disconnect(connection);
#else
        QSKIP("built without xcb: the window cannot be asked to close");
#endif
    }

    // Ctrl+E puts the cursor into the selected task's title; the text is typed at its end.
    void typeAtTheEndOfTheTitle(Run &run, const QString &text)
    {
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+e")}));
        // Ctrl+E opens the task's own window ("Task") with its title field focused; keys typed
        // before that window has the keyboard would go to the list.
        QVERIFY(run.xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                             QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                             QStringLiteral("^Task$"), QStringLiteral("windowfocus"),
                             QStringLiteral("--sync")}));
        QTest::qWait(300);
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+End")}));
        QVERIFY(run.xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text}));
    }

    void expectEnd(Run &run)
    {
        QVERIFY2(run.process.waitForFinished(60000), run.output.constData());
        run.output += run.process.readAll();
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.process.exitCode() == 0, run.output.constData());
        QVERIFY2(run.output.contains("terminated"), run.output.constData());
    }

    static QString lineOf(const QString &path, const QString &name)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text =
            QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n "), QString());
        for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
            if (line.startsWith(name + QLatin1Char(':')))
                return line;
        }
        return {};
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
        const qint64 pid = run.programPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(run.process.waitForFinished(60000));
        run.output += run.process.readAll();
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.process.exitCode() == 0, run.output.constData());
        QVERIFY2(run.output.contains("terminated"), run.output.constData());
    }

private slots:
    void init()
    {
        QVERIFY(QFile::exists(program()));
    }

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

    // The stored favourites, read from the shared suite's file as another program reads it.
    static QVariantList storedFavourites(Run &run)
    {
        const QDir group(run.path("data") + QStringLiteral("/jorvane/group"));
        for (const QString &name : group.entryList({QStringLiteral("*.sqlite")}, QDir::Files)) {
            jv::Defaults suite(group.filePath(name));
            const QVariant value = suite.objectForKey(QStringLiteral("jvFavs"));
            if (value.isValid())
                return value.toList();
        }
        return {};
    }

    // A fresh home on a vdir: the default favourites, stored once the first fetch has loaded
    // the lists, hold the three records of the list new tasks go to.
    void aFreshHomeStoresTheDefaultListsFavourites()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        start(run, vdir.root());
        expectWindow(run);
        const auto titles = [&run] {
            QStringList found;
            for (const QVariant &record : storedFavourites(run))
                found.append(record.toMap().value(QStringLiteral("title")).toString());
            return found;
        };
        QTRY_VERIFY_WITH_TIMEOUT(titles().size() > 1, 30000);
        const QStringList stored = titles();
        QVERIFY2(stored.contains(QStringLiteral("Groceries - List")), qPrintable(stored.join(u'|')));
        QVERIFY(stored.contains(QStringLiteral("Groceries - Week")));
        QVERIFY(stored.contains(QStringLiteral("Groceries - Month")));
        QCOMPARE(stored.last(), QStringLiteral("New Task"));
        terminate(run);
    }

    // The file of the vdir whose summary is `title`, once it is there.
    static QString fileWithSummary(const QString &root, const QString &title)
    {
        QDirIterator it(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) &&
                file.readAll().contains(QByteArray("SUMMARY:" + title.toUtf8() + "\r\n")))
                return file.fileName();
        }
        return {};
    }

    // Started as a user starts it and used (new tasks typed, the sidebar and the board toggled),
    // the program prints nothing: its own informational lines come only when asked for.
    void aNormalStartAndUsePrintNothing()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        startInOwnServer(run, vdir.root(), true);
        // The first fetch has ended once the default favourites name the lists.
        const auto fetched = [&run] {
            for (const QVariant &record : storedFavourites(run)) {
                if (record.toMap().value(QStringLiteral("title")) ==
                    QStringLiteral("Groceries - List"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(fetched(), 30000);
        const auto newTask = [&run, &vdir](const QString &title) {
            QVERIFY(run.xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                                 QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                 QStringLiteral("^Jorvane$"), QStringLiteral("windowfocus"),
                                 QStringLiteral("--sync")}));
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+n")}));
            QVERIFY(run.xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                                 QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                 QStringLiteral("^New Task$"), QStringLiteral("windowfocus"),
                                 QStringLiteral("--sync")}));
            QVERIFY(run.xdotool({QStringLiteral("type"), QStringLiteral("--delay"),
                                 QStringLiteral("30"), title}));
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
            QTRY_VERIFY_WITH_TIMEOUT(!fileWithSummary(vdir.root(), title).isEmpty(), 30000);
        };
        newTask(QStringLiteral("Quiet one"));
        for (const char *keys : {"ctrl+l", "ctrl+l", "ctrl+0", "ctrl+0"})
            QVERIFY(run.xdotool({QStringLiteral("key"), QString::fromLatin1(keys)}));
        // Keys reach the program in order: the task typed after them is written after they ran.
        newTask(QStringLiteral("Quiet two"));
        const qint64 pid = run.programPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(run.process.waitForFinished(60000));
        QCOMPARE(run.process.exitCode(), 0);
        const QByteArray printed =
            run.process.readAllStandardError() + run.process.readAllStandardOutput();
        QVERIFY2(printed.isEmpty(), printed.constData());
    }

    // An automation of this computer due today runs at the program's first activation: the
    // two tasks of its template are written to the default list, each a file of its own.
    void aDueAutomationRunsAtTheFirstActivation()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        homeEnvironment(run);
        {
            QVERIFY(QDir().mkpath(run.path("config") + QStringLiteral("/jorvane")));
            jv::Defaults device(run.path("config") + QStringLiteral("/jorvane/defaults.sqlite"));
            const qint64 twoDaysAgo =
                jv::toReferenceSeconds(QDateTime::currentDateTime()) - 2 * 86400;
            const QVariantList tasks{
                QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Automated one")}},
                QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Automated two")}}};
            const QVariantMap record{
                {QStringLiteral("isOn"), true},
                {QStringLiteral("type"), qint64(1)},
                {QStringLiteral("date"), twoDaysAgo},
                {QStringLiteral("template"),
                 QVariantMap{{QStringLiteral("title"), QStringLiteral("Morning")},
                             {QStringLiteral("tasks"), tasks}}}};
            QVERIFY(device.setValue(QStringLiteral("automations"), QVariantList{record}));
            device.synchronize();
        }
        start(run, vdir.root());
        expectWindow(run);
        const auto written = [&vdir] {
            int count = 0;
            QDirIterator it(vdir.root(), {QStringLiteral("*.ics")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (file.open(QIODevice::ReadOnly) && file.readAll().contains("SUMMARY:Automated"))
                    ++count;
            }
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(written(), 2, 30000);
        terminate(run);
    }

    // A task completed with Ctrl+Return, the program ended by a signal 0.2 s later (long before
    // the completion delay is over): the completion is on disk.
    void aCompletionJustBeforeASignalIsWritten_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void aCompletionJustBeforeASignalIsWritten()
    {
        QFETCH(int, signal);
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString lemons = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        Run run;
        startInOwnServer(run, vdir.root());
        selectTask(run, QStringLiteral("5f1c2a11-lemons"));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Return")}));
        QTest::qWait(200);
        QCOMPARE(::kill(pid_t(run.programPid()), signal), 0);
        expectEnd(run);
        QCOMPARE(lineOf(lemons, QStringLiteral("STATUS")), QStringLiteral("STATUS:COMPLETED"));
        QVERIFY(
            !QFileInfo::exists(run.path("data") + QStringLiteral("/jorvane/leftActionItemsData")));
    }

    // A title typed into the detail pane, the program ended 0.5 s later by Quit (Ctrl+Q) or by
    // closing its window: the new title is on disk.
    void aTitleTypedJustBeforeTheEndIsWritten_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("Ctrl+Q") << false;
        QTest::newRow("window closed") << true;
    }

    void aTitleTypedJustBeforeTheEndIsWritten()
    {
        QFETCH(bool, closeWindow);
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString lemons = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        Run run;
        startInOwnServer(run, vdir.root());
        selectTask(run, QStringLiteral("5f1c2a11-lemons"));
        typeAtTheEndOfTheTitle(run, QStringLiteral(" and sugar"));
        QTest::qWait(500);
        if (closeWindow)
            closeMainWindow(run);
        else
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")}));
        expectEnd(run);
        QCOMPARE(lineOf(lemons, QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Six lemons for the tart and sugar"));
    }

    // An edit, then the program killed (SIGKILL) a second later, before its pause was over:
    // the next start writes it.
    void anEditSurvivesSigkill()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString lemons = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        Run run;
        startInOwnServer(run, vdir.root());
        selectTask(run, QStringLiteral("5f1c2a11-lemons"));
        typeAtTheEndOfTheTitle(run, QStringLiteral(" and sugar"));
        // Leaving the field makes the typed title an edit.
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        QTest::qWait(1000);
        QCOMPARE(::kill(pid_t(run.programPid()), SIGKILL), 0);
        QVERIFY(run.process.waitForFinished(30000));
        QCOMPARE(lineOf(lemons, QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Six lemons for the tart"));

        startInOwnServer(run, vdir.root());
        QElapsedTimer waited;
        waited.start();
        while (lineOf(lemons, QStringLiteral("SUMMARY")) !=
                   QLatin1String("SUMMARY:Six lemons for the tart and sugar") &&
               waited.elapsed() < 20000)
            QTest::qWait(100);
        QCOMPARE(lineOf(lemons, QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Six lemons for the tart and sugar"));
        terminate(run);
    }

    // A daily series since 1400 with four days in five excluded: one event file of `count`
    // EXDATEs, about 5 MB at 200,000.
    static QByteArray seriesWithExdates(int count, const QByteArray &summary)
    {
        const QDateTime first(QDate(1400, 1, 1), QTime(12, 0), Qt::UTC);
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example.org//test//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:daily-noon@example.org\r\n"
                          "DTSTAMP:20260101T000000Z\r\nSUMMARY:" +
                          summary +
                          "\r\nDTSTART:14000101T120000Z\r\nDTEND:14000101T121000Z\r\n"
                          "RRULE:FREQ=DAILY\r\n";
        text.reserve(count * 26 + 512);
        int written = 0;
        for (qint64 day = 0; written < count; ++day) {
            if (day % 5 == 0)
                continue;
            text += "EXDATE:";
            text += first.addDays(day).toString(u"yyyyMMdd'T'HHmmss'Z'").toLatin1();
            text += "\r\n";
            ++written;
        }
        return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    }

    // One event file with 200,000 EXDATEs beside the tasks, changed by another program just
    // before a task's title is edited: the task's write does not wait for that file to be
    // read again, so the title is on disk after the edit's pause (3 s) and well within 4 s.
    void aTaskEditDoesNotWaitForAHugeEventFile()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString lemons = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        const QString series = vdir.path(QStringLiteral("personal/family/noon.ics"));
        const auto writeSeries = [&](const QByteArray &summary) {
            QFile file(series);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(file.write(seriesWithExdates(200000, summary)) > 0);
        };
        writeSeries("Noon");
        if (QTest::currentTestFailed())
            return;
        Run run;
        startInOwnServer(run, vdir.root());
        selectTask(run, QStringLiteral("5f1c2a11-lemons"));
        typeAtTheEndOfTheTitle(run, QStringLiteral(" and sugar"));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        QElapsedTimer sinceEdit;
        sinceEdit.start();
        // Another program (a sync tool) rewrites the event file while the edit's pause runs:
        // the store reads it again when the title is due to be written.
        QTest::qWait(1500);
        writeSeries("Noon walk");
        if (QTest::currentTestFailed())
            return;
        while (lineOf(lemons, QStringLiteral("SUMMARY")) !=
                   QLatin1String("SUMMARY:Six lemons for the tart and sugar") &&
               sinceEdit.elapsed() < 30000)
            QTest::qWait(50);
        const qint64 onDisk = sinceEdit.elapsed();
        qInfo("task title on disk %lld ms after the edit", onDisk);
        run.output += run.process.readAll();
        QVERIFY2(lineOf(lemons, QStringLiteral("SUMMARY")) ==
                     QLatin1String("SUMMARY:Six lemons for the tart and sugar"),
                 run.output.constData());
        // Waiting for the event file's parse took 30 s and more under the sanitizers, 4-5 s
        // with only the reading moved off the GUI thread; bench/expansion/bench_exdates gives
        // the figure of an optimised build.
#ifdef __SANITIZE_ADDRESS__
        const qint64 bound = 10000;
#else
        const qint64 bound = 4000;
#endif
        QVERIFY2(onDisk < bound, qPrintable(QStringLiteral("%1 ms").arg(onDisk)));
        terminate(run);
        // The event file is the other program's: read, never written.
        QCOMPARE(lineOf(series, QStringLiteral("SUMMARY")), QStringLiteral("SUMMARY:Noon walk"));
    }
};

JV_TEST_MAIN(TestE2eJorvane)
#include "tst_e2e_jorvane.moc"
