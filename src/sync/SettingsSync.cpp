// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/SettingsSync.h"

#include "actions/SmartAddRule.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "model/DerivedSettings.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/ListDictionary.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "sync/PerItemMerge.h"
#include "sync/PropertyListXml.h"
#include "sync/SyncCategories.h"
#include "sync/SyncFolder.h"
#include "sync/SyncLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTimeZone>

#include <algorithm>

#include <utility>

namespace jv {

namespace {

constexpr int kTasksRetryMs = 3000;
constexpr int kTempRetryMs = 3000;
constexpr int kTempMaxTries = 10;
constexpr qint64 kCleanInterval = 864000;

// Bounds of what a fetched file may set: a text (a name, a title, a note) of a few thousand
// characters, lists and dictionaries by their count, the lists' archive and the per-item data
// by what real use of them comes to.
constexpr qsizetype kMaxTextLength = 4000;
constexpr qsizetype kMaxEntries = 10000;
constexpr qsizetype kMaxDataBytes = 4 * 1024 * 1024;
constexpr qsizetype kMaxItemEntries = 50000;

// Beside "device" and "date": when each key of a category file was last changed (integer
// milliseconds since 1970, UTC), and the file's "date" to the millisecond. Readers that know
// neither take the file's keys as before.
const QString kKeyDates = QStringLiteral("keyDates");
const QString kPreciseDate = QStringLiteral("preciseDate");
// This computer's dates of the keys (the same milliseconds), in the device defaults.
const QString kLocalKeyDates = QStringLiteral("syncKeyDates");
// The name a sync engine gives its copy of a file that two computers changed at once.
const QString kConflictMark = QStringLiteral(".sync-conflict-");

qint64 nowMs()
{
    return Clock::currentDateTime().toMSecsSinceEpoch();
}

// The file's date in milliseconds; -1 when it has none.
qint64 fileDateMs(const QVariantMap &file)
{
    const QVariant precise = file.value(kPreciseDate);
    if (precise.typeId() == QMetaType::LongLong && precise.toLongLong() > 0)
        return precise.toLongLong();
    const QVariant date = file.value(SyncCategories::kDate);
    if (date.typeId() == QMetaType::QDateTime && date.toDateTime().isValid())
        return date.toDateTime().toMSecsSinceEpoch();
    return -1;
}

// When the file says the key was changed: its own date, else the file's. A file without any
// date is taken as written now, which is how such a file was always applied.
qint64 keyDateIn(const QVariantMap &file, const QString &name)
{
    const QVariant dates = file.value(kKeyDates);
    if (dates.typeId() == QMetaType::QVariantMap) {
        const QVariant date = dates.toMap().value(name);
        if (date.typeId() == QMetaType::LongLong && date.toLongLong() >= 0)
            return date.toLongLong();
    }
    const qint64 date = fileDateMs(file);
    return date >= 0 ? date : nowMs();
}

// Why the value is larger than any record of ours can need; empty when it is not.
QString oversize(const QVariant &value, int depth = 0)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        if (value.toString().size() > kMaxTextLength)
            return QStringLiteral("a text of %1 characters").arg(value.toString().size());
        return {};
    case QMetaType::QByteArray:
        if (value.toByteArray().size() > kMaxDataBytes)
            return QStringLiteral("data of %1 bytes").arg(value.toByteArray().size());
        return {};
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        if (list.size() > kMaxEntries)
            return QStringLiteral("a list of %1 entries").arg(list.size());
        for (const QVariant &element : list)
            if (QString why = oversize(element, depth + 1); !why.isEmpty())
                return why;
        return {};
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        if (map.size() > kMaxEntries)
            return QStringLiteral("a dictionary of %1 entries").arg(map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.key().size() > kMaxTextLength)
                return QStringLiteral("a key of %1 characters").arg(it.key().size());
            if (QString why = oversize(it.value(), depth + 1); !why.isEmpty())
                return why;
        }
        return {};
    }
    default:
        return {};
    }
}

QString key(SettingsKey settingsKey)
{
    return settingsKeyName(settingsKey);
}

QDateTime wholeSeconds(const QDateTime &date)
{
    return QDateTime::fromSecsSinceEpoch(date.toSecsSinceEpoch(), Qt::UTC);
}

void post(QLatin1StringView name)
{
    NotificationCenter::defaultCenter().post(QString(name));
}

