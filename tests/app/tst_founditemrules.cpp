// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "app/FoundItemRules.h"
#include "platform/DateConversion.h"

using namespace jv;
using namespace jv::FoundItemRules;

namespace {

// Thursday; weeks start on Monday in these rules' stand-in for the period starts.
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));
// Midnight of the same day, the base that at() and day() count from. The day-view rule in plans()
// compares a whole moment with this value, so a planned date counts as today only if it is the
// start of the day.
const QDateTime kToday(QDate(2026, 12, 17), QTime(0, 0));

// A moment relative to today. The default of 9:15 lies before the 10:30 of kNow, so an offset of 0
// without an hour is already past; at(2) is 19 December, 9:15.
QDateTime at(int dayOffset, int hour = 9, int minute = 15)
{
    return QDateTime(kToday.date().addDays(dayOffset), QTime(hour, minute));
}

// The form in which a plan's date is expected: the time of day is dropped, so a task due at(-3,
// 14) is expected as day(-3), 14 December at its first moment.
QDateTime day(int dayOffset)
{
    return kToday.date().addDays(dayOffset).startOfDay();
}

// The calendars have three states, which listShowsEvent in plans() tells apart: no value means the
// list shows no events, an empty list means every calendar, and a filled one means just the
// calendars named.
List list(const std::optional<QString> &identifier, bool showCalendars,
          const std::optional<QStringList> &eventCalendars)
{
    List made;
    made.identifier = identifier;
    made.title = identifier.value_or(QStringLiteral("untitled"));
    made.showCalendars = showCalendars;
    made.eventCalendars = eventCalendars;
    return made;
}

// Index 0 the list a search prepared, 1 a list without identifier, 2 a list of every event
// calendar (left out with `withAllEvents` false), then one of a single calendar.
QList<List> lists(bool withAllEvents)
{
    // The first two entries keep their positions whatever the argument is, because rows address
    // them by number through searchedListIndex.
    QList<List> made = {list(QStringLiteral("SEARCH"), false, std::nullopt),
                        list(std::nullopt, false, std::nullopt)};
    if (withAllEvents)
        made << list(QStringLiteral("ALL-EVENTS"), true, QStringList());
    // The home list stands before the work list, so a search for the list of a CAL-WORK event has
    // to pass over an event list that does not show it.
    made << list(QStringLiteral("HOME-EVENTS"), true, QStringList{QStringLiteral("CAL-HOME")});
    made << list(QStringLiteral("WORK-EVENTS"), true, QStringList{QStringLiteral("CAL-WORK")});
    return made;
}

// Turns the invalid date that rows use for "no date" into 0, the value an item then carries for a
// missing start, due or completion date.
qint64 seconds(const QDateTime &moment)
{
    return moment.isValid() ? toReferenceSeconds(moment) : 0;
}

} // namespace

// Lets QTest carry the two enums as column values, which it keeps by their meta type. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(jv::FoundItemRules::ViewSwitch)
Q_DECLARE_METATYPE(jv::FoundItemRules::CompletedSwitch)

