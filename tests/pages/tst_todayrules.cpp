// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "pages/TodayCardContent.h"
#include "pages/TodayGroups.h"
#include "pages/TodayStages.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "window/RowTexts.h"

#include <QTest>

using namespace jv;
using namespace jv::test;

namespace {

// Thursday 17 December 2026, 15:00 in the test's zone.
const QDateTime kNow(QDate(2026, 12, 17), QTime(15, 0));

// The identifier, external identifier and title all get the same text, so a failed comparison
// names the task directly. A due date that is left out or invalid is stored as 0, which is how the
// tests below make an undated task.
JVItem task(const QString &id, const QDateTime &due = {}, bool completed = false)
{
    JVItem item;
    item.isTask = true;
    item.identifier = id;
    item.externalIdentifier = id;
    item.title = id;
    item.dueDateInt = due.isValid() ? toReferenceSeconds(due) : 0;
    item.isCompleted = completed;
    return item;
}

// Reduces a list to external identifiers in list order, so one QCOMPARE checks both which items
// are there and how they are sorted.
QStringList ids(const QList<JVItem> &items)
{
    QStringList result;
    for (const JVItem &item : items)
        result << item.externalIdentifier;
    return result;
}

} // namespace

// The Today page's rules without a display: the order of the stages, the groups of a day, the
// texts of a card and the date arithmetic of its moves.
class TestTodayRules : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around each data row as well as around each plain test, so
    // the rows of one table don't share process state either.
    void init() { resetProcessState(); }
    void cleanup() { resetProcessState(); }

    // "stored" is the stage to leave and "next" the stage that must follow it. "groups" turns all
    // four content groups on or off together; "endNotesOff" is given only to nextViewState().
    void stageOrder_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("groups");
        QTest::addColumn<bool>("endNotesOff");
        QTest::addColumn<int>("next");
        // No groups: 0, 90, 100, 120, 200.
        QTest::newRow("greeting without groups") << 0 << false << false << 90;
        QTest::newRow("start notes to the day") << 90 << false << false << 100;
        QTest::newRow("day to end notes") << 100 << false << false << 120;
        // The end notes are passed over while stepping, not while listing: 120 is still in the
        // available list of this row, and yet 100 leads to 200.
        QTest::newRow("end notes off") << 100 << false << true << 200;
        QTest::newRow("end notes to finished") << 120 << false << false << 200;
        // The last entry is its own successor, so a further step at the end neither wraps round to
        // 0 nor leaves the list.
        QTest::newRow("past the end") << 200 << false << false << 200;
        // A value not in the list (20, 99, 57) goes to the first entry, the greeting.
        QTest::newRow("idle") << 20 << false << false << 0;
        QTest::newRow("preparing") << 99 << false << false << 0;
        // This row has all groups on, so the fall back to 0 is shown to hold for the long list as
        // well as for the short one.
        QTest::newRow("unknown") << 57 << true << false << 0;
        // With every group: 0, 1, 2, 3, 4, 90 ...
        QTest::newRow("greeting to overdue") << 0 << true << false << 1;
        QTest::newRow("suggestions to templates") << 3 << true << false << 4;
        // Stage 4 is the last of the groups; after it the order joins the part that is there
        // without any group, beginning at 90.
        QTest::newRow("templates to notes") << 4 << true << false << 90;
    }
    void stageOrder()
    {
        QFETCH(int, stored);
        QFETCH(bool, groups);
        QFETCH(bool, endNotesOff);
        QFETCH(int, next);
        TodayStages::Inputs inputs;
        // The overdueOn, templatesOn and randomOn switches keep their defaults here. The full list
        // expected below therefore also shows that a stage with content is on unless it is
        // switched off.
        inputs.hasOverdue = inputs.hasToday = inputs.hasSuggestions = inputs.hasTemplates = groups;
        const QList<int> available = TodayStages::availableStates(inputs);
        // The list is checked before the step, so that a wrong list fails here and is not mistaken
        // for a wrong successor.
        QCOMPARE(available, groups ? QList<int>({0, 1, 2, 3, 4, 90, 100, 120, 200})
                                   : QList<int>({0, 90, 100, 120, 200}));
        QCOMPARE(TodayStages::nextViewState(stored, available, endNotesOff), next);
    }

    // Switched-off stages are left out even with content; "today" has no switch.
    void switchesLeaveStagesOut()
    {
        TodayStages::Inputs inputs;
        inputs.hasOverdue = inputs.hasToday = inputs.hasSuggestions = inputs.hasTemplates = true;
        inputs.overdueOn = false;
        inputs.templatesOn = false;
        // Switching off overdue removes 1 and switching off templates removes 4. Both still have
        // content, so the switch alone decides.
        QCOMPARE(TodayStages::availableStates(inputs), QList<int>({0, 2, 3, 90, 100, 120, 200}));
        // Progress counts only the groups: of 0, 2, 3, 90, 100, 120 and 200 just 2 and 3 count, so
        // stage 3 is the second of two.
        QCOMPARE(TodayStages::progressText(3, TodayStages::availableStates(inputs)),
                 QStringLiteral("2/2"));
        // With stage 3 gone too, stage 2 is the only group left, and progress through a single
        // group gives an empty text instead of "1/1".
        inputs.randomOn = false;
        QCOMPARE(TodayStages::progressText(2, TodayStages::availableStates(inputs)), QString());
        // Only the value 1 switches off; 2, -1 and a text are on.
        QVERIFY(!TodayStages::switchOn(QVariant(qlonglong(1))));
        QVERIFY(TodayStages::switchOn(QVariant(qlonglong(2))));
        QVERIFY(TodayStages::switchOn(QVariant(qlonglong(-1))));
        // The text "1" would convert to the number 1, so this fails if the stored kind is ignored
        // and the value simply converted.
        QVERIFY(TodayStages::switchOn(QVariant(QStringLiteral("1"))));
        // An invalid QVariant stands for a setting that was not stored, and that counts as on.
        QVERIFY(TodayStages::switchOn(QVariant()));
        // A stored stage of the wrong kind reads as the greeting; JSON's whole double counts.
        QCOMPARE(TodayStages::storedStage(QVariant(QStringLiteral("100"))), 0);
        QCOMPARE(TodayStages::storedStage(QVariant(100.0)), 100);
        // A fraction is not cut down to 100; a number that is not whole falls back to the greeting
        // like a value of the wrong kind.
        QCOMPARE(TodayStages::storedStage(QVariant(100.5)), 0);
    }

    void groupsOfTheDay()
    {
        // The clock is held at the same moment that is passed as the current time, so code that
        // asks the clock and code that uses the argument see the same day.
        ScopedManualClock clock(kNow);
        // The tasks are deliberately out of order, so the expected lists can only come from
        // sorting and not from the order of the input.
        const QList<JVItem> all = {
            task(QStringLiteral("tomorrowMidnight"), QDateTime(QDate(2026, 12, 18), QTime(0, 0))),
            task(QStringLiteral("morning"), QDateTime(QDate(2026, 12, 17), QTime(8, 0))),
            task(QStringLiteral("lateYesterday"), QDateTime(QDate(2026, 12, 16), QTime(23, 59))),
            task(QStringLiteral("lastWeek"), QDateTime(QDate(2026, 12, 10), QTime(9, 30))),
            task(QStringLiteral("doneToday"), QDateTime(QDate(2026, 12, 17), QTime(7, 0)), true),
            task(QStringLiteral("evening"), QDateTime(QDate(2026, 12, 17), QTime(20, 0))),
            task(QStringLiteral("undated")),
        };
        // One list serves for both arguments here. The test suggestions() leaves the first one
        // empty and still gets its candidates, so those are taken from the second.
        TodayGroups groups = TodayGroups::compute(all, all, kNow, {}, {});
        // Overdue goes by the day, not the hour: 23:59 yesterday is in, while "morning", due at
        // 8:00 and seven hours past at 15:00, is not. The oldest comes first.
        QCOMPARE(ids(groups.overdueItems),
                 QStringList({QStringLiteral("lastWeek"), QStringLiteral("lateYesterday")}));
        // Today's own tasks come first by time and the overdue ones follow. Midnight at the start
        // of the 18th already belongs to tomorrow, and "doneToday" is missing because it is
        // completed.
        QCOMPARE(ids(groups.todayItems),
                 QStringList({QStringLiteral("morning"), QStringLiteral("evening"),
                              QStringLiteral("lastWeek"), QStringLiteral("lateYesterday")}));
        // Counts "morning" and "evening" but not the two overdue tasks behind them, so it marks
        // where today's own part of todayItems ends.
        QCOMPARE(groups.todayOwnCount, 2);
        QCOMPARE(ids(groups.randomTargetItems), QStringList{QStringLiteral("undated")});
    }

    // Seven is the most that is shown. The rows lie just above that limit, exactly on it and at
    // zero.
    void suggestions_data()
    {
        QTest::addColumn<int>("candidates");
        QTest::addColumn<int>("shown");
        QTest::newRow("eight give seven distinct") << 8 << 7;
        QTest::newRow("seven are all shown in order") << 7 << 7;
        QTest::newRow("none") << 0 << 0;
    }
    void suggestions()
    {
        QFETCH(int, candidates);
        QFETCH(int, shown);
        QList<JVItem> source;
        for (int i = 0; i < candidates; ++i)
            source << task(QStringLiteral("s%1").arg(i));
        // A completed and a planned undated task are never suggested.
        source << task(QStringLiteral("done"), {}, true) << task(QStringLiteral("planned"));
        // The choice is random, so one run proves little. Twenty fixed seeds give twenty different
        // draws, and a failure can be repeated with the same seed.
        for (quint32 seed = 1; seed <= 20; ++seed) {
            QRandomGenerator random(seed);
            // The groups are computed afresh for each seed, so a pick cannot be influenced by the
            // one before it.
            TodayGroups groups = TodayGroups::compute({}, source, kNow, {}, {});
            const QList<JVItem> picked =
                groups.pickSuggestions({QStringLiteral("planned")}, random);
            QCOMPARE(picked.size(), shown);
            const QStringList pickedIds = ids(picked);
            // A set drops duplicates, so it has the size of the list only if no task was suggested
            // twice.
            QCOMPARE(QSet<QString>(pickedIds.cbegin(), pickedIds.cend()).size(), shown);
            QVERIFY(!pickedIds.contains(QStringLiteral("done")));
            QVERIFY(!pickedIds.contains(QStringLiteral("planned")));
            // Below eight candidates nothing has to be chosen, and the order of the source must
            // survive under each seed. mid() cuts off the two extra tasks appended at the end.
            // With eight candidates only the number and the distinctness are fixed.
            if (candidates < 8)
                QCOMPARE(pickedIds, ids(source.mid(0, candidates)));
        }
    }

    void offeredTemplates()
    {
        const QVariantList stored = {
            QVariantMap{{QStringLiteral("title"), QStringLiteral("Morning")}},
            QVariantMap{{QStringLiteral("title"), QStringLiteral("Office")}},
            QVariantMap{{QStringLiteral("title"), QStringLiteral("Evening")}},
        };
        // Reduces the records to their titles, so that membership and order can be compared as
        // plain text.
        const auto titles = [](const QList<QVariantMap> &records) {
            QStringList result;
            for (const QVariantMap &record : records)
                result << record.value(QStringLiteral("title")).toString();
            return result;
        };
        // An empty list of names puts no limit on the templates; it does not mean that none are
        // offered.
        QCOMPARE(
            titles(TodayGroups::compute({}, {}, kNow, stored, QVariantList()).templates).size(), 3);
        // Only the named ones, in the stored order.
        const QVariant offered = QStringList{QStringLiteral("Evening"), QStringLiteral("Morning"),
                                             QStringLiteral("Gone")};
        // "Gone" has no stored record and simply drops out; a name without a template is not an
        // error.
        QCOMPARE(titles(TodayGroups::compute({}, {}, kNow, stored, offered).templates),
                 QStringList({QStringLiteral("Morning"), QStringLiteral("Evening")}));
    }

    void dayList()
    {
        ScopedManualClock clock(kNow);
        const QList<JVItem> store = {
            task(QStringLiteral("a")),
            task(QStringLiteral("b"), QDateTime(QDate(2026, 12, 18), QTime(9, 0))),
            task(QStringLiteral("c"), QDateTime(QDate(2026, 12, 17), QTime(9, 0)), true),
            task(QStringLiteral("d"), QDateTime(QDate(2026, 12, 1), QTime(9, 0))),
        };
        // The pointers lead into "store", which is constant and outlives the call below, so they
        // stay valid. An unknown identifier gives null, and dayItems() has to cope with that.
        const auto lookup = [&store](const QString &id) -> const JVItem * {
            for (const JVItem &item : store) {
                if (item.externalIdentifier == id)
                    return &item;
            }
            return nullptr;
        };
        // Undated and overdue stay, tomorrow's and completed ones are hidden, unknown passed over.
        QCOMPARE(ids(TodayGroups::dayItems({QStringLiteral("d"), QStringLiteral("gone"),
                                            QStringLiteral("b"), QStringLiteral("c"),
                                            QStringLiteral("a")},
                                           lookup, kNow)),
                 QStringList({QStringLiteral("d"), QStringLiteral("a")}));
    }

    void eventsOfToday()
    {
        // The event begins yesterday at 22:00 and ends today at 01:00, so it belongs to today only
        // through its end. A test of the start day alone would miss it.
        JVItem overnight = task(QStringLiteral("overnight"));
        overnight.isTask = false;
        overnight.title = QStringLiteral("Night train");
        overnight.startDateInt = toReferenceSeconds(QDateTime(QDate(2026, 12, 16), QTime(22, 0)));
        overnight.dueDateInt = toReferenceSeconds(QDateTime(QDate(2026, 12, 17), QTime(1, 0)));
        // The other events are copies and keep the identifier "overnight", so the checks below
        // tell them apart by title.
        JVItem allDay = overnight;
        allDay.title = QStringLiteral("Holiday");
        allDay.isAllDay = true;
        allDay.startDateInt = toReferenceSeconds(QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
        allDay.dueDateInt = toReferenceSeconds(QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
        JVItem instant = overnight;
        instant.title = QStringLiteral("Call");
        // Start and end are the same moment. An overlap test that demands a length above zero
        // would lose this event.
        instant.startDateInt = instant.dueDateInt =
            toReferenceSeconds(QDateTime(QDate(2026, 12, 17), QTime(11, 30)));
        JVItem tomorrow = instant;
        tomorrow.title = QStringLiteral("Later");
        tomorrow.startDateInt = tomorrow.dueDateInt =
            toReferenceSeconds(QDateTime(QDate(2026, 12, 18), QTime(11, 30)));
        // The events are passed in an order that differs from the expected one, so eventLines()
        // has to sort them itself.
        const QList<TodayGroups::EventLine> lines =
            TodayGroups::eventLines({allDay, tomorrow, instant, overnight}, kNow);
        // Three of four remain: "Later" lies wholly on the 18th and is left out.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).title, QStringLiteral("Night train"));
        // Only the range mark is looked for; the way the times themselves are written is left
        // open.
        QVERIFY(lines.at(0).time.contains(QLatin1Char('~')));
        QCOMPARE(lines.at(1).title, QStringLiteral("Call"));
        QVERIFY(!lines.at(1).time.isEmpty() && !lines.at(1).time.contains(QLatin1Char('~')));
        // The all-day event comes last although its start, 00:00, is earlier than the 11:30 of the
        // call: events with a time go before those without one.
        QCOMPARE(lines.at(2).title, QStringLiteral("Holiday"));
        QVERIFY(lines.at(2).time.isEmpty());
    }

    // Moving to today or tomorrow takes that day's date and keeps the time of day, also across
    // the turn of the year (where week-of-year fields would land a week off).
    void movesKeepTheTime_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<QDateTime>("today");
        QTest::addColumn<QDateTime>("tomorrow");
        // Due on the 14th at 9:30 and seen on the 17th at 15:00, the task moves to the 17th or
        // 18th at 9:30. The time comes from the task, not from the current moment.
        QTest::newRow("three days ago") << kNow << QDateTime(QDate(2026, 12, 14), QTime(9, 30))
                                        << QDateTime(QDate(2026, 12, 17), QTime(9, 30))
                                        << QDateTime(QDate(2026, 12, 18), QTime(9, 30));
        QTest::newRow("31 December") << QDateTime(QDate(2026, 12, 31), QTime(10, 0))
                                     << QDateTime(QDate(2026, 12, 20), QTime(7, 45))
                                     << QDateTime(QDate(2026, 12, 31), QTime(7, 45))
                                     << QDateTime(QDate(2027, 1, 1), QTime(7, 45));
        QTest::newRow("1 January") << QDateTime(QDate(2027, 1, 1), QTime(10, 0))
                                   << QDateTime(QDate(2026, 12, 28), QTime(21, 15))
                                   << QDateTime(QDate(2027, 1, 1), QTime(21, 15))
                                   << QDateTime(QDate(2027, 1, 2), QTime(21, 15));
    }
    void movesKeepTheTime()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, due);
        QFETCH(QDateTime, today);
        QFETCH(QDateTime, tomorrow);
        QCOMPARE(TodayGroups::onDay(due, now.date()), today);
        QCOMPARE(TodayGroups::tomorrowTarget(task(QStringLiteral("t"), due), now), tomorrow);
        // An undated task goes to the start of tomorrow.
        QCOMPARE(TodayGroups::tomorrowTarget(task(QStringLiteral("t")), now),
                 now.date().addDays(1).startOfDay());
    }

    // Positions are rows counted from 0. The drop is a gap between rows, counted before anything
    // is taken out, so five rows have the gaps 0 to 5.
    void reorderTheDay_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<int>("drop");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("rows 2 and 5 above row 1") << QList<int>{1, 4} << 0 << "BEACD" << true;
        QTest::newRow("first to the end") << QList<int>{0} << 5 << "BCDEA" << true;
        // Gap 3 lies between C and D. Taking out A and B leaves C, D, E and moves that gap to 3 -
        // 2 = 1, so the pair goes in behind C. Without this correction the result would be CDEAB.
        QTest::newRow("two down together") << QList<int>{0, 1} << 3 << "CABDE" << true;
        QTest::newRow("above the notes row") << QList<int>{1} << -1 << "ABCDE" << false;
        QTest::newRow("past the end") << QList<int>{1} << 6 << "ABCDE" << false;
        QTest::newRow("no valid row") << QList<int>{-1, 9} << 2 << "ABCDE" << false;
    }
    void reorderTheDay()
    {
        QFETCH(QList<int>, positions);
        QFETCH(int, drop);
        QFETCH(QString, order);
        QFETCH(bool, accepted);
        QList<QChar> items{u'A', u'B', u'C', u'D', u'E'};
        // reorder() changes the list in place. For the refused rows the comparison after this one
        // also proves that the list was left untouched.
        QCOMPARE(TodayGroups::reorder(items, positions, drop), accepted);
        QCOMPARE(QString(items.constData(), items.size()), order);
    }

    void cardTexts()
    {
        ScopedManualClock clock(kNow);
        // The clock, the shared data and the inputs all name 17 December, so it makes no
        // difference which of them a text is worked out from.
        JVData::shared().setToday(kNow.date().startOfDay());
        TodayCardContent::Inputs inputs;
        inputs.now = kNow;
        inputs.rangeStart = kNow.date().startOfDay();

        // An empty title is one space, still after its mark.
        JVItem empty = task(QStringLiteral("e"));
        empty.title.clear();
        empty.priority = 5;
        TodayCardContent card = TodayCardContent::make(empty, inputs);
        QCOMPARE(card.title, QStringLiteral(" "));
        QCOMPARE(card.markText, QStringLiteral("!! "));
        // With this input on, the priority mark disappears. It is set back right away because the
        // cases below go on using the same inputs.
        inputs.exchange = true;
        QCOMPARE(TodayCardContent::make(empty, inputs).markText, QString());
        inputs.exchange = false;

        // Undated with two of five subtasks done: the date line is only the count.
        JVItem counted = task(QStringLiteral("c"));
        // s0 and s1 are done, s2 to s4 are open. The count is therefore 2/5, the current subtask
        // is the first open one, s2, and the remaining ones are those after it.
        for (int i = 0; i < 5; ++i)
            counted.subtasks << Subtask(QStringLiteral("s%1").arg(i), i < 2);
        card = TodayCardContent::make(counted, inputs);
        QCOMPARE(card.dateText, QStringLiteral(" (2/5)"));
        QCOMPARE(card.currentSubtask, QStringLiteral("s2"));
        QCOMPARE(card.remainingSubtasks, QStringLiteral("\u26AC s3\n\u26AC s4"));

        // Ranges with the start date on.
        inputs.useStartDate = true;
        JVItem sameDay = task(QStringLiteral("r"), QDateTime(QDate(2026, 12, 17), QTime(17, 0)));
        sameDay.startDateInt = toReferenceSeconds(QDateTime(QDate(2026, 12, 17), QTime(16, 0)));
        // The day's name is taken from relativeDayText() and not written out, so the checks hold
        // whatever its wording. The noon time only picks the day.
        const QString today = relativeDayText(QDateTime(QDate(2026, 12, 17), QTime(12, 0)));
        card = TodayCardContent::make(sameDay, inputs);
        QVERIFY2(card.dateText.startsWith(today + QStringLiteral(", ")), qPrintable(card.dateText));
        QVERIFY2(card.dateText.contains(QStringLiteral(" ~ ")), qPrintable(card.dateText));
        // Start and due fall on the same day, so the day is named once, in front, and not repeated
        // on the far side of the range.
        QCOMPARE(card.dateText.count(today), 1);
        JVItem midnightStart =
            task(QStringLiteral("m"), QDateTime(QDate(2026, 12, 19), QTime(15, 0)));
        // A start at exactly 00:00 counts as a day without a time: the range mark follows directly
        // on the day's name, while the due side still has its comma and time.
        midnightStart.startDateInt =
            toReferenceSeconds(QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
        card = TodayCardContent::make(midnightStart, inputs);
        const QString due = relativeDayText(QDateTime(QDate(2026, 12, 19), QTime(12, 0)));
        QVERIFY2(
            card.dateText.startsWith(today + QStringLiteral(" ~ ") + due + QStringLiteral(", ")),
            qPrintable(card.dateText));
        // A start of 0 is no start: no range from 2001.
        JVItem noStart = task(QStringLiteral("n"), QDateTime(QDate(2026, 12, 19), QTime(15, 0)));
        card = TodayCardContent::make(noStart, inputs);
        QVERIFY2(!card.dateText.contains(QStringLiteral(" ~ ")), qPrintable(card.dateText));
        // With the setting off only the due day shows.
        inputs.useStartDate = false;
        QVERIFY(!TodayCardContent::make(sameDay, inputs).dateText.contains(QStringLiteral(" ~ ")));

        // Past due: the date in the list colour and the title highlighted.
        card = TodayCardContent::make(
            task(QStringLiteral("p"), QDateTime(QDate(2026, 12, 17), QTime(9, 0))), inputs);
        QVERIFY(card.dateInListColour);
        QVERIFY(card.titleHighlighted);
        JVItem allDayToday = task(QStringLiteral("a"), QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
        // An all-day task is due at 00:00, fifteen hours before the current time, but it is not
        // past due while its day lasts.
        allDayToday.isAllDay = true;
        QVERIFY(!TodayCardContent::make(allDayToday, inputs).titleHighlighted);
        // Overdue before the view's range.
        card = TodayCardContent::make(
            task(QStringLiteral("o"), QDateTime(QDate(2026, 12, 14), QTime(9, 30))), inputs);
        QVERIFY2(card.dateText.startsWith(QStringLiteral("Overdue: ")), qPrintable(card.dateText));

        // Alarm icons, and none with the simple dates.
        JVItem alarmed = task(QStringLiteral("al"), QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
        alarmed.hasTimeAlarm = true;
        // The alert comes 600 seconds, or ten minutes, before the due time. That sets alarmDiff
        // and leaves alarm unset, so a card doesn't show both.
        alarmed.alertInt = alarmed.dueDateInt - 600;
        card = TodayCardContent::make(alarmed, inputs);
        QVERIFY(card.alarmDiff && !card.alarm);
        inputs.dateTypeSimple = true;
        card = TodayCardContent::make(alarmed, inputs);
        QVERIFY(!card.alarmDiff && !card.alarm);
    }
};

// A class with Q_OBJECT in a .cpp file needs its moc output included at the end of that file;
// without it the meta-object has no definition and linking fails.
JV_TEST_MAIN(TestTodayRules)
#include "tst_todayrules.moc"
