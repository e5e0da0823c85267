// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopSession.h"
#include "model/List.h"
#include "model/ListDictionary.h"
#include "platform/Defaults.h"
#include "testmain/BuiltProgram.h"
#include "testmain/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The lists sidebar of the real `jorvane` as a person uses it, on a desktop of the test's own
// (an X server with a window manager), driven by real clicks (xdotool): a right click opens a
// row's menu without changing the list shown; the list shown deleted from its menu gives the
// pane to the list that takes its row, and the saved order forgets it; a smart list duplicated
// from its menu keeps its memo, also after a restart.
class TestE2eSidebar : public QObject
{
    Q_OBJECT

private:
    static QString program() { return jv::test::builtProgram(QStringLiteral("bin/jorvane")); }

    struct Run
    {
        QTemporaryDir home;
        jv::test::DesktopSession desktop;
        QProcess process;
        QByteArray output;
        QString calendarRoot;

        ~Run() { stop(); }
        void stop()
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
        QString suitePath() const
        {
            return path("data") +
                   QStringLiteral("/jorvane/group/K7R2M9Q4XT.group.lumbrook.jorvane3.sqlite");
        }
        bool xdotool(const QStringList &arguments)
        {
            return desktop.run(QStringLiteral("xdotool"), arguments);
        }
        // Waits for a line of the program's output that matches, looking only at what came
        // after `from`.
        bool waitFor(const QRegularExpression &pattern, qsizetype from = 0,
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
                if (waited.elapsed() > jv::test::DesktopSession::kLoadedWait * 2 ||
                    process.state() != QProcess::Running)
                    return false;
                process.waitForReadyRead(100);
            }
        }
        // The entries of the newest places report ("list Home", "selected Home", "status Home",
        // "memo ...") with their centres.
        QHash<QString, QPoint> places()
        {
            output += process.readAll();
            const QString text = QString::fromUtf8(output);
            const qsizetype start = text.lastIndexOf(QStringLiteral("places: "));
            QHash<QString, QPoint> found;
            if (start < 0)
                return found;
            const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
            const QString line = text.mid(start + 8, end < 0 ? -1 : end - start - 8);
            static const QRegularExpression entry(QStringLiteral("^(.+)@(-?\\d+),(-?\\d+)/\\d+$"));
            for (const QString &part : line.split(QStringLiteral("; "))) {
                const QRegularExpressionMatch match = entry.match(part.trimmed());
                if (match.hasMatch())
                    found.insert(match.captured(1),
                                 QPoint(match.captured(2).toInt(), match.captured(3).toInt()));
            }
            return found;
        }
        // Waits until the newest places report holds every one of `names`.
        QHash<QString, QPoint> placesWith(const QStringList &names)
        {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                const QHash<QString, QPoint> found = places();
                if (std::all_of(names.cbegin(), names.cend(),
                                [&found](const QString &name) { return found.contains(name); }))
                    return found;
                if (waited.elapsed() > jv::test::DesktopSession::kLoadedWait * 2 ||
                    process.state() != QProcess::Running)
                    return {};
                process.waitForReadyRead(100);
            }
        }
        // The entries of the newest report that start with `kind` ("selected", "status",
        // "memo"), without it.
        QStringList entries(const QString &kind)
        {
            QStringList found;
            const QHash<QString, QPoint> all = places();
            for (auto it = all.cbegin(); it != all.cend(); ++it)
                if (it.key().startsWith(kind + QLatin1Char(' ')))
                    found << it.key().mid(kind.size() + 1);
            return found;
        }
        bool click(const QPoint &at, int button)
        {
            return xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                            QString::number(at.y())}) &&
                   xdotool({QStringLiteral("click"), QString::number(button)});
        }
        qint64 programPid() const
        {
            QFile lock(path("runtime") + QStringLiteral("/jorvane/instance.lock"));
            return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
        }
    };

    static QByteArray task(const QByteArray &uid, const QByteArray &summary)
    {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example.org//test//EN\r\n"
               "BEGIN:VTODO\r\nUID:" +
               uid + "\r\nSUMMARY:" + summary +
               "\r\nSTATUS:NEEDS-ACTION\r\nDTSTAMP:20261201T090000Z\r\nCREATED:20261201T090000Z"
               "\r\nLAST-MODIFIED:20261201T090000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    }

    // Three lists of one account, "Home" (two tasks), "Projects" (one) and "Work" (none).
    static void writeStore(const QString &root)
    {
        const QList<std::pair<QString, QList<QByteArray>>> folders = {
            {QStringLiteral("home"), {"home-a", "home-b"}},
            {QStringLiteral("projects"), {"projects-a"}},
            {QStringLiteral("work"), {}}};
        for (const auto &[folder, uids] : folders) {
            const QString dir = root + QStringLiteral("/personal/") + folder;
            QVERIFY(QDir().mkpath(dir));
            const auto put = [&dir](const QString &name, const QByteArray &content) {
                QFile file(dir + QLatin1Char('/') + name);
                QVERIFY(file.open(QIODevice::WriteOnly));
                QVERIFY(file.write(content) == content.size());
            };
            QByteArray title = folder.toUtf8();
            title[0] = char(QChar::toUpper(title[0]));
            put(QStringLiteral("displayname"), title);
            put(QStringLiteral("color"), "#3F51B5");
            for (const QByteArray &uid : uids)
                put(QString::fromLatin1(uid) + QStringLiteral(".ics"), task(uid, "Task " + uid));
        }
    }

    void start(Run &run)
    {
        // A second start (after a restart) stays on the same desktop.
        QString error;
        QVERIFY2(run.desktop.isRunning() || run.desktop.start(&error), qPrintable(error));
        QProcessEnvironment env = run.desktop.environment(QProcessEnvironment::systemEnvironment());
        for (const char *folder : {"home", "data", "config", "cache", "runtime", "calendars"})
            QDir(run.home.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(run.path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (run.calendarRoot.isEmpty()) {
            run.calendarRoot = run.path("calendars");
            writeStore(run.calendarRoot);
        }
        env.insert(QStringLiteral("HOME"), run.path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), run.path("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), run.path("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), run.path("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run.path("runtime"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("JORVANE_CONFIG_DIR"));
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), run.calendarRoot);
        // The program tells where its rows, menu items and buttons are and which windows it
        // shows.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("jv.app.debug=true"));
        run.process.setProcessEnvironment(env);
        run.process.setProcessChannelMode(QProcess::MergedChannels);
        run.output.clear();
        run.process.start(program(), {});
        QVERIFY(run.process.waitForStarted(10000));
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("window painted after"))),
                 run.output.constData());
        QVERIFY2(!run.placesWith({QStringLiteral("list Work")}).isEmpty(), run.output.constData());
    }

    // Ends the program as the session ends it, and waits until it has.
    static void terminate(Run &run)
    {
        const qint64 pid = run.programPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(run.process.waitForFinished(60000));
        run.output += run.process.readAll();
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    }

    // Ends the program at once, as a crash or a power cut ends it.
    static void kill(Run &run)
    {
        const qint64 pid = run.programPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QVERIFY(run.process.waitForFinished(60000));
        run.output += run.process.readAll();
    }

    // A left click on the sidebar row `title`; waits until the pane shows that list.
    static void showList(Run &run, const QString &title)
    {
        const auto places = run.placesWith({QStringLiteral("list ") + title});
        QVERIFY2(!places.isEmpty(), run.output.constData());
        QVERIFY(run.click(places.value(QStringLiteral("list ") + title), 1));
        QVERIFY2(!run.placesWith(
                         {QStringLiteral("selected ") + title, QStringLiteral("status ") + title})
                      .isEmpty(),
                 run.output.constData());
    }

    // A right click on the sidebar row `title` and a click on its menu's item `item`.
    static void chooseFromRowMenu(Run &run, const QString &title, const QString &item)
    {
        const auto places = run.placesWith({QStringLiteral("list ") + title});
        QVERIFY2(!places.isEmpty(), run.output.constData());
        const qsizetype mark = run.output.size();
        QVERIFY(run.click(places.value(QStringLiteral("list ") + title), 3));
        QRegularExpressionMatch found;
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("menu item \"") +
                                                QRegularExpression::escape(item) +
                                                QStringLiteral("\" at (\\d+),(\\d+)")),
                             mark, &found),
                 run.output.constData());
        QVERIFY(run.click(QPoint(found.captured(1).toInt(), found.captured(2).toInt()), 1));
    }

    // Clicks the button `title` of the question the program shows after `from`.
    static void answer(Run &run, const QString &title, qsizetype from)
    {
        QRegularExpressionMatch found;
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("dialog button \"") +
                                                QRegularExpression::escape(title) +
                                                QStringLiteral("\" at (\\d+),(\\d+)")),
                             from, &found),
                 run.output.constData());
        QVERIFY(run.click(QPoint(found.captured(1).toInt(), found.captured(2).toInt()), 1));
    }

    // The lists the program saved, as it archived them.
    static QList<jv::List> savedLists(const Run &run)
    {
        jv::Defaults suite(run.suitePath());
        return jv::listFromDictionary(
                   suite.objectForKey(QStringLiteral("jvListsData")).toByteArray())
            .value_or(QList<jv::List>());
    }

    static const jv::List *titled(const QList<jv::List> &lists, const QString &title)
    {
        for (const jv::List &list : lists)
            if (list.title == title)
                return &list;
        return nullptr;
    }