// Which list, view and date the main window picks to show an item found elsewhere.
class TestFoundItemRules : public QObject
{
    Q_OBJECT

private slots:
    // Each row streams its values by position: five for the item, seven for the screen and nine
    // for the expected plan. A new column therefore needs a value at the same place in every row,
    // and plans() has to fetch or compare it under the same name.
    void plans_data()
    {
        // The item
        QTest::addColumn<bool>("isTask");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QDateTime>("start");      // events
        QTest::addColumn<QDateTime>("due");        // a task's due date, an event's end
        QTest::addColumn<QDateTime>("completion"); // completed tasks
        // What is on screen
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("inCurrentList");
        // Position in lists() of the list the search prepared. The rows use -1 for none waiting, 0
        // for a usable one, 1 for one without identifier and 9 for a position past the end.
        QTest::addColumn<int>("searchedIndex");
        QTest::addColumn<bool>("withAllEvents");
        QTest::addColumn<bool>("modeControl");
        QTest::addColumn<bool>("showCompleted");
        // When set, an open task whose due date has passed is shown on today's date instead of its
        // own.
        QTest::addColumn<bool>("overdueNow");
        // The plan
        QTest::addColumn<QString>("selectKey");
        QTest::addColumn<QString>("selectValue");
        // Whether the prepared list is used up by this plan. That can be true even when another
        // list is chosen, as in the row with index 1.
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<ViewSwitch>("viewSwitch");
        // The view to go to, or -1 in the rows where no switch is expected.
        QTest::addColumn<int>("newView");
        // An invalid date means that the plan leaves the current date alone, since plans()
        // replaces a missing date with an invalid one before comparing.
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<CompletedSwitch>("completedSwitch");
        // In these rows the items are refreshed exactly when the plan also sets a date.
        QTest::addColumn<bool>("refresh");
        // False in a single row, the undated task that cannot leave the week view; there the item
        // has no place on screen where it could be selected.
        QTest::addColumn<bool>("selectLater");

        const QDateTime none;
        const auto keep = ViewSwitch::None;
        const auto notice = ViewSwitch::ByNotice;
        const auto mode = ViewSwitch::ByModeControl;
        const auto same = CompletedSwitch::None;
        const auto turnOn = CompletedSwitch::TurnOn;
        const auto toggle = CompletedSwitch::Toggle;

        // --- tasks
        QTest::newRow("task: the list the search prepared")
            << true << false << none << at(2) << none << 0 << false << 0 << true << true << false
            << false << "listIdentifier"
            << "SEARCH" << true << keep << -1 << none << same << false << true;
        // Without a waiting list the task's own calendar decides, and the key changes with it:
        // "identifier" goes with a calendar, "listIdentifier" with one of the lists.
        QTest::newRow("task: index consumed, its reminder list")
            << true << false << none << at(2) << none << 0 << false << -1 << true << true << false
            << false << "identifier"
            << "CAL-TASKS" << false << keep << -1 << none << same << false << true;
        // There are five lists here, so position 9 is out of range. It must be handled like -1,
        // without reading the list, and nothing is used up.
        QTest::newRow("task: index beyond the lists")
            << true << false << none << at(2) << none << 0 << false << 9 << true << true << false
            << false << "identifier"
            << "CAL-TASKS" << false << keep << -1 << none << same << false << true;
        // Position 1 exists but has no identifier to select by, so the plan falls back to the
        // task's calendar. The position counts as used all the same.
        QTest::newRow("task: searched list without identifier")
            << true << false << none << at(2) << none << 0 << false << 1 << true << true << false
            << false << "identifier"
            << "CAL-TASKS" << true << keep << -1 << none << same << false << true;
        // The current list already holds the task, so the list waiting at position 0 is neither
        // chosen nor used up.
        QTest::newRow("task of the current list in the list view")
            << true << false << none << at(2) << none << 0 << true << 0 << true << true << false
            << false << ""
            << "" << false << keep << -1 << none << same << false << true;
        // The list view has no period, so any completed task that is hidden asks for the toggle,
        // here one completed two days ago.
        QTest::newRow("completed task, list view, completed hidden")
            << true << true << none << none << at(-2) << 0 << true << -1 << true << true << false
            << false << ""
            << "" << false << keep << -1 << none << toggle << false << true;
        QTest::newRow("completed task, list view, completed shown")
            << true << true << none << none << at(-2) << 0 << true << -1 << true << true << true
            << false << ""
            << "" << false << keep << -1 << none << same << false << true;
        // An open task can stay on a board, and its due date does not move the current date.
        QTest::newRow("open task on a board keeps the board")
            << true << false << none << at(2) << none << 12 << false << -1 << true << true << false
            << false << "identifier"
            << "CAL-TASKS" << false << keep << -1 << none << same << false << true;
        // The completion day, 15 December, wins over the due day, 20 December. A past day opened
        // in the day view does not need completed items turned on, so that switch stays as it is.
        QTest::newRow("completed task on a board: day of completion")
            << true << true << none << at(3) << at(-2) << 10 << true << -1 << true << true << false
            << false << ""
            << "" << false << notice << 1 << day(-2) << same << true << true;
        // Differs from the row before in the day: the new day view would show today, where
        // completed items are hidden, so they have to be turned on.
        QTest::newRow("task completed today on a board: completed shown")
            << true << true << none << none << at(0, 8) << 13 << true << -1 << true << true << false
            << false << ""
            << "" << false << notice << 1 << day(0) << turnOn << true << true;
        // Without any date there is no week to go to, so the mode control leads to the list view,
        // where undated tasks can be shown.
        QTest::newRow("undated task in the week view: list view")
            << true << false << none << none << none << 2 << true << -1 << true << true << false
            << false << ""
            << "" << false << mode << 0 << none << same << false << true;
        // The completed switch follows the view being opened, not the one being left: the list
        // view asks for the toggle, as it does when it is already on screen.
        QTest::newRow("undated completed task in the day view")
            << true << true << none << none << none << 1 << true << -1 << true << true << false
            << false << ""
            << "" << false << mode << 0 << none << toggle << false << true;
        // The view cannot change without the mode control. The task's list is still chosen, but no
        // later selection is planned.
        QTest::newRow("undated task without the mode control")
            << true << false << none << none << none << 2 << false << -1 << true << false << false
            << false << "identifier"
            << "CAL-TASKS" << false << keep << -1 << none << same << false << false;
        // Due on 14 December at 14:00 and still open, so with overdue tasks counted as today the
        // date becomes 17 December; the next row has the setting off and keeps the 14th.
        QTest::newRow("overdue as today: due three days ago, day view")
            << true << false << none << at(-3, 14) << none << 1 << true << -1 << true << true
            << false << true << ""
            << "" << false << keep << -1 << day(0) << same << true << true;
        QTest::newRow("overdue kept: due three days ago, day view")
            << true << false << none << at(-3, 14) << none << 1 << true << -1 << true << true
            << false << false << ""
            << "" << false << keep << -1 << day(-3) << same << true << true;
        // The due date, 22 December, is still ahead, so the overdue setting must not pull it back
        // to today.
        QTest::newRow("overdue as today leaves a later due date")
            << true << false << none << at(5) << none << 3 << true << -1 << true << true << false
            << true << ""
            << "" << false << keep << -1 << day(5) << same << true << true;
        // Completed today at 7:00 but due on 21 December: the completion day sets the date, and
        // because that day is today, the hidden completed items are turned on.
        QTest::newRow("task completed today, day view, completed hidden")
            << true << true << none << at(4) << at(0, 7) << 1 << true << -1 << true << true << false
            << false << ""
            << "" << false << keep << -1 << day(0) << turnOn << true << true;
        // Thirty days back is 17 November. The month shown is then not the current one, so
        // completed items need no switch.
        QTest::newRow("task completed last month, month view")
            << true << true << none << none << at(-30) << 3 << true << -1 << true << true << false
            << false << ""
            << "" << false << keep << -1 << day(-30) << same << true << true;

        // --- events
        QTest::newRow("event while the list view is shown: day of its start")
            << false << false << at(4, 9) << at(4, 10) << none << 0 << true << -1 << true << true
            << false << false << ""
            << "" << false << mode << 1 << day(4) << same << true << true;
        // The view has to stay as it is, yet the date still moves to the day of the event.
        QTest::newRow("event in the list view without the mode control")
            << false << false << at(4, 9) << at(4, 10) << none << 0 << true << -1 << true << false
            << false << false << ""
            << "" << false << keep << -1 << day(4) << same << true << true;
        // An event that ended at 9:00 is past at 10:30 and is treated like a completed item: it is
        // hidden in the current period until completed items are shown.
        QTest::newRow("ended event of today in the day view: completed shown")
            << false << false << at(0, 8) << at(0, 9) << none << 1 << true << -1 << true << true
            << false << false << ""
            << "" << false << keep << -1 << day(0) << turnOn << true << true;
        QTest::newRow("ended event of an earlier day in the day view")
            << false << false << at(-1, 8) << at(-1, 9) << none << 1 << true << -1 << true << true
            << false << false << ""
            << "" << false << keep << -1 << day(-1) << same << true << true;
        // The event was on Tuesday, 15 December, in the week from the 14th to the 20th that also
        // holds today. The day view treats an earlier day differently, as the row before shows,
        // because there the period is a single day.
        QTest::newRow("ended event earlier this week in the week view")
            << false << false << at(-2, 8) << at(-2, 9) << none << 2 << true << -1 << true << true
            << false << false << ""
            << "" << false << keep << -1 << day(-2) << turnOn << true << true;
        QTest::newRow("ended event of today, completed already shown")
            << false << false << at(0, 8) << at(0, 9) << none << 1 << true << -1 << true << true
            << true << false << ""
            << "" << false << keep << -1 << day(0) << same << true << true;
        // Unlike an open task, an event does not stay on a board. The switch goes by notice, not
        // by the mode control as it does from the list view.
        QTest::newRow("event on a board: day view")
            << false << false << at(1, 9) << at(1, 10) << none << 11 << true << -1 << true << true
            << false << false << ""
            << "" << false << notice << 1 << day(1) << same << true << true;
        // Both the list of every calendar and the work list would show this CAL-WORK event; the
        // first is expected.
        QTest::newRow("event outside the list: the list of every calendar")
            << false << false << at(1, 9) << at(1, 10) << none << 1 << false << -1 << true << true
            << false << false << "listIdentifier"
            << "ALL-EVENTS" << false << keep << -1 << day(1) << same << true << true;
        // With the list of every calendar left out, the home list is passed over because it lacks
        // CAL-WORK, and the work list is chosen.
        QTest::newRow("event outside the list: the list of its calendar")
            << false << false << at(1, 9) << at(1, 10) << none << 1 << false << -1 << false << true
            << false << false << "listIdentifier"
            << "WORK-EVENTS" << false << keep << -1 << day(1) << same << true << true;
    }