SettingsSync::Hooks storeHooks()
{
    SettingsSync::Hooks hooks;
    hooks.loadLists = [] { JVDB::shared().loadLists(false); };
    hooks.loadQuickActions = [] { JVDB::shared().loadQuickActions(); };
    hooks.clearCalendarCaches = [] { JVDB::shared().clearCalendarCaches(); };
    hooks.clearCompletedTasksCache = [] { JVDB::shared().clearCompletedTasksCache(); };
    // The sidebar and the list pickers redraw from the lists just loaded, also when the refetch
    // that follows finds no task changed.
    hooks.markListsRefresh = [] { JVDB::shared().postListsRefreshed(); };
    hooks.refetchStore = [] {
        JVDB::shared().scheduleEventStoreRefresh();
        JVDB::shared().refreshData();
    };
    hooks.moveToToday = [] {
        JVData::shared().setToday(Clock::currentDateTime().toLocalTime().date().startOfDay());
        post(NotificationNames::MoveToToday);
    };
    hooks.listMigrationPending = [] { return JVDB::shared().isMigrated(); };
    hooks.openReminderIdentifiers = []() -> std::optional<QSet<QString>> {
        const StoreBridge &bridge = StoreBridge::shared();
        if (!bridge.tasksUpdated() || !bridge.eventsUpdated())
            return std::nullopt;
        const JVUser &user = JVUser::shared();
        if (user.boolValue(SettingsKey::focusFilterActive) ||
            !user.array(SettingsKey::jvExcludedLists).isEmpty())
            return std::nullopt;
        const auto &reminders = JVDB::shared().remindersArray();
        if (reminders.size() == 0)
            return std::nullopt;
        QSet<QString> open;
        for (const calstore::Reminder &reminder : reminders)
            if (!reminder.isCompleted)
                open.insert(reminder.calendarItemExternalIdentifier);
        return open;
    };
    hooks.reminderIdentifier = [](const QString &title, qint64 creation) -> std::optional<QString> {
        const std::optional<calstore::Reminder> reminder =
            JVDB::shared().reminderWithTitleAndCreationDate(title, creation);
        if (!reminder)
            return std::nullopt;
        return reminder->calendarItemExternalIdentifier;
    };
    return hooks;
}

// The import kinds of the values that are checked like an import.
int importKindOf(const QString &name)
{
    if (name == QLatin1String("widgetThemes"))
        return 1;
    if (name == QLatin1String("jvQuickActions2"))
        return 2;
    if (name == QLatin1String("templates"))
        return 3;
    return 0;
}

} // namespace

SettingsSync &SettingsSync::shared()
{
    // Lives as long as the process: timers and the watcher may still be asked at exit.
    static SettingsSync *instance =
        new SettingsSync(JVUser::shared().defaults(), Defaults::standard());
    return *instance;
}

SettingsSync::SettingsSync(Defaults &shared, Defaults &device, QObject *parent)
    : QObject(parent)
    , m_shared(shared)
    , m_device(device)
    , m_hooks(storeHooks())
    , m_trigger(shared)
{
    m_tasksRetry.setSingleShot(true);
    m_tasksRetry.setInterval(kTasksRetryMs);
    connect(&m_tasksRetry, &QTimer::timeout, this, &SettingsSync::uploadTasks);
    m_tempTimer.setSingleShot(true);
    m_tempTimer.setInterval(kTempRetryMs);
    connect(&m_tempTimer, &QTimer::timeout, this, &SettingsSync::resolveTempJorvaneData);
    connect(&m_watcher, &SyncFolderWatcher::filesChanged, this, &SettingsSync::importChangedFiles);
    connect(&m_watcher, &SyncFolderWatcher::downloadedAll, this, &SettingsSync::syncAttachments);
    // What this computer held when the sync began counts as uploaded: what changes from here on
    // is this computer's edit and outlives the merge of a fetched file.
    m_lastUploadedTasks = localItemData();
    // Only stored values: a registered default is no one's change and must not make this
    // computer's copy of a category newer than another computer's.
    connect(&m_shared, &Defaults::storedValueChanged, this,
            [this](const QString &name) { noteChanged(name, false); });
    connect(&m_device, &Defaults::storedValueChanged, this,
            [this](const QString &name) { noteChanged(name, true); });
}

void SettingsSync::noteChanged(const QString &name, bool deviceStore)
{
    // What the program worked out itself (a launch's lists, a default set) is no one's edit:
    // undated, it never makes this computer's copy newer than another computer's change.
    if (m_applying || DerivedSettings::active())
        return;
    if (!deviceStore && name == key(SettingsKey::jorvaneData)) {
        m_pending.insert(SyncCategories::kTasks);
        return;
    }
    static const QHash<QString, QString> sharedKeys = [] {
        QHash<QString, QString> map;
        for (const SyncCategories::Category &category : SyncCategories::all())
            for (const SyncCategories::Key &settingsKey : category.keys)
                if (settingsKey.store == SyncCategories::Store::Shared)
                    map.insert(settingsKey.name, category.name);
        return map;
    }();
    static const QHash<QString, QString> deviceKeys = [] {
        QHash<QString, QString> map;
        for (const SyncCategories::Category &category : SyncCategories::all())
            for (const SyncCategories::Key &settingsKey : category.keys)
                if (settingsKey.store == SyncCategories::Store::Device)
                    map.insert(settingsKey.name, category.name);
        return map;
    }();
    const QString category = (deviceStore ? deviceKeys : sharedKeys).value(name);
    if (category.isEmpty())
        return;
    setLocalKeyDates({{name, qlonglong(nowMs())}});
    if (!m_shared.boolForKey(key(SettingsKey::v3AutoSync)))
        return;
    if (!m_pending.contains(category))
        qCDebug(lcSync, "%s changed here: uploaded when the program is left", qPrintable(category));
    m_pending.insert(category);
}