private slots:
    void init() { QVERIFY(QFile::exists(program())); }

    // A right click on a row that is not the one shown opens its menu over the list shown:
    // neither the highlight nor the pane moves, and an action of the menu works on the row
    // clicked (its memo), not on the list shown.
    void aRightClickLeavesTheListShown()
    {
        Run run;
        start(run);
        if (QTest::currentTestFailed())
            return;
        showList(run, QStringLiteral("Home"));
        if (QTest::currentTestFailed())
            return;
        const qsizetype mark = run.output.size();
        chooseFromRowMenu(run, QStringLiteral("Projects"), QStringLiteral("List Memo"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.waitFor(QRegularExpression(
                                 QStringLiteral("list menu opens over the list shown: \"Home\"")),
                             mark),
                 run.output.mid(mark).constData());
        QVERIFY(run.xdotool({QStringLiteral("type"), QStringLiteral("Files in the blue box")}));
        answer(run, QStringLiteral("Save"), mark);
        if (QTest::currentTestFailed())
            return;
        // The memo went to Projects: Home, still shown, has none; Projects shows it once chosen.
        QCOMPARE(run.entries(QStringLiteral("selected")), QStringList{QStringLiteral("Home")});
        QCOMPARE(run.entries(QStringLiteral("status")), QStringList{QStringLiteral("Home")});
        QCOMPARE(run.entries(QStringLiteral("memo")), QStringList());
        showList(run, QStringLiteral("Projects"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!run.placesWith({QStringLiteral("memo Files in the blue box")}).isEmpty(),
                 run.output.constData());
        terminate(run);
        const QList<jv::List> lists = savedLists(run);
        QVERIFY(titled(lists, QStringLiteral("Projects")));
        QCOMPARE(titled(lists, QStringLiteral("Projects"))->memo,
                 QStringLiteral("Files in the blue box"));
        QCOMPARE(titled(lists, QStringLiteral("Home"))->memo, QString());
    }

    // The list shown, deleted from its row's menu: the list that moves up into its row is
    // highlighted and shown (its name in the status line, no memo of the deleted list), and
    // nothing the program saved names the deleted list any more.
    void deletingTheListShownShowsTheNextOne_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("reminderList");
        QTest::newRow("a reminder list")
            << QStringLiteral("Home") << QStringLiteral("Projects") << true;
        QTest::newRow("a smart list")
            << QStringLiteral("Today") << QStringLiteral("High Priorities") << false;
    }

    void deletingTheListShownShowsTheNextOne()
    {
        QFETCH(QString, deleted);
        QFETCH(QString, next);
        QFETCH(bool, reminderList);
        Run run;
        start(run);
        if (QTest::currentTestFailed())
            return;
        showList(run, deleted);
        if (QTest::currentTestFailed())
            return;
        // The list shown has a memo, which the pane shows.
        qsizetype mark = run.output.size();
        chooseFromRowMenu(run, deleted, QStringLiteral("List Memo"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(run.xdotool({QStringLiteral("type"), QStringLiteral("Gone soon")}));
        answer(run, QStringLiteral("Save"), mark);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!run.placesWith({QStringLiteral("memo Gone soon")}).isEmpty(),
                 run.output.constData());
        terminate(run);
        if (QTest::currentTestFailed())
            return;
        const QList<jv::List> before = savedLists(run);
        QVERIFY(titled(before, deleted));
        const std::optional<QString> identifier = titled(before, deleted)->identifier;
        QVERIFY(identifier);
        if (reminderList) {
            jv::Defaults suite(run.suitePath());
            QVERIFY(suite.stringArrayForKey(QStringLiteral("jvListOrder")).contains(*identifier));
        }
        start(run);
        if (QTest::currentTestFailed())
            return;
        showList(run, deleted);
        if (QTest::currentTestFailed())
            return;

        // Return in the question answers Cancel: the list stays, and stays shown.
        mark = run.output.size();
        chooseFromRowMenu(run, deleted, QStringLiteral("Delete"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("window active: deleteList")), mark),
                 run.output.mid(mark).constData());
        qsizetype asked = run.output.size();
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QVERIFY2(
            run.waitFor(QRegularExpression(QStringLiteral("window active: mainWindow")), asked),
            run.output.mid(mark).constData());
        QVERIFY(run.places().contains(QStringLiteral("list ") + deleted));
        QCOMPARE(run.entries(QStringLiteral("status")), QStringList{deleted});

        mark = run.output.size();
        chooseFromRowMenu(run, deleted, QStringLiteral("Delete"));
        if (QTest::currentTestFailed())
            return;
        answer(run, QStringLiteral("Delete"), mark);
        if (QTest::currentTestFailed())
            return;
        const auto after =
            run.placesWith({QStringLiteral("selected ") + next, QStringLiteral("status ") + next});
        QVERIFY2(!after.isEmpty(), run.output.mid(mark).constData());
        QVERIFY(!after.contains(QStringLiteral("list ") + deleted));
        QCOMPARE(run.entries(QStringLiteral("memo")), QStringList());
        if (reminderList)
            QTRY_VERIFY_WITH_TIMEOUT(
                !QFileInfo::exists(run.calendarRoot + QStringLiteral("/personal/home")),
                jv::test::DesktopSession::kLoadedWait);
        // Killed at once: what the deletion saved is what the next start finds, with no later
        // fetch or orderly end to set it right.
        kill(run);

        const QList<jv::List> lists = savedLists(run);
        QVERIFY(!lists.isEmpty());
        for (const jv::List &list : lists)
            QVERIFY2(list.identifier != identifier, qPrintable(list.title.value_or(QString())));
        jv::Defaults suite(run.suitePath());
        const QStringList order = suite.stringArrayForKey(QStringLiteral("jvListOrder"));
        QVERIFY(!order.isEmpty());
        QVERIFY2(!order.contains(*identifier), qPrintable(order.join(u' ')));
    }

    // A smart list with a memo duplicated from its row's menu: the copy, right below it, has
    // the same memo, on screen and in what the program saved, also after a restart.
    void aDuplicatedSmartListKeepsItsMemo()
    {
        Run run;
        start(run);
        if (QTest::currentTestFailed())
            return;
        qsizetype mark = run.output.size();
        chooseFromRowMenu(run, QStringLiteral("Recent"), QStringLiteral("List Memo"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(run.xdotool({QStringLiteral("type"), QStringLiteral("Look here first")}));
        answer(run, QStringLiteral("Save"), mark);
        if (QTest::currentTestFailed())
            return;
        mark = run.output.size();
        chooseFromRowMenu(run, QStringLiteral("Recent"), QStringLiteral("Duplicate"));
        if (QTest::currentTestFailed())
            return;
        const auto places =
            run.placesWith({QStringLiteral("list Recent"), QStringLiteral("list Recent 2")});
        QVERIFY2(!places.isEmpty(), run.output.mid(mark).constData());
        QCOMPARE(places.value(QStringLiteral("list Recent 2")).x(),
                 places.value(QStringLiteral("list Recent")).x());
        QVERIFY(places.value(QStringLiteral("list Recent 2")).y() >
                places.value(QStringLiteral("list Recent")).y());
        showList(run, QStringLiteral("Recent 2"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!run.placesWith({QStringLiteral("memo Look here first")}).isEmpty(),
                 run.output.constData());
        terminate(run);
        {
            const QList<jv::List> lists = savedLists(run);
            const jv::List *source = titled(lists, QStringLiteral("Recent"));
            const jv::List *copy = titled(lists, QStringLiteral("Recent 2"));
            QVERIFY(source && copy);
            QCOMPARE(copy->memo, QStringLiteral("Look here first"));
            QVERIFY(copy->identifier != source->identifier);
            QCOMPARE(copy->filters, source->filters);
            QCOMPARE(copy->sorts, source->sorts);
            QCOMPARE(copy - source, 1);
        }
        // After a restart the copy still shows the memo.
        start(run);
        if (QTest::currentTestFailed())
            return;
        showList(run, QStringLiteral("Recent 2"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!run.placesWith({QStringLiteral("memo Look here first")}).isEmpty(),
                 run.output.constData());
        terminate(run);
    }
};

JV_TEST_MAIN(TestE2eSidebar)
#include "tst_e2e_sidebar.moc"