    // Builds one context from the row, asks the rules for a plan once and compares every part of
    // it with the row.
    void plans()
    {
        QFETCH(bool, isTask);
        QFETCH(bool, completed);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, due);
        QFETCH(QDateTime, completion);
        QFETCH(int, view);
        QFETCH(bool, inCurrentList);
        QFETCH(int, searchedIndex);
        QFETCH(bool, withAllEvents);
        QFETCH(bool, modeControl);
        QFETCH(bool, showCompleted);
        QFETCH(bool, overdueNow);

        Context context;
        JVItem &item = context.item;
        item.identifier = QStringLiteral("ITEM-1");
        item.title = QStringLiteral("Found");
        item.isTask = isTask;
        item.isCompleted = completed;
        // These names tie the item to the expected lists: tasks fall back to CAL-TASKS, and
        // CAL-WORK is held by the work list but not by the home list.
        item.calendarJVIdentifier =
            isTask ? QStringLiteral("CAL-TASKS") : QStringLiteral("CAL-WORK");
        item.startDateInt = seconds(start);
        item.dueDateInt = seconds(due);
        item.completionDateInt = seconds(completion);

        context.currentView = view;
        // This list is not among context.lists, so a plan that names one of those is a real change
        // of list.
        context.currentList = list(QStringLiteral("CURRENT"), false, std::nullopt);
        // Has to come after the item's fields are filled, because the entry is a copy and would
        // otherwise lack the dates and the calendar.
        if (inCurrentList)
            context.currentListItems = {item};
        context.lists = lists(withAllEvents);
        context.searchedListIndex = searchedIndex;
        context.hasModeControl = modeControl;
        context.showCompleted = showCompleted;
        context.overdueNow = overdueNow;
        context.now = kNow;
        context.today = kToday;
        // The current list shows the event when the row says so; the other lists by calendar.
        context.listShowsEvent = [inCurrentList](const List &shown, const JVItem &event) {
            if (shown.identifier == QStringLiteral("CURRENT"))
                return inCurrentList;
            // The order of the tests matters: a list without calendars shows nothing, an empty set
            // shows every event, and only a filled set is searched for the event's calendar.
            return shown.eventCalendars &&
                   (shown.eventCalendars->isEmpty() ||
                    shown.eventCalendars->contains(event.calendarJVIdentifier));
        };
        // The search's list shows the tasks of these rows.
        context.listShowsTask = [](const List &shown, const JVItem &) {
            return shown.identifier == QStringLiteral("SEARCH");
        };
        context.showsCurrentPeriod = [](int shownView, const QDateTime &shownDay) {
            const QDate date = shownDay.date();
            switch (shownView) {
            case 3:
                return date.year() == kToday.date().year() && date.month() == kToday.date().month();
            case 2: {
                // Monday is day 1 and Thursday day 4, so 1 - 4 steps back three days from 17 to 14
                // December.
                const QDate monday = kToday.date().addDays(1 - kToday.date().dayOfWeek());
                // The following Monday is excluded, which makes the week run from 14 to 20
                // December.
                return date >= monday && date < monday.addDays(7);
            }
            default:
                // Compares the full moment, so a date that still carried a time of day would not
                // count as today.
                return shownDay == kToday;
            }
        };

