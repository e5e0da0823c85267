// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "app/AnalyticsClient.h"
#include "app/AppKeys.h"
#include "app/UsageCounters.h"
#include "model/DeviceDefaults.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace jv;
using namespace jv::test;

namespace {

QList<QJsonObject> loggedEvents()
{
    QFile file(AnalyticsClient::logFilePath());
    QList<QJsonObject> events;
    if (!file.open(QIODevice::ReadOnly))
        return events;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            events << QJsonDocument::fromJson(line).object();
    }
    return events;
}

} // namespace

// The usage counters stay on this computer: events go to a local file, and only once the
// user's choice is known and allows it.
class TestUsageAnalytics : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetProcessState(Wiring::All);
        JVUser::shared().registerDefaults();
        DeviceDefaults::registerLocalDefaults();
        Defaults &standard = Defaults::standard();
        for (const QString &key :
             {settingsKeyName(SettingsKey::analyticsOptOut),
              settingsKeyName(SettingsKey::analyticsOptOutD), QString(AppKeys::AnalyticsData),
              QString(AppKeys::AnalyticsNumber)})
            standard.removeObjectForKey(key);
        QFile::remove(AnalyticsClient::logFilePath());
        AnalyticsClient::shared() = AnalyticsClient();
        UsageCounters::shared() = UsageCounters();
    }
    void cleanup() { resetProcessState(); }

    // Nothing is written before the client starts, nor while collection is off, nor with the
    // registered defaults (the user never opted in); the counters are still kept.
    void nothingRecordedWithoutConsent_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("optedOut");
        QTest::addColumn<bool>("sendsOwnEvents");
        QTest::newRow("before the start") << false << false << true;
        QTest::newRow("opted out") << true << true << true;
        QTest::newRow("registered defaults") << true << false << false;
    }

    void nothingRecordedWithoutConsent()
    {
        QFETCH(bool, started);
        QFETCH(bool, optedOut);
        QFETCH(bool, sendsOwnEvents);
        ScopedManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        Defaults &standard = Defaults::standard();
        standard.setBool(settingsKeyName(SettingsKey::analyticsOptOut), optedOut);
        if (sendsOwnEvents)
            standard.setBool(settingsKeyName(SettingsKey::analyticsOptOutD), false);
        if (started)
            AnalyticsClient::shared().start(!optedOut);

        UsageCounters &analytics = UsageCounters::shared();
        analytics.setSessionCount(4);
        analytics.saveData();
        clock.advance(24 * 3600);
        analytics.logDailyEvent();
        analytics.saveData();

        QVERIFY(!QFile::exists(AnalyticsClient::logFilePath()));
        QCOMPARE(standard.dictionaryForKey(AppKeys::AnalyticsData)
                     .value(QStringLiteral("sessionCount"))
                     .toLongLong(),
                 4);
    }

    // Opted in: one daily event on a new day with the past period's counters, none the same day;
    // the settings summary once per version.
    void dailyAndSettingsEventsWhenOptedIn()
    {
        ScopedManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        Defaults::standard().setBool(settingsKeyName(SettingsKey::analyticsOptOutD), false);
        AnalyticsClient::shared().start(true);
        UsageCounters &analytics = UsageCounters::shared();
        analytics.setSessionCount(3);
        analytics.setGoalsCount(2);
        analytics.saveData();
        analytics.saveData();
        analytics.logDailyEvent();

        clock.advance(20 * 3600);
        analytics.logDailyEvent();
        analytics.logDailyEvent();

        const QList<QJsonObject> events = loggedEvents();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(0).value(QStringLiteral("event")).toString(),
                 QStringLiteral("settings683"));
        QCOMPARE(events.at(1).value(QStringLiteral("event")).toString(), QStringLiteral("daily"));
        const QJsonObject daily = events.at(1).value(QStringLiteral("parameters")).toObject();
        QCOMPARE(daily.value(QStringLiteral("sessionCount")).toString(), QStringLiteral("3"));
        QCOMPARE(daily.value(QStringLiteral("goalsCount")).toString(), QStringLiteral("2"));
        QCOMPARE(daily.value(QStringLiteral("dayCount")).toString(), QStringLiteral("1"));
        QCOMPARE(analytics.sessionCount(), 0);
        QCOMPARE(analytics.dayCount(), 1);
    }
};

JV_TEST_MAIN(TestUsageAnalytics)
#include "tst_usageanalytics.moc"
