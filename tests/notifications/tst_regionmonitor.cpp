// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "notifications/RegionMonitor.h"

#include <QBuffer>
#include <QNmeaPositionInfoSource>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace jv;

namespace {

// A region of 100 m around a point in Berlin.
constexpr double kLatitude = 52.52;
constexpr double kLongitude = 13.40;
// Metres to degrees of latitude.
constexpr double kDegreesPerMetre = 1.0 / 111195.0;

// All regions share one centre and a radius of 100 m, so a fix 60 m south is inside and one 150 m
// south is outside.
MonitoredRegion region(const QString &identifier, bool entry, bool exit)
{
    return {identifier, kLatitude, kLongitude, 100.0, entry, exit};
}

// A fix `metres` south of the region's centre.
double south(double metres)
{
    return kLatitude - metres * kDegreesPerMetre;
}

// Frames an NMEA sentence: the checksum is the XOR of the characters between '$' and '*', written
// as two upper-case hex digits. The cast to uchar keeps a negative char from turning into a long
// number, and the padding turns "A" into "0A".
QByteArray withChecksum(const QByteArray &body)
{
    char sum = 0;
    for (const char c : body)
        sum ^= c;
    return '$' + body + '*' + QByteArray::number(uchar(sum), 16).rightJustified(2, '0').toUpper() +
           "\r\n";
}

// RMC sentences a tenth of a second apart.
QByteArray walk(const QList<double> &metresSouth)
{
    QByteArray log;
    for (int i = 0; i < metresSouth.size(); ++i) {
        const double latitude = south(metresSouth.at(i));
        // NMEA writes degrees and minutes in one field. The centre, 52.52, becomes 52 degrees and
        // 0.52 * 60 = 31.2 minutes, so the field reads 5231.2000.
        const int degrees = int(latitude);
        const double minutes = (latitude - degrees) * 60.0;
        // The index counts tenths of a second: fix 13 gets the time 120001.30. Two digits of
        // seconds are enough for 600 fixes.
        const QByteArray time = QByteArray("1200") +
                                QByteArray::number(i / 10).rightJustified(2, '0') + '.' +
                                QByteArray::number(i % 10) + '0';
        log += withChecksum("GPRMC," + time + ",A," + QByteArray::number(degrees) +
                            QByteArray::number(minutes, 'f', 4).rightJustified(7, '0') + ",N," +
                            "01324.0000,E,0.0,0.0,151226,,,A");
    }
    return log;
}

} // namespace

// A crossing is a change of side between two fixes. The monitor therefore has to remember the side
// for each region, and the tests check when that memory is set, kept and restored.
class TestRegionMonitor : public QObject
{
    Q_OBJECT

private slots:
    void crossings_data()
    {
        QTest::addColumn<QList<double>>("metresSouth");
        QTest::addColumn<double>("accuracy");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("exits");
        // The first fix has no earlier side to compare with, so it sets the side and reports
        // nothing.
        QTest::newRow("first fix inside: nothing") << QList<double>{10} << 0.0 << 0 << 0;
        // The entry comes at 60 m, the first fix within 100 m; the fix at 10 m is on the same side
        // and adds no second one.
        QTest::newRow("walking in") << QList<double>{300, 150, 60, 10} << 0.0 << 1 << 0;
        QTest::newRow("walking in and out") << QList<double>{300, 60, 300} << 0.0 << 1 << 1;
        // A fix whose accuracy circle holds the edge leaves the side as it was.
        QTest::newRow("blurred fix on the edge") << QList<double>{300, 90, 300} << 30.0 << 0 << 0;
        // With an accuracy of 30 m the user is between 20 and 80 m from the centre, inside in any
        // case. In the row above, 90 m could mean 60 to 120 m, which leaves the edge in doubt.
        QTest::newRow("sure fix inside") << QList<double>{300, 50, 300} << 30.0 << 1 << 1;
    }
    void crossings()
    {
        QFETCH(QList<double>, metresSouth);
        QFETCH(double, accuracy);
        QFETCH(int, entries);
        QFETCH(int, exits);
        QTemporaryDir folder;
        RegionMonitor monitor(folder.path());
        monitor.setRegions({region(QStringLiteral("A"), true, true)});
        QSignalSpy entered(&monitor, &RegionMonitor::regionEntered);
        QSignalSpy exited(&monitor, &RegionMonitor::regionExited);
        for (double metres : metresSouth)
            monitor.updatePosition(south(metres), kLongitude, accuracy);
        QCOMPARE(entered.size(), entries);
        QCOMPARE(exited.size(), exits);
    }

