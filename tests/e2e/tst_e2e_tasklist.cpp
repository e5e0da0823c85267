// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopSession.h"
#include "platform/Defaults.h"
#include "testmain/BuiltProgram.h"
#include "testmain/TestMain.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The task list of the real `jorvane` as a person uses it, on a desktop of the test's own (an X
// server with a window manager), driven by real mouse and key events (xdotool) and checked in the
// files: rows dragged onto another list, to another place of the list (also while another
// program changes the list) and onto a day of the week strip.
class TestE2eTaskList : public QObject
{
    Q_OBJECT

private:
    static QString program() { return jv::test::builtProgram(QStringLiteral("bin/jorvane")); }

    // Where something of the window is on the screen: the centre and the height.
    struct Place
    {
        QPoint centre;
        int height = 0;
    };

    struct Run
    {
        QTemporaryDir home;
        jv::test::DesktopSession desktop;
        QProcess process;
        QByteArray output;
        QProcessEnvironment env;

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
        bool xdotool(const QStringList &arguments, QByteArray *printed = nullptr)
        {
            const bool ok = desktop.run(QStringLiteral("xdotool"), arguments, printed);
            if (printed)
                *printed = printed->trimmed();
            return ok;
        }
        // The native identifier of the window that has the keyboard, 0 when none has it.
        quint64 activeWindow()
        {
            QByteArray window;
            return xdotool({QStringLiteral("getactivewindow")}, &window) ? window.toULongLong() : 0;
        }
        // The native identifier of the window NAME the program last showed ("window shown: NAME
        // ID"), waiting for it to be shown after `from` bytes of the output; 0 when it is not.
        quint64 shownWindow(const QString &name, qsizetype from = 0)
        {
            if (!waitFor(QRegularExpression(QStringLiteral("window shown: ") +
                                            QRegularExpression::escape(name) + QLatin1Char(' ')),
                         120000, from))
                return 0;
            return jv::test::DesktopSession::shownWindow(output, name, from);
        }
        // The window NAME the program showed last, 0 when it showed none.
        quint64 lastShown(const QString &name)
        {
            output += process.readAll();
            return jv::test::DesktopSession::shownWindow(output, name);
        }
        // Waits for a line of the program's output that matches, looking only at what came
        // after `from`.
        bool waitFor(const QRegularExpression &pattern, int milliseconds, qsizetype from = 0,
                     QRegularExpressionMatch *found = nullptr)
        {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                output += process.readAll();
                const QRegularExpressionMatch match =
                    pattern.match(QString::fromUtf8(output.mid(from)));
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
        // The places of the newest report that holds all of `names` ("task <uid>", "list
        // <title>", "day <yyyy-MM-dd>"), waiting for one.
        QHash<QString, Place> places(const QStringList &names, int milliseconds = 120000)
        {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                output += process.readAll();
                const QString text = QString::fromUtf8(output);
                const qsizetype start = text.lastIndexOf(QStringLiteral("places: "));
                if (start >= 0) {
                    const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
                    const QString line = text.mid(start + 8, end < 0 ? -1 : end - start - 8);
                    QHash<QString, Place> found;
                    static const QRegularExpression entry(
                        QStringLiteral("^(.+)@(-?\\d+),(-?\\d+)/(\\d+)$"));
                    for (const QString &part : line.split(QStringLiteral("; "))) {
                        const QRegularExpressionMatch match = entry.match(part.trimmed());
                        if (match.hasMatch())
                            found.insert(match.captured(1), {QPoint(match.captured(2).toInt(),
                                                                    match.captured(3).toInt()),
                                                             match.captured(4).toInt()});
                    }
                    if (std::all_of(names.cbegin(), names.cend(),
                                    [&found](const QString &name) { return found.contains(name); }))
                        return found;
                }
                if (waited.elapsed() > milliseconds || process.state() != QProcess::Running)
                    return {};
                process.waitForReadyRead(100);
            }
        }
        // The task rows of the newest report, top to bottom.
        QStringList taskOrder()
        {
            output += process.readAll();
            const QString text = QString::fromUtf8(output);
            const qsizetype start = text.lastIndexOf(QStringLiteral("places: "));
            if (start < 0)
                return {};
            const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
            QStringList order;
            static const QRegularExpression task(QStringLiteral("task ([^@;]+)@"));
            for (const QRegularExpressionMatch &match :
                 task.globalMatch(text.mid(start, end < 0 ? -1 : end - start)))
                order << match.captured(1);
            return order;
        }
        qint64 programPid() const
        {
            QFile lock(path("runtime") + QStringLiteral("/jorvane/instance.lock"));
            return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
        }
    };

    static QByteArray task(const QByteArray &uid, const QByteArray &summary,
                           const QByteArray &created, const QByteArray &extra = {})
    {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example.org//test//EN\r\n"
               "BEGIN:VTODO\r\nUID:" +
               uid + "\r\nSUMMARY:" + summary +
               "\r\nSTATUS:NEEDS-ACTION\r\nDTSTAMP:20261201T090000Z\r\nCREATED:" + created +
               "\r\nLAST-MODIFIED:20261201T090000Z\r\n" + extra + "END:VTODO\r\nEND:VCALENDAR\r\n";
    }

