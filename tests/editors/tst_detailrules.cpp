// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/DetailLayout.h"
#include "editors/DetailLocationMap.h"
#include "editors/DetailMoreMenu.h"
#include "editors/DetailPanelResults.h"
#include "editors/DetailRows.h"
#include "editors/EditorLinks.h"
#include "model/JVItem.h"
#include "platform/DateConversion.h"
#include "testmain/TestMain.h"

#include <QTextDocument>

using namespace jv;

namespace {

// Builds a local-time QDateTime, the default time spec of this constructor. The tests therefore
// call toLocalTime() on dates that come back from the code under test before comparing them.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Item dates are stored as whole numbers, so every date a test puts into a JVItem passes through
// here to get the unit and origin of toReferenceSeconds.
qint64 seconds(const QDateTime &date)
{
    return toReferenceSeconds(date);
}

// A date of 0 means that none is set, so task() with no arguments is an undated task. Several rows
// rely on this, such as the start picker that opens empty.
JVItem task(qint64 due = 0, qint64 start = 0)
{
    JVItem item;
    item.identifier = QStringLiteral("t1");
    item.isTask = true;
    item.dueDateInt = due;
    item.startDateInt = start;
    return item;
}

// For an event, dueDateInt holds the end. An all-day end is exclusive: start 12 January and end 14
// January 00:00 cover the 12th and the 13th, and the picker rows for all-day events depend on
// that.
JVItem calendarEvent(const QDateTime &start, const QDateTime &end, bool allDay = false)
{
    JVItem item;
    item.identifier = QStringLiteral("e1");
    item.startDateInt = seconds(start);
    item.dueDateInt = seconds(end);
    item.isAllDay = allDay;
    return item;
}

using Change = DetailPanelResults::DatePlan::Change;

} // namespace

// These declarations let addColumn and QFETCH carry the types inside a QVariant. The macro has to
// stand at global scope, which is why it follows the closed anonymous namespace.
Q_DECLARE_METATYPE(jv::JVItem)
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(Change)