        const Plan plan = FoundItemRules::plan(context);
        // QTEST compares the value with the column of that name in the current row, which is why
        // the expected values are not fetched above.
        QTEST(plan.selectListKey, "selectKey");
        QTEST(plan.selectListValue, "selectValue");
        QTEST(plan.consumeSearchedList, "consumed");
        QTEST(plan.viewSwitch, "viewSwitch");
        QTEST(plan.newView, "newView");
        QTEST(plan.currentDate.value_or(QDateTime()), "date");
        QTEST(plan.completed, "completedSwitch");
        QTEST(plan.refreshItems, "refresh");
        QTEST(plan.selectLater, "selectLater");
    }

    // The list a search prepared is taken only for a task it shows: a notification clicked
    // (or a link opened) after a search, for a task outside it, goes to the task's reminder
    // list; either way the prepared list is used up.
    void searchedListOnlyForItsTasks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("selectKey");
        QTest::addColumn<QString>("selectValue");

        QTest::newRow("the search's result, list view") << "Invoice to Ann" << 0 << "listIdentifier"
                                                        << "SEARCH";
        QTest::newRow("the search's result, day view") << "Invoice to Ann" << 1 << "listIdentifier"
                                                       << "SEARCH";
        // The title lacks the word searched for, so the prepared list does not show this task and
        // its calendar is taken instead. The next row expects the same from a board.
        QTest::newRow("a notified task outside the search, list view")
            << "Water the plants" << 0 << "identifier"
            << "CAL-TASKS";
        QTest::newRow("a notified task outside the search, on a board")
            << "Water the plants" << 12 << "identifier"
            << "CAL-TASKS";
    }

    void searchedListOnlyForItsTasks()
    {
        QFETCH(QString, title);
        QFETCH(int, view);
        Context context;
        context.item.isTask = true;
        context.item.identifier = QStringLiteral("TASK-1");
        context.item.title = title;
        context.item.calendarJVIdentifier = QStringLiteral("CAL-TASKS");
        context.item.dueDateInt = seconds(at(2));
        context.currentView = view;
        // No items are given for the current list, so the task counts as outside it and the plan
        // has to choose a list.
        context.currentList = list(QStringLiteral("CURRENT"), false, std::nullopt);
        context.lists = lists(true);
        context.searchedListIndex = 0;
        context.now = kNow;
        context.today = kToday;
        // The search was for "Invoice".
        context.listShowsTask = [](const List &shown, const JVItem &task) {
            // Stands in for the search's filter: only the prepared list can show the task, and
            // only if its title contains the word.
            return shown.identifier == QStringLiteral("SEARCH") &&
                   task.title.contains(QStringLiteral("Invoice"));
        };
        const Plan plan = FoundItemRules::plan(context);
        QTEST(plan.selectListKey, "selectKey");
        QTEST(plan.selectListValue, "selectValue");
        // Holds for every row, including those where the prepared list is not chosen, so it needs
        // no column.
        QVERIFY(plan.consumeSearchedList);
    }

    // An item of no list and an event without a start leave the list and the date alone.
    void itemsWithoutListOrStart()
    {
        // The item has no calendar and the context no lists, so there is nothing a list could be
        // chosen by.
        Context context;
        context.item.isTask = true;
        context.currentView = 0;
        context.now = kNow;
        context.today = kToday;
        Plan plan = FoundItemRules::plan(context);
        QVERIFY(!plan.selectsList());
        QVERIFY(plan.selectLater);

        // The same context is reused as an event that has an end but no start. The end lies a day
        // back, yet it must neither serve as the date nor cause completed items to be turned on.
        context.item.isTask = false;
        context.currentView = 1;
        context.item.dueDateInt = seconds(at(-1));
        plan = FoundItemRules::plan(context);
        QVERIFY(!plan.currentDate);
        QCOMPARE(plan.completed, CompletedSwitch::None);
        QVERIFY(plan.selectLater);
    }
};

JV_TEST_MAIN(TestFoundItemRules)
#include "tst_founditemrules.moc"