    // Three lists: "Home" with three undated tasks made one after the other, "Work" with two
    // tasks due today (no time), "Projects" with one task under way (40 % done).
    static void writeStore(const QString &root)
    {
        const QByteArray today = QDate::currentDate().toString(u"yyyyMMdd").toLatin1();
        const QList<std::pair<QString, QList<std::pair<QByteArray, QByteArray>>>> folders = {
            {QStringLiteral("home"),
             {{"home-plants", task("home-plants", "Water the plants", "20261201T080000Z")},
              {"home-plumber", task("home-plumber", "Call the plumber", "20261201T081000Z")},
              {"home-gate", task("home-gate", "Fix the gate", "20261201T082000Z")}}},
            {QStringLiteral("projects"),
             {{"projects-report", task("projects-report", "Draft the report", "20261201T080000Z",
                                       "PERCENT-COMPLETE:40\r\nX-EXAMPLE-NOTE:kept as it is\r\n")
                                      .replace("STATUS:NEEDS-ACTION", "STATUS:IN-PROCESS")}}},
            {QStringLiteral("work"),
             {{"work-invoice", task("work-invoice", "Send the invoice", "20261201T080000Z",
                                    "DUE;VALUE=DATE:" + today + "\r\n")},
              {"work-room", task("work-room", "Book the room", "20261201T081000Z",
                                 "DUE;VALUE=DATE:" + today + "\r\n")}}}};
        // One account ("personal") with a folder per list.
        for (const auto &[folder, files] : folders) {
            QVERIFY(QDir().mkpath(root + QStringLiteral("/personal/") + folder));
            const auto put = [&](const QString &name, const QByteArray &content) {
                QFile file(root + QStringLiteral("/personal/") + folder + QLatin1Char('/') + name);
                QVERIFY(file.open(QIODevice::WriteOnly));
                QVERIFY(file.write(content) == content.size());
            };
            QByteArray title = folder.toUtf8();
            title[0] = char(QChar::toUpper(title[0]));
            put(QStringLiteral("displayname"), title);
            put(QStringLiteral("color"), "#3F51B5");
            for (const auto &[uid, content] : files)
                put(QString::fromLatin1(uid) + QStringLiteral(".ics"), content);
        }
    }

