// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/ItemStoreSyncServices.h"
#include "itemstore/JVData.h"
#include "platform/DateConversion.h"
#include "platform/Paths.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace jv;
using namespace jv::test;

namespace {

// One computer: its own data folder (and with it its local documents), sharing the sync folder.
class Home
{
public:
    // Creating a home does not switch to it; enter() does. In a test with two homes both are
    // created before either is entered, so both remember the value from before the test.
    Home()
        : m_previous(qgetenv("XDG_DATA_HOME"))
    {}
    QString dataFolder() const { return m_data.path(); }
    // Makes this home the one the next calls see.
    void enter() const { qputenv("XDG_DATA_HOME", m_data.path().toUtf8()); }
    // Built from this home's own folder and not from the environment, so it names the right file
    // whichever home is entered at the moment.
    QString localFile(const QString &day) const
    {
        return m_data.path() + QStringLiteral("/jorvane/Documents/Today/") + day +
               QStringLiteral(".json");
    }
    // Runs before the members are destroyed, so the variable no longer points at the temporary
    // folder when that is deleted.
    ~Home() { qputenv("XDG_DATA_HOME", m_previous); }

private:
    QTemporaryDir m_data;
    QByteArray m_previous;
};

// The path does not depend on the home entered, so both computers of a test read and write the
// same file.
QString cloudFile(const QString &day)
{
    return Paths::syncFolder() + QStringLiteral("/Documents/Today/") + day +
           QStringLiteral(".json");
}

// The "missing" entry keeps an absent file apart from an empty or unreadable object, which gives
// an empty map. Two absent files compare equal, so a test that compares two reads must also check
// a value in one of them.
QVariantMap readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{"missing", true}};
    return QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
}

// A failed QVERIFY leaves this helper alone; the calling test is marked as failed but runs on. The
// file is closed, and so flushed, on return, before the test loads it.
void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The placeholder lets a comparison of before and after also notice a file that was created in
// between.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Stands in for the sync services: a test decides whether the folder counts as downloaded and
// reads how often a file was asked for. The request itself goes on to the default services, so the
// synced copy is still delivered.
class Watcher : public DefaultItemStoreSyncServices
{
public:
    bool downloadedAllCloudFiles() const override { return downloaded; }
    void requestFile(const QString &path,
                     std::function<void(const std::optional<QString> &)> completion) override
    {
        ++requests;
        DefaultItemStoreSyncServices::requestFile(path, std::move(completion));
    }
    bool downloaded = true;
    int requests = 0;
};

// The day of the clock in these tests, written as in the file names: 15 March 2026. A test whose
// clock shows another day needs another name.
const QString kDay = QStringLiteral("20260315");

} // namespace

class TestTodayDayFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_sync;
    // Both objects are made anew by init(), so the request count starts at 0 and no delayed call
    // is left over from the test before.
    std::shared_ptr<Watcher> m_watcher;
    std::shared_ptr<VirtualScheduler> m_scheduler;

