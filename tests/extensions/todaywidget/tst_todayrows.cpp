// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "extensions/todaywidget/TodayRowContent.h"
#include "extensions/todaywidget/TodayWidgetSettings.h"
#include "extensions/todaywidget/TodayWidgetView.h"
#include "itemstore/JVData.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

#include <QUrlQuery>

using namespace jv;

// Each test builds an item by hand, sets display options and checks the row that configureTodayRow
// makes of it, so neither a store nor a window takes part. The helpers at, seconds, task and
// options supply the dates, a plain open task and a known set of options, which a test then
// changes in the one respect it is about. init freezes the clock at 10:00 and sets the shared
// settings and the current day afresh before every data row, since texts such as "Yesterday" and
// the overdue colours depend on them. The last tests check the link of an identifier and the
// choice of a list, which need no row.
Q_DECLARE_METATYPE(jv::TodayColor)
Q_DECLARE_METATYPE(jv::JVItem)

using Appearance = QMap<QString, qint64>;

// What a row of the Today widget shows, without a display: the list colour, the title marker,
// the date line with its colours, an event's lines, the notes line, the link of a click and
// the choice of the list. Now is Tuesday 2026-03-10 10:00 (weeks start on Sunday).
class TestTodayRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ProcessStateGuard> m_state;
    // Declared after the state guard, so that even without cleanup the clock would be destroyed
    // before the guard.
    std::unique_ptr<ScopedManualClock> m_clock;

    // All dates of the tests lie in March 2026, so a day number is enough: at(9, 0) is midnight at
    // the start of yesterday, at(11, 9) is 9:00 tomorrow, both in local time.
    static QDateTime at(int day, int hour, int minute = 0)
    {
        return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
    }
    // Items hold their dates as whole reference seconds, not as QDateTime, so the expected moments
    // go through the same conversion as the frozen clock's day.
    static qint64 seconds(int day, int hour, int minute = 0)
    {
        return toReferenceSeconds(at(day, hour, minute));
    }
    // A due value of 0 stands for no due date, as the rows with task(0) rely on. The calendar
    // title set here is what the detail line of a task shows.
    static JVItem task(qint64 due, bool allDay = false)
    {
        JVItem item;
        item.identifier = QStringLiteral("t-1");
        item.title = QStringLiteral("Water the plants");
        item.isTask = true;
        item.dueDateInt = due;
        item.isAllDay = allDay;
        item.calendarTitle = QStringLiteral("Inbox");
        return item;
    }
    // The view number decides how past days are worded: 0 is used for most rows, 2 for the week
    // view. fromSettings reads the shared settings at the time of the call, so a test that changes
    // them must do so before calling this.
    static TodayRowOptions options(int view = 0)
    {
        TodayRowOptions options = TodayRowOptions::fromSettings(view);
        // The whole map is replaced, so the rows do not depend on defaults for these keys.
        // Duration is off and subtasks are on, which is why a task with subtasks gets a count but
        // no length unless a test inserts "duration" itself.
        options.appearance = {{QStringLiteral("title"), 2},
                              {QStringLiteral("notes"), 1},
                              {QStringLiteral("duration"), 0},
                              {QStringLiteral("subtasks"), 1}};
        return options;
    }

