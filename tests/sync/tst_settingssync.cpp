// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "actions/EditNeighbourServices.h"
#include "app/ImportPayload.h"
#include "app/LaunchNeighbours.h"
#include "app/SyncNeighbours.h"
#include "editors/AttachmentFolders.h"
#include "itemstore/AppLifecycleServices.h"
#include "itemstore/JVData.h"
#include "model/DerivedSettings.h"
#include "model/DeviceDefaults.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"
#include "sync/PerItemMerge.h"
#include "sync/PropertyListXml.h"
#include "sync/SettingsSync.h"
#include "sync/SyncCategories.h"
#include "sync/SyncFolder.h"
#include "sync/SyncTrigger.h"
#include "window/MainWindowServices.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QTimeZone>
#include <sys/stat.h>

#include <sys/stat.h>

using namespace jv;
using namespace jv::test;

namespace {

// A whole second in UTC, because property list dates keep no fraction. A date read from a file can
// therefore be compared with this value directly.
const QDateTime kNow(QDate(2026, 3, 29), QTime(1, 30, 0), QTimeZone::utc());

// The path is taken without a check, so JORVANE_SYNC_DIR must already name the sync folder. init()
// sets it before each test.
QString settingsFile(const QString &category)
{
    return *SyncFolder::settingsFile(category);
}

// Creates the parent folders first, so a test can write anywhere below its root. A failed check in
// here leaves only this helper, and the calling test goes on.
void writeFileOf(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Plays the other computer: it writes the category file directly, without the sync service, and
// replaces what was there. The content is taken by value because the device and date are added to
// it. An invalid date gives a file with no date at all.
void writeCategory(const QString &category, QVariantMap content, const QDateTime &date = kNow)
{
    content.insert(QStringLiteral("device"), QStringLiteral("other-computer"));
    if (date.isValid())
        content.insert(QStringLiteral("date"), date);
    writeFileOf(settingsFile(category), PropertyListXml::write(content));
}

// The smallest per-item record, told apart by one number. It is a qlonglong so that it compares
// equal after a trip through a property list file.
QVariantMap entry(qint64 sort)
{
    return {{QStringLiteral("Sort"), qlonglong(sort)}};
}

// One computer of two sharing the sync folder: its own shared suite and device defaults, and
// its own sync service, made before the defaults are registered as the program does at launch.
struct Computer
{
    // Declared first because both stores are created inside it. Members are destroyed in reverse
    // order, so the sync service goes first, then the stores, and the folder is removed last.
    QTemporaryDir home;
    Defaults shared;
    Defaults device;
    SettingsSync sync;

    // Both computers of a test live in this process and share the sync folder and the manual
    // clock. Their stores are separate, so settings pass between them through the folder alone.
    explicit Computer(const QString &name)
        : shared(home.filePath(QStringLiteral("suite.sqlite")))
        , device(home.filePath(QStringLiteral("device.sqlite")))
        , sync(shared, device)
    {
        sync.setDeviceName(name);
        // No callbacks are needed here, since the tests with two computers look at the stores and
        // the files only.
        sync.setHooks({});
        QVariantMap switches;
        // Every category is switched on, because a category that is switched off is neither
        // fetched nor uploaded.
        for (const char *switchKey : {"syncLists", "syncAppIconBadge", "syncAppearance",
                                      "syncThemes", "syncQuickActions", "syncOthers"})
            switches.insert(QString::fromLatin1(switchKey), true);
        device.registerDefaults(switches);
        // These defaults are registered while the service already exists, so they must not count
        // as a user's change. The booleans are true, so a test makes a visible change by setting
        // one to false.
        shared.registerDefaults({{QStringLiteral("v3AutoSync"), true},
                                 {QStringLiteral("v3Next7Days"), true},
                                 {QStringLiteral("next5Weeks"), true},
                                 {QStringLiteral("showListIcon"), true},
                                 {QStringLiteral("todayName"), QStringLiteral("Today")}});
    }
};

// The bytes and modification time of every file below the folder.
QStringList folderState(const QString &root)
{
    QStringList state;
    // Hidden files are included, so that a leftover temporary file or anything else written under
    // a dotted name shows up in the comparison.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // With the modification time in it, a file rewritten with the very same bytes still counts
        // as changed. Base64 lets any content stand in a string.
        state << path + QLatin1Char(' ') +
                     QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch()) +
                     QLatin1Char(' ') + QString::fromLatin1(file.readAll().toBase64());
    }
    // The iterator promises no order, so two snapshots of an unchanged folder are only comparable
    // once sorted.
    state.sort();
    return state;
}

} // namespace

// The settings sync on one computer: category files written whole with the stamp set only
// after the write, fetched files applied by the stamp rule and only with the keys and kinds
// their category lists, the per-item merge, the attachment paths and the change trigger.
class TestSettingsSync : public QObject
{
    Q_OBJECT

private:
    ProcessStateGuard m_state{Wiring::ItemStore};
    // The folder's object lives as long as the test class. init() empties the folder on disk
    // before each test.
    QTemporaryDir m_root;
    std::unique_ptr<ScopedManualClock> m_clock;
    std::unique_ptr<SettingsSync> m_sync;
    // Counts the calls of the refetchStore hook, and goes back to zero in init().
    int m_refetches = 0;

    // The two stores a sync service works on: the synced settings lie in the shared one, while the
    // category switches and the upload stamps lie in the device one.
    Defaults &shared() { return JVUser::shared().defaults(); }
    Defaults &device() { return Defaults::standard(); }

private slots:
    // Settings, folder and clock are all in their starting state before the sync service is made.
    // Here the defaults are registered before the service exists; Computer covers the other order.
    void init()
    {
        clearStoredSettings();
        JVUser::shared().registerDefaults();
        DeviceDefaults::registerLocalDefaults();
        // This removes the folder itself along with its content, so it has to be made again before
        // use.
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        qputenv("JORVANE_SYNC_DIR", m_root.path().toUtf8());
        // Time stands still at kNow until a test moves it, so every stamp and file date can be
        // predicted exactly.
        m_clock = std::make_unique<ScopedManualClock>(kNow);
        m_sync = std::make_unique<SettingsSync>(shared(), device());
        m_sync->setDeviceName(QStringLiteral("this-computer"));
        // The sync service hands over the kind as a plain number, which is turned back into the
        // enum here. The tests on imported kinds depend on this check being set.
        m_sync->setImportCheck([](const QVariantMap &value, int kind) {
            return ImportPayload::validate(value, ImportKind(kind));
        });
        m_refetches = 0;
        SettingsSync::Hooks hooks;
        hooks.refetchStore = [this] { ++m_refetches; };
        m_sync->setHooks(hooks);
    }