SettingsSync::~SettingsSync() = default;

qint64 SettingsSync::localKeyDate(const QString &name) const
{
    const QVariant date = m_device.dictionaryForKey(kLocalKeyDates).value(name);
    return date.typeId() == QMetaType::LongLong ? date.toLongLong() : -1;
}

void SettingsSync::setLocalKeyDates(const QVariantMap &dates)
{
    if (dates.isEmpty())
        return;
    QVariantMap all = m_device.dictionaryForKey(kLocalKeyDates);
    for (auto it = dates.cbegin(); it != dates.cend(); ++it)
        all.insert(it.key(), it.value());
    m_device.setValue(kLocalKeyDates, all);
}

void SettingsSync::setHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
}

QString SettingsSync::deviceName() const
{
    if (!m_deviceName.isEmpty())
        return m_deviceName;
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("Mac") : host;
}

bool SettingsSync::isUsable()
{
    return SyncFolder::usable().has_value();
}

// --- uploads

bool SettingsSync::writeCategoryFile(const QString &category, QVariantMap content,
                                     const QDateTime &date)
{
    const std::optional<QString> path = SyncFolder::settingsFile(category);
    if (!path)
        return false;
    content.insert(SyncCategories::kDevice, deviceName());
    content.insert(SyncCategories::kDate, wholeSeconds(date));
    content.insert(kPreciseDate, qlonglong(date.toMSecsSinceEpoch()));
    const QByteArray data = PropertyListXml::write(content);
    if (data.isEmpty()) {
        qCWarning(lcSync, "The %s settings cannot be written as a property list",
                  qPrintable(category));
        return false;
    }
    if (!Paths::ensureFolder(QFileInfo(*path).absolutePath())) {
        qCWarning(lcSync, "The settings folder cannot be made: %s", qPrintable(*path));
        return false;
    }
    // The last writer wins; a link, a FIFO or a linked folder in the sync folder is left alone.
    const FileResult result = AtomicFile::replace(*path, data, Paths::syncFolder());
    if (!result.ok()) {
        qCWarning(lcSync, "Failed to write %s: %s", qPrintable(*path),
                  qPrintable(result.description));
        return false;
    }
    return true;
}

bool SettingsSync::upload(const QString &category, bool replace)
{
    if (category == SyncCategories::kTasks) {
        uploadTasks();
        return false;
    }
    const SyncCategories::Category *entry = SyncCategories::find(category);
    if (!entry)
        return false;
    if (!downloadedAllCloudFiles()) {
        m_pending.insert(category);
        return false;
    }
    m_pending.remove(category);
    if (!m_device.boolForKey(entry->switchKey) || !isUsable())
        return false;
    // What the folder holds that is newer than here (another computer's file, a sync engine's
    // conflict copy) is taken in first: the file written now carries both computers' changes.
    if (!replace)
        fetch(category, true, false);
    m_pending.remove(category);
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(nowMs(), QTimeZone::utc());
    QVariantMap content = SyncCategories::collect(*entry, m_shared, m_device);
    const std::optional<QString> path = SyncFolder::settingsFile(category);
    if (!replace && path && QFileInfo(*path).isFile()) {
        const QVariantMap current = readSettingsFile(*path);
        bool same = !current.isEmpty();
        for (const SyncCategories::Key &settingsKey : entry->keys)
            if (same && current.value(settingsKey.name) != content.value(settingsKey.name))
                same = false;
        // The file already says what this computer holds: rewriting it would only make it
        // newer than another computer's change.
        if (same)
            return false;
    }
    // Replacing, every key is this computer's as of now: the other computers take them all.
    QVariantMap dates;
    for (auto it = content.cbegin(); it != content.cend(); ++it)
        dates.insert(it.key(), qlonglong(replace ? date.toMSecsSinceEpoch()
                                                 : std::max<qint64>(localKeyDate(it.key()), 0)));
    content.insert(kKeyDates, dates);
    if (!writeCategoryFile(category, content, date))
        return false;
    if (replace)
        setLocalKeyDates(dates);
    // Only now: a stamp of a file that never reached the disk would let the next fetch take the
    // older file over this computer's change.
    m_device.setValue(entry->stampKey, date);
    emit uploaded(category);
    return true;
}

QVariantMap SettingsSync::localItemData() const
{
    const QVariant stored = m_shared.objectForKey(key(SettingsKey::jorvaneData));
    return stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
}