private slots:
    void init()
    {
        // The guard has to come first, because the lines below change the clock and the shared
        // objects of the process, and those changes should fall within its lifetime.
        m_state = std::make_unique<test::ProcessStateGuard>(test::Wiring::ItemStore);
        m_clock = std::make_unique<ScopedManualClock>(at(10, 10));
        JVUser::shared().registerDefaults();
        // The day is given as midnight while the clock stands at 10:00: the first serves to name
        // days, the second to tell whether a time of today has passed.
        JVData::shared().setToday(at(10, 0));
        JVData::shared().setCurrentDate(at(10, 0));
    }
    void cleanup()
    {
        // Taken down in the reverse order of init: the manual clock ends while the state guard is
        // still alive.
        m_clock.reset();
        m_state.reset();
    }

    // Darkening multiplies each colour channel by 0.6 and makes the colour opaque: red 1.0 becomes
    // 0.6, green 0.5 becomes 0.3, blue stays 0, and alpha goes from 0.5 to 1. Without darkening
    // the colour keeps its alpha of 0.5 too.
    void listColorDarkness_data()
    {
        QTest::addColumn<QVariant>("darkness");
        QTest::addColumn<QColor>("expected");
        const QColor darkened = QColor::fromRgbF(0.6f, 0.3f, 0.0f, 1.0f);
        const QColor kept = QColor::fromRgbF(1.0f, 0.5f, 0.0f, 0.5f);
        QTest::newRow("2 darkens, alpha 1") << QVariant(qint64(2)) << darkened;
        QTest::newRow("any other integer darkens") << QVariant(qint64(1)) << darkened;
        QTest::newRow("0 keeps the colour") << QVariant(qint64(0)) << kept;
        QTest::newRow("missing keeps it") << QVariant() << kept;
        // The type of the value matters, not only its content: the text "2" leaves the colour
        // alone although the integer 2 darkens it.
        QTest::newRow("a text is no integer") << QVariant(QStringLiteral("2")) << kept;
    }
    void listColorDarkness()
    {
        QFETCH(QVariant, darkness);
        QFETCH(QColor, expected);
        const QColor color = widgetListColor(QColor::fromRgbF(1.0f, 0.5f, 0.0f, 0.5f), darkness);
        // The channels are compared with a small tolerance, because QColor stores them as integers
        // and 0.6 does not come back exactly.
        QVERIFY2(qAbs(color.redF() - expected.redF()) < 0.002 &&
                     qAbs(color.greenF() - expected.greenF()) < 0.002 &&
                     qAbs(color.blueF() - expected.blueF()) < 0.002 &&
                     qAbs(color.alphaF() - expected.alphaF()) < 0.002,
                 qPrintable(color.name(QColor::HexArgb)));
    }

    // The rows read the darkness of "v3Widget", not of another key.
    void darknessComesFromTheWidgetSettings()
    {
        const QColor list = QColor::fromRgbF(1.0f, 0.5f, 0.0f, 1.0f);
        // The same colour is asked for under two stored values without anything being rebuilt in
        // between, so the one-argument form has to look the setting up at each call.
        JVUser::shared().setValue(SettingsKey::v3Widget,
                                  QVariantMap{{QStringLiteral("listColorDarkness"), qint64(0)}});
        QCOMPARE(widgetListColor(list), list);
        JVUser::shared().setValue(SettingsKey::v3Widget,
                                  QVariantMap{{QStringLiteral("listColorDarkness"), qint64(2)}});
        QVERIFY(qAbs(widgetListColor(list).redF() - 0.6) < 0.002);
        // options() is called after the second write, so the options must carry the 2 just stored.
        QVERIFY(qAbs(options().listColorDarkness.toLongLong() - 2) == 0);
    }

    // An all-day task is overdue once its day is over, a timed one once its time has passed. Being
    // past colours the date in the list colour, and the title red if highlighting is on; the
    // "Overdue: " prefix is a separate matter and depends on the day and the view.
    void openTaskDateLine_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<JVItem>("item");
        QTest::addColumn<bool>("highlight");
        QTest::addColumn<QString>("date");
        QTest::addColumn<TodayColor>("dateColor");
        QTest::addColumn<TodayColor>("titleColor");
        QTest::newRow("all-day due yesterday")
            << 0 << task(seconds(9, 0), true) << true << QStringLiteral("Overdue: Yesterday")
            << TodayColor::List << TodayColor::HighlightRed;
        QTest::newRow("all-day due yesterday, no highlight")
            << 0 << task(seconds(9, 0), true) << false << QStringLiteral("Overdue: Yesterday")
            << TodayColor::List << TodayColor::Label;
        // The stored due moment is midnight, ten hours before now, yet the task counts as due all
        // through the day.
        QTest::newRow("all-day due today is not overdue")
            << 0 << task(seconds(10, 0), true) << true << QStringLiteral("Today")
            << TodayColor::Secondary << TodayColor::Label;
        // 9:00 is an hour before now, so the colours are those of an overdue task, but the text
        // stays "Today" without the prefix.
        QTest::newRow("timed, earlier today")
            << 0 << task(seconds(10, 9)) << true << QStringLiteral("Today, 9:00 AM")
            << TodayColor::List << TodayColor::HighlightRed;
        QTest::newRow("timed, later today")
            << 0 << task(seconds(10, 15, 30)) << true << QStringLiteral("Today, 3:30 PM")
            << TodayColor::Secondary << TodayColor::Label;
        // Inside the shown week: no "Overdue" prefix, still past.
        QTest::newRow("week view, past day of the week")
            << 2 << task(seconds(9, 0), true) << true << QStringLiteral("Yesterday")
            << TodayColor::List << TodayColor::HighlightRed;
        // The week of Tuesday the 10th starts on Sunday the 8th. Saturday the 7th lies before it,
        // so the prefix returns, whereas Monday the 9th in the row above does without it.
        QTest::newRow("week view, before the week")
            << 2 << task(seconds(7, 0), true) << true << QStringLiteral("Overdue: 3 Days ago")
            << TodayColor::List << TodayColor::HighlightRed;
        // Without a due date the line consists of the subtask count alone. Its leading blank,
        // which otherwise separates it from the date, stays in the text: two of three done gives "
        // (2/3)".
        JVItem subtasks = task(0);
        subtasks.subtasks = {Subtask(QStringLiteral("a"), true), Subtask(QStringLiteral("b"), true),
                             Subtask(QStringLiteral("c"), false)};
        QTest::newRow("no due date, two of three subtasks")
            << 0 << subtasks << true << QStringLiteral(" (2/3)") << TodayColor::Secondary
            << TodayColor::Label;
    }
    void openTaskDateLine()
    {
        QFETCH(int, view);
        QFETCH(JVItem, item);
        QFETCH(bool, highlight);
        TodayRowOptions shown = options(view);
        // Highlighting changes only the title colour; the first two data rows differ in nothing
        // else.
        shown.highlightOverdueTitle = highlight;
        const TodayWidgetRow row = configureTodayRow(item, shown);
        QTEST(row.date, "date");
        // The line is hidden exactly when there is no text for it, so a task without a due date
        // but with subtasks still shows it.
        QCOMPARE(row.dateShown, !row.date.isEmpty());
        QTEST(row.dateColor, "dateColor");
        QTEST(row.titleColor, "titleColor");
        QCOMPARE(row.detail, QStringLiteral("Inbox"));
        QCOMPARE(row.detailColor, TodayColor::List);
        // A task's row carries the identifier of its item, in contrast to an event's row, where it
        // is empty.
        QCOMPARE(row.currentIdentifier, QStringLiteral("t-1"));
    }

    // Length and count share one pair of brackets, joined by a full stop. From 9:00 to 11:30 is
    // "2h 30m", and one of four subtasks is done, hence "(2h 30m. 1/4)".
    void durationAndSubtasks()
    {
        JVItem item = task(seconds(11, 11, 30));
        item.startDateInt = seconds(11, 9);
        item.subtasks = {Subtask(QStringLiteral("a"), true), Subtask(QStringLiteral("b"), false),
                         Subtask(QStringLiteral("c"), false), Subtask(QStringLiteral("d"), false)};
        TodayRowOptions shown = options();
        // The helper turns the duration off, so it has to be switched on here for the length to
        // appear.
        shown.appearance.insert(QStringLiteral("duration"), 1);
        QCOMPARE(configureTodayRow(item, shown).date,
                 QStringLiteral("Tomorrow, 11:30 AM (2h 30m. 1/4)"));
    }

    // The priorities follow iCalendar, where 1 is the highest and 9 the lowest and 0 means none.
    // The marker ends in a blank because it is put directly before the title.
    void priorityAndCompletion_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<qint64>("taskIcon");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<TodayColor>("markerColor");
        QTest::addColumn<QString>("check");
        // With no priority the marker is empty, but its colour still has a defined value, which is
        // compared as well.
        QTest::newRow("none") << 0 << false << false << qint64(1) << QString() << TodayColor::Red
                              << QStringLiteral("CheckOffThick");
        QTest::newRow("high") << 1 << false << false << qint64(1) << QStringLiteral("!!! ")
                              << TodayColor::Red << QStringLiteral("CheckOffThick");
        QTest::newRow("medium") << 5 << false << false << qint64(2) << QStringLiteral("!! ")
                                << TodayColor::Orange << QStringLiteral("CheckOffBox");
        // A pending completion already shows the ticked box, while the item itself is still open:
        // the title keeps its normal colour and isCompleted stays false.
        QTest::newRow("low") << 9 << false << true << qint64(2) << QStringLiteral("! ")
                             << TodayColor::Orange << QStringLiteral("CheckOnBox");
        // Completion overrides the marker's colour but not its text: "!!! " remains and turns from
        // red to the secondary colour.
        QTest::newRow("completed high") << 1 << true << false << qint64(0) << QStringLiteral("!!! ")
                                        << TodayColor::Secondary << QStringLiteral("CheckOn");
    }
    void priorityAndCompletion()
    {
        QFETCH(int, priority);
        QFETCH(bool, completed);
        QFETCH(bool, pending);
        QFETCH(qint64, taskIcon);
        // Due in two days, so no open row here is overdue and its title keeps the label colour.
        JVItem item = task(seconds(12, 0), true);
        item.priority = priority;
        item.isCompleted = completed;
        item.pendingComplete = pending;
        // Set for the open rows too, which must not let it count as completed; the flag alone
        // decides.
        item.completionDateInt = seconds(10, 8);
        TodayRowOptions shown = options();
        shown.taskIcon = taskIcon;
        const TodayWidgetRow row = configureTodayRow(item, shown);
        QTEST(row.marker, "marker");
        QTEST(row.markerColor, "markerColor");
        QTEST(row.checkImage, "check");
        QCOMPARE(row.isCompleted, completed);
        QCOMPARE(row.titleColor, completed ? TodayColor::Secondary : TodayColor::Label);
        // A completed task's date line is when it was completed.
        if (completed)
            QCOMPARE(row.date, QStringLiteral("Today, 8:00 AM"));
    }

    // For an event the due date serves as the end. An end on the same day is shown as a time only,
    // so 11:00 to 12:00 gives "Today, 11:00 AM ~ 12:00 PM".
    void eventRows_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("date");
        QTest::addColumn<TodayColor>("titleColor");
        QTest::newRow("timed, later today")
            << seconds(10, 11) << seconds(10, 12) << false
            << QStringLiteral("Today, 11:00 AM ~ 12:00 PM") << TodayColor::Label;
        QTest::newRow("timed, ended")
            << seconds(10, 8) << seconds(10, 9) << false
            << QStringLiteral("Today, 8:00 AM ~ 9:00 AM") << TodayColor::Secondary;
        // The end of an all-day event is exclusive: midnight of the 11th ends an event of the 10th
        // alone, and midnight of the 12th one that lasts through the 11th, "Today ~ Tomorrow".
        QTest::newRow("all-day, one day") << seconds(10, 0) << seconds(11, 0) << true
                                          << QStringLiteral("Today") << TodayColor::Label;
        QTest::newRow("all-day, two days")
            << seconds(10, 0) << seconds(12, 0) << true << QStringLiteral("Today ~ Tomorrow")
            << TodayColor::Label;
    }
    void eventRows()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(bool, allDay);
        // Built without the task helper, so isTask is never set and the row is laid out as an
        // event.
        JVItem event;
        event.identifier = QStringLiteral("e-1");
        event.title = QStringLiteral("Team meeting");
        event.startDateInt = start;
        event.dueDateInt = end;
        event.isAllDay = allDay;
        // Tentative gives the "? " marker, in the place where a task has its exclamation marks.
        event.tentative = true;
        // The detail line has to stay on one line, so the line break in the location becomes a
        // blank. The location takes the place that the calendar title has for a task.
        event.locationTitle = QStringLiteral("Room 4\nSecond floor");
        const TodayWidgetRow row = configureTodayRow(event, options());
        QTEST(row.date, "date");
        QTEST(row.titleColor, "titleColor");
        QCOMPARE(row.marker, QStringLiteral("? "));
        QCOMPARE(row.detail, QStringLiteral("Room 4 Second floor"));
        QVERIFY(row.locationIcon);
        // Neither a tick nor a click acts on an event.
        QVERIFY(row.currentIdentifier.isEmpty());
        QCOMPARE(row.checkImage, QStringLiteral("CalEvent"));
    }

    // Each character of a line break is replaced by itself, so "\r\n" leaves two blanks between
    // the words. The line and the icon are switched by separate keys.
    void notesLine_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<bool>("lineShown");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("iconShown");
        const QString notes = QStringLiteral("first\r\nsecond");
        QTest::newRow("line breaks become blanks")
            << Appearance{} << true << QStringLiteral("first  second") << true;
        QTest::newRow("as stored")
            << Appearance{{QStringLiteral("notesLineBreak"), 1}} << true << notes << true;
        QTest::newRow("no notes line, the icon stays")
            << Appearance{{QStringLiteral("notes"), 0}} << false << QString() << true;
        QTest::newRow("no notes icon") << Appearance{{QStringLiteral("notesIcon"), 0}} << true
                                       << QStringLiteral("first  second") << false;
    }
    void notesLine()
    {
        // The alias is needed here: written out, the comma inside QMap<QString, qint64> would
        // split the macro's arguments.
        QFETCH(Appearance, appearance);
        JVItem item = task(0);
        item.realNotes = QStringLiteral("first\r\nsecond");
        TodayRowOptions shown = options();
        // The map replaces that of the helper completely, so the first data row, with an empty
        // map, shows what holds when no key is set: the line and the icon both appear.
        shown.appearance = appearance;
        const TodayWidgetRow row = configureTodayRow(item, shown);
        QTEST(row.notesShown, "lineShown");
        // When the line is hidden its text does not matter and is not compared.
        if (row.notesShown)
            QTEST(row.notes, "notes");
        QTEST(row.notesIcon, "iconShown");
    }

    // A title of a megabyte in one word, as another program may write it: the row holds what
    // its lines can show and an ellipsis; a title that fits is kept as it is.
    void longTitlesAreShownInPart_data()
    {
        QTest::addColumn<qint64>("titleOption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("shown");
        // A single word has no blank to wrap at, so the limit must count characters and not words.
        const QString huge(1024 * 1024, QLatin1Char('y'));
        const qsizetype perLine = TodayWidgetRow::kMaxTitleCharactersPerLine;
        // The text is cut to the number of lines times the characters per line, and the ellipsis
        // comes on top of that: one line holds perLine characters plus one.
        QTest::newRow("one line") << qint64(0) << huge << 1 << huge.left(perLine) + QChar(0x2026);
        QTest::newRow("wrapped") << qint64(2) << huge << TodayWidgetRow::kMaxTitleLines
                                 << huge.left(TodayWidgetRow::kMaxTitleLines * perLine) +
                                        QChar(0x2026);
        QTest::newRow("fits") << qint64(2) << QStringLiteral("Water the plants")
                              << TodayWidgetRow::kMaxTitleLines
                              << QStringLiteral("Water the plants");
    }
    void longTitlesAreShownInPart()
    {
        QFETCH(qint64, titleOption);
        QFETCH(QString, title);
        JVItem item = task(0);
        item.title = title;
        TodayRowOptions shown = options();
        shown.appearance.insert(QStringLiteral("title"), titleOption);
        const TodayWidgetRow row = configureTodayRow(item, shown);
        // Title option 0 allows one line and 2 allows kMaxTitleLines. The limit follows the option
        // and not the length, so the short title gets the larger limit as well.
        QTEST(row.titleMaxLines, "lines");
        QTEST(row.title, "shown");
    }

    // The identifier is one "uuid" value whatever it holds: no item can be added, no fragment
    // cut off.
    void openUrlEncodesTheIdentifier_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::newRow("plain") << QStringLiteral("5F1C2A10-OAT");
        QTest::newRow("ampersand") << QStringLiteral("a&b");
        QTest::newRow("hash and blanks") << QStringLiteral("plumber & co #1 today");
        // The hardest case: "%20" and "+" must come back literally and not as blanks, and
        // "&uuid=other" must not become a second "uuid" value.
        QTest::newRow("query characters") << QStringLiteral("k=v+1%20&uuid=other");
    }
    void openUrlEncodesTheIdentifier()
    {
        QFETCH(QString, identifier);
        const QUrl url = TodayWidgetView::openUrl(identifier);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("jorvane3"));
        QCOMPARE(url.host(), QStringLiteral("open"));
        QVERIFY(!url.hasFragment());
        const QUrlQuery query(url);
        const QList<std::pair<QString, QString>> items{{QStringLiteral("uuid"), identifier}};
        // Comparing the whole list proves two things at once: there is exactly one item, and its
        // decoded value equals the identifier character for character.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded), items);
    }

    // The order of preference is the list named in the settings, then the one already shown, then
    // the first ordinary list. The second matters when the named list has disappeared while the
    // widget runs.
    void chooseList_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("none named: the first ordinary list")
            << QString() << QString() << QStringLiteral("A");
        QTest::newRow("named") << QStringLiteral("B") << QString() << QStringLiteral("B");
        QTest::newRow("named over the one shown")
            << QStringLiteral("B") << QStringLiteral("A") << QStringLiteral("B");
        QTest::newRow("gone: the one shown stays")
            << QStringLiteral("gone") << QStringLiteral("B") << QStringLiteral("B");
        QTest::newRow("gone in a fresh process")
            << QStringLiteral("gone") << QString() << QStringLiteral("A");
    }
    void chooseList()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, current);
        const auto named = [](const char *id) {
            List list;
            list.identifier = QString::fromLatin1(id);
            list.title = list.identifier;
            list.type = ListType::Single;
            return list;
        };
        // A folder and a blank list stand in front, so taking simply the first entry would not
        // give "A".
        const QList<List> lists{List::folder(QStringLiteral("F")), List::blank(), named("A"),
                                named("B")};
        // Left empty for a fresh process, which has not shown a list yet.
        std::optional<List> shown;
        if (!current.isEmpty())
            shown = named(current.toLatin1().constData());
        const std::optional<List> chosen =
            TodayWidgetSettings::chooseList(lists, identifier, shown);
        // Checked before the next line dereferences both optionals.
        QVERIFY(chosen && chosen->identifier);
        QTEST(*chosen->identifier, "chosen");
    }
};

// The moc include that follows is required because the Q_OBJECT class is defined in this source
// file and not in a header.
JV_TEST_MAIN(TestTodayRows)
#include "tst_todayrows.moc"