private slots:
    void init()
    {
        clearStoredSettings();
        qputenv("JORVANE_SYNC_DIR", m_sync.path().toUtf8());
        // One temporary folder serves the whole class, so a synced file of the previous row would
        // still be there. Removing it deletes the folder itself as well, hence the mkpath after
        // it.
        QDir(m_sync.path()).removeRecursively();
        QDir().mkpath(m_sync.path());
        m_watcher = std::make_shared<Watcher>();
        ItemStoreSyncServices::install(m_watcher);
        // Delayed calls run when a test advances this scheduler, not as real time passes.
        m_scheduler = std::make_shared<VirtualScheduler>();
        PerformScheduler::install(m_scheduler);
    }

    void cleanup()
    {
        qunsetenv("JORVANE_SYNC_DIR");
        ItemStoreSyncServices::install(nullptr);
        PerformScheduler::install(nullptr);
    }

    // The stamps are compared with each other: the higher modifiedDate wins, and 900 and 1000 have
    // no other meaning here. An empty local text means that no local file is written.
    void theLaterCopyWins_data()
    {
        QTest::addColumn<QByteArray>("local");
        QTest::addColumn<QByteArray>("cloud");
        QTest::addColumn<QString>("outcome");
        const QByteArray at900 = R"({"startNotes":"from the other computer","modifiedDate":900})";
        const QByteArray at1000 = R"({"startNotes":"from here","modifiedDate":1000})";
        QTest::newRow("no local file: adopted") << QByteArray() << at900 << "adopt";
        QTest::newRow("the local copy is later: uploaded") << at1000 << at900 << "upload";
        // The texts differ although the stamps are equal; each side keeps its own.
        QTest::newRow("equal stamps: nothing")
            << at900 << QByteArray(R"({"startNotes":"same time","modifiedDate":900})") << "nothing";
        QTest::newRow("a synced copy without stamp gives way")
            << at1000 << QByteArray(R"({"startNotes":"unstamped"})") << "upload";
        // The missing local stamp decides before the synced one is looked at, so the synced copy
        // is taken even though it has none either.
        QTest::newRow("local data without stamp gives way, even to an unstamped copy")
            << QByteArray(R"({"startNotes":"never saved here"})")
            << QByteArray(R"({"startNotes":"unstamped"})") << "adopt";
        // Ignored means that nothing goes up either: the local stamp of 1000 does not lead to an
        // upload over an empty object.
        QTest::newRow("an empty synced copy is ignored") << at1000 << QByteArray("{}") << "nothing";
        QTest::newRow("a synced copy that is no object is ignored")
            << at1000 << QByteArray("[1, 2]") << "nothing";
        // Read as a number, "2000" would beat 1000 and the copy would be adopted; a stamp that is
        // text counts as none.
        QTest::newRow("a synced copy stamped with text gives way")
            << at1000 << QByteArray(R"({"modifiedDate":"2000"})") << "upload";
    }

    void theLaterCopyWins()
    {
        QFETCH(QByteArray, local);
        QFETCH(QByteArray, cloud);
        QFETCH(QString, outcome);
        // The clock must show the day of kDay, or loading would look for files with another name.
        ScopedManualClock clock(localTime(2026, 3, 15, 10, 30));
        Home home;
        home.enter();
        if (!local.isEmpty())
            writeText(home.localFile(kDay), local);
        writeText(cloudFile(kDay), cloud);
        const QByteArray cloudBefore = bytesOf(cloudFile(kDay));
        const QByteArray localBefore = bytesOf(home.localFile(kDay));

        JVData data;
        int changes = 0;
        // The observer holds a reference to the local counter, so it is removed right after the
        // load, before the checks that may leave the function early.
        const auto id = NotificationCenter::defaultCenter().addObserver(
            "CurrentTodayChangedNotification", nullptr,
            [&changes](const Notification &) { ++changes; });
        data.loadTodayData();
        NotificationCenter::defaultCenter().removeObserver(id);
        // The synced file is asked for exactly once in each row, also where its content is then
        // ignored.
        QCOMPARE(m_watcher->requests, 1);

        const QVariantMap cloudData = QJsonDocument::fromJson(cloud).object().toVariantMap();
        // An adopted copy goes into memory and into the local file and is announced once. The
        // synced file is not written back.
        if (outcome == "adopt") {
            QCOMPARE(data.currentTodayData(), cloudData);
            QCOMPARE(readJson(home.localFile(kDay)), cloudData);
            QCOMPARE(changes, 1);
            QCOMPARE(bytesOf(cloudFile(kDay)), cloudBefore);
        } else if (outcome == "upload") {
            const QVariantMap localData = QJsonDocument::fromJson(local).object().toVariantMap();
            QCOMPARE(data.currentTodayData(), localData);
            // The whole map is compared, modifiedDate included: an upload keeps the stamp 1000 and
            // does not set the current time.
            QCOMPARE(readJson(cloudFile(kDay)), localData);
            QCOMPARE(changes, 0);
        } else {
            // Comparing bytes also catches a file rewritten with the same values in another
            // layout, which a comparison of the parsed maps would miss.
            QCOMPARE(bytesOf(cloudFile(kDay)), cloudBefore);
            QCOMPARE(bytesOf(home.localFile(kDay)), localBefore);
            QCOMPARE(changes, 0);
        }
        // Whatever the outcome, loading leaves nothing to save; an adopted copy is already in the
        // local file.
        QVERIFY(!data.currentTodayDataNeedSave());
    }

    // Plays two computers in one process. The data folder comes from the environment, which both
    // share, so enter() must come before the calls of the other JVData object; without it one
    // computer would write into the other's files.
    void twoHomesShareOneSyncFolder()
    {
        ScopedManualClock clock(localTime(2026, 3, 15, 10, 30));
        Home first;
        Home second;
        JVData onFirst;
        JVData onSecond;

        // The first computer starts the day.
        first.enter();
        onFirst.loadTodayData();
        QVERIFY(onFirst.currentTodayData().isEmpty());
        JVDataTestAccess(onFirst).currentTodayData() = {{"startNotes", "Plan the garden"},
                                                        {"tasksArray", QStringList{"task-1"}}};
        // The test changes the map directly, so it also has to set the flag that marks the data as
        // unsaved.
        JVDataTestAccess(onFirst).currentTodayDataNeedSave() = true;
        onFirst.saveTodayData();
        // Saving stamps the data with the time of the clock, in seconds since the reference date,
        // and writes the same content to both places.
        const qint64 firstStamp = toReferenceSeconds(localTime(2026, 3, 15, 10, 30));
        QCOMPARE(readJson(cloudFile(kDay)).value("modifiedDate").toLongLong(), firstStamp);
        QCOMPARE(readJson(first.localFile(kDay)), readJson(cloudFile(kDay)));

        // The second one goes on with it.
        clock.set(localTime(2026, 3, 15, 10, 45));
        second.enter();
        onSecond.loadTodayData();
        QCOMPARE(onSecond.currentTodayData().value("startNotes").toString(), "Plan the garden");
        QCOMPARE(readJson(second.localFile(kDay)).value("startNotes").toString(),
                 "Plan the garden");
        JVDataTestAccess(onSecond).currentTodayData().insert("endNotes", "Planted the tulips");
        JVDataTestAccess(onSecond).currentTodayData().insert("currentViewState", 100);
        JVDataTestAccess(onSecond).currentTodayDataNeedSave() = true;
        // The stamp is taken at the save, not at the load: 11:00 is later than the first
        // computer's 10:30, so the first one adopts this copy below.
        clock.set(localTime(2026, 3, 15, 11, 0));
        onSecond.saveTodayData();

        // The watcher on the first computer sees the synced file change.
        first.enter();
        onFirst.readCloudTodayData();
        QCOMPARE(onFirst.currentTodayData().value("endNotes").toString(), "Planted the tulips");
        QCOMPARE(onFirst.currentTodayData().value("currentViewState").toLongLong(), 100);
        QCOMPARE(readJson(first.localFile(kDay)).value("endNotes").toString(),
                 "Planted the tulips");

        // A later change on the first computer wins on the second.
        clock.set(localTime(2026, 3, 15, 11, 30));
        JVDataTestAccess(onFirst).currentTodayData().insert("endNotes",
                                                            "Planted tulips and crocuses");
        // This save is stamped 11:30, later than the 11:00 held by the second computer, which
        // therefore takes the new endNotes.
        JVDataTestAccess(onFirst).currentTodayDataNeedSave() = true;
        onFirst.saveTodayData();
        second.enter();
        onSecond.readCloudTodayData();
        QCOMPARE(onSecond.currentTodayData().value("endNotes").toString(),
                 "Planted tulips and crocuses");
        // The older copy on the second computer does not go back up.
        QCOMPARE(readJson(cloudFile(kDay)).value("modifiedDate").toLongLong(),
                 toReferenceSeconds(localTime(2026, 3, 15, 11, 30)));
    }

    // An empty day leaves no file in either place, and the flag stays set, so data entered later
    // is still due for saving. A stamped file without content would otherwise be later than a
    // filled one from another computer.
    void anEmptyDayIsNotSaved()
    {
        ScopedManualClock clock(localTime(2026, 3, 15, 10, 30));
        Home home;
        home.enter();
        JVData data;
        data.loadTodayData();
        JVDataTestAccess(data).currentTodayDataNeedSave() = true;
        data.saveTodayData();
        QVERIFY(data.currentTodayDataNeedSave());
        QVERIFY(!QFileInfo::exists(home.localFile(kDay)));
        QVERIFY(!QFileInfo::exists(cloudFile(kDay)));
    }

    void theDayThatEndsKeepsItsChanges()
    {
        ScopedManualClock clock(localTime(2026, 3, 15, 23, 50));
        Home home;
        home.enter();
        JVData data;
        data.loadTodayData();
        JVDataTestAccess(data).currentTodayData() = {{"endNotes", "Late thoughts"}};
        JVDataTestAccess(data).currentTodayDataNeedSave() = true;

        // A save after midnight, before the day change reloads, keeps yesterday's name.
        clock.set(localTime(2026, 3, 16, 0, 5));
        data.saveTodayData();
        QCOMPARE(readJson(home.localFile(kDay)).value("endNotes").toString(), "Late thoughts");
        QVERIFY(!QFileInfo::exists(home.localFile("20260316")));

        // Changes made after that are saved under their day when the next day loads.
        JVDataTestAccess(data).currentTodayData().insert("endNotes", "Even later thoughts");
        JVDataTestAccess(data).currentTodayDataNeedSave() = true;
        // Loading first saves the pending changes under the day they belong to, 15 March, and then
        // turns to 16 March, which has no file and starts empty. In the reverse order the late
        // changes would be lost or land under the wrong day.
        data.loadTodayData();
        QCOMPARE(readJson(home.localFile(kDay)).value("endNotes").toString(),
                 "Even later thoughts");
        // The save at the change of day reaches the synced copy as well as the local one.
        QCOMPARE(readJson(cloudFile(kDay)).value("endNotes").toString(), "Even later thoughts");
        QVERIFY(data.currentTodayData().isEmpty());
        QCOMPARE(data.todayDataDay(), std::optional(QDate(2026, 3, 16)));
        QVERIFY(!data.currentTodayDataNeedSave());
    }

    // The application reloads the day each time it becomes active: what was changed and not
    // saved yet (the stage a page being set up has reached) is kept.
    void aReloadOfTheSameDayKeepsItsUnsavedChanges()
    {
        ScopedManualClock clock(localTime(2026, 3, 15, 10, 30));
        Home home;
        home.enter();
        JVData data;
        data.loadTodayData();
        JVDataTestAccess(data).currentTodayData() = {{"currentViewState", 1},
                                                     {"tasksArray", QStringList{"a"}}};
        JVDataTestAccess(data).currentTodayDataNeedSave() = true;

        // The pending changes are written before the day is read again, so the load finds them in
        // the local file instead of replacing them with older content.
        data.loadTodayData();
        QCOMPARE(data.currentTodayData().value("currentViewState").toLongLong(), 1);
        QCOMPARE(data.currentTodayData().value("tasksArray").toStringList(), QStringList{"a"});
        QCOMPARE(readJson(home.localFile(kDay)).value("currentViewState").toLongLong(), 1);
        QVERIFY(!data.currentTodayDataNeedSave());
    }

    void theSyncedCopyIsReadOnceTheFolderIsDownloaded()
    {
        ScopedManualClock clock(localTime(2026, 3, 15, 10, 30));
        Home home;
        home.enter();
        writeText(cloudFile(kDay), R"({"startNotes":"synced","modifiedDate":900})");
        // The synced file exists already, but the services report the download as unfinished, so
        // it must not be read yet.
        m_watcher->downloaded = false;
        JVData data;
        data.loadTodayData();
        QCOMPARE(m_watcher->requests, 0);
        // Each step runs a check that finds the download unfinished and schedules the next one.
        // After two steps one check is pending, not two: they do not pile up.
        m_scheduler->advance(1.0);
        m_scheduler->advance(1.0);
        QCOMPARE(m_watcher->requests, 0);
        QCOMPARE(m_scheduler->pending("checkCloudTodayData"), 1);
        m_watcher->downloaded = true;
        // This check finds the folder complete, asks for the file once and schedules no further
        // check.
        m_scheduler->advance(1.0);
        QCOMPARE(m_watcher->requests, 1);
        QCOMPARE(m_scheduler->pending("checkCloudTodayData"), 0);
        QCOMPARE(data.currentTodayData().value("startNotes").toString(), "synced");
    }

    void withoutASyncFolderOnlyTheLocalCopy()
    {
        ScopedManualClock clock(localTime(2026, 3, 15, 10, 30));
        // Replaces the folder set by init() with a path that does not exist. It lies inside the
        // temporary folder, so one created by mistake would be removed with it.
        qputenv("JORVANE_SYNC_DIR", (m_sync.path() + "/absent").toUtf8());
        Home home;
        home.enter();
        JVData data;
        data.loadTodayData();
        // No request is made although the watcher reports everything as downloaded: the missing
        // folder alone is enough to skip the synced copy.
        QCOMPARE(m_watcher->requests, 0);
        JVDataTestAccess(data).currentTodayData() = {{"startNotes", "local only"}};
        JVDataTestAccess(data).currentTodayDataNeedSave() = true;
        data.saveTodayData();
        QCOMPARE(readJson(home.localFile(kDay)).value("startNotes").toString(), "local only");
        // Saving must not create the sync folder; the local file is the one copy written.
        QVERIFY(!QFileInfo::exists(m_sync.path() + "/absent"));
    }
};

JV_TEST_MAIN(TestTodayDayFiles)
#include "tst_todaydayfiles.moc"
