// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/AppLifecycleServices.h"
#include "itemstore/FocusPeriodFiles.h"
#include "itemstore/JVData.h"
#include "platform/DateConversion.h"
#include "platform/Paths.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace jv;
using namespace jv::test;

namespace {

// The tests place the stored period at this path and look for it there; loadActiveFocus reads it
// and saveActiveFocus writes it.
QString activeFile()
{
    return Paths::containerDataFolder() + QStringLiteral("/_active.json");
}

// Truncate drops the old text, so a shorter one leaves no tail of it behind. The file closes when
// the function ends, which puts the bytes on disk before the caller loads them. A failed QVERIFY
// returns from this helper alone; the test records the failure but its body goes on.
void writeActive(const QByteArray &text)
{
    QDir().mkpath(Paths::containerDataFolder());
    QFile file(activeFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Builds the stored form of a period from reference seconds. A finished one gets an endTime 600 s
// after its start, so one started 3600 s ago ended 3000 s ago.
QByteArray period(qint64 start, const QList<qint64> &actionTimes, bool finished = false)
{
    QVariantList actions;
    for (const qint64 time : actionTimes)
        actions << QVariantMap{{"type", "complete"}, {"time", time}, {"title", "Water plants"}};
    QVariantMap map{{"startTime", start},
                    {"identifier", "LIST-1"},
                    {"view", 0},
                    {"title", "Garden"},
                    {"actions", actions}};
    if (finished)
        map.insert("endTime", start + 600);
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

// Counts the reloads asked for and leaves the other services at their defaults.
class Widgets : public DefaultAppLifecycleServices
{
public:
    void reloadWidgetTimelines() override { ++reloads; }
    int reloads = 0;
};

} // namespace

// Each test writes or saves a period file and then looks at both sides: the state in JVData and
// the files on disk. A period lives in the active file until it is closed, which turns it into a
// record named after its start. The clock is fixed wherever the age of a period matters.
class TestFocusPeriod : public QObject
{
    Q_OBJECT

    std::shared_ptr<Widgets> m_widgets;

private slots:
    // Runs before each data row too, so the reload counter starts at 0 for every row.
    void init()
    {
        clearStoredSettings();
        m_widgets = std::make_shared<Widgets>();
        AppLifecycleServices::install(m_widgets);
    }

    void cleanup() { AppLifecycleServices::install(nullptr); }

    // Ages are seconds before the fixed now. The limit is 8 h = 28800 s: exactly that long idle
    // still runs, one second more closes the period.
    void aPeriodIdleForMoreThanEightHoursIsClosed_data()
    {
        QTest::addColumn<qint64>("sinceStart");
        QTest::addColumn<QList<qint64>>("actionsAgo");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("idle 28800 s: still running")
            << qint64(28800) << QList<qint64>() << false << true << false;
        QTest::newRow("idle 28801 s: closed into a record")
            << qint64(28801) << QList<qint64>() << false << false << true;
        // The start alone, 36000 s ago, is past the limit; the action 3600 s ago keeps the period
        // running.
        QTest::newRow("started 10 h ago, last action 1 h ago: running")
            << qint64(36000) << QList<qint64>{30000, 3600} << false << true << false;
        // Having an end stops the period at once, but the record waits until the idle limit has
        // passed as well.
        QTest::newRow("finished an hour ago: not running, the file stays")
            << qint64(3600) << QList<qint64>() << true << false << false;
        // Start, end (39400 s ago) and last action are all past 28800 s.
        QTest::newRow("finished long ago: closed into a record")
            << qint64(40000) << QList<qint64>{39000} << true << false << true;
    }

    void aPeriodIdleForMoreThanEightHoursIsClosed()
    {
        QFETCH(qint64, sinceStart);
        QFETCH(QList<qint64>, actionsAgo);
        QFETCH(bool, finished);
        QFETCH(bool, running);
        QFETCH(bool, recorded);
        // With this now, a start 28801 s earlier is 02:30:14, and its record is
        // 20260315_023014.json.
        const QDateTime now = localTime(2026, 3, 15, 10, 30, 15);
        ScopedManualClock clock(now);
        const qint64 nowSeconds = toReferenceSeconds(now);
        const qint64 start = nowSeconds - sinceStart;
        QList<qint64> times;
        for (const qint64 ago : actionsAgo)
            times << nowSeconds - ago;
        writeActive(period(start, times, finished));
        // The record is looked for below the sync folder, which is used when it exists; otherwise
        // records go to the local documents folder.
        QDir().mkpath(Paths::syncFolder());

        JVData data;
        // Starts from the opposite of the expected state, so a load that leaves the flag alone
        // fails in either direction.
        data.viewState().setFocusRunning(!running);
        data.loadActiveFocus();
        QCOMPARE(data.viewState().isFocusRunning(), running);
        QCOMPARE(data.currentFocusData().isEmpty(), !running);
        if (running)
            QCOMPARE(data.currentFocusData().value("identifier").toString(), "LIST-1");

        const QString record = Paths::syncFolder() + "/Documents/Focus/" +
                               fromReferenceSeconds(start).toString("yyyyMMdd_HHmmss") + ".json";
        // Closing moves the period: either the record exists or the active file does, not both.
        QCOMPARE(QFileInfo::exists(record), recorded);
        QCOMPARE(QFileInfo::exists(activeFile()), !recorded);
        QCOMPARE(m_widgets->reloads, recorded ? 1 : 0);
        if (recorded) {
            QFile file(record);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            QVERIFY(!text.contains('\n')); // compact
            QCOMPARE(QJsonDocument::fromJson(text).object().value("startTime").toInteger(), start);
        }
    }

    void withoutASyncFolderTheRecordIsKeptLocally()
    {
        ScopedManualClock clock(localTime(2026, 3, 15, 10, 30));
        // The precondition of the test: with a sync folder present the record would not go to the
        // local one.
        QVERIFY(!QFileInfo::exists(Paths::syncFolder()));
        const qint64 start = toReferenceSeconds(localTime(2026, 3, 14, 9, 5, 7));
        FocusPeriodFiles::saveFocusRecord({{"startTime", start}, {"taskCount", 3}});
        QVERIFY(QFileInfo::exists(Paths::localDocumentsFolder() + "/Focus/20260314_090507.json"));
        // Without a start nothing is recorded.
        FocusPeriodFiles::saveFocusRecord({{"taskCount", 3}});
        QCOMPARE(QDir(Paths::localDocumentsFolder() + "/Focus").entryList(QDir::Files).size(), 1);
    }

    // Two periods started in the same second keep two files; neither replaces the other.
    void aTakenNameGetsANumber()
    {
        ScopedManualClock clock(localTime(2026, 3, 1, 9, 30));
        QDir().mkpath(Paths::syncFolder());
        const qint64 start = toReferenceSeconds(localTime(2026, 3, 1, 9, 5, 7));
        // The count is stored in taskCount, which later tells which save went to which file.
        for (int count = 1; count <= 3; ++count)
            FocusPeriodFiles::saveFocusRecord({{"startTime", start}, {"taskCount", count}});
        const QString folder = Paths::syncFolder() + "/Documents/Focus/";
        QCOMPARE(FocusPeriodFiles::recordsFolder() + "/", folder);
        // The plain name comes last in the sorted list because '-' sorts before '.'.
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList(
                     {"20260301_090507-2.json", "20260301_090507-3.json", "20260301_090507.json"}));
        QFile second(folder + "20260301_090507-2.json");
        QVERIFY(second.open(QIODevice::ReadOnly));
        // The number goes to the newcomer: the second save is in "-2", and the first keeps the
        // plain name.
        QCOMPARE(QJsonDocument::fromJson(second.readAll()).object().value("taskCount").toInt(), 2);
    }

    void oddFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("running");
        QTest::newRow("an empty object is no period") << QByteArray("{}") << false;
        QTest::newRow("a start that is no number: no period")
            << QByteArray(R"({"startTime":"x"})") << false;
        QTest::newRow("a start with a fraction: no period")
            << QByteArray(R"({"startTime":5.5})") << false;
        QTest::newRow("not JSON") << QByteArray("{start") << false;
        QTest::newRow("not an object") << QByteArray("[1]") << false;
    }

    void oddFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, running);
        writeActive(text);
        JVData data;
        data.loadActiveFocus();
        QCOMPARE(data.viewState().isFocusRunning(), running);
        // A file that gives no period is left in place, not removed or turned into a record.
        QVERIFY(QFileInfo::exists(activeFile()));
    }

    void saveWritesOnlyARunningPeriod()
    {
        writeActive(R"({"startTime":5})");
        JVData data;
        // The start 7 differs from the 5 on disk, so an unwanted write would show.
        JVDataTestAccess(data).currentFocusData() = {{"startTime", 7}};
        data.saveActiveFocus();
        QFile file(activeFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(R"({"startTime":5})"));
        // Closed so that the same QFile can be opened again after the next save.
        file.close();

        data.viewState().setFocusRunning(true);
        JVDataTestAccess(data).currentFocusData() = {{"startTime", 7}, {"identifier", "LIST-2"}};
        data.saveActiveFocus();
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The start is an int in memory and another integer type when read from JSON; QVariant
        // compares such numbers by value.
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().toVariantMap(),
                 data.currentFocusData());
        FocusPeriodFiles::removeActiveFocusFile();
        QVERIFY(!QFileInfo::exists(activeFile()));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
JV_TEST_MAIN(TestFocusPeriod)
#include "tst_focusperiod.moc"
