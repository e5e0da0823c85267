// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "model/DeviceDefaults.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"
#include "sync/PropertyListXml.h"
#include "sync/SettingsSync.h"
#include "sync/SyncFolderWatcher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/time.h>

using namespace jv;
using namespace jv::test;

namespace {

// A failed check in here returns from this helper only: the test is marked failed, but its body
// runs on. The file is closed when the function returns, so a scan made straight afterwards sees
// the full size.
void writeFileOf(const QString &path, const QByteArray &bytes)
{
    // Creates missing parent folders, so a test can name a path that does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Sets the file's modification time `seconds` into the past, as a sync tool that keeps the
// writer's time does, or forwards with a positive value (a "touch").
void shiftTime(const QString &path, int seconds)
{
    struct timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    // The offset counts from the current time, not from the file's old time: -60 gives a minute
    // ago and 0 gives now, whatever the file had before.
    times[0].tv_sec += seconds;
    // utimes takes the access time first and the modification time second; both get the same
    // value.
    times[1] = times[0];
    QVERIFY(::utimes(QFile::encodeName(path).constData(), times) == 0);
}

// Builds a small settings file as another device would write it. `second` moves the date by whole
// seconds from a fixed base, so the content does not depend on when the test runs.
QByteArray othersFile(bool tagOnNotes, int second)
{
    return PropertyListXml::write(QVariantMap{
        {QStringLiteral("device"), QStringLiteral("other-computer")},
        {QStringLiteral("date"), QDateTime::fromSecsSinceEpoch(1790000000 + second, Qt::UTC)},
        {QStringLiteral("v3TagOnNotes"), tagOnNotes}});
}

} // namespace

// The sync folder watcher: what a sync tool brings in is applied once it has arrived, files
// still arriving hold the gate, and the program's own temporary files are not seen.
class TestSyncFolderWatcher : public QObject
{
    Q_OBJECT

private:
    // Declared before m_root, so it is constructed first and destroyed only after the temporary
    // folder is gone.
    ProcessStateGuard m_state{Wiring::ItemStore};
    QTemporaryDir m_root;
    QString settings() const { return m_root.path() + QStringLiteral("/Documents/Settings"); }

private slots:
    // Qt Test calls this before every test function and again for each data row, so no row sees
    // the files or settings of the one before.
    void init()
    {
        clearStoredSettings();
        JVUser::shared().registerDefaults();
        DeviceDefaults::registerLocalDefaults();
        // This deletes the root folder itself as well as its content; the mkpath that follows
        // brings back both the root and the settings folder under the same path.
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(settings());
    }

    void arrivingNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("arriving");
        QTest::newRow("settings file") << QStringLiteral("lists.plist") << false;
        QTest::newRow(".part") << QStringLiteral("lists.plist.part") << true;
        QTest::newRow(".tmp") << QStringLiteral("lists.plist.tmp") << true;
        QTest::newRow("syncthing") << QStringLiteral(".syncthing.lists.plist.tmp") << true;
        QTest::newRow("backup") << QStringLiteral("lists.plist~") << true;
        QTest::newRow("download") << QStringLiteral("a.pdf.crdownload") << true;
        QTest::newRow("attachment") << QStringLiteral("photo.jpeg") << false;
    }