    // Both regions lie at the same place and see the same walk in and out, yet each reports just
    // the direction it watches.
    void regionsWatchOnlyTheirSide()
    {
        QTemporaryDir folder;
        RegionMonitor monitor(folder.path());
        monitor.setRegions({region(QStringLiteral("T1["), true, false),
                            region(QStringLiteral("T2]"), false, true)});
        QSignalSpy entered(&monitor, &RegionMonitor::regionEntered);
        QSignalSpy exited(&monitor, &RegionMonitor::regionExited);
        for (double metres : {300.0, 20.0, 400.0})
            monitor.updatePosition(south(metres), kLongitude, 0);
        QCOMPARE(entered.size(), 1);
        QCOMPARE(entered.first().first().toString(), QStringLiteral("T1["));
        QCOMPARE(exited.size(), 1);
        QCOMPARE(exited.first().first().toString(), QStringLiteral("T2]"));
    }

    void aRebuildKeepsTheSideAndARestartToo()
    {
        QTemporaryDir folder;
        {
            RegionMonitor monitor(folder.path());
            monitor.setRegions({region(QStringLiteral("A"), true, true)});
            monitor.updatePosition(south(300), kLongitude, 0);
            // Sets the same region again between the fix outside and the fix inside. If this reset
            // the side, the next fix would be a first one and no entry would follow.
            monitor.setRegions({region(QStringLiteral("A"), true, true)});
            QSignalSpy entered(&monitor, &RegionMonitor::regionEntered);
            monitor.updatePosition(south(10), kLongitude, 0);
            QCOMPARE(entered.size(), 1);
        }
        RegionMonitor again(folder.path());
        // No regions were set on this monitor: it has read them from the folder.
        QCOMPARE(again.regions().size(), 1);
        QSignalSpy exited(&again, &RegionMonitor::regionExited);
        // The exit shows that the side was saved too, since the last fix before the restart was
        // inside.
        again.updatePosition(south(500), kLongitude, 0);
        QCOMPARE(exited.size(), 1);
    }

    // The first twenty are kept in the order given, R0 to R19, and the last five are dropped.
    void atMostTwentyRegions()
    {
        QTemporaryDir folder;
        RegionMonitor monitor(folder.path());
        QList<MonitoredRegion> regions;
        for (int i = 0; i < 25; ++i)
            regions.append(region(QStringLiteral("R%1").arg(i), true, true));
        monitor.setRegions(regions);
        QCOMPARE(monitor.regions().size(), 20);
        QCOMPARE(monitor.regions().last().identifier, QStringLiteral("R19"));
    }

    // A recorded walk replayed through the position source: into a 100 m region, then out of
    // a region that watches leaving.
    void nmeaReplay()
    {
        QTemporaryDir folder;
        RegionMonitor monitor(folder.path());
        monitor.setRegions({region(QStringLiteral("in["), true, false),
                            region(QStringLiteral("out]"), false, true)});
        QSignalSpy entered(&monitor, &RegionMonitor::regionEntered);
        QSignalSpy exited(&monitor, &RegionMonitor::regionExited);
        QBuffer log;
        // The walk crosses the 100 m edge twice: inwards between 120 and 80 m and outwards between
        // 60 and 140 m.
        log.setData(walk({400, 300, 200, 150, 120, 80, 40, 10, 0, 10, 60, 140, 250, 400}));
        QNmeaPositionInfoSource source(QNmeaPositionInfoSource::SimulationMode);
        source.setDevice(&log);
        source.setUpdateInterval(0);
        // The test does not start the source itself, so setSource has to get the updates going.
        monitor.setSource(&source);
        // Fixes arrive through the event loop, so the test waits for the exit. The entry lies
        // earlier in the walk and can be checked straight after.
        QTRY_COMPARE_WITH_TIMEOUT(exited.size(), 1, 10000);
        QCOMPARE(entered.size(), 1);
        QCOMPARE(entered.first().first().toString(), QStringLiteral("in["));
        QCOMPARE(exited.first().first().toString(), QStringLiteral("out]"));
    }
};

JV_TEST_MAIN(TestRegionMonitor)
#include "tst_regionmonitor.moc"