void SettingsSync::uploadTasks()
{
    if (!downloadedAllCloudFiles()) {
        m_pending.insert(SyncCategories::kTasks);
        return;
    }
    JVData &data = JVData::shared();
    if (data.tasksEditedLocallyCheckingForCloudSync()) {
        // Take in the other computers' entries first; ours that changed since the last upload
        // stay as they are, and the upload 3 s later carries both.
        data.setTasksEditedLocallyCheckingForCloudSync(false);
        fetch(SyncCategories::kTasks, !m_quitting, true);
        if (!m_quitting) {
            m_tasksRetry.start();
            return;
        }
    }
    m_pending.remove(SyncCategories::kTasks);
    if (!isUsable())
        return;
    QVariantMap entries = localItemData();
    if (entries.size() > 50) {
        const qint64 now = toReferenceSeconds(Clock::currentDateTime());
        if (m_device.integerForKey(key(SettingsKey::lastCleanDate)) + kCleanInterval < now) {
            cleanItemData();
            entries = localItemData();
        }
    }
    if (const std::optional<QString> path = SyncFolder::settingsFile(SyncCategories::kTasks);
        path && QFileInfo(*path).isFile()) {
        const QVariantMap current = readSettingsFile(*path);
        if (!current.isEmpty() && PerItemMerge::fileEntries(current) == entries) {
            // The file holds these entries already.
            m_lastUploadedTasks = entries;
            return;
        }
    }
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(nowMs(), QTimeZone::utc());
    if (!writeCategoryFile(SyncCategories::kTasks, entries, date))
        return;
    m_device.setValue(key(SettingsKey::syncTasksDate), date);
    m_lastUploadedTasks = entries;
    emit uploaded(SyncCategories::kTasks);
}

void SettingsSync::uploadBeforeQuit()
{
    m_quitting = true;
    if (m_tasksRetry.isActive()) {
        m_tasksRetry.stop();
        m_pending.insert(SyncCategories::kTasks);
    }
    uploadPendingCategories();
    m_quitting = false;
}

void SettingsSync::uploadAll()
{
    for (const SyncCategories::Category &category : SyncCategories::all())
        upload(category.name, true);
}

void SettingsSync::uploadPendingCategories()
{
    for (const SyncCategories::Category &category : SyncCategories::all())
        if (m_pending.contains(category.name))
            upload(category.name);
}

// --- fetches

QVariantMap SettingsSync::readSettingsFile(const QString &path)
{
    // A synced folder can hold anything another device or program put there: only a regular
    // file is read (a link, a device or a FIFO is refused without waiting), up to the limit.
    const RegularFile::Content file = RegularFile::read(path, PropertyListXml::kMaxBytes);
    if (RegularFile::firstTelling(path, file.error))
        qCWarning(lcSync, "%s", qPrintable(file.error));
    if (!file.data)
        return {};
    QString error;
    const std::optional<QVariant> root = PropertyListXml::read(*file.data, &error);
    if (!root) {
        qCWarning(lcSync, "%s is no property list: %s", qPrintable(path), qPrintable(error));
        return {};
    }
    return root->typeId() == QMetaType::QVariantMap ? root->toMap() : QVariantMap();
}

bool SettingsSync::hasCategoryFiles()
{
    for (const SyncCategories::Category &category : SyncCategories::all()) {
        const std::optional<QString> path = SyncFolder::settingsFile(category.name);
        if (path && QFileInfo(*path).isFile())
            return true;
    }
    return false;
}

bool SettingsSync::acceptValue(const QString &name, const QVariant &value) const
{
    if (const int kind = importKindOf(name)) {
        if (!m_importCheck) {
            qCWarning(lcSync, "No import check for %s: not applied", qPrintable(name));
            return false;
        }
        for (const QVariant &element : value.toList()) {
            const QString problem = m_importCheck(element.toMap(), kind);
            if (!problem.isEmpty()) {
                qCWarning(lcSync, "The fetched %s were refused: %s", qPrintable(name),
                          qPrintable(problem));
                return false;
            }
        }
        return true;
    }
    if (name == QLatin1String("v3SmartAddRules")) {
        const QVariantList rules = value.toList();
        if (rules.size() > 500)
            return false;
        for (const QVariant &rule : rules) {
            const QVariantMap map = rule.toMap();
            if (!SmartAddRule::type(map) || !SmartAddRule::resultType(map) ||
                SmartAddRule::word(map).size() > 200) {
                qCWarning(lcSync, "The fetched text snippets hold a rule of no known kind");
                return false;
            }
        }
        return true;
    }
    if (name == QLatin1String("jvListsData")) {
        if (!listFromDictionary(value.toByteArray())) {
            qCWarning(lcSync, "The fetched lists are no archive of our list records");
            return false;
        }
    }
    return true;
}

