// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "RecurrenceTestRules.h"
#include "model/DateArithmetic.h"
#include "model/DateTexts.h"
#include "model/ItemStoreServices.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "platform/DateConversion.h"

// Lets an item travel in a QVariant, which the JVItem column of the test table needs. The macro
// has to stand outside any namespace and before the column is used.
Q_DECLARE_METATYPE(jv::JVItem)

using namespace jv;
using jv::test::localMoment;

namespace {

// Reads the text as local wall-clock time and converts it to the number form in which an item
// holds its dates.
qint64 seconds(const char *text)
{
    return toReferenceSeconds(localMoment(QString::fromLatin1(text)));
}

// An empty text leaves the date at 0, which the rows below use for "no date", as in the event
// without end.
JVItem item(bool isTask, const char *start, const char *due, bool allDay = false)
{
    JVItem result;
    result.isTask = isTask;
    result.startDateInt = *start ? seconds(start) : 0;
    result.dueDateInt = *due ? seconds(due) : 0;
    result.isAllDay = allDay;
    return result;
}

} // namespace

class TestDateTexts : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the settings have their defaults before any text is
    // made.
    void initTestCase() { JVUser::shared().registerDefaults(); }
    // Runs after each test and each table row. Without it the "today" of one row would leak into
    // tests that count on none being set, such as relativeDateTextWithoutToday.
    void cleanup() { ItemStoreServices::shared().setToday(std::nullopt); }

    void itemDateText_data()
    {
        QTest::addColumn<JVItem>("item");
        QTest::addColumn<bool>("useStartDate");
        QTest::addColumn<QString>("expected");

        QTest::newRow("timed event") << item(false, "2026-12-15 09:00", "2026-12-15 10:00") << false
                                     << "Tue, 12/15/26, 9:00 AM ~ Tue, 12/15/26, 10:00 AM";
        // The end of an all-day event is exclusive: an end at 12/16 00:00 means that 12/15 is the
        // last day, so one date is shown.
        QTest::newRow("one-day all-day event")
            << item(false, "2026-12-15 00:00", "2026-12-16 00:00", true) << false
            << "Tue, 12/15/26";
        // The end 12/18 00:00 is shown as 12/17, the last day that the event covers.
        QTest::newRow("three-day all-day event")
            << item(false, "2026-12-15 00:00", "2026-12-18 00:00", true) << false
            << "Tue, 12/15/26 ~ Thu, 12/17/26";
        // Start and end are equal, so the moment is shown once, without "~".
        QTest::newRow("event starting at its end")
            << item(false, "2026-12-15 09:30", "2026-12-15 09:30") << false
            << "Tue, 12/15/26, 9:30 AM";
        QTest::newRow("event without end")
            << item(false, "2026-12-15 09:30", "") << false << "Tue, 12/15/26, 9:30 AM";
        // A task due at exactly 00:00 counts as due on that day without a time; one minute later,
        // in the next row, the time is shown.
        QTest::newRow("task due at midnight")
            << item(true, "", "2026-12-15 00:00") << false << "Tue, 12/15/26";
        QTest::newRow("task due at 00:01")
            << item(true, "", "2026-12-15 00:01") << false << "Tue, 12/15/26, 12:01 AM";
        QTest::newRow("task start hidden")
            << item(true, "2026-12-14 08:00", "2026-12-15 00:00") << false << "Tue, 12/15/26";
        // The same item as in the row before, so the difference in the text comes from the setting
        // alone.
        QTest::newRow("task start shown") << item(true, "2026-12-14 08:00", "2026-12-15 00:00")
                                          << true << "Mon, 12/14/26, 8:00 AM ~ Tue, 12/15/26";
        // For a task the all-day mark does not hide times, and its due day is not moved back as
        // the end of an all-day event is.
        QTest::newRow("all-day task start keeps its time")
            << item(true, "2026-12-14 08:00", "2026-12-15 17:30", true) << true
            << "Mon, 12/14/26, 8:00 AM ~ Tue, 12/15/26, 5:30 PM";
        QTest::newRow("undated task with a start")
            << item(true, "2026-12-14 08:00", "") << true << "Mon, 12/14/26, 8:00 AM";
        QTest::newRow("no dates") << item(true, "", "") << true << "";
    }

    void itemDateText()
    {
        QFETCH(JVItem, item);
        QFETCH(bool, useStartDate);
        QFETCH(QString, expected);
        // The setting is written for every row and not reset afterwards, so a row does not depend
        // on the one before it.
        JVUser::shared().setValue(SettingsKey::v3UseStartDate, useStartDate);
        // The slot has the same name as the function it tests, so the jv:: is needed: without it
        // the name would find the slot. The same holds for the other slots here named after their
        // function.
        QCOMPARE(jv::itemDateText(item), expected);
    }

    void oneLineDateString()
    {
        // No "today" is set yet, so there is nothing to measure the distance from and the year is
        // left out.
        const QDateTime date = localMoment(QStringLiteral("2027-04-20 10:30"));
        QCOMPARE(jv::oneLineDateString(date), QStringLiteral("Tue, April 20"));
        ItemStoreServices::shared().setToday(localMoment(QStringLiteral("2026-04-20 00:00")));
        // One minute short of a full year ahead: still without the year. The next check, at
        // exactly one year, shows it.
        QCOMPARE(jv::oneLineDateString(localMoment(QStringLiteral("2027-04-19 23:59"))),
                 QStringLiteral("Mon, April 19"));
        QCOMPARE(jv::oneLineDateString(localMoment(QStringLiteral("2027-04-20 00:00"))),
                 QStringLiteral("Tue, April 20, 2027"));
        // A past date gets no year, even though this one lies in the year before.
        QCOMPARE(jv::oneLineDateString(localMoment(QStringLiteral("2025-01-02 00:00"))),
                 QStringLiteral("Thu, January 2"));
    }

    void relativeDateText_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const char *today, const char *date,
                            const char *expected) {
            QTest::newRow(name) << QString::fromLatin1(today) << QString::fromLatin1(date)
                                << QString::fromLatin1(expected);
        };
        row("today late", "2026-04-20 00:00", "2026-04-20 23:59", "Today");
        row("yesterday", "2026-04-20 00:00", "2026-04-19 08:00", "Yesterday");
        row("tomorrow", "2026-04-20 00:00", "2026-04-21 00:00", "Tomorrow");
        row("2 days later", "2026-04-20 00:00", "2026-04-22 10:30", "2 Days later");
        // 49 days is the longest distance still given in days, here and in the past. From 50 on,
        // calendar months or years are used.
        row("49 days later", "2026-04-20 00:00", "2026-06-08 10:30", "49 Days later");
        row("49 days ago", "2026-04-20 00:00", "2026-03-02 10:30", "49 Days ago");
        // The months are subtracted by number, June minus April, so 50 days read as 2 months.
        row("50 days later, same year", "2026-04-20 00:00", "2026-06-09 10:30", "2 Months later");
        row("50 days later, next month", "2026-04-30 00:00", "2026-06-19 10:30", "2 Months later");
        // January lies two calendar months after November, but a change of year comes first, so
        // the text names the year.
        row("50 days later, next year", "2026-11-30 00:00", "2027-01-19 10:30", "Next Year");
        // 60 days back, yet May minus April is 1, so the text is "Last Month" and not "2 Months
        // ago".
        row("60 days back, previous month", "2026-05-31 00:00", "2026-04-01 10:30", "Last Month");
        row("same month beyond 49 days cannot happen; 3 months ago", "2026-09-20 00:00",
            "2026-06-01 10:30", "3 Months ago");
        row("last year", "2026-01-20 00:00", "2025-11-01 10:30", "Last Year");
        // Years are subtracted by number too: 2029 minus 2026 is 3, although less than three full
        // years pass.
        row("3 years later", "2026-04-20 00:00", "2029-01-01 10:30", "3 Years later");
        row("2 years ago", "2026-04-20 00:00", "2024-12-31 10:30", "2 Years ago");
        // The clocks go forward in between, so only 47.5 hours pass. Dividing seconds by 86,400
        // would give 1 day; counting calendar days gives 2.
        row("across the DST change", "2026-03-28 00:00", "2026-03-30 00:30", "2 Days later");
    }

    void relativeDateText()
    {
        QFETCH(QString, today);
        QFETCH(QString, date);
        QFETCH(QString, expected);
        ItemStoreServices::shared().setToday(localMoment(today));
        QCOMPARE(jv::relativeDateText(localMoment(date)), expected);
    }

    void relativeDateTextWithoutToday()
    {
        // Nothing has set a "today" here, and the text is then empty, not a guess based on the
        // clock.
        QCOMPARE(jv::relativeDateText(localMoment(QStringLiteral("2026-04-20 10:00"))), QString());
    }

    void shortDurationText_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        QTest::newRow("90 minutes") << "2026-04-20 10:30"
                                    << "2026-04-20 12:00"
                                    << "1h 30m";
        QTest::newRow("2 days") << "2026-04-20 10:30"
                                << "2026-04-22 10:30"
                                << "2d";
        // No time between the two gives an empty text, not "0m".
        QTest::newRow("nothing") << "2026-04-20 10:30"
                                 << "2026-04-20 10:30"
                                 << "";
        QTest::newRow("days absorb hours") << "2026-04-20 10:30"
                                           << "2026-04-21 12:35"
                                           << "1d 2h 5m";
        // 27 hours backwards are split into a day and 3 hours, and each part carries its own sign.
        QTest::newRow("negative") << "2026-04-21 13:30"
                                  << "2026-04-20 10:30"
                                  << "-1d -3h";
        // The spring change leaves 23 hours between the two noons; the same wall-clock time on the
        // next day still counts as one day.
        QTest::newRow("a 23-hour day is a day") << "2026-03-28 12:00"
                                                << "2026-03-29 12:00"
                                                << "1d";
        // Crossing midnight does not make a day by itself: 45 minutes are missing, so the text
        // stays in hours and minutes.
        QTest::newRow("under a day across midnight") << "2026-04-20 22:00"
                                                     << "2026-04-21 21:15"
                                                     << "23h 15m";
    }

    void shortDurationText()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        QCOMPARE(jv::shortDurationText(localMoment(from), localMoment(to)), expected);
    }

    void dayAndMonthDifferences()
    {
        const auto at = [](const char *text) { return localMoment(QString::fromLatin1(text)); };
        // Days are counted by the calendar: two minutes across midnight are 1 day, while nearly 24
        // hours within one date, in the next check, are 0.
        QCOMPARE(daysBetween(at("2026-04-20 23:59"), at("2026-04-21 00:01")), 1);
        QCOMPARE(daysBetween(at("2026-04-20 00:01"), at("2026-04-20 23:59")), 0);
        QCOMPARE(daysBetween(at("2026-04-21 00:01"), at("2026-04-18 23:00")), -3);
        QCOMPARE(daysBetween(at("2026-03-28 12:00"), at("2026-03-30 01:00")), 2);
        // An invalid date gives 0, the same as two moments on one day, so a caller has to test
        // validity itself if it matters.
        QCOMPARE(daysBetween(QDateTime(), at("2026-03-30 01:00")), 0);
        // The day of the month plays no part: 01-31 to 02-01 is one month.
        QCOMPARE(monthsBetween(at("2026-01-31 10:00"), at("2026-02-01 09:00")), 1);
        // Twelve months back for the year and nine for February minus November give -21.
        QCOMPARE(monthsBetween(at("2026-11-15 10:00"), at("2025-02-01 09:00")), -21);
    }

    void monthFacts()
    {
        QCOMPARE(daysInMonth(QDate(2028, 2, 10)), 29);
        QCOMPARE(daysInMonth(QDate(2027, 2, 10)), 28);
        QCOMPARE(daysInMonth(QDate(2026, 4, 30)), 30);
        // An invalid date falls back to 31 days, not 0.
        QCOMPARE(daysInMonth(QDate()), 31);
        // May 2026 has 31 days and starts on a Friday: five Fridays, Saturdays and Sundays.
        QCOMPARE(weekdayCounts(QDate(2026, 5, 17)), (std::array<int, 7>{5, 4, 4, 4, 4, 5, 5}));
        QCOMPARE(weekdayCounts(QDate(2027, 2, 1)), (std::array<int, 7>{4, 4, 4, 4, 4, 4, 4}));
        // An invalid date gives seven zeros.
        QCOMPARE(weekdayCounts(QDate()), (std::array<int, 7>{}));
        // The weekday is numbered from Sunday as 1, so Tuesday is 3. The 21st is the third of its
        // weekday, since (21 - 1) / 7 + 1 = 3.
        QCOMPARE(weekdayOrdinal(QDate(2026, 4, 21)), (WeekdayOrdinal{3, 3})); // third Tuesday
        QCOMPARE(weekdayOrdinal(QDate(2026, 5, 31)), (WeekdayOrdinal{1, 5})); // fifth Sunday
        QCOMPARE(weekdayOrdinal(QDate(2026, 5, 1)), (WeekdayOrdinal{6, 1}));
    }

    void joinWithSpace_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        QTest::newRow("words") << "Buy"
                               << "milk"
                               << "Buy milk";
        // A line break at the end of the first text already separates the two, so no space is
        // added.
        QTest::newRow("line break at the seam") << "Buy\n"
                                                << "milk"
                                                << "Buy\nmilk";
        QTest::newRow("space in front of b") << "Buy"
                                             << " milk"
                                             << "Buy milk";
        // An empty text does not suppress the space: the result starts with one here and ends with
        // one in the next row.
        QTest::newRow("empty a") << ""
                                 << "milk"
                                 << " milk";
        QTest::newRow("empty b") << "Buy"
                                 << ""
                                 << "Buy ";
    }

    void joinWithSpace()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QCOMPARE(jv::joinWithSpace(a, b), expected);
    }

    void uniqueTexts()
    {
        // The two texts look alike but differ in their characters: one has a single é, the other
        // an e followed by a combining accent. A plain QString comparison would keep both.
        const QString composed = QStringLiteral("#caf\u00e9");
        const QString decomposed = QStringLiteral("#cafe\u0301");
        // The first spelling of a text stays, in its original place. The decomposed form counts as
        // a repeat of the composed one, while "#Home" differs from "#home" because case matters.
        QCOMPARE(jv::uniqueTexts({QStringLiteral("#home"), composed, QStringLiteral("#Home"),
                                  QStringLiteral("#home"), decomposed}),
                 (QStringList{QStringLiteral("#home"), composed, QStringLiteral("#Home")}));
    }
};

JV_TEST_MAIN(TestDateTexts)
#include "tst_datetexts.moc"