    void arrivingNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, arriving);
        QCOMPARE(SyncFolderWatcher::isArrivingName(name), arriving);
        QVERIFY(SyncFolderWatcher::isOwnTemporaryName(QStringLiteral(".jorvane-abc.tmp")));
    }

    // Follows one download from start to end: the partial name closes the gate without a report,
    // the rename produces the report, and the gate opens again. Up to the rename and its report
    // nothing calls scanNow, so the watcher has to notice the changes by itself while QTRY runs
    // the event loop.
    void aPartFileIsAppliedOnlyOnceRenamed()
    {
        SyncFolderWatcher watcher;
        watcher.setBatchInterval(50);
        QSignalSpy changed(&watcher, &SyncFolderWatcher::filesChanged);
        watcher.start(m_root.path());
        QVERIFY(watcher.downloadedAllCloudFiles());
        const QString part = settings() + QStringLiteral("/others.plist.part");
        writeFileOf(part, othersFile(false, 1));
        QTRY_VERIFY_WITH_TIMEOUT(!watcher.downloadedAllCloudFiles(), 10000);
        // Paths are given relative to the folder passed to start(), with the partial file's name
        // as it is on disk.
        QCOMPARE(watcher.pendingFiles(),
                 QStringList{QStringLiteral("Documents/Settings/others.plist.part")});
        QVERIFY(QFile::rename(part, settings() + QStringLiteral("/others.plist")));
        QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty(), 10000);
        // takeFirst also removes the signal from the spy, so the isEmpty check at the end of the
        // test covers only what came after it.
        QCOMPARE(changed.takeFirst().at(0).toStringList(),
                 QStringList{QStringLiteral("Documents/Settings/others.plist")});
        QTRY_VERIFY_WITH_TIMEOUT(watcher.downloadedAllCloudFiles(), 10000);
        // The program's own temporary files are never reported or waited for.
        writeFileOf(settings() + QStringLiteral("/.jorvane-x1.tmp"), "half");
        watcher.scanNow();
        // There is no waiting here: scanNow has updated the gate by the time it returns.
        QVERIFY(watcher.downloadedAllCloudFiles());
        QVERIFY(changed.isEmpty());
    }

    // The rows place the age limit somewhere between 60 and 3600 seconds; the exact value is not
    // pinned down.
    void aLeftoverPartialFileHoldsTheGateOnlyWhileFresh_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("holds");
        QTest::newRow("written just now") << 0 << true;
        QTest::newRow("untouched for a minute") << -60 << true;
        QTest::newRow("left from a failed pull an hour ago") << -3600 << false;
    }

    void aLeftoverPartialFileHoldsTheGateOnlyWhileFresh()
    {
        QFETCH(int, ageSeconds);
        QFETCH(bool, holds);
        const QString leftover = settings() + QStringLiteral("/.syncthing.lists.plist.tmp");
        writeFileOf(leftover, "<?xml");
        // Must come after the write, because writing sets the modification time to now and would
        // make every row look fresh.
        shiftTime(leftover, ageSeconds);
        SyncFolderWatcher watcher;
        watcher.setBatchInterval(60000);
        watcher.start(m_root.path());
        // Checked without a scanNow, so start() itself has to take in files that are already
        // there.
        QCOMPARE(!watcher.downloadedAllCloudFiles(), holds);
        // Seen again by a rescan, it holds the same; it is never reported as a file.
        QSignalSpy changed(&watcher, &SyncFolderWatcher::filesChanged);
        // A second partial file that appears while the watcher runs, unlike the first, which was
        // there before start. Both have the same age, so the expected answer stays the same.
        writeFileOf(settings() + QStringLiteral("/.syncthing.badge.plist.tmp"), "<?xml");
        shiftTime(settings() + QStringLiteral("/.syncthing.badge.plist.tmp"), ageSeconds);
        watcher.scanNow();
        QCOMPARE(!watcher.downloadedAllCloudFiles(), holds);
        QVERIFY(changed.isEmpty());
    }

    void aGrowingFileWaitsUntilItStopsGrowing()
    {
        SyncFolderWatcher watcher;
        // The interval is set high so that the explicit scanNow calls, not a timed batch, decide
        // when the file is looked at.
        watcher.setBatchInterval(60000);
        QSignalSpy changed(&watcher, &SyncFolderWatcher::filesChanged);
        watcher.start(m_root.path());
        const QString path = settings() + QStringLiteral("/lists.plist");
        writeFileOf(path, "<?xml");
        watcher.scanNow();
        QVERIFY(changed.isEmpty());
        QVERIFY(!watcher.downloadedAllCloudFiles());
        writeFileOf(path, othersFile(true, 2));
        // This scan finds the file larger than the 5 bytes of the scan before, so it still counts
        // as arriving.
        watcher.scanNow();
        QVERIFY(changed.isEmpty());
        // Only now do two scans in a row see the same file, so it is reported, once, and the gate
        // opens.
        watcher.scanNow();
        QCOMPARE(changed.size(), 1);
        QVERIFY(watcher.downloadedAllCloudFiles());
    }

    void uploadsWaitWhileFilesArrive()
    {
        // SettingsSync gets no folder in its constructor; this variable points it at the temporary
        // root, and is set before the object exists.
        qputenv("JORVANE_SYNC_DIR", m_root.path().toUtf8());
        SettingsSync sync(JVUser::shared().defaults(), Defaults::standard());
        sync.setHooks({});
        writeFileOf(settings() + QStringLiteral("/lists.plist.part"), "<?xml");
        sync.startWatching();
        sync.watcher().setBatchInterval(60000);
        QVERIFY(!sync.downloadedAllCloudFiles());
        // A refused upload is not lost: it returns false, writes no file and leaves the category
        // pending.
        QVERIFY(!sync.upload(QStringLiteral("badge")));
        QVERIFY(sync.isPending(QStringLiteral("badge")));
        QVERIFY(!QFileInfo::exists(settings() + QStringLiteral("/badge.plist")));
        QVERIFY(QFile::remove(settings() + QStringLiteral("/lists.plist.part")));
        sync.watcher().scanNow();
        QVERIFY(sync.downloadedAllCloudFiles());
        // With the gate open, the pending category is written and its mark cleared; the test asks
        // for this explicitly instead of waiting for it.
        sync.uploadPendingCategories();
        QVERIFY(!sync.isPending(QStringLiteral("badge")));
        QVERIFY(QFileInfo::exists(settings() + QStringLiteral("/badge.plist")));
        qunsetenv("JORVANE_SYNC_DIR");
    }

    void touchingListsFromOutsideFetchesThem()
    {
        qputenv("JORVANE_SYNC_DIR", m_root.path().toUtf8());
        JVUser::shared().defaults().setValue(QStringLiteral("v3AutoSync"), true);
        const QString path = settings() + QStringLiteral("/lists.plist");
        writeFileOf(
            path, PropertyListXml::write(QVariantMap{
                      {QStringLiteral("device"), QStringLiteral("other-computer")},
                      {QStringLiteral("date"), QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC)},
                      {QStringLiteral("jvConnectedLists"), QVariantMap{}},
                      {QStringLiteral("jvListOrder"),
                       QVariantList{QStringLiteral("b"), QStringLiteral("a")}}}));
        // Puts the time clearly in the past, so that the later touch is a visible change even
        // though the bytes stay the same.
        shiftTime(path, -60);
        SettingsSync sync(JVUser::shared().defaults(), Defaults::standard());
        SettingsSync::Hooks hooks;
        sync.setHooks(hooks);
        QSignalSpy applied(&sync, &SettingsSync::applied);
        sync.startWatching();
        QVERIFY(sync.watcher().isRunning());
        // Present at the start: the fetch on activation's business, not the watcher's.
        QTest::qWait(50);
        QVERIFY(applied.isEmpty());
        QElapsedTimer elapsed;
        elapsed.start();
        // Only the modification time moves, from a minute ago to now. The content is not
        // rewritten, so the watcher has to react to the time alone.
        shiftTime(path, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!applied.isEmpty(), 10000);
        qInfo("applied %lld ms after the touch", elapsed.elapsed());
        QCOMPARE(applied.first().at(0).toString(), QStringLiteral("lists"));
        // "b" before "a" is not alphabetical, so a match shows that the order came from the file
        // and was not sorted on the way.
        QCOMPARE(JVUser::shared().defaults().stringArrayForKey(QStringLiteral("jvListOrder")),
                 (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
        sync.stopWatching();
        // A stopped watcher must not hold the gate, or uploads would wait for scans that no longer
        // happen.
        QVERIFY(sync.downloadedAllCloudFiles());
        qunsetenv("JORVANE_SYNC_DIR");
    }
};

JV_TEST_MAIN(TestSyncFolderWatcher)
#include "tst_syncfolderwatcher.moc"