bool SettingsSync::applyKeys(const QString &category, const QVariantMap &file, const QString &path,
                             bool force)
{
    const SyncCategories::Category *entry = SyncCategories::find(category);
    if (!entry)
        return false;
    QList<std::pair<QString, QVariant>> shared;
    QList<std::pair<QString, QVariant>> device;
    QVariantMap dates;
    bool newerHere = false;
    for (const SyncCategories::Key &settingsKey : entry->keys) {
        const qint64 here = localKeyDate(settingsKey.name);
        const auto found = file.constFind(settingsKey.name);
        if (found == file.cend()) {
            newerHere = newerHere || here >= 0;
            continue;
        }
        const qint64 there = keyDateIn(file, settingsKey.name);
        // Each key as new as its last change on either computer: a key changed here after
        // the other computer's change stays, and goes out with the next upload.
        if (!force && here >= there) {
            newerHere = newerHere || here > there;
            continue;
        }
        if (!SyncCategories::hasKind(*found, settingsKey.kind)) {
            qCWarning(lcSync, "The fetched %s has a value of another kind: not applied",
                      qPrintable(settingsKey.name));
            continue;
        }
        if (const QString why = oversize(*found); !why.isEmpty()) {
            qCWarning(lcSync,
                      "The fetched %s in %s is larger than any setting can be (%s): not "
                      "applied",
                      qPrintable(settingsKey.name), qPrintable(path), qPrintable(why));
            continue;
        }
        if (!acceptValue(settingsKey.name, *found))
            continue;
        (settingsKey.store == SyncCategories::Store::Device ? device : shared)
            .append({settingsKey.name, *found});
        dates.insert(settingsKey.name, qlonglong(there));
    }
    const bool wasApplying = std::exchange(m_applying, true);
    if (!shared.isEmpty())
        m_shared.setValues(shared);
    if (!device.isEmpty())
        m_device.setValues(device);
    m_applying = wasApplying;
    setLocalKeyDates(dates);
    return newerHere;
}

void SettingsSync::noteNewerHere(const QString &category)
{
    if (!m_shared.boolForKey(key(SettingsKey::v3AutoSync)) || m_pending.contains(category))
        return;
    qCDebug(lcSync,
            "%s holds changes made here after the fetched file: uploaded when the "
            "program is left",
            qPrintable(category));
    m_pending.insert(category);
}

bool SettingsSync::mergeConflictCopies(const QString &category, const QString &path)
{
    const QFileInfo main(path);
    const QString prefix = category + kConflictMark;
    QDir folder = main.dir();
    const QStringList copies = folder.entryList({prefix + QStringLiteral("*.plist")},
                                                QDir::Files | QDir::Hidden, QDir::Name);
    bool merged = false;
    for (const QString &name : copies) {
        const QString copyPath = folder.filePath(name);
        const QVariantMap copy = readSettingsFile(copyPath);
        if (copy.isEmpty())
            continue;
        if (category == SyncCategories::kTasks) {
            if (PerItemMerge::fileEntries(copy).size() > kMaxItemEntries) {
                qCWarning(lcSync,
                          "%s holds more per-item entries than any list of tasks: not "
                          "merged",
                          qPrintable(copyPath));
                continue;
            }
            const QVariantMap entries = PerItemMerge::merge(
                localItemData(), PerItemMerge::fileEntries(copy), m_lastUploadedTasks);
            const bool wasApplying = std::exchange(m_applying, true);
            m_shared.setValue(key(SettingsKey::jorvaneData), entries);
            m_applying = wasApplying;
            // Whatever the copy added goes out with the next upload.
            m_pending.insert(SyncCategories::kTasks);
        } else if (category != SyncCategories::kLists ||
                   copy.contains(QStringLiteral("jvConnectedLists"))) {
            applyKeys(category, copy, copyPath, false);
            // The main file may lack what the copy held: the next upload carries it.
            noteNewerHere(category);
        }
        merged = true;
        if (QFile::remove(copyPath))
            qCInfo(lcSync, "Merged and removed the conflict copy %s", qPrintable(copyPath));
        else
            qCWarning(lcSync, "Merged the conflict copy %s but cannot remove it",
                      qPrintable(copyPath));
    }
    return merged;
}