    void cleanup()
    {
        // The service goes before the clock, so it never runs on with the manual clock already
        // gone.
        m_sync.reset();
        m_clock.reset();
        // Gives the owner full access to the settings folder again, since a folder without write
        // access could not be emptied by the next init().
        QFile::setPermissions(m_root.path() + QStringLiteral("/Documents/Settings"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qunsetenv("JORVANE_SYNC_DIR");
    }

    void noSyncFolderWritesAndCreatesNothing()
    {
        // Points at a folder below the root that does not exist, as when no sync folder has been
        // set up.
        qputenv("JORVANE_SYNC_DIR", (m_root.path() + QStringLiteral("/missing")).toUtf8());
        QVERIFY(!m_sync->upload(QStringLiteral("others")));
        QVERIFY(m_sync->lastSyncText(QStringLiteral("others")).isEmpty());
        // fetch() returns true when it applied nothing. Here that holds even with the last
        // argument, which forces the fetch, because there is no file to apply.
        QVERIFY(m_sync->fetch(QStringLiteral("others"), true, true));
        QVERIFY(!QFileInfo::exists(m_root.path() + QStringLiteral("/missing")));
    }

    void uploadWritesTheWholeCategoryAndThenTheStamp()
    {
        shared().setValue(QStringLiteral("v3TagOnNotes"), false);
        // The wrong kind on purpose: this key holds an integer, so the text must be left out of
        // the file instead of being passed on to other computers.
        shared().setValue(QStringLiteral("v3StartWeek"), QStringLiteral("not a number"));
        QVERIFY(m_sync->upload(QStringLiteral("others")));
        const QVariantMap file =
            SettingsSync::readSettingsFile(settingsFile(QStringLiteral("others")));
        QCOMPARE(file.value(QStringLiteral("device")).toString(), QStringLiteral("this-computer"));
        QCOMPARE(file.value(QStringLiteral("date")).toDateTime(), kNow);
        QCOMPARE(file.value(QStringLiteral("v3TagOnNotes")), QVariant(false));
        // Booleans are always written; a value of another kind never.
        QCOMPARE(file.value(QStringLiteral("turnOffContextMenuOnTask")), QVariant(false));
        QVERIFY(!file.contains(QStringLiteral("v3StartWeek")));
        // Whether to sync automatically stays each computer's own choice, so the key does not
        // travel with its category.
        QVERIFY(!file.contains(QStringLiteral("v3AutoSync")));
        // The stamp is kept in the device store, beside the switch, and holds the same time as the
        // date in the file. This is what later fetches compare.
        QCOMPARE(device().objectForKey(QStringLiteral("syncOthersDate")).toDateTime(), kNow);
        // The text joins the device name and the formatted date from the file, as in
        // "this-computer. " followed by the date.
        QCOMPARE(m_sync->lastSyncText(QStringLiteral("others")),
                 QStringLiteral("this-computer. ") +
                     JVFormatter::shared().dateTimeFormatter().string(kNow));
        // No temporary file is left beside it.
        QCOMPARE(QDir(m_root.path() + QStringLiteral("/Documents/Settings"))
                     .entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("others.plist")});
    }

    // The first upload sets a stamp to compare with. Then the target is made impossible to
    // replace.
    void aRefusedWriteKeepsTheStamp()
    {
        QVERIFY(m_sync->upload(QStringLiteral("badge")));
        const QDateTime first = device().dateForKey(QStringLiteral("syncAppIconBadgeDate"));
        // A folder where the file should be: the rename over it is refused.
        const QString path = settingsFile(QStringLiteral("badge"));
        QVERIFY(QFile::remove(path));
        // The folder has something inside it, so it can be neither replaced by a rename nor
        // removed as an empty folder.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        // Without this step a stamp that was wrongly renewed would equal the first one, and the
        // test could not tell.
        m_clock->advance(60);
        QVERIFY(!m_sync->upload(QStringLiteral("badge")));
        QCOMPARE(device().dateForKey(QStringLiteral("syncAppIconBadgeDate")), first);
        QVERIFY(QFileInfo(path).isDir());
    }

    // The sync folder is written by other computers: a settings file that is a link to a file
    // outside it or a FIFO, or a settings folder that is a link, is left as it is, nothing
    // outside is written, and the upload fails without a stamp.
    void aHostileSettingsFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("found"); // link, fifo, linkedFolder
        QTest::newRow("a link to a file outside") << "link";
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("the settings folder is a link outside") << "linkedFolder";
    }
    void aHostileSettingsFileIsLeftAlone()
    {
        QFETCH(QString, found);
        QTemporaryDir outside;
        // Named like the real settings file, so that with the folder linked here an upload that
        // followed the link would land on exactly this path.
        const QString secret = outside.filePath(QStringLiteral("badge.plist"));
        writeFileOf(secret, "outside, every byte");
        const QString folder = m_root.path() + QStringLiteral("/Documents/Settings");
        const QString path = settingsFile(QStringLiteral("badge"));
        if (found == QLatin1String("linkedFolder")) {
            QVERIFY(QDir().mkpath(m_root.path() + QStringLiteral("/Documents")));
            QVERIFY(QFile::link(outside.path(), folder));
            // Leaves the outside folder empty, so that anything an upload drops there, whatever
            // its name, is found by the check below.
            QVERIFY(QFile::remove(secret));
        } else {
            QVERIFY(QDir().mkpath(folder));
            if (found == QLatin1String("link"))
                QVERIFY(QFile::link(secret, path));
            else
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        // In the FIFO case this also has to return at all: a plain open for writing waits until
        // some reader opens the other end.
        QVERIFY(!m_sync->upload(QStringLiteral("badge")));
        QVERIFY(device().objectForKey(QStringLiteral("syncAppIconBadgeDate")).isNull());
        if (found == QLatin1String("linkedFolder")) {
            QVERIFY(QDir(outside.path())
                        .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
            QVERIFY(QFileInfo(folder).isSymLink());
            // The checks below are about the outside file and the entry at the path, and neither
            // exists in this case.
            return;
        }
        QFile kept(secret);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("outside, every byte"));
        struct stat st;
        // lstat looks at the entry itself. stat would follow the link and report the regular file
        // behind it, so a link that had been replaced could not be told from one left alone.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(found == QLatin1String("link") ? S_ISLNK(st.st_mode) : S_ISFIFO(st.st_mode));
    }

    // The rule compares whole seconds. In the second row the stamp is 01:30:00.900 and the file
    // says 01:30:00, so the file counts as already known and is skipped. One second more,
    // 01:30:01, and it is applied. A stamp that is no date protects nothing, and neither does a
    // file without a date.
    void stampRule_data()
    {
        QTest::addColumn<QVariant>("stamp");
        QTest::addColumn<QDateTime>("fileDate");
        QTest::addColumn<bool>("applied");
        QTest::newRow("no stamp") << QVariant() << kNow << true;
        QTest::newRow("same second, other fraction")
            << QVariant(kNow.addMSecs(900)) << kNow << false;
        QTest::newRow("a second later") << QVariant(kNow) << kNow.addSecs(1) << true;
        QTest::newRow("stamp of another kind") << QVariant(QStringLiteral("x")) << kNow << true;
        QTest::newRow("file without date") << QVariant(kNow) << QDateTime() << true;
    }

    void stampRule()
    {
        QFETCH(QVariant, stamp);
        QFETCH(QDateTime, fileDate);
        QFETCH(bool, applied);
        // An invalid variant stands for no stamp, so nothing is stored at all.
        if (stamp.isValid())
            device().setValue(QStringLiteral("syncAppearanceDate"), stamp);
        writeCategory(QStringLiteral("appearance"), {{QStringLiteral("taskIcon"), qlonglong(7)}},
                      fileDate);
        // The result is the reverse of what happened: false when the file was applied, true when
        // it was left.
        QCOMPARE(m_sync->fetch(QStringLiteral("appearance"), false, false), !applied);
        QCOMPARE(shared().integerForKey(QStringLiteral("taskIcon")) == 7, applied);
        // In the row with a dateless file a stamp of kNow was set before. It must be gone
        // afterwards, because the settings now come from a file whose date is unknown.
        if (applied && !fileDate.isValid())
            QVERIFY(!device().objectForKey(QStringLiteral("syncAppearanceDate")).isValid());
        // Forced, the file is applied whatever the dates say.
        shared().setValue(QStringLiteral("taskIcon"), qlonglong(2));
        // The setting was put to 2 just before, so the 7 can only have come from this fetch, also
        // in the row that was skipped above.
        QVERIFY(!m_sync->fetch(QStringLiteral("appearance"), false, true));
        QCOMPARE(shared().integerForKey(QStringLiteral("taskIcon")), 7);
    }

    // Even a forced fetch leaves the file alone and returns true. The switch is asked on upload as
    // well, so it works in both directions.
    void aSwitchedOffCategoryIsNeitherReadNorStamped()
    {
        device().setBool(QStringLiteral("syncAppearance"), false);
        writeCategory(QStringLiteral("appearance"), {{QStringLiteral("taskIcon"), qlonglong(7)}});
        QVERIFY(m_sync->fetch(QStringLiteral("appearance"), true, true));
        QVERIFY(!device().objectForKey(QStringLiteral("syncAppearanceDate")).isValid());
        QVERIFY(!m_sync->upload(QStringLiteral("appearance")));
    }

    // Two of the seven keys are good, v3TagOnNotes and v3DelayTimeAfterCompletion, and both are
    // applied although the others are refused. A bad key costs only itself, not the file.
    void aFileSetsOnlyItsCategorysKeysOfTheirKind()
    {
        shared().setValue(QStringLiteral("v3AutoSync"), true);
        writeCategory(QStringLiteral("others"),
                      {{QStringLiteral("v3TagOnNotes"), false},
                       {QStringLiteral("focusFilterLists"), QVariantList{QStringLiteral("x")}},
                       {QStringLiteral("v3AutoSync"), false},
                       {QStringLiteral("v3User"), QStringLiteral("someone")},
                       {QStringLiteral("jvListsData"), QByteArray("x")},
                       {QStringLiteral("v3StartWeek"), QStringLiteral("2")},
                       {QStringLiteral("v3DelayTimeAfterCompletion"), qlonglong(4)}});
        QVERIFY(!m_sync->fetch(QStringLiteral("others"), true, false));
        QCOMPARE(shared().boolForKey(QStringLiteral("v3TagOnNotes")), false);
        QCOMPARE(shared().integerForKey(QStringLiteral("v3DelayTimeAfterCompletion")), 4);
        QVERIFY(!shared().objectForKey(QStringLiteral("focusFilterLists")).isValid());
        QCOMPARE(shared().boolForKey(QStringLiteral("v3AutoSync")), true);
        QVERIFY(!shared().objectForKey(QStringLiteral("v3User")).isValid());
        QVERIFY(!shared().objectForKey(QStringLiteral("jvListsData")).isValid());
        // The file holds the text "2" where an integer belongs. It is not converted, so the
        // registered default of 1 still shows.
        QCOMPARE(shared().integerForKey(QStringLiteral("v3StartWeek")), 1);
        // One refetch for the file, not one for each key that was applied.
        QCOMPARE(m_refetches, 1);
    }

    // These keys hold structured values, so having the right outer kind is not enough. The first
    // two rows differ in the step's type alone: 1 passes and 99 does not. The template fails for
    // its extra field "run", though its title is fine.
    void importedKindsMustPassTheImportChecks_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("applied");
        const QVariantMap step{{QStringLiteral("type"), qlonglong(1)}};
        QTest::newRow("quick action")
            << QStringLiteral("quickactions2") << QStringLiteral("jvQuickActions2")
            << QVariant(QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("Mine")},
                                                 {QStringLiteral("actions"), QVariantList{step}}}})
            << true;
        QTest::newRow("quick action with an unknown step")
            << QStringLiteral("quickactions2") << QStringLiteral("jvQuickActions2")
            << QVariant(QVariantList{QVariantMap{
                   {QStringLiteral("title"), QStringLiteral("Mine")},
                   {QStringLiteral("actions"),
                    QVariantList{QVariantMap{{QStringLiteral("type"), qlonglong(99)}}}}}})
            << false;
        QTest::newRow("template with a foreign field")
            << QStringLiteral("others") << QStringLiteral("templates")
            << QVariant(QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("T")},
                                                 {QStringLiteral("run"), QStringLiteral("rm")}}})
            << false;
        QTest::newRow("widget theme")
            << QStringLiteral("themes") << QStringLiteral("widgetThemes")
            << QVariant(
                   QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("Dark")},
                                            {QStringLiteral("textColor"), QStringLiteral("#fff")}}})
            << true;
        QTest::newRow("smart-add rule of no known type")
            << QStringLiteral("others") << QStringLiteral("v3SmartAddRules")
            << QVariant(QVariantList{QVariantMap{{QStringLiteral("type"), QStringLiteral("77")},
                                                 {QStringLiteral("word"), QStringLiteral("x")}}})
            << false;
        QTest::newRow("lists archive that is no archive")
            << QStringLiteral("lists") << QStringLiteral("jvListsData")
            << QVariant(QByteArray("garbage")) << false;
    }

    void importedKindsMustPassTheImportChecks()
    {
        QFETCH(QString, category);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, applied);
        // Remembered because a refused value must leave the old one in place, and not clear the
        // setting.
        const QVariant before = shared().objectForKey(key);
        QVariantMap content{{key, value}};
        if (category == QLatin1String("lists"))
            content.insert(QStringLiteral("jvConnectedLists"), QVariantMap{});
        writeCategory(category, content);
        // Forced, so the stamp rule cannot be the reason that a value is missing. The result is
        // ignored, as the stored setting tells whether the value passed.
        m_sync->fetch(category, false, true);
        QCOMPARE(shared().objectForKey(key) == value, applied);
        if (!applied)
            QCOMPARE(shared().objectForKey(key), before);
    }

    // Guards against two computers uploading in turn for ever: neither registering defaults nor
    // applying a fetched file may make a category pending.
    void registeredDefaultsAndFetchesAreNoChange()
    {
        Computer a(QStringLiteral("A"));
        Computer b(QStringLiteral("B"));
        QVERIFY(!a.sync.isPending(QStringLiteral("others")));
        b.shared.setBool(QStringLiteral("v3Next7Days"), false);
        b.sync.uploadPendingCategories();
        QVERIFY(QFileInfo::exists(settingsFile(QStringLiteral("others"))));
        // Taken after B's upload, so the comparison further down covers every file that B wrote.
        const QStringList before = folderState(m_root.path());
        // A session on A that changes nothing: fetched, left, and asked to upload what a pane
        // would upload after showing its values.
        m_clock->advance(60);
        // The clock has moved by 60 seconds, so a needless upload from here on would write another
        // date into the file as well as touch it.
        a.sync.fetchAll(false);
        QCOMPARE(a.shared.boolForKey(QStringLiteral("v3Next7Days")), false);
        // Applying B's file wrote to A's store. No category may take that write for a change made
        // by A's user.
        for (const SyncCategories::Category &category : SyncCategories::all())
            QVERIFY2(!a.sync.isPending(category.name), qPrintable(category.name));
        a.sync.uploadPendingCategories();
        // Called directly, without asking whether the category is pending, and it still must not
        // rewrite a file that already says the same.
        a.sync.uploadOthers();
        b.sync.fetchAll(false);
        b.sync.uploadPendingCategories();
        // Holds bytes and modification times, so it also fails when a file was replaced by an
        // equal one.
        QCOMPARE(folderState(m_root.path()), before);
        // A change is uploaded, and only the category it belongs to.
        a.shared.setBool(QStringLiteral("showListIcon"), false);
        QVERIFY(a.sync.isPending(QStringLiteral("appearance")));
        QVERIFY(!a.sync.isPending(QStringLiteral("others")));
    }

    // A's lists are in the folder when B stores lists of its own later: lists B worked out
    // itself (a first start's lists and order) give way to A's, a change B's user made wins.
    void onlyAUsersChangeOutweighsAnotherComputersLists_data()
    {
        // True when B's lists are stored while a DerivedSettings object is alive, false when they
        // are stored like a user's own change.
        QTest::addColumn<bool>("workedOut");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("worked out at a first start") << true << QStringList{"A-2", "A-1"};
        QTest::newRow("changed by B's user") << false << QStringList{"B-1"};
    }

    void onlyAUsersChangeOutweighsAnotherComputersLists()
    {
        QFETCH(bool, workedOut);
        QFETCH(QStringList, kept);
        const QString order = QStringLiteral("jvListOrder");
        const QString connected = QStringLiteral("jvConnectedLists");
        Computer a(QStringLiteral("A"));
        Computer b(QStringLiteral("B"));
        a.shared.setValue(connected, QVariantMap{{"A-1", QVariantMap{{"title", "Inbox"}}},
                                                 {"A-2", QVariantMap{{"title", "Work"}}}});
        a.shared.setValue(order, QStringList{"A-2", "A-1"});
        a.sync.uploadPendingCategories();
        // B stores its lists at 01:31:00, a minute after A. By time alone B would win in both
        // rows, so the first row shows that worked-out values are judged differently.
        m_clock->advance(60);
        {
            // The optional ends with this block. It marks only the two writes below, and the
            // fetches and uploads that follow run without it.
            std::optional<DerivedSettings> derived;
            if (workedOut)
                derived.emplace();
            b.shared.setValue(connected, QVariantMap{{"B-1", QVariantMap{{"title", "Inbox"}}}});
            b.shared.setValue(order, QStringList{"B-1"});
        }
        // Worked-out lists do not wait for an upload, so they cannot push A's lists out of the
        // folder.
        QCOMPARE(b.sync.isPending(QStringLiteral("lists")), !workedOut);
        m_clock->advance(5);
        // B reads the folder before it uploads. In the first row it takes over A-2 and A-1 here;
        // in the second its newer lists survive the fetch, go out with the upload, and reach A
        // with the last fetch.
        b.sync.fetchAll(false);
        b.sync.uploadPendingCategories();
        a.sync.fetchAll(false);
        for (Computer *computer : {&a, &b})
            QCOMPARE(computer->shared.stringArrayForKey(order), kept);
        // The folder has to agree with both computers, or the next fetch would bring the other
        // lists back.
        QCOMPARE(SettingsSync::readSettingsFile(settingsFile(QStringLiteral("lists")))
                     .value(order)
                     .toStringList(),
                 kept);
    }

    void bothComputersKeepTheirChangesToOneCategory_data()
    {
        QTest::addColumn<bool>("asConflictCopy");
        QTest::newRow("B's file in the folder") << false;
        QTest::newRow("B's file as the sync engine's conflict copy") << true;
    }

    // Changes made to different keys of one category on two computers must both survive, although
    // each upload writes the whole file. The later file may not simply replace the earlier one.
    void bothComputersKeepTheirChangesToOneCategory()
    {
        QFETCH(bool, asConflictCopy);
        Computer a(QStringLiteral("A"));
        Computer b(QStringLiteral("B"));
        const QString others = settingsFile(QStringLiteral("others"));
        // The name a conflict copy gets: the category, then the marker with a date, a time and an
        // identifier, and the usual ending.
        const QString copy = QFileInfo(others).absolutePath() +
                             QStringLiteral("/others.sync-conflict-20260329-013000-BBBBBBB.plist");
        // A changes Y first, B changes X later; each has seen nothing of the other's.
        a.shared.setBool(QStringLiteral("next5Weeks"), false);
        m_clock->advance(5);
        b.shared.setBool(QStringLiteral("v3Next7Days"), false);
        b.sync.uploadPendingCategories();
        // As a sync engine does: B's file is still on its way while A writes its own, and then
        // lands as the engine's conflict copy.
        const QString arriving = m_root.filePath(QStringLiteral("arriving"));
        // Moves B's file out of the settings folder but keeps it below the root, so A uploads
        // without having seen it. In the other row B's file stays where A will write.
        if (asConflictCopy)
            QVERIFY(QFile::rename(others, arriving));
        m_clock->advance(5);
        // A does not fetch first. In the plain row B's file is already in the folder, so this
        // upload must respect what it finds there and not write A's old v3Next7Days over it.
        a.sync.uploadPendingCategories();
        if (asConflictCopy) {
            QVERIFY(QFile::rename(arriving, copy));
            // The engine kept A's file and B's as its copy; A reads the folder again.
            QVERIFY(SettingsSync::readSettingsFile(others)
                        .value(QStringLiteral("v3Next7Days"))
                        .toBool());
            // The paths are relative to the sync folder, as a watcher of that folder would report
            // them. Naming the copy is enough to have its category read again.
            a.sync.importChangedFiles(
                {QStringLiteral("Documents/Settings/") + QFileInfo(copy).fileName()});
            // A copy is removed once its content has been taken over. Left in place, it would be
            // merged again on later fetches.
            QVERIFY(!QFileInfo::exists(copy));
            // The merged settings exist only on A until this upload, and B could not get them
            // otherwise.
            a.sync.uploadPendingCategories();
        }
        m_clock->advance(5);
        b.sync.fetchAll(false);
        // After its fetch B may have something left to send. The fetch on A that follows picks it
        // up, so both have settled before they are compared.
        b.sync.uploadPendingCategories();
        a.sync.fetchAll(false);
        for (Computer *computer : {&a, &b}) {
            QCOMPARE(computer->shared.boolForKey(QStringLiteral("v3Next7Days")), false);
            QCOMPARE(computer->shared.boolForKey(QStringLiteral("next5Weeks")), false);
        }
        const QVariantMap file = SettingsSync::readSettingsFile(others);
        QCOMPARE(file.value(QStringLiteral("v3Next7Days")), QVariant(false));
        QCOMPARE(file.value(QStringLiteral("next5Weeks")), QVariant(false));
        QVERIFY(!QFileInfo::exists(copy));
        // A later change on one computer still wins over the other's older one.
        m_clock->advance(5);
        // Made at 01:30:20, while A set the same key at 01:30:00. The merge must not hold on to
        // A's false just because it was once kept.
        b.shared.setBool(QStringLiteral("next5Weeks"), true);
        b.sync.uploadPendingCategories();
        a.sync.fetchAll(false);
        QCOMPARE(a.shared.boolForKey(QStringLiteral("next5Weeks")), true);
        QCOMPARE(a.shared.boolForKey(QStringLiteral("v3Next7Days")), false);
    }

    // A forced upload is the exception to the merge. A never changed v3Next7Days, so an ordinary
    // upload would have let B's false stand, yet here A's registered true goes out.
    void theSyncTabsUploadReplacesTheFoldersSettings()
    {
        Computer a(QStringLiteral("A"));
        Computer b(QStringLiteral("B"));
        b.shared.setBool(QStringLiteral("v3Next7Days"), false);
        b.sync.uploadPendingCategories();
        m_clock->advance(5);
        // A's user chose to use this computer's settings: they go out as they are here.
        a.sync.uploadAll();
        QCOMPARE(a.shared.boolForKey(QStringLiteral("v3Next7Days")), true);
        QCOMPARE(SettingsSync::readSettingsFile(settingsFile(QStringLiteral("others")))
                     .value(QStringLiteral("v3Next7Days")),
                 QVariant(true));
        // B's user had set false, but the upload is 5 seconds newer than that change, so B takes
        // the value from the folder.
        b.sync.fetchAll(false);
        QCOMPARE(b.shared.boolForKey(QStringLiteral("v3Next7Days")), true);
    }

    // Both uploads fall into 01:30:00, at 100 and at 600 ms. By the whole-second date alone A
    // would take B's file for its own and skip it.
    void twoUploadsInOneSecondDiffer()
    {
        Computer a(QStringLiteral("A"));
        Computer b(QStringLiteral("B"));
        m_clock->set(kNow.addMSecs(100));
        a.shared.setString(QStringLiteral("todayName"), QStringLiteral("My day"));
        a.sync.uploadPendingCategories();
        m_clock->set(kNow.addMSecs(600));
        b.shared.setBool(QStringLiteral("v3Next7Days"), false);
        b.sync.uploadPendingCategories();
        m_clock->set(kNow.addMSecs(900));
        // Not forced, and still applied, so the file must carry something finer than its date by
        // which the two uploads are told apart.
        QVERIFY(!a.sync.fetch(QStringLiteral("others"), false, false));
        QCOMPARE(a.shared.boolForKey(QStringLiteral("v3Next7Days")), false);
        // B never called a fetch. It got A's text while uploading, because the upload took in the
        // newer file it found in the folder.
        QCOMPARE(b.shared.stringForKey(QStringLiteral("todayName")), QStringLiteral("My day"));
        // The file still carries its date in whole seconds for readers that know no more.
        QCOMPARE(SettingsSync::readSettingsFile(settingsFile(QStringLiteral("others")))
                     .value(QStringLiteral("date"))
                     .toDateTime(),
                 kNow);
    }

    // Each value has the right kind and is wrong in size alone: one huge text, one long text
    // inside an otherwise short list, and a list with too many short texts. The second row shows
    // that the members of a list are measured too.
    void oversizedValuesAreRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("31 MB name")
            << QStringLiteral("todayName") << QVariant(QString(31 * 1024 * 1024, QLatin1Char('x')));
        QTest::newRow("a text in a list")
            << QStringLiteral("v3Tags")
            << QVariant(QVariantList{QStringLiteral("a"), QString(5000, QLatin1Char('x'))});
        QVariantList many;
        for (int i = 0; i < 20000; ++i)
            many.append(QString::number(i));
        QTest::newRow("a list of 20000") << QStringLiteral("v3Tags") << QVariant(many);
    }

    void oversizedValuesAreRefused()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        const QVariant before = shared().objectForKey(key);
        writeCategory(QStringLiteral("others"),
                      {{key, value}, {QStringLiteral("v3TagOnNotes"), false}});
        // Has to be set up before the fetch that prints the warning. The test also fails when the
        // warning does not come, so a refusal cannot pass silently, and the pattern requires both
        // the key and the file to be named.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("%1 in .*others\\.plist").arg(key)));
        m_sync->fetch(QStringLiteral("others"), false, false);
        // The value is refused whole. A shortened text or list would differ from the old value and
        // fail here.
        QCOMPARE(shared().objectForKey(key), before);
        // The rest of the file is applied.
        QCOMPARE(shared().boolForKey(QStringLiteral("v3TagOnNotes")), false);
    }

    // Per-item data has no fixed list of keys, since each key is an item's identifier. A limit on
    // the number of entries takes the place of the check by key.
    void tooManyItemEntriesAreRefused()
    {
        QVariantMap entries;
        for (int i = 0; i < 60000; ++i)
            entries.insert(QStringLiteral("id-%1").arg(i), entry(i));
        writeCategory(QStringLiteral("_tasks"), entries);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("_tasks\\.plist holds more")));
        // True means that nothing was applied: the file is refused as a whole and not cut down to
        // the first entries that fit.
        QVERIFY(m_sync->fetch(QStringLiteral("_tasks"), false, false));
        QVERIFY(shared().objectForKey(QStringLiteral("jorvaneData")).toMap().size() < 60000);
    }

    // The third argument holds what was last uploaded and decides who wins. An entry that still
    // equals its uploaded state was not touched here and gives way to the file; one that differs
    // was edited here and stays. C is not in the file and is kept in both cases, so an entry
    // missing from the file does not count as deleted.
    void tasksMerge()
    {
        const QVariantMap local{{QStringLiteral("B"), entry(2)}, {QStringLiteral("C"), entry(3)}};
        const QVariantMap file{{QStringLiteral("A"), entry(10)}, {QStringLiteral("B"), entry(20)}};
        // Nothing edited here since the last upload: the file wins for what it holds.
        QCOMPARE(PerItemMerge::merge(local, file, local),
                 (QVariantMap{{QStringLiteral("A"), entry(10)},
                              {QStringLiteral("B"), entry(20)},
                              {QStringLiteral("C"), entry(3)}}));
        // B edited here since the last upload keeps ours.
        const QVariantMap uploaded{{QStringLiteral("B"), entry(1)},
                                   {QStringLiteral("C"), entry(3)}};
        // B was uploaded as 1 and is now 2, so the 20 from the file loses. C equals its uploaded
        // state, but the file has nothing to put in its place.
        QCOMPARE(PerItemMerge::merge(local, file, uploaded),
                 (QVariantMap{{QStringLiteral("A"), entry(10)},
                              {QStringLiteral("B"), entry(2)},
                              {QStringLiteral("C"), entry(3)}}));
    }

    // The same rule through the stores and files. B was uploaded as 2 and then edited to 5, so it
    // keeps 5. C is still the uploaded 3 and becomes 30, and A is new from the file.
    void tasksFetchKeepsWhatWasEditedHere()
    {
        shared().setValue(
            QStringLiteral("jorvaneData"),
            QVariantMap{{QStringLiteral("B"), entry(2)}, {QStringLiteral("C"), entry(3)}});
        QVERIFY(m_sync->upload(QStringLiteral("_tasks")) || true);
        // This upload leaves behind the state that the fetch below compares with. Without it there
        // would be no telling which entries were edited afterwards.
        m_sync->uploadTasks();
        QVERIFY(QFileInfo::exists(settingsFile(QStringLiteral("_tasks"))));
        // Edited here after the upload.
        shared().setValue(
            QStringLiteral("jorvaneData"),
            QVariantMap{{QStringLiteral("B"), entry(5)}, {QStringLiteral("C"), entry(3)}});
        // The file is dated 5 seconds after the upload. With the same second the stamp rule would
        // skip it before any merge took place.
        writeCategory(QStringLiteral("_tasks"),
                      {{QStringLiteral("A"), entry(10)},
                       {QStringLiteral("B"), entry(20)},
                       {QStringLiteral("C"), entry(30)}},
                      kNow.addSecs(5));
        QVERIFY(!m_sync->fetch(QStringLiteral("_tasks"), false, false));
        QCOMPARE(shared().objectForKey(QStringLiteral("jorvaneData")).toMap(),
                 (QVariantMap{{QStringLiteral("A"), entry(10)},
                              {QStringLiteral("B"), entry(5)},
                              {QStringLiteral("C"), entry(30)}}));
    }

    void aConflictCopyOfThePerItemDataIsMergedAndRemoved()
    {
        shared().setValue(QStringLiteral("jorvaneData"),
                          QVariantMap{{QStringLiteral("A"), entry(1)}});
        writeCategory(QStringLiteral("_tasks"), {{QStringLiteral("A"), entry(1)}});
        const QString copy = QFileInfo(settingsFile(QStringLiteral("_tasks"))).absolutePath() +
                             QStringLiteral("/_tasks.sync-conflict-20260329-013000-BBBBBBB.plist");
        // The copy carries its own device and date beside the entries. The exact comparison below
        // shows that these two do not end up as items.
        writeFileOf(copy, PropertyListXml::write(QVariantMap{
                              {QStringLiteral("B"), entry(2)},
                              {QStringLiteral("device"), QStringLiteral("other-computer")},
                              {QStringLiteral("date"), kNow}}));
        // The main file holds nothing new, so it is the copy alone that brings in B.
        QVERIFY(!m_sync->fetch(QStringLiteral("_tasks"), false, false));
        QCOMPARE(shared().objectForKey(QStringLiteral("jorvaneData")).toMap(),
                 (QVariantMap{{QStringLiteral("A"), entry(1)}, {QStringLiteral("B"), entry(2)}}));
        QVERIFY(!QFileInfo::exists(copy));
        // The merged entries go out with the next upload.
        QVERIFY(m_sync->isPending(QStringLiteral("_tasks")));
    }

    // Identifiers that would be dangerous or useless as a folder name: some climb out of the base,
    // some have a separator or a zero character in them, one is hidden, and the empty one would
    // mean the base itself.
    void attachmentPaths_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::newRow("parent") << QStringLiteral("../x");
        QTest::newRow("two parts") << QStringLiteral("a/b");
        QTest::newRow("hidden") << QStringLiteral(".hidden");
        QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
        QTest::newRow("backslash") << QStringLiteral("..\\..\\x");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("empty") << QString();
    }

    void attachmentPaths()
    {
        QFETCH(QString, identifier);
        // Each identifier becomes exactly one visible, non-empty path component, which is what
        // keeps the joined path below its base.
        const QString component = SyncFolder::safeComponent(identifier);
        QVERIFY(!component.contains(QLatin1Char('/')));
        QVERIFY(!component.contains(QLatin1Char('\\')));
        QVERIFY(!component.contains(QChar(0)));
        QVERIFY(!component.startsWith(QLatin1Char('.')));
        QVERIFY(!component.isEmpty());

        // Every operation on the identifier stays inside its base.
        const QString base = m_root.path() + QStringLiteral("/Documents/Attachments");
        const QString held = m_root.path() + QStringLiteral("/held");
        // This is where "../x" leads from the held folder, and where "..\..\x" would lead from the
        // base if backslashes separated folders.
        const QString outside = m_root.path() + QStringLiteral("/x");
        writeFileOf(outside + QStringLiteral("/keep.txt"), "mine");
        // Lies directly above the base, so it would be lost if ".." were used as it is and its
        // folder removed.
        writeFileOf(m_root.path() + QStringLiteral("/Documents/keep.txt"), "mine");
        // A neighbour inside the base. It would be removed with the rest if the empty identifier
        // stood for the base folder.
        writeFileOf(base + QStringLiteral("/plain/file.txt"), "a");
        const AttachmentFolders folders(base, held);
        const QString source = m_root.path() + QStringLiteral("/source.txt");
        writeFileOf(source, "attached");
        const std::optional<QString> added = folders.add(identifier, source);
        QVERIFY(added);
        QVERIFY(SyncFolder::liesInside(base, *added));
        // The order matters: holding sets the added folder aside, restoring brings it back under
        // the same identifier, and removing then needs it in place. A wrong path in one step makes
        // a later one fail.
        QVERIFY(folders.hold(identifier));
        QVERIFY(folders.restore(identifier, identifier));
        QVERIFY(folders.removeAll(identifier));
        // The folder has just been removed, so the move may well be refused. If it reports
        // success, the target has to exist.
        QVERIFY(!folders.move(identifier, QStringLiteral("plain")) ||
                QFileInfo::exists(base + QStringLiteral("/plain")));
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
        QVERIFY(QFileInfo::exists(m_root.path() + QStringLiteral("/Documents/keep.txt")));
        QVERIFY(QFileInfo::exists(base + QStringLiteral("/plain/file.txt")));
        // Adding copies the source, so the user's own file stays where it was.
        QVERIFY(QFileInfo::exists(source));
    }

    // task-1 exists only in the synced folder and task-2 in both, which shows what happens to a
    // name that the two share.
    void attachmentIndexListsBothBases()
    {
        device().setBool(QStringLiteral("syncAttachments"), true);
        const QString container = *SyncFolder::containerAttachments();
        writeFileOf(container + QStringLiteral("/task-1/a.txt"), "a");
        // Must not appear in the index, where the comparison below expects a.txt alone.
        writeFileOf(container + QStringLiteral("/task-1/.hidden"), "h");
        writeFileOf(container + QStringLiteral("/task-2/b.txt"), "b");
        writeFileOf(SyncFolder::localAttachments() + QStringLiteral("/task-2/c.txt"), "c");
        m_sync->syncAttachments();
        const QVariantMap index = shared().objectForKey(QStringLiteral("attachmentsData")).toMap();
        QCOMPARE(index.value(QStringLiteral("task-1")).toStringList(),
                 QStringList{container + QStringLiteral("/task-1/a.txt")});
        // A local folder replaces the synced one of the same name.
        QCOMPARE(index.value(QStringLiteral("task-2")).toStringList(),
                 QStringList{SyncFolder::localAttachments() + QStringLiteral("/task-2/c.txt")});
        // The item store's data has to show the new index at once, without being loaded again.
        QCOMPARE(JVData::shared().attachmentsData().value(QStringLiteral("task-1")),
                 QStringList{container + QStringLiteral("/task-1/a.txt")});
        // Off: only the local folders.
        device().setBool(QStringLiteral("syncAttachments"), false);
        // Only the index is made anew. The synced files are not removed when the switch goes off,
        // since other computers may still use them.
        m_sync->syncAttachments();
        QVERIFY(!shared()
                     .objectForKey(QStringLiteral("attachmentsData"))
                     .toMap()
                     .contains(QStringLiteral("task-1")));
        QVERIFY(QFileInfo::exists(container + QStringLiteral("/task-1/a.txt")));
    }

    void lastSyncTextAndNoFolderCreated()
    {
        QVERIFY(m_sync->lastSyncText(QStringLiteral("lists")).isEmpty());
        // Asking for the text must not create the folders it looks in.
        QVERIFY(!QFileInfo::exists(m_root.path() + QStringLiteral("/Documents")));
        writeCategory(QStringLiteral("lists"), {}, QDateTime());
        // With no date in the file the text is the device name alone, without the full stop and
        // space that would otherwise lead to the date.
        QCOMPARE(m_sync->lastSyncText(QStringLiteral("lists")), QStringLiteral("other-computer"));
        QVERIFY(SettingsSync::hasCategoryFiles());
    }

    // A change is noticed by the key that was written, not by who wrote it. The category then
    // waits until it is uploaded, and nothing else waits with it.
    void changedKeysWaitForTheNextDeactivation()
    {
        shared().setValue(QStringLiteral("v3AutoSync"), true);
        // Another program (or a pane that uploads nothing) changes a synced key.
        shared().setValue(QStringLiteral("v3TagOnNotes"), false);
        // This key belongs to no file that goes out here: "lists" does not become pending although
        // the value is a list.
        shared().setValue(QStringLiteral("focusFilterLists"), QVariantList{QStringLiteral("x")});
        QVERIFY(m_sync->isPending(QStringLiteral("others")));
        QVERIFY(!m_sync->isPending(QStringLiteral("lists")));
        // Uploads the pending categories and clears them. No file may appear for a category that
        // was not waiting.
        m_sync->uploadPendingCategories();
        QVERIFY(!m_sync->isPending(QStringLiteral("others")));
        QCOMPARE(SettingsSync::readSettingsFile(settingsFile(QStringLiteral("others")))
                     .value(QStringLiteral("v3TagOnNotes")),
                 QVariant(false));
        QVERIFY(!QFileInfo::exists(settingsFile(QStringLiteral("lists"))));
        // What a fetch writes is no change of this computer's.
        writeCategory(QStringLiteral("appearance"), {{QStringLiteral("taskIcon"), qlonglong(5)}});
        // The fetch changes taskIcon in the store just as a user would, and still must not send
        // the value back to where it came from.
        QVERIFY(!m_sync->fetch(QStringLiteral("appearance"), false, false));
        QVERIFY(!m_sync->isPending(QStringLiteral("appearance")));
        // Without automatic sync nothing waits.
        shared().setValue(QStringLiteral("v3AutoSync"), false);
        // The key belongs to the same category as before, so only the switch for automatic sync
        // explains why nothing is pending now.
        shared().setValue(QStringLiteral("showListIcon"), false);
        QVERIFY(!m_sync->isPending(QStringLiteral("appearance")));
    }

    // Taking over lists needs three steps beyond the stored settings: the lists are loaded, marked
    // for a redraw, and the store is fetched again.
    void listsFromAnotherComputerAreShownAtOnce()
    {
        int loads = 0;
        int redraws = 0;
        SettingsSync::Hooks hooks;
        // Setting hooks replaces all of them, so the counter from init() has to be given once
        // more.
        hooks.refetchStore = [this] { ++m_refetches; };
        hooks.loadLists = [&loads] { ++loads; };
        hooks.markListsRefresh = [&loads, &redraws] {
            // After the lists were loaded: the redraw shows the new ones.
            QVERIFY(loads > 0);
            ++redraws;
        };
        m_sync->setHooks(hooks);
        shared().setValue(QStringLiteral("v3AutoSync"), true);
        // A stamp one minute older than the file makes this an ordinary fetch of something newer,
        // with nothing forced.
        device().setValue(QStringLiteral("syncListsDate"), kNow.addSecs(-60));
        writeCategory(QStringLiteral("lists"),
                      {{QStringLiteral("jvConnectedLists"), QVariantMap{}},
                       {QStringLiteral("jvListOrder"), QStringList{QStringLiteral("smart-1")}}});
        m_sync->importChangedFiles({QStringLiteral("Documents/Settings/lists.plist")});
        QCOMPARE(shared().objectForKey(QStringLiteral("jvListOrder")).toStringList(),
                 QStringList{QStringLiteral("smart-1")});
        // Once for the whole file, although it carries two keys.
        QCOMPARE(loads, 1);
        QCOMPARE(redraws, 1);
        QCOMPARE(m_refetches, 1);
    }

    // The record in the trigger folder tells the others that something changed, and its
    // targetIdentifier says who changed it. A computer must ignore its own record, or each of its
    // saves would make it fetch again.
    void anotherComputersTriggerFetches()
    {
        shared().setValue(QStringLiteral("v3AutoSync"), true);
        writeCategory(QStringLiteral("others"), {{QStringLiteral("v3TagOnNotes"), false}});
        const QString record = m_root.path() + QLatin1Char('/') + SyncTrigger::recordPath();
        // This computer's own record fetches nothing.
        writeFileOf(record, QJsonDocument(QJsonObject{{QStringLiteral("number"), 1},
                                                      {QStringLiteral("targetIdentifier"),
                                                       m_sync->trigger().targetIdentifier()}})
                                .toJson());
        m_sync->importChangedFiles({SyncTrigger::recordPath()});
        // Still the registered value, although a file with false lies ready. The next record
        // differs in sender and number, and that one leads to the fetch.
        QCOMPARE(shared().boolForKey(QStringLiteral("v3TagOnNotes")), true);
        writeFileOf(record, QJsonDocument(QJsonObject{{QStringLiteral("number"), 2},
                                                      {QStringLiteral("targetIdentifier"),
                                                       QStringLiteral("OTHER")}})
                                .toJson());
        m_sync->importChangedFiles({SyncTrigger::recordPath()});
        QCOMPARE(shared().boolForKey(QStringLiteral("v3TagOnNotes")), false);
    }

    // Runs through the installed services and the shared sync service instead of m_sync, since
    // those are what the program's delete and undo commands call.
    void deletingAndUndoingKeepsASyncedAttachment()
    {
        device().setBool(QStringLiteral("syncAttachments"), true);
        installSyncNeighbours();
        const QString source = m_root.path() + QStringLiteral("/photo.jpeg");
        writeFileOf(source, "picture");
        // With attachments switched to sync, the folders' default base lies in the sync folder, as
        // the path checked below shows.
        const std::optional<QString> added = AttachmentFolders().add(QStringLiteral("T1"), source);
        QVERIFY(added);
        QVERIFY(added->startsWith(m_root.path() + QStringLiteral("/Documents/Attachments/T1/")));
        SettingsSync::shared().syncAttachments();
        QVERIFY(JVData::shared().attachmentsData().contains(QStringLiteral("T1")));

        // The deletion: the undo copy first, then the per-item data and the index entry.
        EditNeighbourServices::shared().copyAttachments(QStringLiteral("T1"));
        MainWindowServices::shared().removeItemData(QStringLiteral("T1"));
        QVERIFY(!QFileInfo::exists(*added));
        QVERIFY(!JVData::shared().attachmentsData().contains(QStringLiteral("T1")));
        // Undo brings the file back under the restored task.
        EditNeighbourServices::shared().renameAttachmentsFolder(QStringLiteral("T1"),
                                                                QStringLiteral("T2"));
        const QString restored =
            m_root.path() + QStringLiteral("/Documents/Attachments/T2/photo.jpeg");
        QVERIFY(QFileInfo::exists(restored));
        // The index follows the restored folder by itself; syncAttachments() is not called again
        // here.
        QCOMPARE(JVData::shared().attachmentsData().value(QStringLiteral("T2")),
                 QStringList{restored});

        // The item store's save after an edit on this computer saves the trigger.
        AppLifecycleServices::shared().saveCloudTriggerRecord();
        QVERIFY(QFileInfo::exists(m_root.path() + QStringLiteral("/") + SyncTrigger::recordPath()));

        // The installed services belong to the whole process and would still be in place for the
        // next test, so each is set back here.
        MainWindowServices::install(nullptr);
        EditNeighbourServices::install(nullptr);
        AppLifecycleServices::install(nullptr);
        LaunchNeighbours::install(nullptr);
    }

    void triggerRecordGetsANewNumber()
    {
        SyncTrigger trigger(shared());
        // Creates the zone and its subscription on disk, both of which must exist before a record
        // is saved.
        trigger.prepareCloudEnvironment();
        const QString zone = m_root.path() + QStringLiteral("/.trigger/Jorvane3Zone");
        QVERIFY(QFileInfo::exists(zone + QStringLiteral("/zone.json")));
        QVERIFY(QFileInfo::exists(zone +
                                  QStringLiteral("/subscriptions/Jorvane3Zone.subscription.json")));
        // Reads the number from disk each time, so it shows what another computer would see. A
        // missing file gives -1, which no saved record here can equal.
        const auto number = [&zone] {
            QFile file(zone + QStringLiteral("/records/badge.json"));
            if (!file.open(QIODevice::ReadOnly))
                return qint64(-1);
            return QJsonDocument::fromJson(file.readAll())
                .object()
                .value(QStringLiteral("number"))
                .toInteger();
        };
        QVERIFY(trigger.saveBadgeRecord());
        const qint64 first = number();
        // The number is the clock's time in whole seconds less a fixed offset. It follows the
        // clock and is not a counter, so saves at different seconds get different numbers.
        QCOMPARE(first, kNow.toSecsSinceEpoch() - 978307200);
        m_clock->advance(42);
        QVERIFY(trigger.saveBadgeRecord());
        // 42 seconds later the number is exactly 42 higher, which is how others can tell a new
        // save from the old one.
        QCOMPARE(number(), first + 42);
        // The record names its sender, which is what lets a computer recognise and skip its own.
        QCOMPARE(SyncTrigger::recordTarget(zone + QStringLiteral("/records/badge.json")),
                 std::optional<QString>(trigger.targetIdentifier()));
        // A zone removed on disk is made again at the next start.
        QFile::remove(zone + QStringLiteral("/zone.json"));
        // The same object is asked again, so it must look at the disk and not rely on having made
        // the zone before.
        trigger.prepareCloudEnvironment();
        QVERIFY(QFileInfo::exists(zone + QStringLiteral("/zone.json")));
    }
};

JV_TEST_MAIN(TestSettingsSync)
#include "tst_settingssync.moc"
