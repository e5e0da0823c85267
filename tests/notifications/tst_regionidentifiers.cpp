// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "NoticeFixture.h"
#include "notifications/RegionIdentifiers.h"

using namespace jv;
using namespace jv::test;

// Checks both directions between a task and its region: regionForTask builds the identifier by
// adding a mark for the proximity to the task identifier, and taskIdentifierForRegion removes that
// mark again. A change to the marks has to be made on both sides, or a crossing no longer leads
// back to its task.
class TestRegionIdentifiers : public QObject
{
    Q_OBJECT

private slots:
    void regions_data()
    {
        QTest::addColumn<int>("proximity");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("exit");
        QTest::newRow("arriving") << 1 << QStringLiteral("A7[") << true << false;
        QTest::newRow("leaving") << 2 << QStringLiteral("A7]") << false << true;
        // Without a proximity there is no mark, and the region reports both directions.
        QTest::newRow("none") << 0 << QStringLiteral("A7") << true << true;
    }
    void regions()
    {
        QFETCH(int, proximity);
        QFETCH(QString, identifier);
        QFETCH(bool, entry);
        QFETCH(bool, exit);
        const MonitoredRegion region = regionForTask(locationTask(QStringLiteral("A7"), proximity));
        QCOMPARE(region.identifier, identifier);
        QCOMPARE(region.notifyOnEntry, entry);
        QCOMPARE(region.notifyOnExit, exit);
        QCOMPARE(region.latitude, 52.52);
        QCOMPARE(region.longitude, 13.40);
        QCOMPARE(region.radius, 150.0);
    }

    // A radius of zero is replaced by 100 m, while the 150 m of the fixture above are kept as they
    // are.
    void radiusZeroIsOneHundredMetres()
    {
        JVItem task = locationTask(QStringLiteral("R"));
        task.locationRadius = 0.0;
        QCOMPARE(regionForTask(task).radius, 100.0);
    }

    void taskFromRegion_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("task");
        QTest::newRow("arriving") << QStringLiteral("A7[") << QStringLiteral("A7");
        QTest::newRow("leaving") << QStringLiteral("A7]") << QStringLiteral("A7");
        // A region of proximity 0 has no mark: its last character belongs to the task.
        QTest::newRow("no mark") << QStringLiteral("B3F1-9C") << QStringLiteral("B3F1-9C");
        // Nothing remains once the mark is removed, so the result is no task and not an empty
        // identifier.
        QTest::newRow("mark alone") << QStringLiteral("[") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void taskFromRegion()
    {
        QFETCH(QString, region);
        QFETCH(QString, task);
        const std::optional<QString> found = taskIdentifierForRegion(region);
        QCOMPARE(found.value_or(QString()), task);
        // value_or makes a missing result look like an empty string; this check tells the two
        // apart.
        QCOMPARE(found.has_value(), !task.isEmpty());
    }
};

JV_TEST_MAIN(TestRegionIdentifiers)
#include "tst_regionidentifiers.moc"