bool SettingsSync::fetch(const QString &category, bool refresh, bool force)
{
    const SyncCategories::Category *entry = SyncCategories::find(category);
    if (!entry)
        return true;
    if (!entry->switchKey.isEmpty() && !m_device.boolForKey(entry->switchKey))
        return true;
    const bool isLists = category == SyncCategories::kLists;
    if (isLists && m_hooks.listMigrationPending && m_hooks.listMigrationPending())
        return true;
    const std::optional<QString> path = SyncFolder::settingsFile(category);
    if (!path)
        return true;
    // A sync engine's copies of a file two computers changed at once: their newer keys are
    // taken in, and the copies go.
    const bool mergedCopies = mergeConflictCopies(category, *path);
    // No computer wrote the category yet: nothing to take over.
    if (!QFileInfo::exists(*path))
        return !mergedCopies;
    const QVariantMap file = readSettingsFile(*path);
    // Unreadable: nothing is applied and the stamp stays.
    if (file.isEmpty())
        return !mergedCopies;
    if (category == SyncCategories::kTasks &&
        PerItemMerge::fileEntries(file).size() > kMaxItemEntries) {
        qCWarning(lcSync, "%s holds more per-item entries than any list of tasks: not applied",
                  qPrintable(*path));
        return true;
    }
    if (isLists && force && m_hooks.clearCompletedTasksCache)
        m_hooks.clearCompletedTasksCache();

    const QVariant stamp = m_device.objectForKey(entry->stampKey);
    const QVariant fileDate = file.value(SyncCategories::kDate);
    const QVariant precise = file.value(kPreciseDate);
    const bool isPrecise = precise.typeId() == QMetaType::LongLong && precise.toLongLong() > 0;
    const bool firstFetch = stamp.typeId() != QMetaType::QDateTime;
    if (!force) {
        // Files that carry their date to the millisecond are told apart by it (two uploads in
        // one second differ); others, as ever, by whole seconds.
        bool changed = firstFetch ||
                       (isPrecise ? stamp.toDateTime().toMSecsSinceEpoch() != precise.toLongLong()
                                  : fileDate.typeId() != QMetaType::QDateTime ||
                                        stamp.toDateTime().toSecsSinceEpoch() !=
                                            fileDate.toDateTime().toSecsSinceEpoch());
        if (!changed && category == SyncCategories::kTasks) {
            const QVariant local = m_shared.objectForKey(key(SettingsKey::jorvaneData));
            changed = local.typeId() == QMetaType::QVariantMap && local.toMap().isEmpty();
        }
        if (!changed)
            return !mergedCopies;
    }
    if (isPrecise)
        m_device.setValue(entry->stampKey,
                          QDateTime::fromMSecsSinceEpoch(precise.toLongLong(), QTimeZone::utc()));
    else if (fileDate.typeId() == QMetaType::QDateTime)
        m_device.setValue(entry->stampKey, fileDate);
    else
        m_device.removeObjectForKey(entry->stampKey);

    if (category == SyncCategories::kTasks) {
        const QVariantMap entries = PerItemMerge::fileEntries(file);
        const QVariantMap local = localItemData();
        const QVariantMap merged = PerItemMerge::merge(local, entries, m_lastUploadedTasks);
        const bool wasApplying = std::exchange(m_applying, true);
        m_shared.setValue(key(SettingsKey::jorvaneData), merged);
        m_applying = wasApplying;
        // The entries taken from the file are no edits of ours.
        if (m_lastUploadedTasks) {
            for (auto it = entries.cbegin(); it != entries.cend(); ++it)
                if (merged.value(it.key()) == it.value())
                    m_lastUploadedTasks->insert(it.key(), it.value());
        }
        emit applied(category);
        if (refresh) {
            post(NotificationNames::RefreshWithTableRefresh);
            JVData::shared().viewState().requestItemsRefresh();
            if (m_hooks.refetchStore)
                m_hooks.refetchStore();
        }
        return false;
    }

    if (isLists) {
        // A file of the current format; an older one never overwrites the lists kept here.
        const bool wrote = file.contains(QStringLiteral("jvConnectedLists"));
        if (wrote && applyKeys(category, file, *path, force))
            noteNewerHere(category);
        emit applied(category);
        if (refresh || (firstFetch && !force)) {
            if (wrote && m_hooks.loadLists)
                m_hooks.loadLists();
            if (m_hooks.clearCalendarCaches)
                m_hooks.clearCalendarCaches();
            if (firstFetch && !force) {
                // The store derived its lists and caches before the first lists arrived: it
                // drops them and fetches everything again a moment later.
                QTimer::singleShot(3000, this, [this] {
                    if (m_hooks.clearCompletedTasksCache)
                        m_hooks.clearCompletedTasksCache();
                    if (m_hooks.clearCalendarCaches)
                        m_hooks.clearCalendarCaches();
                    post(NotificationNames::RefreshLists);
                    if (m_hooks.refetchStore)
                        m_hooks.refetchStore();
                });
            }
            if (wrote && m_hooks.markListsRefresh)
                m_hooks.markListsRefresh();
            else
                post(NotificationNames::RefreshLists);
            if (m_hooks.refetchStore)
                m_hooks.refetchStore();
        }
        return false;
    }

    if (applyKeys(category, file, *path, force))
        noteNewerHere(category);
    if (category == SyncCategories::kQuickActions && m_hooks.loadQuickActions)
        m_hooks.loadQuickActions();
    emit applied(category);
    if (refresh) {
        if (category == SyncCategories::kOthers && m_hooks.moveToToday)
            m_hooks.moveToToday();
        if (category == SyncCategories::kAppearance || category == SyncCategories::kThemes ||
            category == SyncCategories::kOthers) {
            post(NotificationNames::RefreshLists);
            if (m_hooks.refetchStore)
                m_hooks.refetchStore();
        }
    }
    return false;
}

