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
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <csignal>

// The real `jorvane` on a desktop of the test's own (an X server with a window manager), driven
// with the mouse and keys as a user drives it: a quick action's question answered after another
// program changed or deleted the task's file works on the task as it is then; a template's tasks,
// added one a second, are all on disk when the program is ended at once; the new-task window's
// quick actions keep the typed title; the Today page's cards reorder by a drag and their Edit
// selects the task; the Task window follows a change made on the board; a card moved twice
// between tag columns, by keys or by drags, holds only the last column's tag.
class TestE2eWorkflows : public QObject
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
        // Waits for a line of the program's log written after `from`.
        bool waitFor(const QRegularExpression &pattern, qsizetype from,
                     QRegularExpressionMatch *found = nullptr, int milliseconds = 120000)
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
        bool xdotool(const QStringList &arguments)
        {
            return desktop.run(QStringLiteral("xdotool"), arguments);
        }
        // Waits for the program to show the window NAME after `from` bytes of its output
        // ("window shown: NAME ID") and gives it the keyboard through the window manager; its
        // native identifier, or 0.
        quint64 activateShown(const QString &name, qsizetype from = 0)
        {
            if (!waitFor(QRegularExpression(QStringLiteral("window shown: ") +
                                            QRegularExpression::escape(name) + QLatin1Char(' ')),
                         from))
                return 0;
            const quint64 window = jv::test::DesktopSession::shownWindow(output, name, from);
            return window != 0 && desktop.activate(window) ? window : 0;
        }
        bool click(const QRegularExpressionMatch &at, int button)
        {
            return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), at.captured(1),
                            at.captured(2), QStringLiteral("click"), QString::number(button)});
        }
    };

    // `dayPlan`: the tasks of today's day file, at the day stage of the Today page; none: no
    // day file. `arguments`: what the program is started with.
    static void start(Run &run, const QString &calendarRoot, const QStringList &dayPlan = {},
                      const QStringList &arguments = {}, const QVariantMap &settings = {})
    {
        QString error;
        QVERIFY2(run.desktop.start(&error), qPrintable(error));
        QProcessEnvironment env = run.desktop.environment(QProcessEnvironment::systemEnvironment());
        for (const char *folder :
             {"home", "data/jorvane/group", "config/jorvane", "cache", "runtime"})
            QDir(run.home.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(run.path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), run.path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), run.path("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), run.path("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), run.path("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run.path("runtime"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("JORVANE_CONFIG_DIR"));
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), calendarRoot);
        // The program tells where its rows, menu items and buttons are, which dialog opened and
        // which windows it showed.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("jv.app.debug=true"));
        run.env = env;

        // Two quick actions whose questions ask for a text, which is added to the notes or to
        // the title.
        const QVariantMap retitle{{QStringLiteral("identifier"), QStringLiteral("RETITLE-QA")},
                                  {QStringLiteral("title"), QStringLiteral("Retitle")},
                                  {QStringLiteral("actions"),
                                   QVariantList{QVariantMap{{QStringLiteral("type"), 24},
                                                            {QStringLiteral("detailType"), 0}}}}};
        const QVariantMap log{{QStringLiteral("identifier"), QStringLiteral("LOG-QA")},
                              {QStringLiteral("title"), QStringLiteral("Log")},
                              {QStringLiteral("actions"),
                               QVariantList{QVariantMap{{QStringLiteral("type"), 24},
                                                        {QStringLiteral("detailType"), 1}}}}};
        // A quick action without a question: a day later.
        const QVariantMap plusOneDay{{QStringLiteral("identifier"), QStringLiteral("PLUS-DAY-QA")},
                                     {QStringLiteral("title"), QStringLiteral("+1 Day")},
                                     {QStringLiteral("actions"),
                                      QVariantList{QVariantMap{{QStringLiteral("type"), 21},
                                                               {QStringLiteral("detailType"), 105},
                                                               {QStringLiteral("number"), 1}}}}};
        // A quick action without a question: due today.
        const QVariantMap today{{QStringLiteral("identifier"), QStringLiteral("TODAY-QA")},
                                {QStringLiteral("title"), QStringLiteral("Due today")},
                                {QStringLiteral("actions"),
                                 QVariantList{QVariantMap{{QStringLiteral("type"), 21},
                                                          {QStringLiteral("detailType"), 0}}}}};
        // One template of three tasks, the first due 30 minutes after it is added.
        const QVariantList tasks{
            QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Template one")},
                        {QStringLiteral("dueAfter"), QStringLiteral("30")}},
            QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Template two")}},
            QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Template three")}}};
        const QVariantMap morning{{QStringLiteral("title"), QStringLiteral("Morning")},
                                  {QStringLiteral("tasks"), tasks}};
        {
            jv::Defaults suite(run.path("data") +
                               QStringLiteral("/jorvane/group/K7R2M9Q4XT.group.lumbrook."
                                              "jorvane3.sqlite"));
            QVERIFY(suite.setValue(QStringLiteral("jvQuickActions2"),
                                   QVariantList{log, retitle, today, plusOneDay}));
            QVERIFY(suite.setValue(QStringLiteral("templates"), QVariantList{morning}));
            for (auto it = settings.cbegin(); it != settings.cend(); ++it)
                QVERIFY(suite.setValue(it.key(), it.value()));
            suite.synchronize();
        }

        run.process.setProcessEnvironment(env);
        run.process.setProcessChannelMode(QProcess::MergedChannels);
        if (!dayPlan.isEmpty()) {
            const QString folder = run.path("data") + QStringLiteral("/jorvane/Documents/Today");
            QVERIFY(QDir().mkpath(folder));
            QFile day(folder + QLatin1Char('/') +
                      QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                      QStringLiteral(".json"));
            QVERIFY(day.open(QIODevice::WriteOnly));
            day.write(QJsonDocument(QJsonObject{{QStringLiteral("currentViewState"), 100},
                                                {QStringLiteral("tasksArray"),
                                                 QJsonArray::fromStringList(dayPlan)}})
                          .toJson());
        }
        run.process.start(program(), arguments);
        QVERIFY(run.process.waitForStarted(10000));
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("window painted after")), 0, nullptr,
                             60000),
                 run.output.constData());
    }

    // Selects the task through a link handed over by a second start; the row's place on the
    // screen comes with it.
    static void selectTask(Run &run, const QString &uid, QRegularExpressionMatch *row)
    {
        const qsizetype mark = run.output.size();
        QProcess other;
        other.setProcessEnvironment(run.env);
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(program(), {QStringLiteral("jorvane3://task?identifier=") + uid});
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("list selects ") +
                                                QRegularExpression::escape(uid) +
                                                QStringLiteral(" \\(row at (\\d+),(\\d+)\\)")),
                             mark, row),
                 run.output.constData());
    }

    static void terminate(Run &run)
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
    }

    // `extra`: more lines of the task, each ending in CRLF.
    static QByteArray lemons(const QByteArray &title, const QByteArray &notes,
                             const QByteArray &extra = {})
    {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//todoman//NONSGML v4.1.0//EN\r\n"
               "BEGIN:VTODO\r\nUID:5f1c2a11-lemons\r\nSUMMARY:" +
               title + "\r\nDESCRIPTION:" + notes +
               "\r\nSTATUS:NEEDS-ACTION\r\nDTSTAMP:20261201T090000Z\r\n"
               "CREATED:20261201T090000Z\r\nLAST-MODIFIED:20261201T090000Z\r\n" +
               extra + "END:VTODO\r\nEND:VCALENDAR\r\n";
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Written as a sync tool writes: a whole new file put in place of the old one.
    static bool writeFile(const QString &path, const QByteArray &content)
    {
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
               file.commit();
    }

    // The value of the first line of property `name` in the file's text (after its
    // parameters).
    static QString valueIn(const QString &text, const QString &name)
    {
        const QString unfolded = QString(text).replace(QStringLiteral("\r\n "), QString());
        for (const QString &line : unfolded.split(QRegularExpression(QStringLiteral("\r?\n")))) {
            if (line.startsWith(name + QLatin1Char(':')) ||
                line.startsWith(name + QLatin1Char(';')))
                return line.mid(line.indexOf(QLatin1Char(':')) + 1);
        }
        return {};
    }

    // The point a trace line "... at X,Y" names.
    static QPoint placeOf(const QRegularExpressionMatch &match)
    {
        return {match.captured(1).toInt(), match.captured(2).toInt()};
    }

    static QStringList mouseAt(const QPoint &p)
    {
        return {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
                QString::number(p.y())};
    }

    // The second half of a drag as a hand makes it, the button held down at `from`: move to
    // `to` in steps, wiggle there, release.
    static bool moveAndRelease(Run &run, const QPoint &from, const QPoint &to)
    {
        const int steps = 16;
        for (int step = 1; step <= steps; ++step) {
            if (!run.xdotool(mouseAt(from + (to - from) * step / steps)))
                return false;
        }
        for (const QPoint &wiggle : {QPoint(1, 0), QPoint(0, 1), QPoint(0, 0)}) {
            if (!run.xdotool(mouseAt(to + wiggle)))
                return false;
        }
        return run.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    // A drag as a hand makes it: press at `from`, move to `to` in steps, wiggle there, release.
    static bool dragInSteps(Run &run, const QPoint &from, const QPoint &to)
    {
        return run.xdotool(mouseAt(from)) &&
               run.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}) &&
               moveAndRelease(run, from, to);
    }

    // The newest line of the log after `from` that `pattern` matches: a board laid out again
    // since (a column given its width, a card its measured height) logs its places again.
    static QRegularExpressionMatch newest(const Run &run, const QRegularExpression &pattern,
                                          qsizetype from)
    {
        QRegularExpressionMatch last;
        for (const QRegularExpressionMatch &match :
             pattern.globalMatch(QString::fromUtf8(run.output.mid(from))))
            last = match;
        return last;
    }

    static QString valueOf(const QString &path, const QString &name)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return valueIn(QString::fromUtf8(file.readAll()), name);
    }

    // The files of the vdir whose title starts with `prefix`, by title.
    static QMap<QString, QString> filesTitled(const QString &root, const QString &prefix)
    {
        QMap<QString, QString> found;
        QDirIterator it(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            const QString title = valueIn(text, QStringLiteral("SUMMARY"));
            if (title.startsWith(prefix))
                found.insert(title, text);
        }
        return found;
    }

