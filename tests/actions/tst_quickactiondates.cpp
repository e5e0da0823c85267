// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "actions/JVQuickAction.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"

using namespace jv;
using namespace jv::test;

namespace {

// Wednesday 18 March 2026 in the test's zone.
QDateTime march(int day, int hour, int minute, int second = 0)
{
    return localTime(2026, 3, day, hour, minute, second);
}

QVariantMap step(qint64 detailType)
{
    // The steps in this test share type 21 and differ in detailType, which selects the kind of
    // date, and in the extra keys added by the helpers below.
    return {{QStringLiteral("type"), qlonglong(21)}, {QStringLiteral("detailType"), detailType}};
}

QVariantMap timeStep(const QString &text, bool simple)
{
    QVariantMap result = step(1);
    result.insert(QStringLiteral("text"), text);
    // The key is present here even when false, whereas relative() leaves it out. Both forms have
    // to mean a step that is not simple.
    result.insert(QStringLiteral("simple"), simple);
    return result;
}

QVariantMap relative(qint64 detailType, qint64 number, bool simple = false)
{
    QVariantMap result = step(detailType);
    result.insert(QStringLiteral("number"), number);
    if (simple)
        result.insert(QStringLiteral("simple"), true);
    return result;
}

} // namespace

// QFETCH and addColumn need the optional date as a known metatype. The macro has to stand outside
// the unnamed namespace and before the test data uses it.
Q_DECLARE_METATYPE(std::optional<QDateTime>)