void SettingsSync::fetchAll(bool force)
{
    const bool tasks = !fetch(SyncCategories::kTasks, false, force);
    const bool lists = !fetch(SyncCategories::kLists, false, force);
    fetch(SyncCategories::kBadge, false, force);
    const bool appearance = !fetch(SyncCategories::kAppearance, false, force);
    const bool themes = !fetch(SyncCategories::kThemes, false, force);
    fetch(SyncCategories::kQuickActions, false, force);
    const bool others = !fetch(SyncCategories::kOthers, false, force);
    if (lists) {
        if (m_hooks.loadLists)
            m_hooks.loadLists();
        if (m_hooks.clearCalendarCaches)
            m_hooks.clearCalendarCaches();
        if (m_hooks.markListsRefresh)
            m_hooks.markListsRefresh();
    }
    if (others) {
        if (m_hooks.moveToToday)
            m_hooks.moveToToday();
        post(NotificationNames::RefreshLists);
    } else if (lists || appearance || themes) {
        post(NotificationNames::RefreshLists);
    }
    if ((tasks || lists || appearance || themes || others) && m_hooks.refetchStore)
        m_hooks.refetchStore();
}

QString SettingsSync::lastSyncText(const QString &category) const
{
    const std::optional<QString> path = SyncFolder::settingsFile(category);
    if (!path || !QFileInfo(*path).isFile())
        return {};
    const QVariantMap file = readSettingsFile(*path);
    const QVariant device = file.value(SyncCategories::kDevice);
    if (device.typeId() != QMetaType::QString)
        return {};
    const QVariant date = file.value(SyncCategories::kDate);
    if (date.typeId() != QMetaType::QDateTime)
        return device.toString();
    return device.toString() + QStringLiteral(". ") +
           JVFormatter::shared().dateTimeFormatter().string(date.toDateTime().toLocalTime());
}

// --- per-item data

void SettingsSync::cleanItemData()
{
    if (!m_hooks.openReminderIdentifiers)
        return;
    const QVariant stored = m_shared.objectForKey(key(SettingsKey::jorvaneData));
    if (stored.typeId() != QMetaType::QVariantMap)
        return;
    const std::optional<QSet<QString>> open = m_hooks.openReminderIdentifiers();
    if (!open)
        return;
    const QVariantMap kept = PerItemMerge::prune(stored.toMap(), *open);
    m_device.setInteger(key(SettingsKey::lastCleanDate),
                        toReferenceSeconds(Clock::currentDateTime()));
    m_shared.setValue(key(SettingsKey::jorvaneData), kept);
}

void SettingsSync::appendTempJorvaneData(const QVariantMap &record)
{
    m_tempJorvaneData.append(record);
    if (!m_tempTimer.isActive())
        m_tempTimer.start();
}

void SettingsSync::resolveTempJorvaneData()
{
    static const QString kTitle = QStringLiteral("title");
    static const QString kCreation = QStringLiteral("creationDateInt");
    static const QString kPrevious = QStringLiteral("prevID");
    static const QString kIsAttachments = QStringLiteral("isAttachments");
    QList<QVariantMap> kept;
    bool dataApplied = false;
    for (const QVariantMap &record : std::as_const(m_tempJorvaneData)) {
        const QString previous = record.value(kPrevious).toString();
        const QVariant title = record.value(kTitle);
        const QVariant creation = record.value(kCreation);
        std::optional<QString> identifier;
        if (title.typeId() == QMetaType::QString && creation.typeId() == QMetaType::LongLong &&
            m_hooks.reminderIdentifier)
            identifier = m_hooks.reminderIdentifier(title.toString(), creation.toLongLong());
        if (!identifier) {
            // Keyed by the saved identifier: a record whose reminder never comes is dropped
            // after ten tries instead of keeping the look going until the program ends.
            const QString tryKey =
                previous + QLatin1Char('\n') + record.value(kIsAttachments).toString();
            const int tries = ++m_tempTries[tryKey];
            if (tries < kTempMaxTries)
                kept.append(record);
            else
                m_tempTries.remove(tryKey);
            continue;
        }
        if (record.value(kIsAttachments).toBool()) {
            if (!previous.isEmpty() && !identifier->isEmpty() && previous != *identifier) {
                const QString base = SyncFolder::activeAttachments();
                const QString from = base + QLatin1Char('/') + SyncFolder::safeComponent(previous);
                const QString to = base + QLatin1Char('/') + SyncFolder::safeComponent(*identifier);
                if (SyncFolder::liesInside(base, from) && !QFileInfo::exists(to) &&
                    QDir().rename(from, to))
                    syncAttachments();
            }
            continue;
        }
        QVariantMap entry = record;
        entry.remove(kTitle);
        entry.remove(kCreation);
        QVariantMap all = localItemData();
        if (!identifier->isEmpty()) {
            if (!previous.isEmpty() && previous != *identifier)
                all.remove(previous);
            all.insert(*identifier, entry);
            m_shared.setValue(key(SettingsKey::jorvaneData), all);
        }
        dataApplied = true;
    }
    m_tempJorvaneData = kept;
    if (!kept.isEmpty()) {
        m_tempTimer.start();
        return;
    }
    NotificationCenter::defaultCenter().post(QString(NotificationNames::FocusOnChanged), nullptr,
                                             {{QStringLiteral("identifier"), QString()}});
    if (dataApplied)
        uploadTasks();
}

