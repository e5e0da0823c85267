// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "RecurrenceTestRules.h"
#include "model/ItemStoreServices.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "model/SectionKeys.h"
#include "platform/DateConversion.h"

Q_DECLARE_METATYPE(jv::JVItem)

using namespace jv;
using jv::test::localMoment;

namespace {

// The view state of the tests: today 1 June 2026 (a Monday), the week shown from 26 May.
class ViewState : public DefaultItemStoreServices
{
public:
    // These fields are public and read at each call, so a test can change them through m_state
    // after the object is installed and see the effect at once.
    std::optional<QDateTime> todayValue = localMoment(QStringLiteral("2026-06-01 00:00"));
    std::optional<QDateTime> weekStart = localMoment(QStringLiteral("2026-05-26 00:00"));
    // Left empty on purpose: the month view then has no anchor, and a past due date keeps its day
    // heading instead of turning overdue.
    std::optional<QDateTime> monthStart;
    QStringList tags = {QStringLiteral("#home"), QStringLiteral("#work")};

    std::optional<QDateTime> today() const override { return todayValue; }
    std::optional<QDateTime> startingDateThisWeek() const override { return weekStart; }
    std::optional<QDateTime> startingDateThisMonthNextConsidered() const override
    {
        return monthStart;
    }
    QStringList sortedTags() const override { return tags; }
};

// Reads the text as local time. The expected dates are built the same way, so both sides of a
// comparison agree on the time zone.
qint64 seconds(const char *text)
{
    return toReferenceSeconds(localMoment(QString::fromLatin1(text)));
}

// An empty due text gives 0, which stands for no due date. The title holds both tags in the
// reverse of the order in the user's tag list, so the tag rows can tell which order is used.
JVItem task(const char *due, int priority = 0)
{
    JVItem item;
    item.identifier = item.externalIdentifier = QStringLiteral("SK-1");
    item.isTask = true;
    item.title = QStringLiteral("Plan the #work trip, then #home");
    item.calendarJVIdentifier = QStringLiteral("LIST-1");
    item.calendarTitle = QStringLiteral("Errands");
    item.dueDateInt = *due ? seconds(due) : 0;
    item.priority = priority;
    return item;
}

// The due date lies before today and differs from the completion, so a heading of "Overdue" or
// "Wed, May 20" would show that the completion date was not used.
JVItem completed(const char *completion)
{
    JVItem item = task("2026-05-20 10:30");
    item.isCompleted = true;
    item.completionDateInt = *completion ? seconds(completion) : 0;
    return item;
}

// An event keeps its end in dueDateInt, which is why the end goes in as the due date of task().
JVItem eventItem(const char *start, const char *end)
{
    JVItem item = task(end);
    item.isTask = false;
    item.startDateInt = seconds(start);
    return item;
}

} // namespace

class TestSectionKeys : public QObject
{
    Q_OBJECT