class TestQuickActionDates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Columns: now, the step, the base, and the date the step names (none: no date).
    void dateForAction_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QVariantMap>("action");
        QTest::addColumn<std::optional<QDateTime>>("base");
        QTest::addColumn<std::optional<QDateTime>>("expected");

        const QDateTime ten = march(18, 10, 0);
        // An empty optional serves twice in the rows: as a missing base and as the expected result
        // when a step names no date.
        const std::optional<QDateTime> none;
        using D = std::optional<QDateTime>;

        // The time is first put on the base's day: 18 March 09:00. At 10:00 that has passed, so
        // the answer moves to the 19th. A base on the 19th gives a time still ahead, which is
        // kept.
        QTest::newRow("9:00 from today 08:00 at 10:00: tomorrow 09:00")
            << ten << timeStep(QStringLiteral("9:00"), false) << D(march(18, 8, 0))
            << D(march(19, 9, 0));
        QTest::newRow("9:00 from tomorrow 08:00: tomorrow 09:00")
            << ten << timeStep(QStringLiteral("9:00"), false) << D(march(19, 8, 0))
            << D(march(19, 9, 0));
        QTest::newRow("9:00 from a week ago: tomorrow 09:00")
            << ten << timeStep(QStringLiteral("9:00"), false) << D(march(11, 8, 0))
            << D(march(19, 9, 0));
        // At 08:30 today's 9:00 is still ahead. An old base therefore leads to today, not to the
        // day after the base.
        QTest::newRow("9:00 from a week ago at 08:30: today 09:00")
            << march(18, 8, 30) << timeStep(QStringLiteral("9:00"), false) << D(march(11, 8, 0))
            << D(march(18, 9, 0));
        // A simple step stays on the base's day, even though 11 March 09:00 is long past.
        QTest::newRow("9:00 simple from a week ago: that day 09:00")
            << ten << timeStep(QStringLiteral("9:00"), true) << D(march(11, 8, 0))
            << D(march(11, 9, 0));
        QTest::newRow("a dot for the colon: no date")
            << ten << timeStep(QStringLiteral("9.00"), true) << D(march(18, 8, 0)) << none;
        QTest::newRow("a time step without text: no date") << ten << step(1) << none << none;
        // February 2026 has 28 days, so the 31st is cut to the 28th and the time is kept.
        QTest::newRow("+1 month from 31 Jan 15:00: 28 Feb 15:00")
            << localTime(2026, 1, 31, 10, 0) << relative(109, 1) << D(localTime(2026, 1, 31, 15, 0))
            << D(localTime(2026, 2, 28, 15, 0));
        QTest::newRow("-1 month from 31 Mar: 28 Feb")
            << march(31, 9, 0) << relative(110, 1) << D(march(31, 12, 0))
            << D(localTime(2026, 2, 28, 12, 0));
        // The next hour counts from now and ignores the base of 10 March. It may cross midnight:
        // 23:30 gives 00:00 on the 19th.
        QTest::newRow("next hour at 23:30: 00:00 of the next day")
            << march(18, 23, 30) << step(3) << D(march(10, 7, 0)) << D(march(19, 0, 0));
        QTest::newRow("next hour at 10:59:59: 11:00")
            << march(18, 10, 59, 59) << step(3) << none << D(march(18, 11, 0));
        // Without a base the 5 is counted from the start of today, not from the current 10:00.
        QTest::newRow("120 with number 5, no base: today 00:05")
            << ten << relative(120, 5) << none << D(march(18, 0, 5));
        // A missing number gives no date; it is not read as zero days.
        QTest::newRow("105 without number: no date") << ten << step(105) << none << none;
        QTest::newRow("50: no date") << ten << step(50) << D(ten) << none;
        QTest::newRow("-1: no date") << ten << step(-1) << D(ten) << none;
        QTest::newRow("today from three days ago 18:30: today 18:30")
            << ten << step(0) << D(march(15, 18, 30)) << D(march(18, 18, 30));
        // A base before today is first moved to today with its time kept: the 17th at 15:30
        // becomes the 18th, and two days make the 20th. The simple form below skips that move and
        // gives the 19th.
        QTest::newRow("+2 days from yesterday 15:30: today 15:30 plus 2 days")
            << ten << relative(105, 2) << D(march(17, 15, 30)) << D(march(20, 15, 30));
        QTest::newRow("+2 days simple from yesterday 15:30: yesterday plus 2 days")
            << ten << relative(105, 2, true) << D(march(17, 15, 30)) << D(march(19, 15, 30));
        // For hours a base from an earlier day is replaced by now, 10:00, which gives 11:00. The
        // next row shows that the day decides, not the moment: 08:00 today is past as well, yet it
        // is used and gives 09:00.
        QTest::newRow("+1 hour from yesterday 15:30: now plus 1 hour")
            << ten << relative(103, 1) << D(march(17, 15, 30)) << D(march(18, 11, 0));
        QTest::newRow("+1 hour from today 08:00: 09:00")
            << ten << relative(103, 1) << D(march(18, 8, 0)) << D(march(18, 9, 0));
        QTest::newRow("+1 day without a base: tomorrow 00:00")
            << ten << relative(105, 1) << none << D(march(19, 0, 0));
        QTest::newRow("+30 minutes without a base: now plus 30 minutes, whole seconds")
            << march(18, 10, 0, 7) << relative(101, 30) << none << D(march(18, 10, 30, 7));
        // The base's own day does not count, so a Monday leads to the one after it, from the 23rd
        // to the 30th.
        QTest::newRow("Monday from a Monday 10:00: a week later")
            << ten << step(5) << D(march(23, 10, 0)) << D(march(30, 10, 0));
        QTest::newRow("Monday from the Sunday before 10:00: the next day")
            << ten << step(5) << D(march(22, 10, 0)) << D(march(23, 10, 0));
        // With a base before today the search starts from today, Wednesday the 18th, and finds
        // Monday the 23rd.
        QTest::newRow("Monday from last month: the first Monday after today")
            << ten << step(5) << D(localTime(2026, 2, 2, 10, 0)) << D(march(23, 10, 0));
        QTest::newRow("weekday from a Friday: the Monday")
            << ten << step(11) << D(march(20, 9, 0)) << D(march(23, 9, 0));
        QTest::newRow("weekday from a Wednesday: the Thursday")
            << ten << step(11) << D(march(18, 12, 0)) << D(march(19, 12, 0));
        // The day becomes the first of the month and the base's 15:00 stays. Without a base, as in
        // the next row, the time is midnight.
        QTest::newRow("next month from 31 Jan 15:00: 1 Feb 15:00")
            << localTime(2026, 1, 31, 10, 0) << step(12) << D(localTime(2026, 1, 31, 15, 0))
            << D(localTime(2026, 2, 1, 15, 0));
        QTest::newRow("next month without a base: the first at 00:00")
            << ten << step(12) << none << D(localTime(2026, 4, 1, 0, 0));
        // 1 August 2026 is a Saturday: the first weekday is Monday the 3rd.
        QTest::newRow("first weekday of next month on a Saturday: the third")
            << localTime(2026, 7, 10, 10, 0) << step(13) << D(localTime(2026, 7, 10, 0, 0))
            << D(localTime(2026, 8, 3, 0, 0));
    }
    void dateForAction()
    {
        QFETCH(QDateTime, now);
        QFETCH(QVariantMap, action);
        QFETCH(std::optional<QDateTime>, base);
        QFETCH(std::optional<QDateTime>, expected);

        ProcessStateGuard state(Wiring::All);
        ScopedManualClock clock(now);
        // Today is kept in JVData apart from the clock, so both are set from the same moment. If
        // they disagreed, the rows that compare a base with today would give other dates.
        JVData::shared().setToday(now.date().startOfDay());
        const std::optional<QDateTime> result = JVQuickAction::dateForAction(action, base);
        // QCOMPARE leaves the function on a mismatch, so the result is dereferenced below only
        // when both sides hold a date.
        QCOMPARE(result.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(result->toLocalTime(), expected->toLocalTime());
    }

    // Without today in the application state a past candidate of a time step is the answer.
    void timeWithoutTodayKeepsThePastCandidate()
    {
        ProcessStateGuard state(Wiring::All);
        ScopedManualClock clock(march(18, 10, 0));
        // The clock still says 10:00, so 09:00 on the 18th has passed. With today set, the same
        // step and base give the 19th, as the first row of dateForAction shows.
        JVData::shared().setToday(std::nullopt);
        const std::optional<QDateTime> result =
            JVQuickAction::dateForAction(timeStep(QStringLiteral("9:00"), false), march(18, 8, 0));
        QVERIFY(result);
        QCOMPARE(result->toLocalTime(), march(18, 9, 0));
    }
};

JV_TEST_MAIN(TestQuickActionDates)
#include "tst_quickactiondates.moc"