// --- attachments

void SettingsSync::syncAttachments()
{
    std::optional<QString> container;
    if (m_device.boolForKey(key(SettingsKey::syncAttachments))) {
        container = SyncFolder::containerAttachments();
        // Files still arriving: the index waits for the whole folder.
        if (container && !downloadedAllCloudFiles())
            return;
    }
    const AttachmentIndex::Index index =
        AttachmentIndex::rebuild(container, SyncFolder::localAttachments());
    QVariantMap stored;
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        stored.insert(it.key(), it.value());
    if (m_shared.objectForKey(key(SettingsKey::attachmentsData)) == QVariant(stored))
        return;
    JVData &data = JVData::shared();
    const QMap<QString, QStringList> before = data.attachmentsData();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!index.contains(it.key()))
            data.setAttachments(it.key(), {});
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        data.setAttachments(it.key(), it.value());
    m_shared.setValue(key(SettingsKey::attachmentsData), stored);
    QTimer::singleShot(10, this, [] {
        post(NotificationNames::RefreshWithTableRefresh);
        JVData::shared().viewState().requestItemsRefresh();
        post(NotificationNames::RefreshAddPageAttachmentsRelated);
    });
}

void SettingsSync::removeItemData(const QString &externalIdentifier)
{
    QVariantMap all = localItemData();
    if (all.remove(externalIdentifier) > 0) {
        m_shared.setValue(key(SettingsKey::jorvaneData), all);
        JVData::shared().setTasksEditedLocallyCheckingForCloudSync(true);
    }
    // The attachment folders themselves were held for undo by the deletion; the index drops
    // them.
    if (JVData::shared().attachmentsData().contains(externalIdentifier))
        syncAttachments();
}

// --- the folder watcher and the change trigger

void SettingsSync::startWatching()
{
    if (const std::optional<QString> root = SyncFolder::usable())
        m_watcher.start(*root);
    else
        m_watcher.stop();
}

void SettingsSync::stopWatching()
{
    m_watcher.stop();
    // Held back only because a file was still arriving (often one of this computer's own, just
    // written): with the watch stopped nothing is arriving any more.
    uploadPendingCategories();
}

void SettingsSync::importChangedFiles(const QStringList &relativePaths)
{
    const bool autoSync = m_shared.boolForKey(key(SettingsKey::v3AutoSync));
    const QString settingsPrefix = QStringLiteral("Documents/Settings/");
    const QString attachmentsPrefix = QStringLiteral("Documents/Attachments");
    bool attachments = false;
    for (const QString &path : relativePaths) {
        if (path.startsWith(attachmentsPrefix)) {
            attachments = true;
            continue;
        }
        if (!autoSync)
            continue;
        if (path == SyncTrigger::recordPath()) {
            const std::optional<QString> root = SyncFolder::usable();
            const std::optional<QString> target =
                root ? SyncTrigger::recordTarget(*root + QLatin1Char('/') + path) : std::nullopt;
            if (target && *target != m_trigger.targetIdentifier())
                fetchAll(false);
            continue;
        }
        if (!path.startsWith(settingsPrefix))
            continue;
        const QString name = path.mid(settingsPrefix.size());
        if (!name.endsWith(QLatin1String(".plist")) || name.contains(QLatin1Char('/')))
            continue;
        // A conflict copy is merged by the fetch of its category.
        const qsizetype conflict = name.indexOf(kConflictMark);
        const QString category = conflict > 0 ? name.left(conflict) : name.chopped(6);
        if (category == SyncCategories::kBadge || category == SyncCategories::kQuickActions)
            fetch(category, false, false);
        else if (SyncCategories::find(category))
            fetch(category, true, false);
    }
    if (attachments)
        syncAttachments();
}

void SettingsSync::saveBadgeRecord()
{
    m_trigger.saveBadgeRecord();
}

} // namespace jv
