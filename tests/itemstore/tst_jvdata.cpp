// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/JVData.h"
#include "model/JVUser.h"

using namespace jv;
using namespace jv::test;

// Checks the date arithmetic that JVData derives from the week and month settings, plus its item
// links, its setup and its tag list. A test first stores settings through JVUser, then sets today
// or the current date on the shared JVData, and finally compares what the getters return. That
// order matters because both the settings and the dates live in shared instances, which init()
// resets. The table tests get their rows from the function of the same name ending in _data. Rows
// around 29 March 2026 exercise a clock change only in a time zone that has one on that day.
class TestJVData : public QObject
{
    Q_OBJECT

private:
    // Asks for the shared instance on every call instead of keeping a reference, so no test works
    // with one taken before init() reset the instances.
    JVData &data() { return JVData::shared(); }

    // Must run before the dates are set or queried. As the rows below show, a startWeek of 1 means
    // weeks from Sunday and 2 means weeks from Monday.
    void setSettings(int startWeek, bool next7Days, bool next5Weeks)
    {
        JVUser &user = JVUser::shared();
        user.setValue(SettingsKey::v3StartWeek, qlonglong(startWeek));
        user.setValue(SettingsKey::v3Next7Days, next7Days);
        user.setValue(SettingsKey::next5Weeks, next5Weeks);
    }

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Qt Test calls this before each data row too, not just once per function. Without the reset,
    // the today set by the Thursday row would still be there for the row that needs none.
    void init()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
    }

    // An invalid "today" tells weekStartDate() to set none. The expected date is midnight, except
    // where the date already is the first day of its week.
    void weekStartDate_data()
    {
        QTest::addColumn<int>("startWeek");
        QTest::addColumn<bool>("next7Days");
        QTest::addColumn<QDateTime>("today");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("expected");

        const QDateTime noToday;
        QTest::newRow("Wednesday afternoon to Sunday 00:00")
            << 1 << false << noToday << localTime(2026, 3, 11, 15, 20) << localTime(2026, 3, 8);
        // The Sunday is its own week start, so no day is subtracted and 15:20 is not cut to
        // midnight, unlike in the Wednesday row.
        QTest::newRow("a Sunday stays, time kept")
            << 1 << false << noToday << localTime(2026, 3, 15, 15, 20)
            << localTime(2026, 3, 15, 15, 20);
        // With weeks from Monday the 15th is the last day of its week, so the start is Monday the
        // 9th.
        QTest::newRow("weeks from Monday: a Sunday goes back six days")
            << 2 << false << noToday << localTime(2026, 3, 15, 10, 30) << localTime(2026, 3, 9);
        // The start setting of 1 is overruled: weeks now begin on Thursday, and Tuesday the 17th
        // goes back five days to the 12th.
        QTest::newRow("next seven days: from today's weekday (Thursday)")
            << 1 << true << localTime(2026, 3, 12) << localTime(2026, 3, 17, 9, 45)
            << localTime(2026, 3, 12);
        // The setting alone is not enough. With no today to take a weekday from, Tuesday the 17th
        // falls back to Sunday the 15th.
        QTest::newRow("next seven days without today: the start-week rule")
            << 1 << true << noToday << localTime(2026, 3, 17, 9, 45) << localTime(2026, 3, 15);
        // Sunday the 29th has 23 hours where the clocks change, so taking 24 hours from Monday's
        // midnight would land on Saturday at 23:00. The step has to be a calendar day.
        QTest::newRow("across the spring DST change")
            << 1 << false << noToday << localTime(2026, 3, 30, 15, 0) << localTime(2026, 3, 29);
    }

    void weekStartDate()
    {
        QFETCH(int, startWeek);
        QFETCH(bool, next7Days);
        QFETCH(QDateTime, today);
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, expected);
        setSettings(startWeek, next7Days, false);
        if (today.isValid())
            data().setToday(today);
        QCOMPARE(data().weekStartDate(date, true), std::optional<QDateTime>(expected));
    }

    // Weekdays count from Sunday as 1, so 4 is Wednesday and 5 is Thursday. The result is a
    // midnight, whatever time the date carries.
    void previousWeekdayDate_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("Wednesday 15:00 to the Thursday before")
            << localTime(2026, 3, 11, 15, 0) << 5 << localTime(2026, 3, 5);
        // When the date already falls on the wanted weekday, its time decides: 01:00 goes back to
        // the 4th, while 15:00 in the next row stays on the 11th. The rows do not pin down the
        // hour at which this switches.
        QTest::newRow("Wednesday 01:00 to Wednesday: a week back")
            << localTime(2026, 3, 11, 1, 0) << 4 << localTime(2026, 3, 4);
        QTest::newRow("Wednesday 15:00 to Wednesday: its own day")
            << localTime(2026, 3, 11, 15, 0) << 4 << localTime(2026, 3, 11);
        // Going back 48 hours from Tuesday 00:30 would give Saturday 23:30 across the short day,
        // one day too early.
        QTest::newRow("over the 23-hour day")
            << localTime(2026, 3, 31, 0, 30) << 1 << localTime(2026, 3, 29);
    }

    void previousWeekdayDate()
    {
        QFETCH(QDateTime, date);
        QFETCH(int, weekday);
        QFETCH(QDateTime, expected);
        QCOMPARE(data().previousWeekdayDate(date, weekday), expected);
    }

    // The window dates are worked out when today or the current date is set, from the settings
    // stored at that moment, so setSettings() comes before each setter.
    void todayDrivesItsWindows()
    {
        setSettings(1, true, true);
        data().setToday(localTime(2026, 3, 12)); // a Thursday
        QCOMPARE(data().startingDateThisWeek(), std::optional(localTime(2026, 3, 12)));
        QCOMPARE(data().startingDateThisMonth(), std::optional(localTime(2026, 3, 1)));
        // The month view's five weeks start by "v3StartWeek", not by today's weekday.
        QCOMPARE(data().startingDateThisMonthNextConsidered(),
                 std::optional(localTime(2026, 3, 8)));

        // Clearing today empties today() itself but leaves the window dates as last computed, so
        // the week still starts on the 12th.
        data().setToday(std::nullopt);
        QCOMPARE(data().today(), std::nullopt);
        QCOMPARE(data().startingDateThisWeek(), std::optional(localTime(2026, 3, 12)));

        // With both rolling windows off and weeks from Monday, Sunday 10 May goes back six days to
        // the 4th, and both month getters agree on the first.
        setSettings(2, false, false);
        data().setCurrentDate(localTime(2026, 5, 10, 11, 30)); // a Sunday
        QCOMPARE(data().startingDateWeekView(), std::optional(localTime(2026, 5, 4)));
        QCOMPARE(data().startingDateMonthView(), std::optional(localTime(2026, 5, 1)));
        QCOMPARE(data().startingDateMonthViewNextConsidered(),
                 std::optional(localTime(2026, 5, 1)));
    }

    // The rows share the start date 10 March, and the expected end is exclusive: a single day ends
    // on the 11th.
    void viewEndDate_data()
    {
        QTest::addColumn<ViewKind>("view");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("next5Weeks");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("day, no extra days")
            << ViewKind::Day << 0 << false << localTime(2026, 3, 11);
        // Negative extra days count as none. Adding them to the one-day length would put the end
        // at 8 March, before the start.
        QTest::newRow("day, negative days")
            << ViewKind::Day << -3 << false << localTime(2026, 3, 11);
        QTest::newRow("day, six more") << ViewKind::Day << 6 << false << localTime(2026, 3, 17);
        QTest::newRow("list view, two more")
            << ViewKind::List << 2 << false << localTime(2026, 3, 13);
        QTest::newRow("week") << ViewKind::Week << 0 << false << localTime(2026, 3, 17);
        // A month runs to the same day of the next month, here 31 days, while five weeks are a
        // fixed 35 days and end on 14 April.
        QTest::newRow("month") << ViewKind::Month << 0 << false << localTime(2026, 4, 10);
        QTest::newRow("five weeks") << ViewKind::Month << 0 << true << localTime(2026, 4, 14);
        QTest::newRow("board by date, one more")
            << ViewKind::BoardByDate << 1 << false << localTime(2026, 3, 12);
    }

    void viewEndDate()
    {
        QFETCH(ViewKind, view);
        QFETCH(int, days);
        QFETCH(bool, next5Weeks);
        QFETCH(QDateTime, expected);
        setSettings(1, false, next5Weeks);
        QCOMPARE(data().viewEndDateWithDays(view, localTime(2026, 3, 10), days),
                 std::optional(expected));
    }

    // These steps keep the time of day, but the two month functions return midnight. From a Friday
    // or a Saturday the next weekday is Monday 3 August, and from that Monday it is Tuesday.
    void followingDates()
    {
        // Tuesday 10:00 to the next Tuesday: a week later, time kept over the DST change.
        QCOMPARE(data().nextDateWithWeekday(localTime(2026, 3, 24, 10, 0), 3),
                 localTime(2026, 3, 31, 10, 0));
        QCOMPARE(data().nextWeekdayDate(localTime(2026, 7, 31, 8, 15)),
                 localTime(2026, 8, 3, 8, 15));
        QCOMPARE(data().nextWeekdayDate(localTime(2026, 8, 1, 8, 15)),
                 localTime(2026, 8, 3, 8, 15));
        QCOMPARE(data().nextWeekdayDate(localTime(2026, 8, 3, 8, 15)),
                 localTime(2026, 8, 4, 8, 15));
        // February has no 31st, so the result must come from the first of the following month and
        // not from adding a month's length.
        QCOMPARE(data().nextMonthStartDate(localTime(2026, 1, 31, 18, 0)),
                 std::optional(localTime(2026, 2, 1)));
        // August 2026 begins on a Saturday.
        QCOMPARE(data().nextMonthFirstWeekday(localTime(2026, 7, 14, 9, 0)),
                 std::optional(localTime(2026, 8, 3)));
        QCOMPARE(data().rangeStartDate(viewKindFromCode(7)), data().today());
    }

    void newTaskDefaultDueDate_data()
    {
        QTest::addColumn<QVariant>("defaults");
        QTest::addColumn<QDateTime>("expected");
        // Leaves out a key whose variant is invalid. A null QString still makes a valid variant,
        // so the "no time" row does store a dueTime.
        const auto record = [](const QVariant &dueDate, const QVariant &dueTime) {
            QVariantMap map;
            if (dueDate.isValid())
                map.insert(QStringLiteral("dueDate"), dueDate);
            if (dueTime.isValid())
                map.insert(QStringLiteral("dueTime"), dueTime);
            return QVariant(map);
        };
        QTest::newRow("today at 09:30")
            << record(qlonglong(0), QStringLiteral("09:30")) << localTime(2026, 3, 29, 9, 30);
        QTest::newRow("no time") << record(qlonglong(0), QString()) << localTime(2026, 3, 29);
        // Neither this value nor the 2 in the next row moves the day, and the stored 09:30 is
        // dropped as well: both expect today's midnight.
        QTest::newRow("registered -100")
            << record(qlonglong(-100), QStringLiteral("09:30")) << localTime(2026, 3, 29);
        QTest::newRow("in two days")
            << record(qlonglong(2), QStringLiteral("09:30")) << localTime(2026, 3, 29);
        QTest::newRow("not a record") << QVariant(QStringLiteral("junk")) << localTime(2026, 3, 29);
        // A number is not read as a clock time. The time is ignored and the day kept.
        QTest::newRow("time of another type")
            << record(qlonglong(0), qlonglong(930)) << localTime(2026, 3, 29);
    }

    // Adding nine and a half hours to midnight would give 10:30 on this day, so the time has to be
    // set on the date.
    void newTaskDefaultDueDate()
    {
        QFETCH(QVariant, defaults);
        QFETCH(QDateTime, expected);
        JVUser::shared().setValue(SettingsKey::jvNewTaskDefault, defaults);
        // The day the clocks go forward: 09:30 is still 09:30 on the wall.
        data().setToday(localTime(2026, 3, 29));
        QCOMPARE(data().newTaskDefaultDueDate(), std::optional(expected));
    }

    // Links are looked up by the item's identifier. An item without a cache entry and a null item
    // both give no link.
    void urlForItem()
    {
        JVItem item;
        item.identifier = QStringLiteral("T-1");
        QCOMPARE(data().urlForItem(&item), std::nullopt);
        QCOMPARE(data().urlForItem(nullptr), std::nullopt);
        const QList<QUrl> links = {QUrl(QStringLiteral("https://a.example/1")),
                                   QUrl(QStringLiteral("https://b.example/2")),
                                   QUrl(QStringLiteral("https://c.example/3"))};
        data().cachedURLs().insert(item.identifier, links);
        QCOMPARE(data().urlForItem(&item), std::optional(links.first()));
        // The setting is read at lookup time, so the cached list needs no rebuilding to switch
        // from the first link to the last.
        JVUser::shared().setValue(SettingsKey::urlFromNotesLast, true);
        QCOMPARE(data().urlForItem(&item), std::optional(links.last()));
    }

    void setupStartsTheDayAndReadsAttachments()
    {
        // The clock stands at 16:45, which shows that setup() cuts the moment to midnight before
        // using it as today, selected date and current date.
        ScopedManualClock clock(localTime(2026, 3, 11, 16, 45));
        QVariantMap attachments{{QStringLiteral("ext-1"), QStringList{QStringLiteral("a.pdf")}}};
        JVUser::shared().setValue(SettingsKey::attachmentsData, attachments);
        data().setup();
        QVERIFY(data().viewState().isAvailable());
        QCOMPARE(data().today(), std::optional(localTime(2026, 3, 11)));
        QCOMPARE(data().viewState().selectedDate(), std::optional(localTime(2026, 3, 11)));
        QCOMPARE(data().currentDate(), std::optional(localTime(2026, 3, 11)));
        QCOMPARE(data().startingDateThisWeek(), std::optional(localTime(2026, 3, 8)));
        QCOMPARE(data().attachmentsData().value(QStringLiteral("ext-1")),
                 QStringList{QStringLiteral("a.pdf")});

        // A value of another shape is ignored.
        attachments.insert(QStringLiteral("ext-2"), qlonglong(5));
        JVUser::shared().setValue(SettingsKey::attachmentsData, attachments);
        // Setup can run again on the same instance. The whole number under "ext-2" is no list of
        // names, so one entry remains.
        data().setup();
        QCOMPARE(data().attachmentsData().size(), 1);
        settle();
    }

    // Adding no tags leaves the current list alone. A seen tag empties that list and goes into the
    // cached set instead.
    void seenTagsEmptyTheTagList()
    {
        data().setCurrentTagsArray({QStringLiteral("#home")});
        data().addSeenTags({});
        QCOMPARE(data().currentTagsArray(), QStringList{QStringLiteral("#home")});
        data().addSeenTags({QStringLiteral("#errand")});
        QVERIFY(data().currentTagsArray().isEmpty());
        QVERIFY(data().cachedTagsStringsSet().contains(QStringLiteral("#errand")));
    }
};

JV_TEST_MAIN(TestJVData)
#include "tst_jvdata.moc"