    // The folder (below the store's root) of the file that holds the UID, empty when none does.
    static QStringList foldersHolding(const QString &root, const QByteArray &uid)
    {
        QStringList folders;
        QDirIterator it(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) &&
                file.readAll().contains(QByteArray("UID:" + uid + "\r\n")))
                folders << it.fileInfo().dir().dirName();
        }
        return folders;
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The .ics files of a folder, by file name.
    static QMap<QString, QByteArray> filesOf(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        const QDir dir(folder);
        for (const QString &name : dir.entryList({QStringLiteral("*.ics")}, QDir::Files))
            files.insert(name, bytesOf(dir.filePath(name)));
        return files;
    }

    static QString lineOf(const QString &path, const QString &name)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text =
            QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n "), QString());
        for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
            if (line.startsWith(name + QLatin1Char(':')) ||
                line.startsWith(name + QLatin1Char(';')))
                return line;
        }
        return {};
    }

    // The lines of the file's VTODO as they are written (folded lines kept so), apart from those
    // of the properties named.
    static QList<QByteArray> taskLinesApartFrom(const QByteArray &file, const QStringList &names)
    {
        QList<QByteArray> lines;
        bool inTask = false;
        for (const QByteArray &line : file.split('\n')) {
            if (line.startsWith("BEGIN:VTODO"))
                inTask = true;
            if (!inTask)
                continue;
            const QString text = QString::fromUtf8(line);
            const bool named = std::any_of(names.cbegin(), names.cend(), [&](const QString &n) {
                return text.startsWith(n + QLatin1Char(':')) ||
                       text.startsWith(n + QLatin1Char(';'));
            });
            if (!named)
                lines << line;
            if (line.startsWith("END:VTODO"))
                inTask = false;
        }
        return lines;
    }

    void start(Run &run, const QString &calendarRoot)
    {
        // A desktop of the test's own: an X server with a window manager.
        QString error;
        QVERIFY2(run.desktop.start(&error), qPrintable(error));
        QProcessEnvironment env = run.desktop.environment(QProcessEnvironment::systemEnvironment());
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
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), calendarRoot);
        // The program says which tasks its list selects, where its rows are and which windows
        // it shows.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("jv.app.debug=true"));
        run.env = env;

        run.process.setProcessEnvironment(env);
        run.process.setProcessChannelMode(QProcess::MergedChannels);
        run.process.start(program(), {});
        QVERIFY(run.process.waitForStarted(10000));
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("window painted after")), 60000),
                 run.output.constData());
        QVERIFY2(
            run.waitFor(QRegularExpression(QStringLiteral("[1-9]\\d* tasks; lists: ")), 120000),
            run.output.constData());
    }

    // Selects the task through a "jorvane3" URL handed over by a second start (which also
    // selects the list that shows it) and makes the main window the active one.
    void selectTask(Run &run, const QString &uid)
    {
        const qsizetype from = run.output.size();
        QProcess other;
        other.setProcessEnvironment(run.env);
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(program(), {QStringLiteral("jorvane3://task?identifier=") + uid});
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("list selects ") +
                                                QRegularExpression::escape(uid)),
                             120000, from),
                 run.output.constData());
        const quint64 main = run.shownWindow(QStringLiteral("mainWindow"));
        QVERIFY2(main != 0, run.output.constData());
        QVERIFY(run.desktop.activate(main));
    }

    // Clicks the list in the sidebar and waits until the task list shows just `tasks`, in
    // that order.
    void showList(Run &run, const QString &title, const QStringList &tasks)
    {
        const auto places = run.places({QStringLiteral("list ") + title});
        QVERIFY2(!places.isEmpty(), run.output.constData());
        click(run, places.value(QStringLiteral("list ") + title).centre);
        QElapsedTimer waited;
        waited.start();
        while (run.taskOrder() != tasks && waited.elapsed() < 120000)
            run.process.waitForReadyRead(100);
        QCOMPARE(run.taskOrder(), tasks);
    }

    static QStringList point(const QPoint &p)
    {
        return {QString::number(p.x()), QString::number(p.y())};
    }

    // Press at `from`, move to `to` in steps, release: a drag as a hand makes it.
    void drag(Run &run, const QPoint &from, const QPoint &to)
    {
        QVERIFY(run.xdotool(QStringList{QStringLiteral("mousemove")} + point(from)));
        QVERIFY(run.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        const int steps = 16;
        for (int step = 1; step <= steps; ++step) {
            const QPoint at = from + (to - from) * step / steps;
            QVERIFY(run.xdotool(QStringList{QStringLiteral("mousemove")} + point(at)));
        }
        // A few moves over the target, so that it has answered the drag before the release.
        for (const QPoint &wiggle : {QPoint(1, 0), QPoint(0, 1), QPoint(0, 0)})
            QVERIFY(run.xdotool(QStringList{QStringLiteral("mousemove")} + point(to + wiggle)));
        QVERIFY(run.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    }

    void click(Run &run, const QPoint &at, bool control = false)
    {
        QVERIFY(run.xdotool(QStringList{QStringLiteral("mousemove")} + point(at)));
        if (control)
            QVERIFY(run.xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl")}));
        QVERIFY(run.xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        if (control)
            QVERIFY(run.xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl")}));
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
    }

    // The manual place ("Sort") that the program keeps for a task, none when it keeps none.
    static std::optional<qint64> manualPlace(Run &run, const QString &uid)
    {
        jv::Defaults shared(
            run.path("data") +
            QStringLiteral("/jorvane/group/K7R2M9Q4XT.group.lumbrook.jorvane3.sqlite"));
        const QVariantMap entry =
            shared.objectForKey(QStringLiteral("jorvaneData")).toMap().value(uid).toMap();
        if (!entry.contains(QStringLiteral("Sort")))
            return std::nullopt;
        return entry.value(QStringLiteral("Sort")).toLongLong();
    }

private slots:
    void init() { QVERIFY(QFile::exists(program())); }

    // A row of "Home" dragged onto "Work" in the sidebar: its file moves into Work's folder.
    void aRowDroppedOnAListMovesItsFile()
    {
        QTemporaryDir root;
        writeStore(root.path());
        Run run;
        start(run, root.path());
        selectTask(run, QStringLiteral("home-plants"));
        const auto places =
            run.places({QStringLiteral("task home-plants"), QStringLiteral("list Work")});
        QVERIFY2(!places.isEmpty(), run.output.constData());
        drag(run, places.value(QStringLiteral("task home-plants")).centre,
             places.value(QStringLiteral("list Work")).centre);
        QTRY_COMPARE_WITH_TIMEOUT(foldersHolding(root.path(), "home-plants"),
                                  QStringList{QStringLiteral("work")}, 120000);
        // The other tasks stay where they were.
        QCOMPARE(foldersHolding(root.path(), "home-gate"), QStringList{QStringLiteral("home")});
        terminate(run);
    }

    // A task copied in the list (Ctrl+C), then Ctrl+C and Ctrl+V with the sidebar holding the
    // keyboard: the sidebar's copy leaves the clipboard alone, so the paste makes a copy of the
    // task, never a task named after the list.
    void copyInTheSidebarKeepsTheCopiedTask()
    {
        QTemporaryDir root;
        writeStore(root.path());
        Run run;
        start(run, root.path());
        selectTask(run, QStringLiteral("home-plants"));
        const auto places =
            run.places({QStringLiteral("task home-plants"), QStringLiteral("list Home")});
        QVERIFY2(!places.isEmpty(), run.output.constData());
        const QString home = root.path() + QStringLiteral("/personal/home");
        const QMap<QString, QByteArray> before = filesOf(home);
        click(run, places.value(QStringLiteral("task home-plants")).centre);
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c")}));
        click(run, places.value(QStringLiteral("list Home")).centre);
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c")}));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")}));
        QTRY_VERIFY_WITH_TIMEOUT(filesOf(home).size() == before.size() + 1, 120000);
        QString added;
        for (const QString &name : filesOf(home).keys())
            if (!before.contains(name))
                added = home + QLatin1Char('/') + name;
        QCOMPARE(lineOf(added, QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Water the plants"));
        // The original is as it was.
        QCOMPARE(filesOf(home).value(QStringLiteral("home-plants.ics")),
                 before.value(QStringLiteral("home-plants.ics")));
        terminate(run);
    }

    // The window's bar with a task selected offers the task's commands; Ctrl+N opens the
    // new-task window, and while it is open the bar offers only the add button.
    void theWindowBarOffersOnlyAddWhileTheNewTaskWindowIsOpen()
    {
        QTemporaryDir root;
        writeStore(root.path());
        Run run;
        QVERIFY(QDir().mkpath(run.path("config") + QStringLiteral("/jorvane")));
        {
            jv::Defaults standard(run.path("config") + QStringLiteral("/jorvane/defaults.sqlite"));
            standard.setBool(QStringLiteral("showWindowBar"), true);
        }
        start(run, root.path());
        selectTask(run, QStringLiteral("home-plants"));
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral(
                                 "window bar: addButton favButton checkButton editTitleButton")),
                             120000),
                 run.output.constData());
        const qsizetype from = run.output.size();
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+n")}));
        QVERIFY2(run.shownWindow(QStringLiteral("newTaskPanel"), from) != 0,
                 run.output.constData());
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("window bar: addButton\\r?\\n")),
                             60000, from),
                 run.output.mid(from).constData());
        terminate(run);
    }

    // The last row of "Home" dragged into the gap above the first: the list shows it first,
    // and the manual places kept for the tasks say so.
    void aRowDroppedAboveAnotherTakesItsPlace()
    {
        QTemporaryDir root;
        writeStore(root.path());
        Run run;
        start(run, root.path());
        showList(run, QStringLiteral("Home"),
                 {QStringLiteral("home-plants"), QStringLiteral("home-plumber"),
                  QStringLiteral("home-gate")});
        if (QTest::currentTestFailed())
            return;
        const auto places = run.places({QStringLiteral("task home-gate")});
        const Place first = places.value(QStringLiteral("task home-plants"));
        drag(run, places.value(QStringLiteral("task home-gate")).centre,
             first.centre - QPoint(0, first.height / 2 - 2));
        const QStringList moved{QStringLiteral("home-gate"), QStringLiteral("home-plants"),
                                QStringLiteral("home-plumber")};
        QTRY_COMPARE_WITH_TIMEOUT(run.taskOrder(), moved, 120000);
        terminate(run);
        const std::optional<qint64> gate = manualPlace(run, QStringLiteral("home-gate"));
        const std::optional<qint64> plants = manualPlace(run, QStringLiteral("home-plants"));
        const std::optional<qint64> plumber = manualPlace(run, QStringLiteral("home-plumber"));
        QVERIFY(gate && plants && plumber);
        QVERIFY2(*gate < *plants && *plants < *plumber,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(*gate).arg(*plants).arg(*plumber)));
        // Nothing of the tasks' files changed: the order is the program's own data.
        QCOMPARE(lineOf(root.filePath(QStringLiteral("personal/home/home-gate.ics")),
                        QStringLiteral("LAST-MODIFIED")),
                 QStringLiteral("LAST-MODIFIED:20261201T090000Z"));
    }

    // The last row of "Home" dragged into the gap above the second; while the button is down
    // another program adds a task to Home and the program publishes it. The drag goes on and
    // its drop moves the row that was dragged, also when the new task came above it and the
    // rows moved down under the pointer.
    void aDragGoesOnWhenAnotherProgramChangesTheList_data()
    {
        QTest::addColumn<QByteArray>("created"); // of the other program's task
        QTest::newRow("the new task below the rows") << QByteArray("20261201T083000Z");
        QTest::newRow("the new task above the rows") << QByteArray("20261201T070000Z");
    }

    void aDragGoesOnWhenAnotherProgramChangesTheList()
    {
        QFETCH(QByteArray, created);
        QTemporaryDir root;
        writeStore(root.path());
        Run run;
        start(run, root.path());
        const QStringList before{QStringLiteral("home-plants"), QStringLiteral("home-plumber"),
                                 QStringLiteral("home-gate")};
        showList(run, QStringLiteral("Home"), before);
        if (QTest::currentTestFailed())
            return;
        const auto places = run.places({QStringLiteral("task home-gate")});
        const Place second = places.value(QStringLiteral("task home-plumber"));
        const QPoint from = places.value(QStringLiteral("task home-gate")).centre;
        const QPoint to = second.centre - QPoint(0, second.height / 2 - 2);

        QVERIFY(run.xdotool(QStringList{QStringLiteral("mousemove")} + point(from)));
        QVERIFY(run.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        const int steps = 16;
        for (int step = 1; step <= steps / 2; ++step)
            QVERIFY(run.xdotool(QStringList{QStringLiteral("mousemove")} +
                                point(from + (to - from) * step / steps)));
        // Another program's task in Home, published while the button is down.
        const qsizetype mark = run.output.size();
        QFile file(root.filePath(QStringLiteral("personal/home/home-bulbs.ics")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray bulbs = task("home-bulbs", "Plant the bulbs", created);
        QVERIFY(file.write(bulbs) == bulbs.size());
        file.close();
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("tasks published")), 120000, mark),
                 run.output.constData());
        for (int step = steps / 2 + 1; step <= steps; ++step)
            QVERIFY(run.xdotool(QStringList{QStringLiteral("mousemove")} +
                                point(from + (to - from) * step / steps)));
        for (const QPoint &wiggle : {QPoint(1, 0), QPoint(0, 1), QPoint(0, 0)})
            QVERIFY(run.xdotool(QStringList{QStringLiteral("mousemove")} + point(to + wiggle)));
        QVERIFY(run.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));

        // The dragged row (the gate) is above the plumber now; the plants stay above the
        // plumber, and the new task is listed.
        const auto moved = [&run] {
            const QStringList order = run.taskOrder();
            const qsizetype gate = order.indexOf(QStringLiteral("home-gate"));
            const qsizetype plumber = order.indexOf(QStringLiteral("home-plumber"));
            const qsizetype plants = order.indexOf(QStringLiteral("home-plants"));
            return order.size() == 4 && order.contains(QStringLiteral("home-bulbs")) && gate >= 0 &&
                   gate < plumber && plants < plumber;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(moved(), qPrintable(run.taskOrder().join(u' ')), 60000);
        terminate(run);
    }

    // Two rows of the week view chosen (click, Ctrl+click) and dragged onto another day of the
    // strip: both are due that day, still without a time.
    void twoRowsDroppedOnADayAreDueThatDay()
    {
        QTemporaryDir root;
        writeStore(root.path());
        Run run;
        start(run, root.path());
        showList(run, QStringLiteral("Work"),
                 {QStringLiteral("work-invoice"), QStringLiteral("work-room")});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+3")}));
        const QDate today = QDate::currentDate();
        const auto places =
            run.places({QStringLiteral("task work-invoice"), QStringLiteral("task work-room"),
                        QStringLiteral("day ") + today.toString(Qt::ISODate)});
        QVERIFY2(!places.isEmpty(), run.output.constData());
        QDate target;
        for (auto it = places.cbegin(); it != places.cend(); ++it) {
            if (!it.key().startsWith(QLatin1String("day ")))
                continue;
            const QDate day = QDate::fromString(it.key().mid(4), Qt::ISODate);
            if (day != today && (!target.isValid() || day > target))
                target = day;
        }
        QVERIFY(target.isValid());
        qsizetype from = run.output.size();
        click(run, places.value(QStringLiteral("task work-room")).centre);
        QVERIFY2(run.waitFor(QRegularExpression(
                                 QStringLiteral("list selects work-room( \\(row at [^)]*\\))?\n")),
                             120000, from),
                 run.output.constData());
        from = run.output.size();
        // The Ctrl+click lands away from where the drag will press: two presses at one spot within
        // the double-click time are a double-click, which opens the task's window and leaves
        // only that task selected (a loaded machine can bring the two that close together).
        click(run, places.value(QStringLiteral("task work-invoice")).centre - QPoint(40, 0), true);
        QVERIFY2(run.waitFor(QRegularExpression(
                                 QStringLiteral("list selects (work-invoice work-room|work-room "
                                                "work-invoice)( \\(row at [^)]*\\))?\n")),
                             120000, from),
                 run.output.constData());
        const auto now = run.places({QStringLiteral("task work-invoice"),
                                     QStringLiteral("day ") + target.toString(Qt::ISODate)});
        drag(run, now.value(QStringLiteral("task work-invoice")).centre,
             now.value(QStringLiteral("day ") + target.toString(Qt::ISODate)).centre);
        const QString due = QStringLiteral("DUE;VALUE=DATE:") + target.toString(u"yyyyMMdd");
        const QString invoice = root.filePath(QStringLiteral("personal/work/work-invoice.ics"));
        const QString room = root.filePath(QStringLiteral("personal/work/work-room.ics"));
        QTRY_COMPARE_WITH_TIMEOUT(lineOf(invoice, QStringLiteral("DUE")), due, 120000);
        QTRY_COMPARE_WITH_TIMEOUT(lineOf(room, QStringLiteral("DUE")), due, 120000);
        QFile written(invoice);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(!written.readAll().contains("BEGIN:VALARM"));
        terminate(run);
    }

    // An undated row of "Home" moved by a drag: onto a day of the week strip, into the gap
    // above a row due tomorrow (it is due that day with no time) or into the gap above a row due
    // tomorrow at 15:00 (it is due then). It had no alarm and gets none; every other line of its
    // file is as it was.
    void anUndatedRowDraggedToADayGetsNoAlarm_data()
    {
        QTest::addColumn<bool>("onStrip");
        QTest::addColumn<bool>("timed"); // the row due tomorrow has a time of day
        QTest::newRow("onto a day of the week strip") << true << false;
        QTest::newRow("above a row due tomorrow") << false << false;
        QTest::newRow("above a row due tomorrow at a time") << false << true;
    }

    void anUndatedRowDraggedToADayGetsNoAlarm()
    {
        QFETCH(bool, onStrip);
        QFETCH(bool, timed);
        QTemporaryDir root;
        writeStore(root.path());
        const QDate tomorrow = QDate::currentDate().addDays(1);
        const QByteArray day = tomorrow.toString(u"yyyyMMdd").toLatin1();
        QFile bins(root.filePath(QStringLiteral("personal/home/home-bins.ics")));
        QVERIFY(bins.open(QIODevice::WriteOnly));
        bins.write(task("home-bins", "Put out the bins", "20261201T083000Z",
                        timed ? QByteArray("DUE:" + day + "T150000\r\n")
                              : QByteArray("DUE;VALUE=DATE:" + day + "\r\n")));
        bins.close();
        const QString gate = root.filePath(QStringLiteral("personal/home/home-gate.ics"));
        const QByteArray before = bytesOf(gate);
        Run run;
        start(run, root.path());
        showList(run, QStringLiteral("Home"),
                 {QStringLiteral("home-bins"), QStringLiteral("home-plants"),
                  QStringLiteral("home-plumber"), QStringLiteral("home-gate")});
        if (QTest::currentTestFailed())
            return;
        QDate target = tomorrow;
        if (onStrip) {
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+3")}));
            // A day of the shown week other than today and tomorrow.
            const QDate today = QDate::currentDate();
            const auto places = run.places({QStringLiteral("task home-gate"),
                                            QStringLiteral("day ") + today.toString(Qt::ISODate)});
            QVERIFY2(!places.isEmpty(), run.output.constData());
            target = {};
            for (auto it = places.cbegin(); it != places.cend(); ++it) {
                if (!it.key().startsWith(QLatin1String("day ")))
                    continue;
                const QDate shown = QDate::fromString(it.key().mid(4), Qt::ISODate);
                if (shown != today && shown != tomorrow)
                    target = shown;
            }
            QVERIFY(target.isValid());
            drag(run, places.value(QStringLiteral("task home-gate")).centre,
                 places.value(QStringLiteral("day ") + target.toString(Qt::ISODate)).centre);
        } else {
            const auto places =
                run.places({QStringLiteral("task home-gate"), QStringLiteral("task home-bins")});
            QVERIFY2(!places.isEmpty(), run.output.constData());
            const Place first = places.value(QStringLiteral("task home-bins"));
            drag(run, places.value(QStringLiteral("task home-gate")).centre,
                 first.centre - QPoint(0, first.height / 2 - 2));
        }
        const QString date = target.toString(u"yyyyMMdd");
        // Written in the zone of the machine or as UTC, whichever the writer chooses.
        const QRegularExpression due(
            timed ? QStringLiteral("^DUE(;TZID=[^:]+)?:%1T150000Z?$").arg(date)
                  : QStringLiteral("^DUE;VALUE=DATE:%1$").arg(date));
        QTRY_VERIFY2_WITH_TIMEOUT(due.match(lineOf(gate, QStringLiteral("DUE"))).hasMatch(),
                                  qPrintable(lineOf(gate, QStringLiteral("DUE"))), 120000);
        const QByteArray after = bytesOf(gate);
        QVERIFY2(!after.contains("BEGIN:VALARM"), after.constData());
        // The due date and what every write renews are the only lines of the task that changed.
        const QStringList renewed{QStringLiteral("DTSTAMP"), QStringLiteral("LAST-MODIFIED"),
                                  QStringLiteral("SEQUENCE")};
        QCOMPARE(taskLinesApartFrom(after, renewed + QStringList{QStringLiteral("DUE")}),
                 taskLinesApartFrom(before, renewed));
        terminate(run);
    }

    // With the task's window open, a click in the list and then Add Subtask (Ctrl+Shift+N):
    // the window gets the keyboard, so what is typed next becomes the subtask and never reaches
    // the list behind it (where the space would complete a task).
    void addSubtaskGivesTheTaskWindowTheKeyboard()
    {
        QTemporaryDir root;
        writeStore(root.path());
        Run run;
        start(run, root.path());
        showList(run, QStringLiteral("Home"),
                 {QStringLiteral("home-plants"), QStringLiteral("home-plumber"),
                  QStringLiteral("home-gate")});
        if (QTest::currentTestFailed())
            return;
        const auto places =
            run.places({QStringLiteral("task home-plants"), QStringLiteral("task home-plumber")});
        const QPoint plants = places.value(QStringLiteral("task home-plants")).centre;
        const QPoint plumber = places.value(QStringLiteral("task home-plumber")).centre;
        qsizetype from = run.output.size();
        click(run, plants);
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral(
                                 "list selects home-plants( \\(row at [^)]*\\))?\n")),
                             120000, from),
                 run.output.constData());
        const quint64 main = run.shownWindow(QStringLiteral("mainWindow"));
        QVERIFY2(main != 0, run.output.constData());
        from = run.output.size();
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+e")}));
        const quint64 task = run.shownWindow(QStringLiteral("detailWindow"), from);
        QVERIFY2(task != 0, run.output.constData());
        QTRY_COMPARE_WITH_TIMEOUT(run.activeWindow(), task, 120000);
        // The window manager may give the new window the keyboard before the program has handled
        // its mapping; the program then still asks for the window to be activated, and a click
        // on the list before that request is handed the keyboard back to the window. Once the
        // program says the window is active, that request has reached the window manager.
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("window active: detailWindow ") +
                                                QString::number(task) + QStringLiteral("\\b")),
                             120000, from),
                 run.output.constData());
        // Beside the list, at the right edge of the screen, so that the click below hits the row.
        QVERIFY(run.xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"),
                             QString::number(task), QStringLiteral("960"), QStringLiteral("60")}));
        // A click on another task of the list: the main window has the keyboard, the window
        // shows that task.
        from = run.output.size();
        click(run, plumber);
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral(
                                 "list selects home-plumber( \\(row at [^)]*\\))?\n")),
                             120000, from),
                 run.output.constData());
        QTRY_COMPARE_WITH_TIMEOUT(run.activeWindow(), main, 120000);
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+n")}));
        // The task's window, shown again or anew.
        QTRY_COMPARE_WITH_TIMEOUT(run.activeWindow(), run.lastShown(QStringLiteral("detailWindow")),
                                  120000);
        QVERIFY(run.xdotool({QStringLiteral("type"), QStringLiteral("--delay"),
                             QStringLiteral("30"), QStringLiteral("a b")}));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        const QString file = root.filePath(QStringLiteral("personal/home/home-plumber.ics"));
        QTRY_VERIFY_WITH_TIMEOUT(lineOf(file, QStringLiteral("DESCRIPTION")).contains("a b"),
                                 120000);
        terminate(run);
        QDirIterator it(root.path(), {QStringLiteral("*.ics")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile written(it.next());
            QVERIFY(written.open(QIODevice::ReadOnly));
            QVERIFY2(!written.readAll().contains("STATUS:COMPLETED"), qPrintable(it.filePath()));
        }
    }

    // A task under way completed (Ctrl+Return) and undone (Ctrl+Z) while the completion waits
    // its delay, while its pause runs, or once it is written: the file is what it was, byte for
    // byte, also after the program ended (which writes whatever edit is left).
    void undoOfACompletionRestoresTheFile_data()
    {
        QTest::addColumn<int>("undoAfter"); // ms after the tick; 0: once the file says COMPLETED
        QTest::newRow("0.5 s") << 500;
        QTest::newRow("1.5 s") << 1500;
        QTest::newRow("2.5 s") << 2500;
        QTest::newRow("written") << 0;
    }

    void undoOfACompletionRestoresTheFile()
    {
        QFETCH(int, undoAfter);
        QTemporaryDir root;
        writeStore(root.path());
        const QString report =
            root.filePath(QStringLiteral("personal/projects/projects-report.ics"));
        const QByteArray before = bytesOf(report);
        Run run;
        start(run, root.path());
        selectTask(run, QStringLiteral("projects-report"));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Return")}));
        if (undoAfter > 0) {
            // The moment of the key within the completion's delay and pause.
            QTest::qWait(undoAfter);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(bytesOf(report).contains("STATUS:COMPLETED"), 120000);
        }
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+z")}));
        if (undoAfter == 0)
            QTRY_COMPARE_WITH_TIMEOUT(bytesOf(report), before, 120000);
        terminate(run);
        QCOMPARE(bytesOf(report), before);
    }

    // A task under way (40 %) completed by a click on its circle; once the file says so,
    // another program adds a place to it, and Ctrl+Z in the window: the task is under way at
    // 40 % again and keeps the place. With the setting to delete a task's alert when it is
    // completed, the completion took the task's alarm: the undo gives it back as it was.
    void undoOfACompletionKeepsAnotherProgramsChange_data()
    {
        QTest::addColumn<bool>("alarmTaken");
        QTest::newRow("a task under way") << false;
        QTest::newRow("its alarm taken by the completion") << true;
    }

    void undoOfACompletionKeepsAnotherProgramsChange()
    {
        QFETCH(bool, alarmTaken);
        QTemporaryDir root;
        writeStore(root.path());
        const QString report =
            root.filePath(QStringLiteral("personal/projects/projects-report.ics"));
        // An alarm tomorrow, so that none goes off while the test runs.
        const QByteArray alarm =
            "BEGIN:VALARM\r\nUID:alarm-report\r\nACTION:DISPLAY\r\nDESCRIPTION:Draft it\r\n"
            "TRIGGER;VALUE=DATE-TIME:" +
            QDate::currentDate().addDays(1).toString(u"yyyyMMdd").toLatin1() +
            "T081500Z\r\nEND:VALARM\r\n";
        if (alarmTaken) {
            QByteArray content = bytesOf(report);
            content.replace("END:VTODO\r\n", QByteArray(alarm + "END:VTODO\r\n"));
            QFile file(report);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(file.write(content) == content.size());
        }
        Run run;
        if (alarmTaken) {
            // The setting as the preferences store it, in the suite the programs share.
            QVERIFY(QDir().mkpath(run.path("data") + QStringLiteral("/jorvane/group")));
            jv::Defaults shared(
                run.path("data") +
                QStringLiteral("/jorvane/group/K7R2M9Q4XT.group.lumbrook.jorvane3.sqlite"));
            QVERIFY(shared.setBool(QStringLiteral("deleteAlertWhenCompleting"), true));
        }
        start(run, root.path());
        showList(run, QStringLiteral("Projects"), {QStringLiteral("projects-report")});
        if (QTest::currentTestFailed())
            return;
        const auto places = run.places({QStringLiteral("check projects-report")});
        QVERIFY2(!places.isEmpty(), run.output.constData());
        click(run, places.value(QStringLiteral("check projects-report")).centre);
        QTRY_VERIFY_WITH_TIMEOUT(bytesOf(report).contains("STATUS:COMPLETED"), 120000);
        QCOMPARE(bytesOf(report).contains("BEGIN:VALARM"), false);

        // Another program's edit, written as such programs write: a new file put in its place.
        const qsizetype mark = run.output.size();
        QByteArray edited = bytesOf(report);
        QVERIFY(edited.contains("SUMMARY:Draft the report\r\n"));
        edited.replace("SUMMARY:Draft the report\r\n",
                       "SUMMARY:Draft the report\r\nLOCATION:Study\\, upstairs\r\n");
        QFile other(report + QStringLiteral(".other"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        QVERIFY(other.write(edited) == edited.size());
        other.close();
        QVERIFY(QFile::remove(report));
        QVERIFY(QFile::rename(other.fileName(), report));
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("tasks published")), 120000, mark),
                 run.output.constData());

        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+z")}));
        QTRY_VERIFY_WITH_TIMEOUT(!bytesOf(report).contains("STATUS:COMPLETED"), 120000);
        terminate(run);
        const QByteArray after = bytesOf(report);
        QCOMPARE(lineOf(report, QStringLiteral("STATUS")), QStringLiteral("STATUS:IN-PROCESS"));
        QCOMPARE(lineOf(report, QStringLiteral("PERCENT-COMPLETE")),
                 QStringLiteral("PERCENT-COMPLETE:40"));
        QCOMPARE(lineOf(report, QStringLiteral("LOCATION")),
                 QStringLiteral("LOCATION:Study\\, upstairs"));
        QVERIFY2(lineOf(report, QStringLiteral("COMPLETED")).isEmpty(), after.constData());
        QCOMPARE(lineOf(report, QStringLiteral("X-EXAMPLE-NOTE")),
                 QStringLiteral("X-EXAMPLE-NOTE:kept as it is"));
        if (alarmTaken) {
            QVERIFY2(after.contains(alarm), after.constData());
            QCOMPARE(after.count("BEGIN:VALARM"), 1);
        }
    }

    // The same daily task of a peer, due today with an alarm at 9:00 of its day (a trigger
    // relative to its start), on two computers: each completes today's occurrence by a click
    // on its circle before they sync. On each, the series moves on to tomorrow with its alarm
    // as the peer wrote it (relative, its UID and text), and the completed copy keeps the
    // start. Merged by file name, as a sync engine merges two folders, one completed copy of
    // today is left.
    void aRepeatingTaskCompletedOnTwoComputersLeavesOneCopy()
    {
        const QDate today = QDate::currentDate();
        const QByteArray day = today.toString(u"yyyyMMdd").toLatin1();
        const QByteArray next = today.addDays(1).toString(u"yyyyMMdd").toLatin1();
        const QByteArray plants =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example.org//peer//EN\r\n"
            "BEGIN:VTODO\r\nUID:garden-plants\r\nDTSTAMP:20261201T090000Z\r\n"
            "CREATED:20261201T080000Z\r\nSUMMARY:Water the plants outside\r\n"
            "STATUS:NEEDS-ACTION\r\nDTSTART;VALUE=DATE:" +
            day + "\r\nDUE;VALUE=DATE:" + day +
            "\r\nRRULE:FREQ=DAILY\r\nBEGIN:VALARM\r\nUID:alarm-plants\r\nACTION:DISPLAY\r\n"
            "DESCRIPTION:Water\r\nTRIGGER;RELATED=START:PT9H\r\nEND:VALARM\r\nEND:VTODO\r\n"
            "END:VCALENDAR\r\n";
        QTemporaryDir roots[2];
        for (QTemporaryDir &root : roots) {
            writeStore(root.path());
            const QString garden = root.filePath(QStringLiteral("personal/garden"));
            QVERIFY(QDir().mkpath(garden));
            for (const auto &[name, content] :
                 {std::pair<QString, QByteArray>{QStringLiteral("displayname"), "Garden"},
                  {QStringLiteral("color"), "#4CAF50"},
                  {QStringLiteral("garden-plants.ics"), plants}}) {
                QFile file(garden + QLatin1Char('/') + name);
                QVERIFY(file.open(QIODevice::WriteOnly));
                QVERIFY(file.write(content) == content.size());
            }
        }
        for (QTemporaryDir &root : roots) {
            const QString series =
                root.filePath(QStringLiteral("personal/garden/garden-plants.ics"));
            Run run;
            start(run, root.path());
            showList(run, QStringLiteral("Garden"), {QStringLiteral("garden-plants")});
            if (QTest::currentTestFailed())
                return;
            const auto places = run.places({QStringLiteral("check garden-plants")});
            QVERIFY2(!places.isEmpty(), run.output.constData());
            click(run, places.value(QStringLiteral("check garden-plants")).centre);
            QTRY_COMPARE_WITH_TIMEOUT(lineOf(series, QStringLiteral("DUE")),
                                      QStringLiteral("DUE;VALUE=DATE:") + QString::fromLatin1(next),
                                      120000);
            terminate(run);

            const QByteArray moved = bytesOf(series);
            QCOMPARE(lineOf(series, QStringLiteral("DTSTART")),
                     QStringLiteral("DTSTART;VALUE=DATE:") + QString::fromLatin1(next));
            QCOMPARE(lineOf(series, QStringLiteral("TRIGGER")),
                     QStringLiteral("TRIGGER;RELATED=START:PT9H"));
            QCOMPARE(lineOf(series, QStringLiteral("DESCRIPTION")),
                     QStringLiteral("DESCRIPTION:Water"));
            QVERIFY2(moved.contains("\r\nUID:alarm-plants\r\n"), moved.constData());
            QCOMPARE(moved.count("BEGIN:VALARM"), 1);

            QStringList copies;
            const QMap<QString, QByteArray> files =
                filesOf(root.filePath(QStringLiteral("personal/garden")));
            for (auto it = files.cbegin(); it != files.cend(); ++it) {
                if (!it.value().contains("STATUS:COMPLETED"))
                    continue;
                copies << it.key();
                const QString copy = root.filePath(QStringLiteral("personal/garden/") + it.key());
                QCOMPARE(lineOf(copy, QStringLiteral("DTSTART")),
                         QStringLiteral("DTSTART;VALUE=DATE:") + QString::fromLatin1(day));
                QCOMPARE(lineOf(copy, QStringLiteral("DUE")),
                         QStringLiteral("DUE;VALUE=DATE:") + QString::fromLatin1(day));
            }
            QCOMPARE(copies.size(), 1);
        }

        // The second computer's files that the first lacks, by name, go to the first; a file of
        // the same name is the same item.
        const QString first = roots[0].filePath(QStringLiteral("personal/garden"));
        const QMap<QString, QByteArray> second =
            filesOf(roots[1].filePath(QStringLiteral("personal/garden")));
        for (auto it = second.cbegin(); it != second.cend(); ++it) {
            if (!QFile::exists(first + QLatin1Char('/') + it.key()))
                QVERIFY(
                    QFile::copy(roots[1].filePath(QStringLiteral("personal/garden/") + it.key()),
                                first + QLatin1Char('/') + it.key()));
        }
        QStringList completed;
        const QMap<QString, QByteArray> merged = filesOf(first);
        for (auto it = merged.cbegin(); it != merged.cend(); ++it)
            if (it.value().contains("STATUS:COMPLETED"))
                completed << it.key();
        QCOMPARE(completed.size(), 1);
    }

    // A task of "Home" with a link, categories, a property of another program, a repeat and an
    // alarm 15 minutes before it, copied with Ctrl+C and pasted with Ctrl+V: in the list view
    // into "Work" (chosen in the sidebar), on the board by date into the "Tomorrow" column
    // (chosen by a click). The task's own file stays byte for byte as it was; the new task
    // carries all of it with the place's list or day; Ctrl+Z removes the new task again.
    void aPastedTaskLeavesItsSourceAsItWas_data()
    {
        QTest::addColumn<bool>("board");
        QTest::newRow("list view, into another list") << false;
        QTest::newRow("board, into a column") << true;
    }

    void aPastedTaskLeavesItsSourceAsItWas()
    {
        QFETCH(bool, board);
        QTemporaryDir root;
        writeStore(root.path());
        const QDate today = QDate::currentDate();
        const auto dueOn = [](const QDate &day) -> QByteArray {
            return "DUE;TZID=Europe/Berlin:" + day.toString(u"yyyyMMdd").toLatin1() + "T233000";
        };
        const QByteArray extra = "DESCRIPTION:The green can\r\nURL:https://example.org/ferns\r\n"
                                 "CATEGORIES:garden,weekly\r\n" +
                                 dueOn(today) +
                                 "\r\nRRULE:FREQ=WEEKLY\r\nX-OTHER-PROGRAM;X-P=1:kept\r\n"
                                 "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\n"
                                 "TRIGGER:-PT15M\r\nEND:VALARM\r\n";
        const QByteArray ferns = task("home-ferns", "Water the ferns", "20261201T083000Z", extra);
        const QString source = root.filePath(QStringLiteral("personal/home/home-ferns.ics"));
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(ferns) == ferns.size());
        }
        Run run;
        start(run, root.path());
        selectTask(run, QStringLiteral("home-ferns"));
        if (QTest::currentTestFailed())
            return;
        const QString folder = board ? QStringLiteral("home") : QStringLiteral("work");
        const QStringList before =
            filesOf(root.filePath(QStringLiteral("personal/") + folder)).keys();

        if (board) {
            qsizetype mark = run.output.size();
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+0")}));
            QRegularExpressionMatch card;
            QVERIFY2(run.waitFor(QRegularExpression(
                                     QStringLiteral("board card home-ferns at (\\d+),(\\d+)")),
                                 120000, mark, &card),
                     run.output.mid(mark).constData());
            QRegularExpressionMatch column;
            QVERIFY2(run.waitFor(QRegularExpression(
                                     QStringLiteral("board column \"Tomorrow\" at (\\d+),(\\d+)")),
                                 120000, mark, &column),
                     run.output.mid(mark).constData());
            mark = run.output.size();
            click(run, QPoint(card.captured(1).toInt(), card.captured(2).toInt()));
            QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral(
                                     "board press in column \"Today\" on card home-ferns")),
                                 120000, mark),
                     run.output.mid(mark).constData());
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c")}));
            mark = run.output.size();
            click(run, QPoint(column.captured(1).toInt(), column.captured(2).toInt()));
            QVERIFY2(run.waitFor(
                         QRegularExpression(QStringLiteral("board press in column \"Tomorrow\"")),
                         120000, mark),
                     run.output.mid(mark).constData());
        } else {
            // A click on the row (selected already) gives the task list the keyboard, as a
            // hand does first; the key that follows comes after it.
            const auto places = run.places({QStringLiteral("task home-ferns")});
            QVERIFY2(!places.isEmpty(), run.output.constData());
            click(run, places.value(QStringLiteral("task home-ferns")).centre);
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c")}));
            showList(run, QStringLiteral("Work"),
                     {QStringLiteral("work-invoice"), QStringLiteral("work-room")});
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")}));

        // The new task's file, once it is there.
        const QString copyFolder = root.filePath(QStringLiteral("personal/") + folder);
        QString copy;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QString &name : filesOf(copyFolder).keys()) {
                    if (!before.contains(name))
                        copy = copyFolder + QLatin1Char('/') + name;
                }
                return !copy.isEmpty();
            }(),
            120000);
        // The runs of the edit queue come and go: nothing is written over the source.
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("tasks published")), 120000,
                             run.output.size()),
                 run.output.constData());
        QCOMPARE(bytesOf(source), ferns);
        const QByteArray copied = bytesOf(copy);
        QVERIFY2(!copied.contains("UID:home-ferns"), copied.constData());
        // A line of the task itself, past the time zone the copy may carry.
        const auto taskLine = [](const QByteArray &ics, const char *name) {
            const QByteArray task = ics.mid(ics.indexOf("BEGIN:VTODO"));
            for (const QByteArray &line : task.split('\n')) {
                const QByteArray trimmed = line.trimmed();
                if (trimmed.startsWith(QByteArray(QByteArray(name) + ':')) ||
                    trimmed.startsWith(QByteArray(QByteArray(name) + ';')))
                    return trimmed;
            }
            return QByteArray();
        };
        for (const char *name :
             {"SUMMARY", "DESCRIPTION", "URL", "CATEGORIES", "RRULE", "X-OTHER-PROGRAM"})
            QCOMPARE(taskLine(copied, name), taskLine(ferns, name));
        QCOMPARE(copied.count("BEGIN:VALARM"), 1);
        // The column's day (its alarm moved with it, by the board's rule for a due date moved),
        // or the list's, with the alarm as it was.
        QCOMPARE(taskLine(copied, "DUE"), dueOn(board ? today.addDays(1) : today));
        if (!board)
            QCOMPARE(taskLine(copied, "TRIGGER"), QByteArray("TRIGGER:-PT15M"));

        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+z")}));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(copy), 120000);
        QCOMPARE(bytesOf(source), ferns);
        terminate(run);
        QCOMPARE(bytesOf(source), ferns);
    }
};

JV_TEST_MAIN(TestE2eTaskList)
#include "tst_e2e_tasklist.moc"