// The detail editor's rules without a window: section order and strip geometry, what the
// rows show and where the panels open, what a date-picker answer changes, the link row's
// captions, the notes' links and the More menu.
class TestDetailRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a _data slot with the test slot of the same name and runs the test once per
    // row. Column names and types given here must match the QFETCH lines exactly, or the test
    // aborts at run time.
    void sectionOrder_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QList<int>>("order");
        // The order expected whenever the stored value is unusable. It is not simply ascending, so
        // a result of 0, 1, 2, 3 would fail as well.
        const QList<int> fallback{0, 2, 1, 3};
        QTest::newRow("nothing stored") << QVariant() << fallback;
        QTest::newRow("reversed") << QVariant(QVariantList{3, 2, 1, 0}) << QList<int>{3, 2, 1, 0};
        // An incomplete list is rejected as a whole; the missing section is not appended to the
        // three that are there.
        QTest::newRow("three entries") << QVariant(QVariantList{3, 2, 1}) << fallback;
        QTest::newRow("a text") << QVariant(QStringLiteral("3,2,1,0")) << fallback;
        // The entry's type counts, not whether it could be converted: QVariant would turn the text
        // "3" into 3, yet one such entry makes the entire list fall back.
        QTest::newRow("texts in the list")
            << QVariant(QVariantList{QStringLiteral("3"), 2, 1, 0}) << fallback;
    }
    void sectionOrder()
    {
        QFETCH(QVariant, stored);
        QFETCH(QList<int>, order);
        QCOMPARE(DetailLayout::sectionOrder(stored), order);
    }

    void stripHeight_data()
    {
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("focus");
        // The function returns an optional, and -1 stands for the empty one. That keeps "leave the
        // height alone" apart from a real height of 0, which the empty grid expects.
        QTest::addColumn<int>("height"); // -1: left alone
        // Row counts outside the usable range, here 9 and -1, are treated as 3. The band heights
        // fit 60 per row plus 20: 3 * 60 + 20 = 200 and 2 * 60 + 20 = 140.
        QTest::newRow("band of 9 rows counts as 3") << qint64(9) << false << 7 << false << 200;
        QTest::newRow("band of -1 rows counts as 3") << qint64(-1) << false << 7 << false << 200;
        QTest::newRow("band of 2 rows") << qint64(2) << false << 7 << false << 140;
        QTest::newRow("no strip") << qint64(0) << false << 7 << false << -1;
        QTest::newRow("focus mode") << qint64(3) << false << 7 << true << -1;
        // In the grid the first value is the number of items per line, and a started line counts
        // in full: 7 items in threes take 3 lines, 3 * 62 = 186, and 8 in fours take 2 lines, 2 *
        // 62 = 124.
        QTest::newRow("grid of 7 in threes") << qint64(3) << true << 7 << false << 186;
        QTest::newRow("empty grid") << qint64(3) << true << 0 << false << 0;
        QTest::newRow("grid of 8 in fours") << qint64(4) << true << 8 << false << 124;
    }
    void stripHeight()
    {
        QFETCH(qint64, rows);
        QFETCH(bool, vertical);
        QFETCH(int, count);
        QFETCH(bool, focus);
        QFETCH(int, height);
        const std::optional<int> result = DetailLayout::stripHeight(rows, vertical, count, focus);
        QCOMPARE(result.value_or(-1), height);
    }

    void stripItems()
    {
        // The band keeps a width of 100 although 300 / 4 would be 75, so the row value does not
        // divide the width there.
        QCOMPARE(DetailLayout::stripItemSize(false, 4, 300), QSize(100, 60));
        QCOMPARE(DetailLayout::stripItemSize(true, 0, 305), QSize(100, 60));
        QCOMPARE(DetailLayout::stripItemSize(true, 7, 305), QSize(100, 60));
        QCOMPARE(DetailLayout::stripItemSize(true, 4, 305), QSize(75, 60));
        // Only a stored bool switches to vertical. The number 1 is refused even though QVariant
        // could convert it to true.
        QVERIFY(!DetailLayout::isVertical(QVariant(1)));
        QVERIFY(DetailLayout::isVertical(QVariant(true)));
    }

    void fontSizes()
    {
        // The detail size is one above the given size. The title and control sizes below behave
        // like lower limits instead: 12 is raised to 16 for the title and 10 to 13 for controls,
        // while 18 and 16 pass unchanged.
        QCOMPARE(DetailLayout::detailFontSize(14), 15);
        QCOMPARE(DetailLayout::detailFontSize(12), 13);
        QCOMPARE(DetailLayout::titleFontSize(12), 16);
        QCOMPARE(DetailLayout::titleFontSize(18), 18);
        QCOMPARE(DetailLayout::controlFontSize(10), 13);
        QCOMPARE(DetailLayout::controlFontSize(16), 16);
    }

    void buttons_data()
    {
        QTest::addColumn<JVItem>("item");
        QTest::addColumn<bool>("simple");
        QTest::addColumn<bool>("useStart");
        QTest::addColumn<bool>("exchange");
        // One letter per visible button: C completed date, S start, D due, A alert, R repeat, L
        // location, F attachments, P priority and l list. The letters must appear in the order of
        // the flags array in buttons().
        QTest::addColumn<QString>("shown"); // C S D A R L F P list
        JVItem open = task(seconds(at(2027, 1, 13, 18)));
        JVItem undated = task();
        JVItem done = open;
        done.isCompleted = true;
        JVItem timed = calendarEvent(at(2027, 1, 12, 9, 30), at(2027, 1, 12, 10, 15));
        JVItem birthday = timed;
        birthday.isBirthday = true;
        QTest::newRow("open task") << open << false << true << false << "SDARLFPl";
        // Switching the start date setting off removes only the start button, and simple dates in
        // the next row remove only the alert.
        QTest::newRow("without start date setting") << open << false << false << false << "DARLFPl";
        QTest::newRow("simple dates") << open << true << true << false << "SDRLFPl";
        // Start and repeat both depend on a due date, so an undated task loses these two and keeps
        // the rest.
        QTest::newRow("no due date") << undated << false << true << false << "DALFPl";
        // An exchange list hides location, attachments and the list button, while dates, alert,
        // repeat and priority stay.
        QTest::newRow("exchange list") << open << false << true << true << "SDARPl";
        // Completion replaces all the date buttons with the completion date; only priority and
        // list remain beside it.
        QTest::newRow("completed") << done << false << true << false << "CPl";
        QTest::newRow("event") << timed << false << true << false << "SDl";
        QTest::newRow("birthday") << birthday << false << true << false << "";
    }
    void buttons()
    {
        QFETCH(JVItem, item);
        QFETCH(bool, simple);
        QFETCH(bool, useStart);
        QFETCH(bool, exchange);
        QFETCH(QString, shown);
        const DetailRows::Buttons b = DetailRows::buttonsFor(item, simple, useStart, exchange);
        QString seen;
        // Collecting the flags into one string lets a single comparison cover nine buttons, and a
        // failure prints which letters are missing or extra. The array order decides the order of
        // letters in the expected strings.
        const std::pair<bool, QChar> flags[] = {
            {b.completedDate, QLatin1Char('C')}, {b.startDate, QLatin1Char('S')},
            {b.dueDate, QLatin1Char('D')},       {b.alert, QLatin1Char('A')},
            {b.repeat, QLatin1Char('R')},        {b.location, QLatin1Char('L')},
            {b.attachments, QLatin1Char('F')},   {b.priority, QLatin1Char('P')},
            {b.list, QLatin1Char('l')}};
        for (const auto &[on, letter] : flags) {
            if (on)
                seen += letter;
        }
        QCOMPARE(seen, shown);
        // Title and notes are locked for birthdays only; a completed task stays editable.
        QCOMPARE(b.titleEditable, !item.isBirthday);
        QCOMPARE(b.notesEditable, !item.isBirthday);
    }

    void pickerOpening_data()
    {
        QTest::addColumn<JVItem>("item");
        QTest::addColumn<int>("opener");
        QTest::addColumn<QDateTime>("now");
        // Affects only tasks that have no due date yet: 0 proposes the next full hour, 1 the start
        // of the current day.
        QTest::addColumn<qint64>("dueTime");
        // The number that tells the picker's purpose, and the same one datePlan takes with the
        // answer. A change to the numbering has to be made on both sides.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDateTime>("date"); // invalid: none
        // The current time is passed in rather than read from the clock, so the proposed dates are
        // fixed: 14:20 leads to 15:00, and 23:30 leads to 00:00 of the next day.
        const QDateTime afternoon = at(2027, 1, 12, 14, 20);
        const QDateTime late = at(2027, 1, 12, 23, 30);
        const int due = int(DetailRows::Opener::DueDate);
        const int start = int(DetailRows::Opener::StartDate);
        const int alert = int(DetailRows::Opener::Alert);
        const int completed = int(DetailRows::Opener::CompletedDate);
        QTest::newRow("new due date at the next hour")
            << task() << due << afternoon << qint64(0) << 0 << at(2027, 1, 12, 15);
        QTest::newRow("next hour across midnight")
            << task() << due << late << qint64(0) << 0 << at(2027, 1, 13, 0);
        QTest::newRow("new due date at the start of today")
            << task() << due << late << qint64(1) << 0 << at(2027, 1, 12);
        // An existing due date is shown unchanged with its 09:00, even though the setting of 1
        // would put a new date at the start of the day.
        QTest::newRow("due date as it is") << task(seconds(at(2027, 2, 1, 9))) << due << late
                                           << qint64(1) << 0 << at(2027, 2, 1, 9);
        // The stored end is 14 January 00:00, which is exclusive. One second less gives 13 January
        // 23:59:59, so the picker marks the last day the event really covers.
        QTest::newRow("all-day end shows its last day")
            << calendarEvent(at(2027, 1, 12), at(2027, 1, 14), true) << due << late << qint64(0)
            << 6 << at(2027, 1, 13, 23, 59, 59);
        QTest::newRow("timed end") << calendarEvent(at(2027, 1, 12, 9, 30), at(2027, 1, 12, 10, 15))
                                   << due << late << qint64(0) << 5 << at(2027, 1, 12, 10, 15);
        QTest::newRow("start of a task with start")
            << task(seconds(at(2027, 2, 1, 9)), seconds(at(2027, 1, 30, 8))) << start << late
            << qint64(0) << 1 << at(2027, 1, 30, 8);
        // A task without a start date opens on its due date, and the next row shows that with
        // neither date the picker opens empty instead of proposing the current time.
        QTest::newRow("start of a task falls back to its due date")
            << task(seconds(at(2027, 2, 1, 9))) << start << late << qint64(0) << 1
            << at(2027, 2, 1, 9);
        QTest::newRow("start of an undated task is empty")
            << task() << start << late << qint64(0) << 1 << QDateTime();
        QTest::newRow("all-day start") << calendarEvent(at(2027, 1, 12), at(2027, 1, 14), true)
                                       << start << late << qint64(0) << 8 << at(2027, 1, 12);
        // With alertInt unset a task's alert picker starts from the due date. An event gets no
        // such proposal, as the row below shows.
        QTest::newRow("alert without alarm at the due date")
            << task(seconds(at(2027, 2, 1, 9))) << alert << late << qint64(0) << 2
            << at(2027, 2, 1, 9);
        QTest::newRow("event alert is empty")
            << calendarEvent(at(2027, 1, 12, 9, 30), at(2027, 1, 12, 10, 15)) << alert << late
            << qint64(0) << 2 << QDateTime();
        JVItem done = task();
        done.isCompleted = true;
        done.completionDateInt = seconds(at(2027, 1, 11, 17, 5));
        QTest::newRow("completion date")
            << done << completed << late << qint64(0) << 9 << at(2027, 1, 11, 17, 5);
    }
    void pickerOpening()
    {
        QFETCH(JVItem, item);
        QFETCH(int, opener);
        QFETCH(QDateTime, now);
        QFETCH(qint64, dueTime);
        QFETCH(int, kind);
        QFETCH(QDateTime, date);
        const DetailRows::Opening o =
            DetailRows::opening(&item, DetailRows::Opener(opener), now, dueTime);
        QVERIFY(o.opens);
        QCOMPARE(o.kind, kind);
        // QCOMPARE leaves the test function on a mismatch, so the dereference below is reached
        // only when the optional holds a date.
        QCOMPARE(o.date.has_value(), date.isValid());
        if (date.isValid())
            QCOMPARE(o.date->toLocalTime(), date);
    }

    // Due and start pickers need an item to work out their kind and date, so they stay closed
    // without one. Alert and completion open with no date.
    void noItemOpensOnlyAlertAndCompleted()
    {
        const QDateTime now = at(2027, 1, 12, 10);
        QVERIFY(!DetailRows::opening(nullptr, DetailRows::Opener::DueDate, now, 0).opens);
        QVERIFY(!DetailRows::opening(nullptr, DetailRows::Opener::StartDate, now, 0).opens);
        const auto alert = DetailRows::opening(nullptr, DetailRows::Opener::Alert, now, 0);
        QVERIFY(alert.opens && !alert.date);
        const auto done = DetailRows::opening(nullptr, DetailRows::Opener::CompletedDate, now, 0);
        QVERIFY(done.opens && done.kind == 9 && !done.date);
    }

    void panelCorners()
    {
        // The points are offsets from the left edge 300 and from 220, which is y plus height;
        // QRect::bottom() would return 219. Row sits at (0, -56), the date button at (-20, -36),
        // repeat at (-40, -62) and location at (-20, -13).
        const QRect anchor(300, 200, 30, 20); // bottom at 220
        QCOMPARE(DetailRows::panelTopLeft(anchor, DetailRows::Anchor::Row), QPoint(300, 164));
        QCOMPARE(DetailRows::panelTopLeft(anchor, DetailRows::Anchor::DateButton),
                 QPoint(280, 184));
        QCOMPARE(DetailRows::panelTopLeft(anchor, DetailRows::Anchor::RepeatButton),
                 QPoint(260, 158));
        QCOMPARE(DetailRows::panelTopLeft(anchor, DetailRows::Anchor::LocationButton),
                 QPoint(280, 207));
    }

    void alertIconAndPriority()
    {
        JVItem item = task(seconds(at(2027, 2, 1, 9)));
        // The same item is changed step by step, so the order matters: an alert at the due time
        // gives the plain alarm, one 600 seconds earlier gives the differing alarm, and completion
        // then wins over both.
        item.alertInt = item.dueDateInt;
        QCOMPARE(DetailRows::alertIconName(item), QStringLiteral("IconAlarm"));
        item.alertInt -= 600;
        QCOMPARE(DetailRows::alertIconName(item), QStringLiteral("IconAlarmDiff"));
        item.isCompleted = true;
        QCOMPARE(DetailRows::alertIconName(item), QStringLiteral("IconCompleted"));
        // Priorities are stored on a scale where a low number is urgent, while button 3 is the
        // highest: 1 and 3 map to button 3, 5 to button 2, 7 and 9 to button 1, and 0 to none.
        const QList<std::pair<int, int>> priorities{{0, 0}, {3, 3}, {1, 3}, {5, 2}, {7, 1}, {9, 1}};
        for (const auto &[priority, button] : priorities)
            QCOMPARE(DetailRows::priorityButtonFor(priority), button);
        // The way back does not restore every value. Button 3 writes 1 and button 1 writes 9, so a
        // stored 3 or 7 becomes 1 or 9 once its button is chosen again.
        QCOMPARE(DetailRows::priorityValue(3), 1);
        QCOMPARE(DetailRows::priorityValue(1), 9);
    }

    // The answers of the date-picker panel by kind.
    void datePlan_data()
    {
        QTest::addColumn<JVItem>("item");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDateTime>("date"); // invalid: none
        QTest::addColumn<bool>("hasRule");
        QTest::addColumn<Change>("change");
        // Which of the remaining columns counts depends on the change column; the others are
        // filler that datePlan() does not compare.
        QTest::addColumn<QDateTime>("planned"); // the due, alert, completion or repeat end
        QTest::addColumn<qint64>("startSeconds");
        QTest::addColumn<QDateTime>("eventStart");
        QTest::addColumn<QDateTime>("eventEnd");
        const JVItem dated = task(seconds(at(2027, 2, 1, 9)));
        const JVItem timed = calendarEvent(at(2027, 1, 12, 9, 30), at(2027, 1, 12, 10, 15));
        const JVItem allDay = calendarEvent(at(2027, 1, 12), at(2027, 1, 14), true);
        const QDateTime none;
        // An empty answer is still a DueDate change here, because it clears the date. Change::None
        // would mean that the item is left as it was.
        QTest::newRow("0 none clears the due date")
            << dated << 0 << none << false << Change::DueDate << none << qint64(0) << none << none;
        QTest::newRow("0 a date") << dated << 0 << at(2027, 3, 1, 8) << false << Change::DueDate
                                  << at(2027, 3, 1, 8) << qint64(0) << none << none;
        // Kind 0 belongs to tasks. For an event dueDateInt is the end, and that is changed through
        // kinds 5 and 6 instead.
        QTest::newRow("0 a date for an event is ignored")
            << timed << 0 << at(2027, 3, 1, 8) << false << Change::None << none << qint64(0) << none
            << none;
        QTest::newRow("1 none: start is the due date")
            << dated << 1 << none << false << Change::StartSeconds << none
            << seconds(at(2027, 2, 1, 9)) << none << none;
        // A start may not lie after the due date: 3 February is pulled back to the due date, 1
        // February 09:00.
        QTest::newRow("1 after the due date is clamped")
            << dated << 1 << at(2027, 2, 3, 9) << false << Change::StartSeconds << none
            << seconds(at(2027, 2, 1, 9)) << none << none;
        QTest::newRow("1 before the due date")
            << dated << 1 << at(2027, 1, 30, 7) << false << Change::StartSeconds << none
            << seconds(at(2027, 1, 30, 7)) << none << none;
        // Without a due date there is nothing to start before, so the chosen 30 January is dropped
        // and 0, meaning no start, is planned.
        QTest::newRow("1 without due date stores 0")
            << task() << 1 << at(2027, 1, 30, 7) << false << Change::StartSeconds << none
            << qint64(0) << none << none;
        QTest::newRow("2 none removes the alert")
            << dated << 2 << none << false << Change::AlertDate << none << qint64(0) << none
            << none;
        QTest::newRow("2 a date for an event is ignored")
            << timed << 2 << at(2027, 1, 12, 9) << false << Change::None << none << qint64(0)
            << none << none;
        QTest::newRow("3 with a rule") << dated << 3 << at(2027, 6, 1) << true << Change::RepeatEnd
                                       << at(2027, 6, 1) << qint64(0) << none << none;
        // An end for the repetition makes sense only with a rule, so the same answer that sets it
        // in the row above has no effect here.
        QTest::newRow("3 without a rule") << dated << 3 << at(2027, 6, 1) << false << Change::None
                                          << none << qint64(0) << none << none;
        QTest::newRow("4 changes nothing") << dated << 4 << at(2027, 6, 1) << false << Change::None
                                           << none << qint64(0) << none << none;
        // The event must keep a positive length. The new end 09:00 lies before the start 09:30, so
        // the start moves to 08:00, one hour before the new end.
        QTest::newRow("5 end before start moves the start an hour before")
            << timed << 5 << at(2027, 1, 12, 9) << false << Change::EventDates << none << qint64(0)
            << at(2027, 1, 12, 8) << at(2027, 1, 12, 9);
        // Equal times count as a conflict too, since the event would have no length: an end of
        // 09:30 moves the start to 08:30.
        QTest::newRow("5 end equal to start moves the start")
            << timed << 5 << at(2027, 1, 12, 9, 30) << false << Change::EventDates << none
            << qint64(0) << at(2027, 1, 12, 8, 30) << at(2027, 1, 12, 9, 30);
        // An empty event start means that the plan leaves the start untouched, not that it clears
        // it.
        QTest::newRow("5 later end keeps the start")
            << timed << 5 << at(2027, 1, 12, 11) << false << Change::EventDates << none << qint64(0)
            << none << at(2027, 1, 12, 11);
        QTest::newRow("5 none changes nothing")
            << timed << 5 << none << false << Change::None << none << qint64(0) << none << none;
        // The user picks the last day, and the stored end is the midnight after it: 15 January
        // becomes 16 January 00:00.
        QTest::newRow("6 the event ends with the chosen day")
            << allDay << 6 << at(2027, 1, 15) << false << Change::EventDates << none << qint64(0)
            << none << at(2027, 1, 16);
        // The time of day of the answer is dropped. 10 January 23:59:59 lies before the start on
        // the 12th, so the event becomes the single day from the 10th to the 11th, exclusive.
        QTest::newRow("6 a day before the start moves the start")
            << allDay << 6 << at(2027, 1, 10, 23, 59, 59) << false << Change::EventDates << none
            << qint64(0) << at(2027, 1, 10) << at(2027, 1, 11);
        // The mirror case of kind 5: a start of 11:00 passes the end at 10:15, so the end moves to
        // 12:00, an hour after the new start.
        QTest::newRow("7 start after the end moves the end")
            << timed << 7 << at(2027, 1, 12, 11) << false << Change::EventDates << none << qint64(0)
            << at(2027, 1, 12, 11) << at(2027, 1, 12, 12);
        // The exclusive end 14 January is already outside the event, so a start on that day leaves
        // no day over and the end moves on to the 15th.
        QTest::newRow("8 start on the end day moves the end")
            << allDay << 8 << at(2027, 1, 14) << false << Change::EventDates << none << qint64(0)
            << at(2027, 1, 14) << at(2027, 1, 15);
        QTest::newRow("9 a completion date")
            << dated << 9 << at(2027, 1, 3, 12) << false << Change::CompletionDate
            << at(2027, 1, 3, 12) << qint64(0) << none << none;
        // Unlike the due date and the alert, a completion date cannot be cleared by an empty
        // answer.
        QTest::newRow("9 none") << dated << 9 << none << false << Change::None << none << qint64(0)
                                << none << none;
    }
    void datePlan()
    {
        QFETCH(JVItem, item);
        QFETCH(int, kind);
        QFETCH(QDateTime, date);
        QFETCH(bool, hasRule);
        QFETCH(Change, change);
        QFETCH(QDateTime, planned);
        QFETCH(qint64, startSeconds);
        QFETCH(QDateTime, eventStart);
        QFETCH(QDateTime, eventEnd);
        // The table marks a missing date by an invalid QDateTime, while datePlan expects an empty
        // optional.
        const auto optional = [](const QDateTime &d) {
            return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
        };
        const DetailPanelResults::DatePlan plan =
            DetailPanelResults::datePlan(&item, optional(date), kind, hasRule);
        QCOMPARE(plan.change, change);
        // An empty optional is turned back into an invalid QDateTime, which equals the table's
        // empty value. A plan that clears a date is thereby told apart from one that sets it.
        if (change == Change::DueDate || change == Change::AlertDate ||
            change == Change::CompletionDate || change == Change::RepeatEnd)
            QCOMPARE(plan.date.has_value() ? plan.date->toLocalTime() : QDateTime(), planned);
        if (change == Change::StartSeconds)
            QCOMPARE(plan.startSeconds, startSeconds);
        if (change == Change::EventDates) {
            QCOMPARE(plan.eventStart ? plan.eventStart->toLocalTime() : QDateTime(), eventStart);
            QCOMPARE(plan.eventEnd ? plan.eventEnd->toLocalTime() : QDateTime(), eventEnd);
        }
    }

    void datePlanWithoutItem()
    {
        const auto plan = DetailPanelResults::datePlan(nullptr, std::nullopt, 0, false);
        QCOMPARE(plan.change, Change::None);
        // Even when nothing changes, the plan asks for all three displays to be refreshed.
        QVERIFY(plan.refreshDate && plan.refreshAlert && plan.refreshRepeat);
        QCOMPARE(DetailPanelResults::datePlan(nullptr, at(2027, 1, 1), 9, false).change,
                 Change::None);
    }

    void linkCaptions_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("caption"); // "-": none
        QTest::addColumn<QString>("menuTitle");
        QTest::addColumn<QString>("icon");
        QTest::newRow("web") << "https://example.org/a?b=1"
                             << "example.org"
                             << "https://example.org/a?b=1"
                             << "ButtonUrl";
        QTest::newRow("mail") << "mailto:anna@example.org"
                              << "anna@example.org"
                              << "anna@example.org"
                              << "IconEmail";
        // The number is percent-decoded for display, so %2B appears as a plus sign. The caption is
        // the bare number, and only the menu title adds the kind of action.
        QTest::newRow("phone with a plus") << "tel:%2B123"
                                           << "+123"
                                           << "Call: +123"
                                           << "IconCall";
        QTest::newRow("text message") << "sms:%2B456"
                                      << "+456"
                                      << "SMS: +456"
                                      << "IconSms";
        // A message identifier would tell the reader nothing, so a fixed caption takes its place
        // in both the row and the menu.
        QTest::newRow("mail message") << "message:%3C1234@mail%3E"
                                      << "Mail Link"
                                      << "Mail Link"
                                      << "IconEmail";
        // The bytes FF FE are not valid UTF-8, so no number can be shown. The menu title falls
        // back to the whole link as written, while the icon still follows from the scheme.
        QTest::newRow("a number that is no text") << "tel:%FF%FE"
                                                  << "-"
                                                  << "tel:%FF%FE"
                                                  << "IconCall";
        QTest::newRow("other") << "ftp://files.example.org/x"
                               << "ftp://files.example.org/x"
                               << "ftp://files.example.org/x"
                               << "ButtonUrl";
    }
    void linkCaptions()
    {
        QFETCH(QString, url);
        QFETCH(QString, caption);
        QFETCH(QString, menuTitle);
        QFETCH(QString, icon);
        // Strict parsing rejects a malformed address instead of repairing it, so a typing error in
        // the table fails at isValid() rather than in a puzzling caption.
        const QUrl link(url, QUrl::StrictMode);
        QVERIFY(link.isValid());
        QCOMPARE(EditorLinks::caption(link).value_or(QStringLiteral("-")), caption);
        QCOMPARE(EditorLinks::menuTitle(link), menuTitle);
        QCOMPARE(EditorLinks::iconName(link), icon);
    }

    void shownLink()
    {
        // With no links there is no index to show, and -1 says so. Of two links the flag picks
        // index 1 instead of 0.
        QCOMPARE(EditorLinks::shownIndex(0, false), -1);
        QCOMPARE(EditorLinks::shownIndex(2, false), 0);
        QCOMPARE(EditorLinks::shownIndex(2, true), 1);
    }

    void linkToOpen_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<bool>("asks");
        QTest::newRow("web link as it is") << "https://example.org/x"
                                           << "https://example.org/x" << false;
        // The field may hold free text. The address is picked out of it and gets https in front,
        // because without a scheme it could not be opened.
        QTest::newRow("an address in text without a scheme") << "see www.example.org for details"
                                                             << "https://www.example.org" << false;
        // Confirmation depends on the scheme: the app's own scheme and local files ask first, web
        // links do not. The link itself is passed on unchanged either way.
        QTest::newRow("our own scheme asks first") << "jorvane3://import?text=x"
                                                   << "jorvane3://import?text=x" << true;
        QTest::newRow("a file asks first") << "file:///tmp/a.desktop"
                                           << "file:///tmp/a.desktop" << true;
    }
    void linkToOpen()
    {
        QFETCH(QString, url);
        QFETCH(QString, opens);
        QFETCH(bool, asks);
        // The default tolerant parsing is needed here, since strict mode would refuse the spaces
        // in the free-text row.
        const ItemLink link = EditorLinks::linkToOpen(QUrl(url));
        QCOMPARE(link.url.toString(), opens);
        QCOMPARE(link.needsConfirmation, asks);
    }

    void notesLinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("empty") << QString() << QStringList() << QStringList();
        // A lone digit such as the 2 in the text must not be taken for a phone number.
        QTest::newRow("none") << "Buy milk, 2 litres." << QStringList() << QStringList();
        // The full stop that ends the sentence is not part of the link, and the spaces inside the
        // phone number are kept in encoded form. Links are expected in the order of the text.
        QTest::newRow("a web link and a phone number")
            << "Call +49 30 1234567 or see https://example.org/menu."
            << QStringList{QStringLiteral("tel:%2B49%2030%201234567"),
                           QStringLiteral("https://example.org/menu")}
            << QStringList{QStringLiteral("+49 30 1234567"),
                           QStringLiteral("https://example.org/menu")};
    }
    void notesLinks()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, links);
        QFETCH(QStringList, visible);
        QStringList urls;
        QStringList shown;
        for (const EditorLinks::NotesLink &link : EditorLinks::notesLinks(text)) {
            // Full encoding keeps %2B and %20 visible in the comparison; the default form of
            // toString would show the spaces decoded.
            urls << link.url.toString(QUrl::FullyEncoded);
            // Start and length refer to the original text, so cutting them out must give what the
            // reader sees, not the encoded link.
            shown << text.mid(link.start, link.length);
        }
        QCOMPARE(urls, links);
        QCOMPARE(shown, visible);
    }

    // The rendered note keeps exactly its text; markup in it stays text.
    void notesHtmlKeepsTheText()
    {
        // The text holds what HTML would swallow: a tag, an ampersand and a line break. Unescaped,
        // the tag would vanish from the plain text and the line break would turn into a space.
        const QString text = QStringLiteral("<b>not bold</b> & https://example.org\nline two");
        QTextDocument document;
        document.setHtml(EditorLinks::notesHtml(text));
        QCOMPARE(document.toPlainText(), text);
        QVERIFY(EditorLinks::notesHtml(text).contains(
            QStringLiteral("<a href=\"https://example.org\">")));
    }

    void moreMenu_data()
    {
        QTest::addColumn<JVItem>("item");
        // The invitation status: -1 stands for no invitation and leaves out the three answers, 0
        // offers them with none checked, and 4 checks Maybe.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("titles");
        QTest::addColumn<QString>("checked");
        JVItem open = task();
        JVItem timed = calendarEvent(at(2027, 1, 12, 9, 30), at(2027, 1, 12, 10, 15));
        JVItem birthday = timed;
        birthday.isBirthday = true;
        // Separators are entries with an empty title, so each one appears as a double bar in the
        // joined string. This way the string fixes the grouping as well as the order.
        QTest::newRow("task") << open << -1
                              << "Copy Link|Task \u2192 List|Duplicate as Event|Share||Delete"
                              << "";
        QTest::newRow("event without invitation")
            << timed << -1 << "Duplicate|Duplicate as Task|Share||Delete"
            << "";
        QTest::newRow("invitation answered maybe")
            << timed << 4 << "Accept|Maybe|Decline||Duplicate|Duplicate as Task|Share||Delete"
            << "Maybe";
        QTest::newRow("invitation not answered")
            << timed << 0 << "Accept|Maybe|Decline||Duplicate|Duplicate as Task|Share||Delete"
            << "";
        // A birthday offers sharing alone, and the status of 2 adds no answers to it.
        QTest::newRow("birthday") << birthday << 2 << "Share"
                                  << "";
    }
    void moreMenu()
    {
        QFETCH(JVItem, item);
        QFETCH(int, status);
        QFETCH(QString, titles);
        QFETCH(QString, checked);
        QStringList seen;
        QStringList on;
        for (const DetailMoreMenu::Entry &entry : DetailMoreMenu::entries(&item, status)) {
            seen << entry.title;
            if (entry.checked)
                on << entry.title;
        }
        QCOMPARE(seen.join(QLatin1Char('|')), titles);
        QCOMPARE(on.join(QLatin1Char('|')), checked);
    }

    void moreMenuWithoutItem()
    {
        // Without an item the menu still has two entries and ends with Delete, so the code that
        // runs a command must expect that no item is there.
        const QList<DetailMoreMenu::Entry> entries = DetailMoreMenu::entries(nullptr, -1);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.last().command, DetailMoreMenu::Command::Delete);
    }

    void taskLink()
    {
        JVItem item = task();
        // The link is built from the external identifier, not from the "t1" that task() puts into
        // identifier.
        item.externalIdentifier = QStringLiteral("AB-12");
        QCOMPARE(DetailMoreMenu::taskLink(item),
                 QStringLiteral("jorvane3://task?identifier=AB-12"));
        // The ampersand must be encoded, or it would end the identifier and begin another query
        // parameter. The space becomes %20, not a plus sign.
        item.externalIdentifier = QStringLiteral("a&b c");
        QCOMPARE(DetailMoreMenu::taskLink(item),
                 QStringLiteral("jorvane3://task?identifier=a%26b%20c"));
    }

    void locationMap()
    {
        // A radius of 0 means that none is set and is replaced by 100; a set radius such as 250 is
        // kept.
        QCOMPARE(DetailLocationMap::effectiveRadius(0), 100.0);
        QCOMPARE(DetailLocationMap::effectiveRadius(250), 250.0);
        // Latitude comes before longitude, and both appear twice: once for the marker and once for
        // the centre of the map. They are written without trailing zeros and with a point as the
        // decimal sign.
        QCOMPARE(DetailLocationMap::mapAddress(52.5, 13.25),
                 QStringLiteral(
                     "https://www.openstreetmap.org/?mlat=52.5&mlon=13.25#map=18/52.5/13.25"));
    }
};

// The moc include has to follow because a class with Q_OBJECT is defined in a .cpp file; without
// it the meta-object code, through which the test slots are found, would be missing at link time.
JV_TEST_MAIN(TestDetailRules)
#include "tst_detailrules.moc"
