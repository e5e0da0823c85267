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

#include <sqlite3.h>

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

// The change number of the stored "analyticsData": it grows with every write of the key, also
// a write of the same value.
qint64 storedChangeNumber()
{
    sqlite3 *db = nullptr;
    qint64 seq = -1;
    const QByteArray path = QFile::encodeName(Defaults::standard().filePath());
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT seq FROM entries WHERE key = 'analyticsData'", -1,
                               &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            seq = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return seq;
}

QVariantMap storedCounters()
{
    return Defaults::standard().dictionaryForKey(AppKeys::AnalyticsData);
}

qint64 storedCount(const char *key)
{
    return storedCounters().value(QString::fromLatin1(key)).toLongLong();
}

// A new run of the program: the counters in memory start afresh, the stored ones stay.
void startProgram()
{
    UsageCounters::shared() = UsageCounters();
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

    // The counters live across runs: each run reads what the last one stored at its first
    // activation, counts its sessions and page openings, and the first activation of a later
    // day reports the period and counts one day more.
    void countersAcrossStartsOnTwoDays()
    {
        ScopedManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        Defaults::standard().setBool(settingsKeyName(SettingsKey::analyticsOptOutD), false);
        AnalyticsClient::shared().start(true);

        // Monday morning: two activations, every page opened, the Next page twice.
        startProgram();
        UsageCounters::shared().countActivation(0);
        for (int page : {2, 3, 4, 5, 5, 1, 6})
            UsageCounters::shared().countPageOpening(page);
        UsageCounters::shared().countActivation(0);
        UsageCounters::shared().saveData();
        QCOMPARE(storedCount("sessionCount"), 2);
        QCOMPARE(storedCount("goalsCount"), 1);
        QCOMPARE(storedCount("reportsCount"), 1);
        QCOMPARE(storedCount("todayPageCount"), 1);
        QCOMPARE(storedCount("nextPageCount"), 2);
        QCOMPARE(storedCount("dayCount"), 0);
        QCOMPARE(storedCounters().value(QStringLiteral("standardDate")).toDateTime(),
                 clock.clock().now());

        // Monday evening, a second run: the same day, no daily event.
        clock.set(QDateTime(QDate(2026, 12, 14), QTime(23, 50)));
        startProgram();
        UsageCounters::shared().countActivation(3);
        UsageCounters::shared().saveData();
        QCOMPARE(storedCount("sessionCount"), 3);
        QCOMPARE(storedCount("nextPageCount"), 2);

        // Tuesday just after midnight, a third run: Monday's period is reported.
        clock.set(QDateTime(QDate(2026, 12, 15), QTime(0, 10)));
        startProgram();
        UsageCounters::shared().countActivation(2);
        UsageCounters::shared().countPageOpening(4);
        UsageCounters::shared().saveData();
        QList<QJsonObject> events = loggedEvents();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(1).value(QStringLiteral("event")).toString(), QStringLiteral("daily"));
        const QVariantMap monday =
            events.at(1).value(QStringLiteral("parameters")).toObject().toVariantMap();
        const QVariantMap expected{{QStringLiteral("dayCount"), QStringLiteral("1")},
                                   {QStringLiteral("sessionCount"), QStringLiteral("3")},
                                   {QStringLiteral("goalsCount"), QStringLiteral("1")},
                                   {QStringLiteral("reportsCount"), QStringLiteral("1")},
                                   {QStringLiteral("todayPageCount"), QStringLiteral("1")},
                                   {QStringLiteral("nextPageCount"), QStringLiteral("2")},
                                   {QStringLiteral("status"), QStringLiteral("MAS")},
                                   {QStringLiteral("currentView"), QStringLiteral("2")},
                                   {QStringLiteral("themeTitle"), QStringLiteral("Mac. 0")}};
        QCOMPARE(monday, expected);
        QCOMPARE(storedCount("dayCount"), 1);
        QCOMPARE(storedCount("sessionCount"), 1);
        QCOMPARE(storedCount("todayPageCount"), 1);
        QCOMPARE(storedCount("nextPageCount"), 0);
        QCOMPARE(storedCounters().value(QStringLiteral("standardDate")).toDateTime(),
                 clock.clock().now());

        // Wednesday: the day count goes on from the stored one.
        clock.set(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        startProgram();
        UsageCounters::shared().countActivation(0);
        events = loggedEvents();
        QCOMPARE(events.size(), 3);
        const QJsonObject tuesday = events.at(2).value(QStringLiteral("parameters")).toObject();
        QCOMPARE(tuesday.value(QStringLiteral("dayCount")).toString(), QStringLiteral("2"));
        QCOMPARE(tuesday.value(QStringLiteral("sessionCount")).toString(), QStringLiteral("1"));
        QCOMPARE(tuesday.value(QStringLiteral("todayPageCount")).toString(), QStringLiteral("1"));
    }

    // A run that ends before the main window was ever active (quit from the intro, or the
    // opt-out switched first) keeps the stored counters as they were, without writing them
    // again; so does a second save with nothing counted since.
    void saveWithoutNewCountsWritesNothing()
    {
        ScopedManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        AnalyticsClient::shared().start(true);
        startProgram();
        UsageCounters::shared().countActivation(0);
        UsageCounters::shared().countPageOpening(2);
        UsageCounters::shared().saveData();
        const QVariantMap before = storedCounters();
        const qint64 written = storedChangeNumber();
        QVERIFY(written > 0);

        UsageCounters::shared().saveData();
        QCOMPARE(storedChangeNumber(), written);

        clock.advance(3 * 24 * 3600);
        startProgram();
        UsageCounters::shared().saveData();
        QCOMPARE(storedCounters(), before);
        QCOMPARE(storedChangeNumber(), written);

        // The next run's activation counts on from the stored counters.
        startProgram();
        UsageCounters::shared().countActivation(0);
        UsageCounters::shared().saveData();
        QCOMPARE(storedCount("sessionCount"), 2);
        QCOMPARE(storedCount("goalsCount"), 1);
        QVERIFY(storedChangeNumber() > written);
    }
};

JV_TEST_MAIN(TestUsageAnalytics)
#include "tst_usageanalytics.moc"
