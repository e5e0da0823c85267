// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "ComputeFixture.h"
#include "compute/ComputeServices.h"
#include "itemstore/JVData.h"

using namespace jv;
using namespace jv::test;

// The position of a week or a month relative to the current one, as the week and month
// headings, their printed pages and the reports sheet show it.
class TestRelativeTexts : public QObject
{
    Q_OBJECT

private slots:
    // Up to four weeks away the text counts weeks, even when the month changes: four weeks after
    // the week of 25 March lies in April and is still "4 Weeks later". Beyond that it goes by
    // calendar month, and by calendar year once the year differs.
    void weeks_data()
    {
        QTest::addColumn<QDateTime>("today");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<QString>("text");
        const QDateTime march = local(2026, 3, 25, 10, 30);
        const QDateTime december = local(2026, 12, 17, 15);
        QTest::newRow("this week") << march << 0 << QStringLiteral("This Week");
        QTest::newRow("next week") << march << 1 << QStringLiteral("Next Week");
        QTest::newRow("last week") << march << -1 << QStringLiteral("Last Week");
        QTest::newRow("four ahead") << march << 4 << QStringLiteral("4 Weeks later");
        QTest::newRow("four back") << march << -4 << QStringLiteral("4 Weeks ago");
        QTest::newRow("five ahead, next month") << march << 5 << QStringLiteral("Next Month");
        QTest::newRow("six back, last month") << march << -6 << QStringLiteral("Last Month");
        QTest::newRow("nine ahead, same year") << march << 9 << QStringLiteral("2 Months later");
        // Five weeks on is January 2027, only the next month, but the change of year decides the
        // text. In the same way 20 weeks before March is November 2025 and reads "Last Year".
        QTest::newRow("five ahead, next year") << december << 5 << QStringLiteral("Next Year");
        QTest::newRow("52 back, last year") << december << -52 << QStringLiteral("Last Year");
        QTest::newRow("two years ahead") << december << 60 << QStringLiteral("2 Years later");
        QTest::newRow("march, 20 back") << march << -20 << QStringLiteral("Last Year");
    }

    void weeks()
    {
        QFETCH(QDateTime, today);
        QFETCH(int, weeks);
        QFETCH(QString, text);
        ComputeWorld world(today);
        JVData::shared().setToday(today.date().startOfDay());
        const std::optional<QDateTime> start = JVData::shared().startingDateThisWeek();
        // QVERIFY leaves the test when there is no start date, so the optional is not dereferenced
        // empty below.
        QVERIFY(start);
        const StoreComputeServices services;
        // addDays keeps the local time of day, so the date stays a week's start across the clock
        // change on 29 March. Adding seconds would move it by an hour.
        QCOMPARE(services.relativeWeekText(start->addDays(7 * weeks)), text);
    }

    // Unlike the week text, a new year alone does not matter here: from December 2026, one month
    // ahead is January 2027 and reads "Next Month", and eleven ahead is still given in months.
    // Years begin at twelve months, and 13 back is still "Last Year".
    void months_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("text");
        QTest::newRow("this month") << 0 << QStringLiteral("This Month");
        QTest::newRow("next month") << 1 << QStringLiteral("Next Month");
        QTest::newRow("last month") << -1 << QStringLiteral("Last Month");
        QTest::newRow("eleven ahead") << 11 << QStringLiteral("11 Months later");
        QTest::newRow("eleven back") << -11 << QStringLiteral("11 Months ago");
        QTest::newRow("twelve ahead") << 12 << QStringLiteral("Next Year");
        QTest::newRow("twelve back") << -12 << QStringLiteral("Last Year");
        QTest::newRow("thirteen back") << -13 << QStringLiteral("Last Year");
        QTest::newRow("two years ahead") << 24 << QStringLiteral("2 Years later");
        QTest::newRow("25 back") << -25 << QStringLiteral("2 Years ago");
    }

    void months()
    {
        QFETCH(int, months);
        QFETCH(QString, text);
        ComputeWorld world(local(2026, 12, 17, 15));
        JVData::shared().setToday(local(2026, 12, 17));
        const std::optional<QDateTime> start = JVData::shared().startingDateThisMonth();
        QVERIFY(start);
        const StoreComputeServices services;
        // Counted from the first of the month, addMonths never has to shorten the day, as it would
        // from the 31st.
        QCOMPARE(services.relativeMonthText(start->addMonths(months)), text);
    }
};

JV_TEST_MAIN(TestRelativeTexts)
#include "tst_relativetexts.moc"