    std::shared_ptr<ViewState> m_state;

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        // A new state for each row keeps a change to the tags in one test from reaching the next.
        m_state = std::make_shared<ViewState>();
        ItemStoreServices::install(m_state);
        // Tests switch these settings and do not set them back, so each run has to start by
        // writing all three.
        JVUser::shared().setValue(SettingsKey::v3OverdueNow, true);
        JVUser::shared().setValue(SettingsKey::v3SeparateCalendarEvents, false);
        JVUser::shared().setValue(SettingsKey::readRemindersTags, false);
    }

    // Qt calls this after a failed run too, where a failed check would have returned before a last
    // line in the test itself.
    void cleanup() { ItemStoreServices::install(nullptr); }

    void sectionKey_data()
    {
        QTest::addColumn<JVItem>("item");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("currentDate");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("date");

        // Empty texts have a meaning here: an empty date expects a section without one, and an
        // empty current date passes none. The key "none" expects no section at all.
        const auto row = [](const char *name, const JVItem &item, const char *sort, int view,
                            const char *key, const char *date, const char *currentDate = "") {
            QTest::newRow(name) << item << QString::fromLatin1(sort) << view
                                << QString::fromLatin1(currentDate) << QString::fromLatin1(key)
                                << QString::fromLatin1(date);
        };
        row("overdue in the day view", task("2026-05-31 18:00"), "dateA", 1, "Overdue", "");
        // Overdue means strictly before the anchor. Due at 00:00 today is the boundary and still
        // belongs to today.
        row("due at today's start", task("2026-06-01 00:00"), "dateA", 1, "Mon, June 1",
            "2026-06-01 00:00");
        // View 2 measures from the start of the week shown, 26 May, and not from today. 31 May is
        // past but inside that week, so it keeps its day; 25 May in the next row falls before it.
        row("not overdue in the week shown", task("2026-05-31 18:00"), "dateB", 2, "Sun, May 31",
            "2026-05-31 18:00");
        row("overdue before the week shown", task("2026-05-25 18:00"), "dateA", 2, "Overdue", "");
        row("month view without its anchor", task("2026-05-31 18:00"), "dateA", 3, "Sun, May 31",
            "2026-05-31 18:00");
        row("any other view anchors at today", task("2026-05-31 18:00"), "dateA", 13, "Overdue",
            "");
        row("no due date", task(""), "dateA", 0, "No Due Date", "");
        row("completed", completed("2026-05-28 07:15"), "dateA", 0, "Thu, May 28",
            "2026-05-28 07:15");
        // A record's 0 is the reference date (1 January 2001, 01:00 in Berlin), never "no date".
        row("completed without a completion date", completed(""), "dateA", 0, "Mon, January 1",
            "2001-01-01 01:00");
        row("priority 5", task("", 5), "priority", 0, "Mid Priority", "");
        row("priority 9", task("", 9), "priority", 0, "Low Priority", "");
        row("priority 1", task("", 1), "priority", 0, "High Priority", "");
        row("priority 0", task("", 0), "priority", 0, "No Priority", "");
        row("list title", task(""), "listOrder", 0, "Errands", "");
        // The title names #work first, yet the key follows the order of the tag list.
        row("tags in the order of the tag list", task(""), "tag", 0, "#home, #work", "");
        row("task under a manual sort", task(""), "sort", 0, "none", "");
        row("task by title", task(""), "alphabetA", 0, "none", "");
        // Under a sort without headings a task gets no section, but an event still gets its own.
        row("event by title", eventItem("2026-05-30 09:00", "2026-06-02 18:00"), "alphabetA", 0,
            "Calendar Events", "");
        // The event runs from 30 May to 2 June. When the date shown is today, it moves from its
        // start to today's heading, and the section's date moves with it.
        row("running event shows under today", eventItem("2026-05-30 09:00", "2026-06-02 18:00"),
            "dateA", 0, "Mon, June 1", "2026-06-01 00:00", "2026-06-01 00:00");
        row("running event on another day shown", eventItem("2026-05-30 09:00", "2026-06-02 18:00"),
            "dateA", 0, "Sat, May 30", "2026-05-30 09:00", "2026-06-03 00:00");
        // The same event and current date as two rows above, but in view 2 the event stays under
        // its start.
        row("running event in the week view", eventItem("2026-05-30 09:00", "2026-06-02 18:00"),
            "dateA", 2, "Sat, May 30", "2026-05-30 09:00", "2026-06-01 00:00");
        row("event by tag", eventItem("2026-05-30 09:00", "2026-06-02 18:00"), "tag", 1,
            "#home, #work", "");
    }

    void sectionKey()
    {
        QFETCH(JVItem, item);
        QFETCH(QString, sort);
        QFETCH(int, view);
        QFETCH(QString, currentDate);
        QFETCH(QString, key);
        QFETCH(QString, date);
        List list;
        // The second sort is there to be ignored: if it had a say, the rows that expect "none"
        // would get a priority heading.
        list.sorts = QStringList{sort, QStringLiteral("priority")};
        const std::optional<QDateTime> current =
            currentDate.isEmpty() ? std::nullopt : std::optional(localMoment(currentDate));
        const std::optional<SectionKey> result = jv::sectionKey(item, &list, view, current);
        QCOMPARE(result ? result->key : QStringLiteral("none"), key);
        // Under a date sort a task's section key is its date section key.
        if (item.isTask && sort.startsWith(QLatin1String("date")))
            QCOMPARE(dateSectionKey(item, view), key);
        if (result) {
            // The date is checked only when there is a section; the comparison of keys has already
            // settled whether one was expected.
            QCOMPARE(result->date,
                     date.isEmpty() ? std::nullopt : std::optional(localMoment(date)));
        }
    }

    void overdueNeedsTheSetting()
    {
        // The same task and view give "Overdue" in the table above; with the setting off it falls
        // back to the heading of its due day.
        JVUser::shared().setValue(SettingsKey::v3OverdueNow, false);
        QCOMPARE(dateSectionKey(task("2026-05-31 18:00"), 1), QStringLiteral("Sun, May 31"));
    }

    // With the setting on, an event goes under its common heading before any sort is looked at, so
    // even the tag sort no longer finds the tags in its title.
    void separateEventsWinOverEverySort()
    {
        JVUser::shared().setValue(SettingsKey::v3SeparateCalendarEvents, true);
        const JVItem item = eventItem("2026-05-30 09:00", "2026-06-02 18:00");
        for (const char *sort : {"dateA", "tag", "priority"}) {
            List list;
            list.sorts = QStringList{QString::fromLatin1(sort)};
            QCOMPARE(jv::sectionKey(item, &list, 0, std::nullopt)->key,
                     QStringLiteral("Calendar Events"));
        }
    }

    void tagsOfTheListOrTheUser()
    {
        const JVItem item = task("");
        List list;
        list.sorts = QStringList{QStringLiteral("tag")};
        // A list's own tags replace the user's. #home is in the title but not in this list, and
        // #garden is in the list but not in the title, which leaves only #work.
        list.tags = QStringList{QStringLiteral("#work"), QStringLiteral("#garden")};
        QCOMPARE(jv::sectionKey(item, &list, 0, std::nullopt)->key, QStringLiteral("#work"));
        // An empty list of tags counts as not set, and the user's tags apply again.
        list.tags = QStringList();
        QCOMPARE(jv::sectionKey(item, &list, 0, std::nullopt)->key, QStringLiteral("#home, #work"));
        // "#hom" is only the beginning of "#home" in the title, and a tag has to match as a whole.
        m_state->tags = {QStringLiteral("#garden"), QStringLiteral("#hom")};
        QCOMPARE(jv::sectionKey(item, &list, 0, std::nullopt)->key, QStringLiteral("No Tags"));
        m_state->tags.clear();
        QCOMPARE(jv::sectionKey(item, &list, 0, std::nullopt)->key, QStringLiteral("No Tags"));
    }

    void withoutListOrCalendar()
    {
        JVItem item = task("2026-06-03 10:30");
        QCOMPARE(jv::sectionKey(item, nullptr, 0, std::nullopt)->key,
                 QStringLiteral("Wed, June 3")); // the built-in sort starts with "dateA"
        // Without a calendar identifier sectionKey gives nothing, while dateSectionKey still
        // answers from the dates alone.
        item.calendarJVIdentifier.clear();
        QVERIFY(!jv::sectionKey(item, nullptr, 0, std::nullopt));
        QCOMPARE(dateSectionKey(item, 0), QStringLiteral("Wed, June 3"));
        QCOMPARE(dateSectionKey(eventItem("2026-05-30 09:00", "2026-06-02 18:00"), 0),
                 QStringLiteral("Calendar Events"));
    }

    void storeObjects()
    {
        calstore::Calendar calendar;
        calendar.title = QStringLiteral("Groceries");
        List byDate;
        byDate.sorts = QStringList{QStringLiteral("dateA")};
        List byList;
        byList.sorts = QStringList{QStringLiteral("listOrder")};
        List byTag;
        byTag.sorts = QStringList{QStringLiteral("tag")};

        calstore::Reminder reminder;
        reminder.title = QStringLiteral("Milk #home");
        // This tag differs from the one in the title so that the tag check below can tell which
        // source was read.
        reminder.tags = {QStringLiteral("#work")};
        QCOMPARE(jv::dateSectionKey(reminder, 0), QStringLiteral("No Due Date"));
        // A due date without a time. 29 May lies before today, the anchor of view 0, so it is
        // overdue.
        reminder.dueDateComponents = calstore::DateComponents::fromDate(QDate(2026, 5, 29));
        QCOMPARE(jv::dateSectionKey(reminder, 0), QStringLiteral("Overdue"));
        reminder.dueDateComponents = calstore::DateComponents::fromDate(QDate(2026, 6, 4));
        QCOMPARE(jv::sectionKey(reminder, &calendar, &byDate, 0, std::nullopt),
                 QStringLiteral("Thu, June 4"));
        QCOMPARE(jv::sectionKey(reminder, &calendar, &byList, 0, std::nullopt),
                 QStringLiteral("Groceries"));
        JVUser::shared().setValue(SettingsKey::readRemindersTags, true);
        QCOMPARE(jv::sectionKey(reminder, &calendar, &byTag, 0, std::nullopt),
                 QStringLiteral("#home")); // never the store's own tags
        // A missing calendar gives no section, as an empty calendar identifier does for a record.
        QVERIFY(!jv::sectionKey(reminder, nullptr, &byDate, 0, std::nullopt));

        // The due date of 4 June is still set, but a completed reminder is placed by its
        // completion date alone. Unlike a record, where 0 reads as the reference date, a missing
        // date here is known to be missing.
        reminder.isCompleted = true;
        QCOMPARE(jv::dateSectionKey(reminder, 0), QStringLiteral("No Due Date"));
        QCOMPARE(jv::sectionKey(reminder, &calendar, &byDate, 0, std::nullopt),
                 QStringLiteral("No Due Date"));
        reminder.completionDate = localMoment(QStringLiteral("2026-05-27 20:00"));
        QCOMPARE(jv::dateSectionKey(reminder, 0), QStringLiteral("Wed, May 27"));

        calstore::Event meeting;
        meeting.title = QStringLiteral("Review");
        meeting.startDate = localMoment(QStringLiteral("2026-05-30 09:00"));
        meeting.endDate = localMoment(QStringLiteral("2026-06-02 18:00"));
        QCOMPARE(jv::dateSectionKey(meeting, 0), QStringLiteral("Calendar Events"));
        QCOMPARE(jv::sectionKey(meeting, &calendar, &byDate, 1, m_state->todayValue),
                 QStringLiteral("Mon, June 1"));
        // Under the list sort an event does not take the calendar's title, "Groceries", as a
        // reminder does.
        QCOMPARE(jv::sectionKey(meeting, &calendar, &byList, 1, m_state->todayValue),
                 QStringLiteral("Calendar Events"));
        // The tag sort treats an event like a task, so a title without tags gives "No Tags" and
        // not the heading for events.
        QCOMPARE(jv::sectionKey(meeting, &calendar, &byTag, 1, std::nullopt),
                 QStringLiteral("No Tags"));
        QVERIFY(!jv::sectionKey(meeting, nullptr, &byDate, 0, std::nullopt));
    }
};

JV_TEST_MAIN(TestSectionKeys)
#include "tst_sectionkeys.moc"
