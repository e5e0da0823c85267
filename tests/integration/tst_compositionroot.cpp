// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "integration/CompositionRoot.h"
#include "itemstore/JVData.h"
#include "itemstore/ListComputationServices.h"
#include "itemstore/SmartAddServices.h"
#include "model/ItemStoreServices.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

using namespace jv;
using namespace jv::test;

namespace {

// Tuesday 10 March 2026, 16:45 in Berlin.
QDateTime tuesdayAfternoon()
{
    // No zone is given, so this is local time, like the other dates in these tests; it is the
    // Berlin time named above when the process runs in that zone.
    return QDateTime(QDate(2026, 3, 10), QTime(16, 45));
}

// Without a due date the default QDateTime is invalid and dueDateInt stays 0, which is what the
// undated row relies on. The identifier doubles as the title.
JVItem task(const QString &identifier, const QDateTime &due = {})
{
    JVItem item;
    item.identifier = identifier;
    item.title = identifier;
    item.isTask = true;
    item.dueDateInt = due.isValid() ? toReferenceSeconds(due) : 0;
    return item;
}

// Keeps the order of the items, so comparing the result checks the sequence as well as the
// selection.
QStringList identifiers(const QList<JVItem> &items)
{
    QStringList result;
    for (const JVItem &item : items)
        result << item.identifier;
    return result;
}

} // namespace

// What a program gets from the composition root: the real list computations, answering from
// the item store's view state, and a today that follows the clock across a day change.
class TestCompositionRoot : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row too, even a failed one, so services installed by one
    // row are gone when the next row checks the defaults.
    void cleanup() { resetProcessState(); }

    void listComputationsAnswerWhenInstalled_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("defaults");
        const QStringList everything = {QStringLiteral("yesterday"), QStringLiteral("undated"),
                                        QStringLiteral("friday")};
        QTest::newRow("all") << int(ListType::All) << everything << everything;
        // Against the clock's 10 March 16:45, only the task due 9 March 09:30 is past; 13 March is
        // still ahead and the undated task has no date to miss.
        QTest::newRow("overdue") << int(ListType::Overdue)
                                 << QStringList{QStringLiteral("yesterday")} << QStringList();
        QTest::newRow("undated") << int(ListType::Undated) << QStringList{QStringLiteral("undated")}
                                 << QStringList();
    }
    void listComputationsAnswerWhenInstalled()
    {
        QFETCH(int, type);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, defaults);
        // Set before any service is installed or asked, because startNewDay() takes today from
        // this clock.
        ScopedManualClock clock(tuesdayAfternoon());
        const QList<JVItem> tasks = {
            task(QStringLiteral("yesterday"), QDateTime(QDate(2026, 3, 9), QTime(9, 30))),
            task(QStringLiteral("undated")),
            task(QStringLiteral("friday"), QDateTime(QDate(2026, 3, 13), QTime(18, 0)))};
        List list;
        list.type = ListType(type);

        // Without the root only the plain lists are known.
        QCOMPARE(identifiers(ListComputationServices::shared().tasksForList(list, tasks, true)),
                 defaults);

        integration::installServices();
        integration::startNewDay();
        QCOMPARE(identifiers(ListComputationServices::shared().tasksForList(list, tasks, true)),
                 installed);
        // The list passed in also carries the number of tasks found: 3 for the all row, 1 for the
        // others. The same object went through the default call first, so no different count may
        // linger from it.
        QCOMPARE(list.count, installed.size());
    }

    void todayFollowsTheDayChange()
    {
        // Thirty seconds before midnight, so the 60 second step below lands on 29 March 00:00:30.
        ScopedManualClock clock(QDateTime(QDate(2026, 3, 28), QTime(23, 59, 30)));
        integration::installServices();
        integration::startNewDay();
        QCOMPARE(ItemStoreServices::shared().today(), QDateTime(QDate(2026, 3, 28), QTime(0, 0)));

        // Into the night the clocks go forward (Europe/Berlin, 29 March 2026).
        clock.advance(60);
        // Today is kept state, not read from the clock on each call: it stays at 28 March until
        // startNewDay() runs.
        QCOMPARE(ItemStoreServices::shared().today(), QDateTime(QDate(2026, 3, 28), QTime(0, 0)));
        integration::startNewDay();
        const QDateTime sunday(QDate(2026, 3, 29), QTime(0, 0));
        // The day is read directly and then through the service, which must agree.
        QCOMPARE(JVData::shared().today(), sunday);
        QCOMPARE(ItemStoreServices::shared().today(), sunday);
        QCOMPARE(ItemStoreServices::shared().startingDateThisMonth(),
                 QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    }

    // Smart Add scans only once it is installed; the seam's default finds no rule.
    void smartAddScansWhenInstalled()
    {
        const QList<QVariantMap> rules{{{QStringLiteral("type"), QStringLiteral("0")},
                                        {QStringLiteral("resultType"), QStringLiteral("4")},
                                        {QStringLiteral("word"), QStringLiteral("!!")}}};
        // The flag is a local read right after the call, so the scan has to call back before it
        // returns; a scan that never calls back counts as nothing found. shared() is looked up on
        // each run, so the lambda meets whichever service is installed then.
        auto found = [&] {
            bool result = false;
            SmartAddServices::shared().smartAddScan(QStringLiteral("!! call mom"), true, rules,
                                                    [&](const QString &, const QVariantMap &, bool,
                                                        const QString &,
                                                        bool any) { result = any; });
            return result;
        };
        QVERIFY(!found());
        integration::installServices();
        QVERIFY(found());
        // Undoes the installation within the test, so the last check shows the default is back and
        // not just present at the start.
        resetProcessState();
        QVERIFY(!found());
    }

    void resetLeavesTheDefaults()
    {
        integration::installServices();
        integration::startNewDay();
        // Shows that a today was really set; otherwise the final check would pass even if the
        // reset did nothing.
        QVERIFY(ItemStoreServices::shared().today().has_value());
        resetProcessState();
        // The default view state starts without a today.
        QVERIFY(!ItemStoreServices::shared().today().has_value());
    }
};

JV_TEST_MAIN(TestCompositionRoot)
#include "tst_compositionroot.moc"
