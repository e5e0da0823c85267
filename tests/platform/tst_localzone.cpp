// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/LocalZone.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

#include <ctime>

using namespace jv;

// Pinning TZ to the zone file must not change what the device's zone is, nor a zone the user
// chose.
class TestLocalZone : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test, so a changed or removed TZ does not carry over into the
    // next one. tzset makes the C library take up the new value.
    void cleanup()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void aZoneTheUserChoseStays()
    {
        qputenv("TZ", "America/New_York");
        tzset();
        LocalZone::pin();
        QCOMPARE(qgetenv("TZ"), QByteArray("America/New_York"));
        LocalZone::reload();
        QCOMPARE(qgetenv("TZ"), QByteArray("America/New_York"));
        // In July New York is on daylight time, four hours behind UTC, so Qt's local times follow
        // the chosen zone too.
        QCOMPARE(QDateTime(QDate(2026, 7, 1), QTime(10, 30)).offsetFromUtc(), -4 * 3600);
    }

    void thePinnedZoneIsTheDevicesZone()
    {
        if (!QFileInfo::exists(QStringLiteral("/etc/localtime")))
            QSKIP("this machine has no /etc/localtime");
        qunsetenv("TZ");
        tzset();
        // Both the zone id and the moments are taken before pinning, to compare against
        // afterwards.
        const QByteArray device = QTimeZone::systemTimeZoneId();
        // One moment in winter and one in summer, so a zone with the right offset in only one
        // season would be noticed.
        const auto localMoments = [] {
            return QList<qint64>{QDateTime(QDate(2026, 1, 15), QTime(8, 45)).toSecsSinceEpoch(),
                                 QDateTime(QDate(2026, 7, 1), QTime(22, 10)).toSecsSinceEpoch()};
        };
        const QList<qint64> before = localMoments();

        LocalZone::pin();
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        QCOMPARE(QTimeZone::systemTimeZoneId(), device);
        QCOMPARE(localMoments(), before);

        LocalZone::reload();
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        QCOMPARE(QTimeZone::systemTimeZoneId(), device);
        QCOMPARE(localMoments(), before);
    }
};

JV_TEST_MAIN(TestLocalZone)
#include "tst_localzone.moc"