private slots:
    void init() { QVERIFY(QFile::exists(program())); }

    // An invitation in the vdir, organised by someone else, with the user as an attendee. With
    // the user's address given on this computer (the Advanced tab's "Your Addresses"), the
    // event's row menu in the Today list offers Accept, Maybe and Decline; the answer chosen
    // is written as the attendee's PARTSTAT and every other line of the file, the organiser's
    // SEQUENCE and the stamps among them, stays byte for byte. Without an address the menu
    // offers no answer.
    void anInvitationIsAnsweredFromTheRowsMenu_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("partstat");
        QTest::newRow("Accept") << "Me@Example.org"
                                << "Accept"
                                << "ACCEPTED";
        QTest::newRow("Maybe") << "me@example.org"
                               << "Maybe"
                               << "TENTATIVE";
        QTest::newRow("Decline") << "me@example.org"
                                 << "Decline"
                                 << "DECLINED";
        QTest::newRow("no address given") << ""
                                          << ""
                                          << "";
    }

    void anInvitationIsAnsweredFromTheRowsMenu()
    {
        QFETCH(QString, address);
        QFETCH(QString, answer);
        QFETCH(QString, partstat);
        const QByteArray today = QDate::currentDate().toString(u"yyyyMMdd").toLatin1();
        const QByteArray tomorrow =
            QDate::currentDate().addDays(1).toString(u"yyyyMMdd").toLatin1();
        const QByteArray mine =
            "ATTENDEE;CN=Me;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@"
            "example.org";
        const QByteArray invitation =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example Corp//Mail 1.0//EN\r\n"
            "BEGIN:VEVENT\r\nUID:7a1b2c3d-review\r\nDTSTAMP:20261201T080000Z\r\nSEQUENCE:2\r\n"
            "LAST-MODIFIED:20261201T080000Z\r\nSUMMARY:Quarter review\r\nDTSTART;VALUE=DATE:" +
            today + "\r\nDTEND;VALUE=DATE:" + tomorrow +
            "\r\nORGANIZER;CN=Boss:mailto:boss@example.org\r\n"
            "ATTENDEE;CN=Boss;PARTSTAT=ACCEPTED:mailto:boss@example.org\r\n" +
            mine + "\r\nX-EXAMPLE-KEPT:as it is\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString file = vdir.path(QStringLiteral("personal/family/review.ics"));
        QVERIFY(writeFile(file, invitation));
        Run run;
        if (!address.isEmpty()) {
            QVERIFY(QDir().mkpath(run.path("config") + QStringLiteral("/jorvane")));
            jv::Defaults device(run.path("config") + QStringLiteral("/jorvane/defaults.sqlite"));
            QVERIFY(device.setValue(QStringLiteral("calendarUserAddresses"), QStringList{address}));
            device.synchronize();
        }
        start(run, vdir.root());
        if (QTest::currentTestFailed())
            return;

        // The Today list shows the event below today's tasks.
        qsizetype mark = 0;
        QRegularExpressionMatch list;
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("list Today@(\\d+),(\\d+)/")), mark,
                             &list),
                 run.output.constData());
        QVERIFY2(run.activateShown(QStringLiteral("mainWindow")) != 0, run.output.constData());
        mark = run.output.size();
        QVERIFY(run.click(list, 1));
        QRegularExpressionMatch row;
        QVERIFY2(
            run.waitFor(QRegularExpression(QStringLiteral("task 7a1b2c3d-review@(\\d+),(\\d+)/")),
                        mark, &row),
            run.output.constData());

        mark = run.output.size();
        QVERIFY(run.click(row, 3));
        QRegularExpressionMatch hide;
        QVERIFY2(
            run.waitFor(QRegularExpression(QStringLiteral("menu item \"Hide\" at (\\d+),(\\d+)")),
                        mark, &hide),
            run.output.constData());
        const QString shown = QString::fromUtf8(run.output.mid(mark));
        if (answer.isEmpty()) {
            for (const char *entry : {"Accept", "Maybe", "Decline"})
                QVERIFY2(
                    !shown.contains(QStringLiteral("menu item \"%1\"").arg(QLatin1String(entry))),
                    qPrintable(shown));
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
            terminate(run);
            QCOMPARE(bytesOf(file), invitation);
            return;
        }
        for (const char *entry : {"Accept", "Maybe", "Decline"})
            QVERIFY2(shown.contains(QStringLiteral("menu item \"%1\"").arg(QLatin1String(entry))),
                     qPrintable(shown));
        QRegularExpressionMatch item;
        QVERIFY(run.waitFor(QRegularExpression(QStringLiteral("menu item \"") + answer +
                                               QStringLiteral("\" at (\\d+),(\\d+)")),
                            mark, &item));
        QVERIFY(run.click(item, 1));

        const QByteArray answered =
            "ATTENDEE;CN=Me;ROLE=REQ-PARTICIPANT;PARTSTAT=" + partstat.toLatin1() +
            ":mailto:me@example.org";
        // A line longer than 75 bytes is folded as it is written; the fixture's other lines are
        // all shorter.
        const auto unfolded = [&file] { return bytesOf(file).replace("\r\n ", ""); };
        QTRY_VERIFY_WITH_TIMEOUT(unfolded().contains(answered), 120000);
        terminate(run);
        // The attendee's line alone changed.
        QByteArray expected = invitation;
        expected.replace(mine, answered);
        QCOMPARE(unfolded(), expected);
    }

    // Notes (or title) "A"; the question of the quick action that adds to them is opened (from
    // the list's row menu, a board card's menu or the detail's strip); the file is rewritten
    // with "B" there (or deleted) and the program has published that; "x" and Run: the file
    // holds "B x" (nothing is written back for the deleted task, and the user is told). The
    // notes are also merged as the file has them when written; the title is written whole, so
    // a run on the task as it was before the question would put "A x" back.
    void theQuestionsRunTakesTheTaskAsItIsThen_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("deleted");
        for (const char *place : {"list menu", "board menu", "detail strip"}) {
            for (const char *field : {"notes", "title"})
                QTest::addRow("%s, %s changed", place, field)
                    << QString::fromLatin1(place) << QString::fromLatin1(field) << false;
        }
        QTest::newRow("list menu, deleted") << "list menu"
                                            << "notes" << true;
    }

    void theQuestionsRunTakesTheTaskAsItIsThen()
    {
        QFETCH(QString, place);
        QFETCH(QString, field);
        QFETCH(bool, deleted);
        const bool notes = field == QLatin1String("notes");
        const QString property = notes ? QStringLiteral("DESCRIPTION") : QStringLiteral("SUMMARY");
        const QString quickAction = notes ? QStringLiteral("Log") : QStringLiteral("Retitle");
        // The task with "A" (later "B") as its notes or its title.
        const auto task = [notes](const QByteArray &value, const QByteArray &extra) -> QByteArray {
            return notes ? lemons("Six lemons for the tart", value, extra)
                         : lemons(value, "For the tart", extra);
        };
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString file = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        // On the board (by date) the task is a card of the first column, today's.
        const QByteArray due =
            place == QLatin1String("board menu")
                ? "DUE;VALUE=DATE:" + QDate::currentDate().toString(u"yyyyMMdd").toLatin1() + "\r\n"
                : QByteArray();
        QVERIFY(writeFile(file, task("A", due)));
        Run run;
        start(run, vdir.root());
        if (QTest::currentTestFailed())
            return;
        QRegularExpressionMatch row;
        selectTask(run, QStringLiteral("5f1c2a11-lemons"), &row);
        if (QTest::currentTestFailed())
            return;

        qsizetype mark = run.output.size();
        QRegularExpressionMatch at;
        if (place == QLatin1String("list menu")) {
            // The row's menu, then its Quick Actions submenu.
            QVERIFY(run.click(row, 3));
            QRegularExpressionMatch submenu;
            QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral(
                                     "menu item \"Quick Actions\" at (\\d+),(\\d+)")),
                                 mark, &submenu),
                     run.output.constData());
            mark = run.output.size();
            QVERIFY(run.click(submenu, 1));
            QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("menu item \"") + quickAction +
                                                    QStringLiteral("[^\"]*\" at (\\d+),(\\d+)")),
                                 mark, &at),
                     run.output.constData());
        } else if (place == QLatin1String("board menu")) {
            // The list as a board (Ctrl+0).
            QVERIFY2(run.activateShown(QStringLiteral("mainWindow")) != 0, run.output.constData());
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+0")}));
            QRegularExpressionMatch card;
            QVERIFY2(run.waitFor(QRegularExpression(
                                     QStringLiteral("board card 5f1c2a11-lemons at (\\d+),(\\d+)")),
                                 mark, &card),
                     run.output.constData());
            // The card's menu, then its Quick Actions submenu.
            mark = run.output.size();
            QVERIFY(run.click(card, 3));
            QRegularExpressionMatch submenu;
            QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral(
                                     "menu item \"Quick Actions\" at (\\d+),(\\d+)")),
                                 mark, &submenu),
                     run.output.constData());
            mark = run.output.size();
            QVERIFY(run.click(submenu, 1));
            QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("menu item \"") + quickAction +
                                                    QStringLiteral("[^\"]*\" at (\\d+),(\\d+)")),
                                 mark, &at),
                     run.output.constData());
        } else {
            // A double click opens the task's detail with its strip of quick actions.
            QVERIFY(
                run.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), row.captured(1),
                             row.captured(2), QStringLiteral("click"), QStringLiteral("--repeat"),
                             QStringLiteral("2"), QStringLiteral("1")}));
            QVERIFY2(
                run.waitFor(QRegularExpression(QStringLiteral("quick action button \"") +
                                               quickAction + QStringLiteral("\" at (\\d+),(\\d+)")),
                            mark, &at),
                run.output.constData());
        }
        mark = run.output.size();
        QVERIFY(run.click(at, 1));
        QRegularExpressionMatch box;
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral(
                                 "dialog \"quickActionPrompt\" shown in window (\\d+)")),
                             mark, &box),
                 run.output.constData());

        // Another program changes the task while the question is open, and the program
        // publishes the change.
        mark = run.output.size();
        if (deleted)
            QVERIFY(QFile::remove(file));
        else
            QVERIFY(writeFile(file, task("B", due)));
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("tasks published")), mark),
                 run.output.constData());

        mark = run.output.size();
        QVERIFY(run.desktop.activate(box.captured(1).toULongLong()));
        QVERIFY(run.xdotool({QStringLiteral("type"), QStringLiteral("x")}));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        if (deleted) {
            QVERIFY2(run.waitFor(
                         QRegularExpression(QStringLiteral("dialog \"quickActionMessage\" shown")),
                         mark),
                     run.output.constData());
            QVERIFY(run.output.mid(mark).contains("another program deleted the task"));
            terminate(run);
            // Nothing brought the task back.
            QVERIFY(!QFile::exists(file));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(file, property), QStringLiteral("B x"), 120000);
        terminate(run);
        QCOMPARE(valueOf(file, property), QStringLiteral("B x"));
        // The other of the two is as the other program left it.
        QCOMPARE(valueOf(file, notes ? QStringLiteral("SUMMARY") : QStringLiteral("DESCRIPTION")),
                 notes ? QStringLiteral("Six lemons for the tart")
                       : QStringLiteral("For the tart"));
    }

    // The Task window open on a card of the board (by date), and the card's date changed on
    // the board: dragged from Tomorrow onto a card of Today, or moved a day by "+1 Day" from
    // its menu's Dates submenu. The file changes, and the Task window shows the new due day.
    void theTaskWindowFollowsTheBoardsChange_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("dueIn");   // days from today, before
        QTest::addColumn<int>("movedTo"); // days from today, after
        QTest::newRow("drag from Tomorrow to Today") << QStringLiteral("drag") << 1 << 0;
        QTest::newRow("+1 Day from the card's menu") << QStringLiteral("menu") << 0 << 1;
    }

    void theTaskWindowFollowsTheBoardsChange()
    {
        QFETCH(QString, gesture);
        QFETCH(int, dueIn);
        QFETCH(int, movedTo);
        const QDate today = QDate::currentDate();
        const auto dueOn = [&today](int days) -> QByteArray {
            return "DUE;VALUE=DATE:" + today.addDays(days).toString(u"yyyyMMdd").toLatin1() +
                   "\r\n";
        };
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString file = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        QVERIFY(writeFile(file, lemons("Six lemons for the tart", "For the tart", dueOn(dueIn))));
        // A card of Today to drop onto.
        QByteArray oat = lemons("Buy oat milk", "Oat", dueOn(0));
        oat.replace("5f1c2a11-lemons", "5f1c2a10-oat");
        QVERIFY(writeFile(vdir.path(QStringLiteral("personal/groceries/oatmilk.ics")), oat));
        Run run;
        start(run, vdir.root());
        if (QTest::currentTestFailed())
            return;
        QRegularExpressionMatch row;
        selectTask(run, QStringLiteral("5f1c2a11-lemons"), &row);
        if (QTest::currentTestFailed())
            return;

        // The list as a board (Ctrl+0); a double click on the card opens the Task window.
        qsizetype mark = run.output.size();
        const quint64 main = run.activateShown(QStringLiteral("mainWindow"));
        QVERIFY2(main != 0, run.output.constData());
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+0")}));
        QRegularExpressionMatch card;
        QRegularExpressionMatch target;
        QVERIFY2(run.waitFor(QRegularExpression(
                                 QStringLiteral("board card 5f1c2a11-lemons at (\\d+),(\\d+)")),
                             mark, &card),
                 run.output.constData());
        QVERIFY2(run.waitFor(
                     QRegularExpression(QStringLiteral("board card 5f1c2a10-oat at (\\d+),(\\d+)")),
                     mark, &target),
                 run.output.constData());
        mark = run.output.size();
        QVERIFY(
            run.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), card.captured(1),
                         card.captured(2), QStringLiteral("click"), QStringLiteral("--repeat"),
                         QStringLiteral("2"), QStringLiteral("1")}));
        const QString shows = QStringLiteral("detail in detailWindow shows 5f1c2a11-lemons due ");
        QVERIFY2(run.waitFor(QRegularExpression(QRegularExpression::escape(
                                 shows + today.addDays(dueIn).toString(Qt::ISODate))),
                             mark),
                 run.output.constData());
        // The Task window in the screen's bottom right corner, off the board's first columns.
        const quint64 detail =
            jv::test::DesktopSession::shownWindow(run.output, QStringLiteral("detailWindow"), mark);
        QVERIFY(detail != 0);
        QVERIFY(run.xdotool({QStringLiteral("windowmove"), QString::number(detail),
                             QStringLiteral("950"), QStringLiteral("270")}));
        QVERIFY2(card.captured(1).toInt() < 940 && target.captured(1).toInt() < 940,
                 "the board's first columns lie under the Task window");
        QVERIFY(run.desktop.activate(main));

        mark = run.output.size();
        if (gesture == QLatin1String("drag")) {
            // Press on the card, move onto the card of Today in steps, release.
            QVERIFY(dragInSteps(run, placeOf(card), placeOf(target)));
        } else {
            // The card's menu, then its Dates submenu.
            QVERIFY(run.click(card, 3));
            QRegularExpressionMatch submenu;
            QVERIFY2(run.waitFor(
                         QRegularExpression(QStringLiteral("menu item \"Dates\" at (\\d+),(\\d+)")),
                         mark, &submenu),
                     run.output.constData());
            mark = run.output.size();
            QVERIFY(run.click(submenu, 1));
            QRegularExpressionMatch entry;
            QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral(
                                     "menu item \"\\+1 Day[^\"]*\" at (\\d+),(\\d+)")),
                                 mark, &entry),
                     run.output.constData());
            QVERIFY(run.click(entry, 1));
        }
        const QString moved = today.addDays(movedTo).toString(u"yyyyMMdd");
        QTRY_VERIFY2_WITH_TIMEOUT(valueOf(file, QStringLiteral("DUE")) == moved,
                                  qPrintable(valueOf(file, QStringLiteral("DUE"))), 120000);
        QVERIFY2(run.waitFor(QRegularExpression(QRegularExpression::escape(
                                 shows + today.addDays(movedTo).toString(Qt::ISODate))),
                             mark, nullptr, 60000),
                 run.output.mid(mark).constData());
        terminate(run);
    }

    // On the board by tag (Ctrl+0, then Ctrl+4), a card dragged with the mouse from its tag's
    // column onto the column of another tag of the tag order stands in that column alone: the
    // file holds the new tag and no longer the old one, and the rest of its notes stay.
    void aCardDraggedToAnotherTagColumnTakesThatTag()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString file = vdir.path(QStringLiteral("personal/groceries/batteries.ics"));
        QByteArray batteries = lemons("Buy batteries", "AA and AAA #Home");
        batteries.replace("5f1c2a11-lemons", "5f1c2a12-batteries");
        QVERIFY(writeFile(file, batteries));
        Run run;
        // The tag order the board shows as columns, and tags written in the notes.
        start(run, vdir.root(), {}, {},
              {{QStringLiteral("v3Tags"),
                QVariantList{QStringLiteral("#Home"), QStringLiteral("#Later")}},
               {QStringLiteral("v3TagOnNotes"), true}});
        if (QTest::currentTestFailed())
            return;
        selectTask(run, QStringLiteral("5f1c2a12-batteries"), nullptr);
        if (QTest::currentTestFailed())
            return;

        qsizetype mark = run.output.size();
        QVERIFY2(run.activateShown(QStringLiteral("mainWindow")) != 0, run.output.constData());
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+0")}));
        // The board by date, whose first column is today's (the card is far right, undated).
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("board column \"Today\" at")), mark),
                 run.output.right(8000).constData());
        mark = run.output.size();
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+4")}));
        // The card as the first of the #Home column, and the #Later column, both of the board
        // by tag.
        const QRegularExpression cardPlace(
            QStringLiteral("board column \"#Home\" at \\d+,\\d+[^\n]*\n[^\n]*"
                           "board card 5f1c2a12-batteries at (\\d+),(\\d+)"));
        const QRegularExpression targetPlace(
            QStringLiteral("board column \"#Later\" at (\\d+),(\\d+)"));
        QVERIFY2(run.waitFor(cardPlace, mark), run.output.mid(mark).right(8000).constData());
        QVERIFY2(run.waitFor(targetPlace, mark), run.output.mid(mark).right(8000).constData());

        // Press on the card where the board drew it last. Should the board have been laid out
        // again between that drawing and the press, the press meets another place: the button
        // goes up there (a click) and the hand presses again where the card now stands.
        QPoint from;
        QPoint to;
        const QRegularExpression press(
            QStringLiteral("board press in column \"[^\"]*\" on ([^\n]*)"));
        const QRegularExpression drop(QStringLiteral("board drop onto column \"[^\"]*\""));
        qsizetype dragged = 0;
        // The store's own fetch after the start may publish while the card is carried: the rows
        // it was dragged from are laid out anew and the drag ends without a drop, as it does for
        // a user, who then drags again. So does the hand, from where the card now stands.
        for (int drag = 1;; ++drag) {
            for (int attempt = 1;; ++attempt) {
                from = placeOf(newest(run, cardPlace, mark));
                to = placeOf(newest(run, targetPlace, mark));
                const qsizetype pressed = run.output.size();
                QVERIFY(run.xdotool(mouseAt(from)));
                QVERIFY(run.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
                QRegularExpressionMatch met;
                QVERIFY2(run.waitFor(press, pressed, &met),
                         run.output.mid(mark).right(8000).constData());
                if (met.captured(1) == QLatin1String("card 5f1c2a12-batteries"))
                    break;
                QVERIFY(run.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
                QVERIFY2(attempt < 3, run.output.mid(mark).right(8000).constData());
            }
            // Move onto the #Later column in steps, release.
            dragged = run.output.size();
            QVERIFY(moveAndRelease(run, from, to));
            if (run.waitFor(drop, dragged, nullptr, 30000))
                break;
            QVERIFY2(drag < 3, run.output.mid(mark).right(8000).constData());
        }

        QTRY_VERIFY2_WITH_TIMEOUT(
            valueOf(file, QStringLiteral("DESCRIPTION")).contains(u"#Later"),
            qPrintable(
                valueOf(file, QStringLiteral("DESCRIPTION")) + QLatin1Char('\n') +
                QString::fromUtf8((run.output += run.process.readAll()).mid(dragged).right(8000))),
            120000);
        const QString notes = valueOf(file, QStringLiteral("DESCRIPTION"));
        QVERIFY2(!notes.contains(u"#Home"), qPrintable(notes));
        QVERIFY2(notes.contains(u"AA and AAA"), qPrintable(notes));
        QCOMPARE(valueOf(file, QStringLiteral("SUMMARY")), QStringLiteral("Buy batteries"));
        terminate(run);
    }

    // On the board by tag (tag order #Someday, #Hide; "No Tags" last), a card moved twice to
    // another tag column, by Alt+Left/Alt+Right on the selected card or by a drag with the
    // mouse, stands in the last column alone: each move replaces the tag of the tag order that
    // the card holds with the column's tag, whether that tag came from the file or from the move
    // before, and whether the card was clicked afresh between the moves or not.
    void aCardMovedTwiceStandsInTheLastTagColumnAlone_data()
    {
        QTest::addColumn<QByteArray>("notes"); // the file's DESCRIPTION, none when empty
        QTest::addColumn<QString>("first");    // the column of the first move
        QTest::addColumn<QString>("second");   // the column of the second move
        QTest::addColumn<QString>("key");      // the key of both moves, none: a drag
        QTest::addColumn<bool>("clickAfresh"); // the card clicked again before the second
        QTest::addColumn<QString>("expected"); // the notes after both moves
        QTest::addColumn<QString>("list");     // the sidebar's list clicked first; none: All Lists
        QTest::newRow("keys from No Tags") << QByteArray() << "#Hide"
                                           << "#Someday"
                                           << "alt+Left" << false << "#Someday" << QString();
        QTest::newRow("keys from No Tags, clicked afresh")
            << QByteArray() << "#Hide"
            << "#Someday"
            << "alt+Left" << true << "#Someday" << QString();
        QTest::newRow("keys from No Tags, in the task's list") << QByteArray() << "#Hide"
                                                               << "#Someday"
                                                               << "alt+Left" << false << "#Someday"
                                                               << "Groceries";
        QTest::newRow("keys from a tag of the file")
            << QByteArray("Fix the lamp #Someday") << "#Hide"
            << "No Tags"
            << "alt+Right" << false << "Fix the lamp" << QString();
        QTest::newRow("drags from No Tags")
            << QByteArray() << "#Hide"
            << "#Someday" << QString() << true << "#Someday" << QString();
        QTest::newRow("drags from No Tags, in the task's list")
            << QByteArray() << "#Hide"
            << "#Someday" << QString() << false << "#Someday"
            << "Groceries";
    }

    void aCardMovedTwiceStandsInTheLastTagColumnAlone()
    {
        QFETCH(QByteArray, notes);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, key);
        QFETCH(bool, clickAfresh);
        QFETCH(QString, expected);
        QFETCH(QString, list);
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString file = vdir.path(QStringLiteral("personal/groceries/lamp.ics"));
        QByteArray lamp = lemons("Lamp", notes);
        lamp.replace("5f1c2a11-lemons", "5f1c2a13-lamp");
        if (notes.isEmpty())
            lamp.replace("DESCRIPTION:\r\n", "");
        QVERIFY(writeFile(file, lamp));
        Run run;
        start(run, vdir.root(), {}, {},
              {{QStringLiteral("v3Tags"),
                QVariantList{QStringLiteral("#Someday"), QStringLiteral("#Hide")}},
               {QStringLiteral("v3TagOnNotes"), true}});
        if (QTest::currentTestFailed())
            return;
        if (!list.isEmpty()) {
            // The list clicked in the sidebar, where the window last drew it.
            QRegularExpressionMatch row;
            QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("list ") +
                                                    QRegularExpression::escape(list) +
                                                    QStringLiteral("@(\\d+),(\\d+)")),
                                 0, &row),
                     run.output.constData());
            QVERIFY2(run.activateShown(QStringLiteral("mainWindow")) != 0, run.output.constData());
            const qsizetype clicked = run.output.size();
            QVERIFY(run.click(row, 1));
            QVERIFY2(
                run.waitFor(QRegularExpression(QStringLiteral("window shows 3 tasks")), clicked),
                run.output.mid(clicked).constData());
        }
        selectTask(run, QStringLiteral("5f1c2a13-lamp"), nullptr);
        if (QTest::currentTestFailed())
            return;
        qsizetype mark = run.output.size();
        const quint64 window = run.activateShown(QStringLiteral("mainWindow"));
        QVERIFY2(window != 0, run.output.constData());
        // The window over the whole screen, so that the three columns are on it.
        QVERIFY(run.xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"),
                             QString::number(window), QStringLiteral("0"), QStringLiteral("0")}));
        QVERIFY(
            run.xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"),
                         QString::number(window), QStringLiteral("1280"), QStringLiteral("800")}));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+0")}));
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("board column \"Today\" at")), mark),
                 run.output.right(8000).constData());
        mark = run.output.size();
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+4")}));

        // The card's place as the board drew it last, as a card of column `column`.
        const auto cardIn = [](const QString &column) {
            return QRegularExpression(
                QStringLiteral("board column \"") + QRegularExpression::escape(column) +
                QStringLiteral("\" at \\d+,\\d+[^\n]*\n(?:[^\n]*board card [^\n]*\n)*?[^\n]*"
                               "board card 5f1c2a13-lamp at (\\d+),(\\d+)"));
        };
        const auto columnAt = [](const QString &column) {
            return QRegularExpression(QStringLiteral("board column \"") +
                                      QRegularExpression::escape(column) +
                                      QStringLiteral("\" at (\\d+),(\\d+)"));
        };
        const QRegularExpression press(
            QStringLiteral("board press in column \"[^\"]*\" on ([^\n]*)"));
        // Presses on the card where the board drew it last in `column`, until the press meets
        // the card (the board may have been laid out again in between); the button stays down.
        const auto pressCard = [&](const QString &column, qsizetype from, QPoint *at) {
            for (int attempt = 1;; ++attempt) {
                QVERIFY2(run.waitFor(cardIn(column), from),
                         run.output.mid(from).right(8000).constData());
                *at = placeOf(newest(run, cardIn(column), from));
                const qsizetype pressed = run.output.size();
                QVERIFY(run.xdotool(mouseAt(*at)));
                QVERIFY(run.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
                QRegularExpressionMatch met;
                QVERIFY2(run.waitFor(press, pressed, &met),
                         run.output.mid(from).right(8000).constData());
                if (met.captured(1) == QLatin1String("card 5f1c2a13-lamp"))
                    return;
                QVERIFY(run.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
                QVERIFY2(attempt < 3, run.output.mid(from).right(8000).constData());
            }
        };
        const QString start = notes.isEmpty() ? QStringLiteral("No Tags")
                                              : QString::fromUtf8(notes).section(u' ', -1);
        // One move of the card from column `from` to column `to`, and the file read after.
        const auto move = [&](const QString &from, const QString &to, bool click) {
            const qsizetype moved = run.output.size();
            QPoint at;
            if (key.isEmpty()) {
                const QRegularExpression drop(QStringLiteral("board drop onto column \"[^\"]*\""));
                for (int drag = 1;; ++drag) {
                    pressCard(from, mark, &at);
                    if (QTest::currentTestFailed())
                        return;
                    const qsizetype dragged = run.output.size();
                    QVERIFY(moveAndRelease(run, at, placeOf(newest(run, columnAt(to), mark))));
                    if (run.waitFor(drop, dragged, nullptr, 30000))
                        break;
                    QVERIFY2(drag < 3, run.output.mid(mark).right(8000).constData());
                }
            } else {
                if (click) {
                    pressCard(from, mark, &at);
                    if (QTest::currentTestFailed())
                        return;
                    QVERIFY(run.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
                }
                QVERIFY(run.xdotool({QStringLiteral("key"), key}));
            }
            // The card stands in the column it was moved to, and the file says so.
            QVERIFY2(run.waitFor(cardIn(to), moved, nullptr, 60000),
                     run.output.mid(moved).right(8000).constData());
            if (to == QLatin1String("No Tags")) {
                QTRY_VERIFY2_WITH_TIMEOUT(
                    !valueOf(file, QStringLiteral("DESCRIPTION")).contains(from),
                    qPrintable(valueOf(file, QStringLiteral("DESCRIPTION"))), 60000);
            } else {
                QTRY_VERIFY2_WITH_TIMEOUT(valueOf(file, QStringLiteral("DESCRIPTION")).contains(to),
                                          qPrintable(valueOf(file, QStringLiteral("DESCRIPTION"))),
                                          60000);
            }
        };
        move(start, first, true);
        if (QTest::currentTestFailed())
            return;
        move(first, second, clickAfresh);
        if (QTest::currentTestFailed())
            return;
        // Only the last column's tag is left, with the rest of the notes.
        QCOMPARE(valueOf(file, QStringLiteral("DESCRIPTION")).trimmed(), expected);
        QCOMPARE(valueOf(file, QStringLiteral("SUMMARY")), QStringLiteral("Lamp"));
        terminate(run);
    }

    // Task > Templates > Morning with the mouse, then Ctrl+Q at once, long before the second
    // task's turn: all three tasks are on disk, and the one due "30" minutes after the add is
    // due then (not 30 minutes after midnight).
    void aTemplatesTasksAreWrittenWhenTheProgramEndsAtOnce()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        start(run, vdir.root());
        if (QTest::currentTestFailed())
            return;
        qsizetype mark = run.output.size();
        QVERIFY2(run.activateShown(QStringLiteral("mainWindow")) != 0, run.output.constData());
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("alt+t")}));
        QRegularExpressionMatch at;
        QVERIFY2(run.waitFor(
                     QRegularExpression(QStringLiteral("menu item \"Templates\" at (\\d+),(\\d+)")),
                     mark, &at),
                 run.output.constData());
        mark = run.output.size();
        QVERIFY(run.click(at, 1));
        QVERIFY2(run.waitFor(
                     QRegularExpression(QStringLiteral("menu item \"Morning\" at (\\d+),(\\d+)")),
                     mark, &at),
                 run.output.constData());
        const QDateTime before = QDateTime::currentDateTimeUtc();
        QVERIFY(run.click(at, 1));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")}));
        QVERIFY2(run.process.waitForFinished(60000), run.output.constData());
        const QDateTime after = QDateTime::currentDateTimeUtc();
        run.output += run.process.readAll();
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), 0);

        const QMap<QString, QString> files = filesTitled(vdir.root(), QStringLiteral("Template "));
        QCOMPARE(files.keys(),
                 (QStringList{QStringLiteral("Template one"), QStringLiteral("Template three"),
                              QStringLiteral("Template two")}));
        // DUE in local time or UTC, to the minute.
        const QString due =
            valueIn(files.value(QStringLiteral("Template one")), QStringLiteral("DUE"));
        QDateTime dueAt = QDateTime::fromString(due.left(15), QStringLiteral("yyyyMMdd'T'HHmmss"));
        QVERIFY2(dueAt.isValid(), qPrintable(due));
        if (due.endsWith(QLatin1Char('Z')))
            dueAt.setTimeZone(QTimeZone::utc());
        const QDateTime earliest = before.addSecs(29 * 60);
        const QDateTime latest = after.addSecs(31 * 60);
        QVERIFY2(dueAt >= earliest && dueAt <= latest,
                 qPrintable(dueAt.toString(Qt::ISODate) + QStringLiteral(" not 30 minutes after ") +
                            before.toLocalTime().toString(Qt::ISODate)));
    }

    // Ctrl+N, a title typed, the "..." menu (Ctrl+O) and its "Due today" clicked, then Add
    // (Ctrl+Return): one task of that title, due today.
    void theNewTaskMenusQuickActionKeepsTheTypedTitle()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        start(run, vdir.root());
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.activateShown(QStringLiteral("mainWindow")) != 0, run.output.constData());
        const qsizetype beforeSheet = run.output.size();
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+n")}));
        // Keys typed before the new-task window has the keyboard would go to the list.
        const quint64 sheet = run.activateShown(QStringLiteral("newTaskPanel"), beforeSheet);
        QVERIFY2(sheet != 0, run.output.constData());
        QVERIFY(run.xdotool({QStringLiteral("type"), QStringLiteral("--delay"),
                             QStringLiteral("30"), QStringLiteral("Water the ferns")}));
        const qsizetype mark = run.output.size();
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+o")}));
        QRegularExpressionMatch at;
        QVERIFY2(run.waitFor(
                     QRegularExpression(QStringLiteral("menu item \"Due today\" at (\\d+),(\\d+)")),
                     mark, &at),
                 run.output.constData());
        QVERIFY(run.click(at, 1));
        QVERIFY(run.desktop.activate(sheet));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Return")}));
        const auto added = [&vdir] {
            return filesTitled(vdir.root(), QStringLiteral("Water the ferns"));
        };
        QTRY_COMPARE_WITH_TIMEOUT(added().size(), 1, 120000);
        QCOMPARE(added().firstKey(), QStringLiteral("Water the ferns"));
        const QString due = valueIn(added().first(), QStringLiteral("DUE"));
        QVERIFY2(due.startsWith(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))),
                 qPrintable(due));
        terminate(run);
        QCOMPARE(added().size(), 1);
    }

    // The location panel of the new-task window, searched with Return: the panel stays and the
    // search runs (a place service of the test's own answers one place); the question before
    // the first search comes over the panel, which stays on the screen; the place picked from the
    // list and "Done" give the new task its location alarm, read from its file.
    void returnInThePlaceSearchSearchesAndKeepsThePanel()
    {
        // The place service: answers every request with one place and keeps what was asked.
        QTcpServer service;
        QVERIFY(service.listen(QHostAddress::LocalHost));
        QStringList asked;
        connect(&service, &QTcpServer::newConnection, &service, [&service, &asked] {
            while (QTcpSocket *socket = service.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket, &asked] {
                    const QByteArray request = socket->readAll();
                    asked << QString::fromUtf8(request.left(request.indexOf('\r')));
                    const QByteArray body = R"([{"lat":"54.3233","lon":"10.1394",)"
                                            R"("name":"Harbour Office",)"
                                            R"("display_name":"Harbour Office, Quay 1, Kiel"}])";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                  "Connection: close\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        start(run, vdir.root(), {}, {},
              {{QStringLiteral("placeSearchURL"),
                QStringLiteral("http://127.0.0.1:%1/search").arg(service.serverPort())}});
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.activateShown(QStringLiteral("mainWindow")) != 0, run.output.constData());
        const qsizetype beforeSheet = run.output.size();
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+n")}));
        const quint64 sheet = run.activateShown(QStringLiteral("newTaskPanel"), beforeSheet);
        QVERIFY2(sheet != 0, run.output.constData());
        QVERIFY(run.xdotool({QStringLiteral("type"), QStringLiteral("--delay"),
                             QStringLiteral("30"), QStringLiteral("Meet at the harbour")}));
        qsizetype mark = run.output.size();
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+o")}));
        QRegularExpressionMatch at;
        QVERIFY2(run.waitFor(
                     QRegularExpression(QStringLiteral("menu item \"Location\" at (\\d+),(\\d+)")),
                     mark, &at),
                 run.output.constData());
        mark = run.output.size();
        QVERIFY(run.click(at, 1));
        const quint64 panel = run.activateShown(QStringLiteral("addLocationPanel"), mark);
        QVERIFY2(panel != 0, run.output.constData());
        // This desktop has no location service: the panel's current location ends in the
        // alert that says so, which is closed before the search is typed.
        QVERIFY2(run.activateShown(QStringLiteral("locationServiceAlert"), mark) != 0,
                 run.output.constData());
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QVERIFY2(
            run.waitFor(QRegularExpression(QStringLiteral("window hidden: locationServiceAlert")),
                        mark),
            run.output.constData());
        QVERIFY(run.desktop.activate(panel));

        const QString panelHidden = QStringLiteral("window hidden: addLocationPanel %1").arg(panel);
        QVERIFY(run.xdotool({QStringLiteral("type"), QStringLiteral("--delay"),
                             QStringLiteral("30"), QStringLiteral("Harbour")}));
        mark = run.output.size();
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        const quint64 question = run.activateShown(QStringLiteral("placeSearchAgreement"), mark);
        QVERIFY2(question != 0, run.output.constData());
        QVERIFY2(!run.output.mid(mark).contains(panelHidden.toUtf8()), run.output.constData());
        // The question has the keyboard, and the panel under it is still on the screen.
        const auto visible = [&run] {
            QByteArray listed;
            run.desktop.run(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--classname"), QStringLiteral("jorvane")},
                            &listed);
            return listed.split('\n');
        };
        QByteArray active;
        QVERIFY(run.desktop.run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")},
                                &active));
        QCOMPARE(active.trimmed(), QByteArray::number(question));
        QVERIFY2(visible().contains(QByteArray::number(panel)), run.output.constData());
        QVERIFY2(visible().contains(QByteArray::number(question)), run.output.constData());
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), 120000);
        QVERIFY2(asked.first().contains(QStringLiteral("q=Harbour")), qPrintable(asked.first()));
        const quint64 results = run.activateShown(QStringLiteral("locationResults"), mark);
        QVERIFY2(results != 0, run.output.constData());
        QVERIFY2(!run.output.mid(mark).contains(panelHidden.toUtf8()), run.output.constData());
        // The place picked from the list, then "Done" (the default button, from the pop-up
        // next to the field).
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Down")}));
        mark = run.output.size();
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QVERIFY2(
            run.waitFor(QRegularExpression(QStringLiteral("window hidden: locationResults")), mark),
            run.output.constData());
        QVERIFY2(!run.output.mid(mark).contains(panelHidden.toUtf8()), run.output.constData());
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QVERIFY2(run.waitFor(QRegularExpression(QRegularExpression::escape(panelHidden)), mark),
                 run.output.constData());
        QVERIFY(run.desktop.activate(sheet));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Return")}));
        const auto added = [&vdir] {
            return filesTitled(vdir.root(), QStringLiteral("Meet at the harbour"));
        };
        QTRY_COMPARE_WITH_TIMEOUT(added().size(), 1, 120000);
        const QString text = QString(added().first()).replace(QStringLiteral("\r\n "), QString());
        QVERIFY2(text.contains(QStringLiteral("X-TITLE=Harbour Office:geo:54.3233,10.1394")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("X-APPLE-PROXIMITY:ARRIVE")), qPrintable(text));
        terminate(run);
    }

    // The new-event sheet ("jorvane3://openaddevent"): Return in the start field keeps the
    // sheet open with the title typed so far; Return in the title then adds the one event.
    void returnInTheNewEventsDateFieldDoesNotAdd()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        start(run, vdir.root());
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.activateShown(QStringLiteral("mainWindow")) != 0, run.output.constData());
        const qsizetype beforeSheet = run.output.size();
        QProcess other;
        other.setProcessEnvironment(run.env);
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(program(), {QStringLiteral("jorvane3://openaddevent")});
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);
        const quint64 sheet = run.activateShown(QStringLiteral("jv::NewEventSheet"), beforeSheet);
        QVERIFY2(sheet != 0, run.output.constData());
        QVERIFY(run.xdotool({QStringLiteral("type"), QStringLiteral("--delay"),
                             QStringLiteral("30"), QStringLiteral("Board meeting")}));
        // Title, all-day check, start field.
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                             QStringLiteral("Return")}));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("shift+Tab"),
                             QStringLiteral("shift+Tab"), QStringLiteral("End")}));
        QVERIFY(run.xdotool({QStringLiteral("type"), QStringLiteral("--delay"),
                             QStringLiteral("30"), QStringLiteral(" at noon")}));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        const auto added = [&vdir] { return filesTitled(vdir.root(), QStringLiteral("Board")); };
        QTRY_COMPARE_WITH_TIMEOUT(added().size(), 1, 120000);
        QCOMPARE(added().firstKey(), QStringLiteral("Board meeting at noon"));
        terminate(run);
        QCOMPARE(added().keys(), QStringList{QStringLiteral("Board meeting at noon")});
    }

    // Started with "jorvane3://opentoday" on a planned day: the third card dragged above the
    // first with the mouse (press, moves in steps, release) comes first on the page and in the
    // day file; its menu's Edit selects the task in the main window, opened in this process.
    void theTodayPagesCardsReorderByDragAndEditSelects()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        const QStringList plan{QStringLiteral("5f1c2a11-lemons"), QStringLiteral("5f1c2a10-oat"),
                               QStringLiteral("7a0b9c22-report")};
        start(run, vdir.root(), plan, {QStringLiteral("jorvane3://opentoday")});
        if (QTest::currentTestFailed())
            return;
        const QRegularExpression card(
            QStringLiteral("today card \"([^\"]*)\" at (\\d+),(\\d+) \\(height (\\d+), "
                           "more at (\\d+),(\\d+)\\)"));
        // The cards as last logged, in the order shown.
        const auto cards = [&run, &card] {
            QList<QRegularExpressionMatch> shown;
            QRegularExpressionMatchIterator it = card.globalMatch(QString::fromUtf8(run.output));
            while (it.hasNext())
                shown << it.next();
            return shown.mid(std::max<qsizetype>(0, shown.size() - 3));
        };
        QVERIFY2(
            run.waitFor(
                QRegularExpression(QStringLiteral("today card \"Draft the quarterly report\"")), 0),
            run.output.constData());
        QList<QRegularExpressionMatch> shown = cards();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).captured(1), QStringLiteral("Six lemons for the tart"));
        QCOMPARE(shown.at(2).captured(1), QStringLiteral("Draft the quarterly report"));
        // The page's window above the main one.
        QVERIFY2(run.activateShown(QStringLiteral("todayPageWindow")) != 0, run.output.constData());

        const int x = shown.at(2).captured(2).toInt();
        const int from = shown.at(2).captured(3).toInt();
        // Above the middle of the first card: the drop lands before it.
        const int to = shown.at(0).captured(3).toInt() - shown.at(0).captured(4).toInt() / 4;
        qsizetype mark = run.output.size();
        QVERIFY(
            run.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
                         QString::number(from), QStringLiteral("mousedown"), QStringLiteral("1")}));
        for (int step = 1; step <= 12; ++step)
            QVERIFY(
                run.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                             QString::number(x), QString::number(from + (to - from) * step / 12)}));
        QVERIFY(run.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
        // The page shows the new order.
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral(
                                 "today card \"Draft the quarterly report\"[^\\n]*\\n[^\\n]*"
                                 "today card \"Six lemons for the tart\"[^\\n]*\\n[^\\n]*"
                                 "today card \"Buy oat milk\"")),
                             mark),
                 run.output.constData());
        shown = cards();
        QCOMPARE(shown.at(0).captured(1), QStringLiteral("Draft the quarterly report"));
        QCOMPARE(shown.at(1).captured(1), QStringLiteral("Six lemons for the tart"));
        QCOMPARE(shown.at(2).captured(1), QStringLiteral("Buy oat milk"));

        // The first card's menu, then Edit.
        mark = run.output.size();
        QRegularExpressionMatch more;
        more = QRegularExpression(QStringLiteral("(\\d+),(\\d+)"))
                   .match(shown.at(0).captured(5) + QLatin1Char(',') + shown.at(0).captured(6));
        QVERIFY(run.click(more, 1));
        QRegularExpressionMatch edit;
        QVERIFY2(
            run.waitFor(QRegularExpression(QStringLiteral("menu item \"Edit\" at (\\d+),(\\d+)")),
                        mark, &edit),
            run.output.constData());
        QVERIFY(run.click(edit, 1));
        QVERIFY2(
            run.waitFor(QRegularExpression(QStringLiteral("list selects 7a0b9c22-report")), mark),
            run.output.constData());
        QVERIFY2(!run.output.mid(mark).contains("xdg-open"), run.output.constData());

        terminate(run);
        QFile day(run.path("data") + QStringLiteral("/jorvane/Documents/Today/") +
                  QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                  QStringLiteral(".json"));
        QVERIFY(day.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(day.readAll())
                     .object()
                     .value(QStringLiteral("tasksArray"))
                     .toVariant()
                     .toStringList(),
                 (QStringList{QStringLiteral("7a0b9c22-report"), QStringLiteral("5f1c2a11-lemons"),
                              QStringLiteral("5f1c2a10-oat")}));
    }

    // Started with "jorvane3://opentoday" while no program runs and no day is planned: the page
    // shows its loading state until the store's first fetch is in, then walks its stages with
    // the vdir's tasks, each step a click: Start; the overdue task, chosen, moved to today; the
    // tasks of today added; a suggestion chosen and added. The day's file holds that plan.
    void theTodayPageOpenedAtLaunchWalksItsStagesWithTheStoresTasks()
    {
        QTemporaryDir root;
        const QDate today = QDate::currentDate();
        const auto put = [&root](const QString &name, const QByteArray &content) {
            QFile file(root.filePath(QStringLiteral("personal/home/")) + name);
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        };
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("personal/home"))));
        QVERIFY(put(QStringLiteral("displayname"), "Home"));
        QVERIFY(put(QStringLiteral("color"), "#3F51B5"));
        const auto task = [](const QByteArray &uid, const QByteArray &title,
                             const QDate &due) -> QByteArray {
            return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//todoman//NONSGML v4.1.0//EN\r\n"
                   "BEGIN:VTODO\r\nUID:" +
                   uid + "\r\nSUMMARY:" + title +
                   (due.isValid() ? "\r\nDUE;VALUE=DATE:" + due.toString(u"yyyyMMdd").toLatin1()
                                  : QByteArray()) +
                   "\r\nSTATUS:NEEDS-ACTION\r\nDTSTAMP:20261201T090000Z\r\n"
                   "CREATED:20261201T090000Z\r\nLAST-MODIFIED:20261201T090000Z\r\n"
                   "END:VTODO\r\nEND:VCALENDAR\r\n";
        };
        QVERIFY(put(QStringLiteral("books.ics"),
                    task("day-books", "Return the library books", today.addDays(-2))));
        QVERIFY(
            put(QStringLiteral("bill.ics"), task("day-bill", "Pay the electricity bill", today)));
        QVERIFY(put(QStringLiteral("chain.ics"), task("day-chain", "Oil the bike chain", {})));

        Run run;
        start(run, root.path(), {}, {QStringLiteral("jorvane3://opentoday")});
        if (QTest::currentTestFailed())
            return;
        // The page opened before the first fetch waits with its loading text.
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("today page loading: ")), 0),
                 run.output.constData());
        const qsizetype loading = run.output.indexOf("today page loading: ");
        QVERIFY2(!run.output.left(loading).contains("today button"), run.output.constData());

        // A row or button of the page as it logs it: where it is within the page's window
        // (captured: the window, x, y), which holds wherever the window manager puts the window.
        const auto place = [](const QString &what, const QString &text, const QString &after) {
            return QRegularExpression(what + QStringLiteral(" \"") +
                                      QRegularExpression::escape(text) +
                                      QStringLiteral("\" at -?\\d+,-?\\d+ \\(in window (\\d+) at "
                                                     "(\\d+),(\\d+)\\)") +
                                      after);
        };
        // A click there, with the page's window above the main one and given the keyboard.
        const auto click = [&run](const QRegularExpressionMatch &at) {
            return run.desktop.activate(at.captured(1).toULongLong()) &&
                   run.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"),
                                at.captured(1), at.captured(2), at.captured(3),
                                QStringLiteral("click"), QStringLiteral("1")});
        };
        // Clicks the page's button once it shows `text`, after the rows `rows` (title and
        // chosen or not) are shown, all after `from`.
        const auto press = [&run, &place, &click](const QString &text, qsizetype from,
                                                  const QList<std::pair<QString, bool>> &rows) {
            for (const auto &[title, chosen] : rows)
                QVERIFY2(run.waitFor(place(QStringLiteral("today row"), title,
                                           chosen ? QStringLiteral(" \\(chosen\\)")
                                                  : QStringLiteral(" \\(not chosen\\)")),
                                     from),
                         run.output.constData());
            const QRegularExpression button = place(QStringLiteral("today button"), text, {});
            QVERIFY2(run.waitFor(button, from), run.output.constData());
            // The newest place, should the page have been laid out again meanwhile.
            QRegularExpressionMatch at;
            for (const QRegularExpressionMatch &match :
                 button.globalMatch(QString::fromUtf8(run.output.mid(from))))
                at = match;
            QVERIFY(click(at));
        };
        qsizetype mark = run.output.size();
        press(QStringLiteral("Start"), loading, {});
        if (QTest::currentTestFailed())
            return;
        // The overdue task comes chosen.
        press(QStringLiteral("Move to Today"), mark,
              {{QStringLiteral("Return the library books"), true}});
        if (QTest::currentTestFailed())
            return;
        mark = run.output.size();
        // Today's task and the one moved to today, both chosen.
        press(QStringLiteral("Add"), mark,
              {{QStringLiteral("Pay the electricity bill"), true},
               {QStringLiteral("Return the library books"), true}});
        if (QTest::currentTestFailed())
            return;
        // The undated task is offered, not chosen; a click chooses it, then Add.
        QRegularExpressionMatch suggestion;
        QVERIFY2(
            run.waitFor(place(QStringLiteral("today row"), QStringLiteral("Oil the bike chain"),
                              QStringLiteral(" \\(not chosen\\)")),
                        mark, &suggestion),
            run.output.constData());
        QVERIFY2(
            run.waitFor(place(QStringLiteral("today button"), QStringLiteral("Next"), {}), mark),
            run.output.constData());
        mark = run.output.size();
        QVERIFY(click(suggestion));
        press(QStringLiteral("Add"), mark, {{QStringLiteral("Oil the bike chain"), true}});
        if (QTest::currentTestFailed())
            return;
        // The stage after the suggestions: the templates to add.
        QVERIFY2(
            run.waitFor(place(QStringLiteral("today button"), QStringLiteral("Next"), {}), mark),
            run.output.constData());

        terminate(run);
        QFile day(run.path("data") + QStringLiteral("/jorvane/Documents/Today/") +
                  today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".json"));
        QVERIFY(day.open(QIODevice::ReadOnly));
        const QJsonObject plan = QJsonDocument::fromJson(day.readAll()).object();
        QCOMPARE(plan.value(QStringLiteral("tasksArray")).toVariant().toStringList(),
                 (QStringList{QStringLiteral("day-bill"), QStringLiteral("day-books"),
                              QStringLiteral("day-chain")}));
        // The overdue task is moved to today when the day is set up.
        QCOMPARE(plan.value(QStringLiteral("pendingActions"))
                     .toObject()
                     .value(QStringLiteral("overdue"))
                     .toVariant()
                     .toStringList(),
                 QStringList{QStringLiteral("day-books")});
    }
};

JV_TEST_MAIN(TestE2eWorkflows)
#include "tst_e2e_workflows.moc"
