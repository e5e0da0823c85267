// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/JVWidgetManager.h"

#include "extensions/widgets/data/WidgetStore.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreDates.h"
#include "model/JVUser.h"
#include "model/ListDictionary.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

#include <array>

Q_LOGGING_CATEGORY(lcWidgetData, "jorvane.widgets.data")

namespace jv {

namespace {

// A cache file's content; none when it is missing or cannot be read or decoded (a read error
// is logged, the rest is silent).
std::optional<QByteArray> readCache(const QString &name)
{
    const std::optional<QString> path = ContainerFiles::filePath(name);
    if (!path)
        return std::nullopt;
    QString error;
    std::optional<QByteArray> data = ContainerFiles::read(*path, &error);
    if (!data && !error.isEmpty())
        qCWarning(lcWidgetData, "cannot read %s: %s", qPrintable(*path), qPrintable(error));
    return data;
}

int taskCount(const ContainerFiles::ItemsByList &byList, const std::optional<QString> &identifier)
{
    if (!identifier)
        return 0;
    const auto it = byList.constFind(*identifier);
    if (it == byList.cend())
        return 0;
    return int(
        std::count_if(it->cbegin(), it->cend(), [](const JVItem &item) { return item.isTask; }));
}

const std::array<QString, 5> kCacheNames = {
    ContainerFiles::kTasksWidget, ContainerFiles::kTasksInListWidget,
    ContainerFiles::kTasksInListWidgetCompleted, ContainerFiles::kEvents,
    ContainerFiles::kCalendarCache};

} // namespace

JVWidgetManager &JVWidgetManager::shared()
{
    static JVWidgetManager *instance = new JVWidgetManager;
    return *instance;
}

void JVWidgetManager::runInitialSetupOnMainQueue()
{
    QMetaObject::invokeMethod(
        this, [this] { runInitialSetup(); }, Qt::QueuedConnection);
}

QByteArray JVWidgetManager::cacheFileVersion(const QString &name)
{
    const std::optional<QString> path = ContainerFiles::filePath(name);
    return path ? WidgetListFile::fileVersion(*path) : QByteArray();
}

bool JVWidgetManager::readChanged(const QString &name,
                                  const std::function<bool(const QByteArray &)> &decode)
{
    const QByteArray version = cacheFileVersion(name);
    if (!version.isEmpty() && m_cacheVersions.value(name) == version)
        return true;
    m_cacheVersions.remove(name);
    const std::optional<QByteArray> data = readCache(name);
    if (!data)
        return false;
    ++m_cacheDecodeCount;
    if (!decode(*data))
        return false;
    // Read before the file's version was taken: a file replaced meanwhile is read again next
    // time, which costs a decode and loses nothing.
    if (!version.isEmpty() && version == cacheFileVersion(name))
        m_cacheVersions.insert(name, version);
    return true;
}

void JVWidgetManager::runInitialSetup()
{
    // Inside the window the last setup's data serves, unless a cache file was replaced since:
    // a reload asked for right after the files changed must see them.
    if (m_setupRunning) {
        const bool replaced =
            std::any_of(kCacheNames.cbegin(), kCacheNames.cend(), [this](const QString &name) {
                const QByteArray seen =
                    name == ContainerFiles::kTasksWidget         ? m_tasksFile.seenVersion
                    : name == ContainerFiles::kEvents            ? m_eventsFile.seenVersion
                    : name == ContainerFiles::kTasksInListWidget ? m_listVersion
                                                                 : m_cacheVersions.value(name);
                return seen != cacheFileVersion(name);
            });
        if (!replaced)
            return;
    }
    m_setupRunning = true;
    ++m_setupCount;
    // One timer for the window: a reset (tests) stops it, so no earlier window ends a later one.
    if (!m_setupWindow) {
        m_setupWindow = new QTimer(this);
        m_setupWindow->setSingleShot(true);
        connect(m_setupWindow, &QTimer::timeout, this, [this] { m_setupRunning = false; });
    }
    m_setupWindow->start(m_timing.setupWindowMs);

    // The list colours and the events come from the store's services even before the host
    // connects to the store.
    WidgetStore::installServices();
    JVUser::shared().registerDefaults();
    loadWidgetThemes();
    m_fileLoaded.store(false);
    loadLists();
    loadCalendarCache();
    const bool loaded = loadCacheFiles();
    // The view-state dates the item selection reads.
    const QDateTime today = StoreDates::startOfDay(Clock::currentDateTime());
    JVData::shared().setToday(today);
    JVData::shared().setCurrentDate(today);
    // "events" holds the application's event window, which it keeps around today, and the
    // list computations take only events inside the window around the store's centre. Before
    // the process connects a store of its own (the first tick or refresh) it has no centre:
    // without this, a list that shows its calendars would draw no events until then and all
    // of them after, with its rows and "N More" changing at a tick by more than the task.
    JVDB::shared().setStandardEventsDate(today);
    if (loaded)
        m_fileLoaded.store(true);
    emit setupFinished();
}

void JVWidgetManager::loadWidgetThemes()
{
    m_widgetThemes = WidgetThemes::themeTable(JVUser::shared().object(SettingsKey::widgetThemes));
    m_themesLoaded = true;
}

void JVWidgetManager::loadLists()
{
    const QVariant data = JVUser::shared().object(SettingsKey::jvListsData);
    if (data.typeId() != QMetaType::QByteArray)
        return;
    if (std::optional<QList<List>> lists = listFromDictionary(data.toByteArray()))
        m_listsArray = *lists;
}

void JVWidgetManager::loadCalendarCache()
{
    readChanged(ContainerFiles::kCalendarCache, [](const QByteArray &data) {
        const std::optional<QHash<QString, QColor>> colors =
            ContainerFiles::colorsFromArchive(data);
        if (colors)
            JVData::shared().setDiskCachedCalendarColor(*colors);
        return colors.has_value();
    });
}

bool JVWidgetManager::noteLazyFile(const QString &name, LazyFile &file,
                                   const std::function<void()> &clear)
{
    const QByteArray version = cacheFileVersion(name);
    file.seenVersion = version;
    if (version.isEmpty() || m_cacheVersions.value(name) != version) {
        m_cacheVersions.remove(name);
        if (version.isEmpty())
            clear();
        file.due = !version.isEmpty();
    }
    return !version.isEmpty();
}

void JVWidgetManager::decodeLazyFile(const QString &name, LazyFile &file,
                                     const std::function<bool(const QByteArray &)> &decode,
                                     const std::function<void()> &clear)
{
    if (!std::exchange(file.due, false))
        return;
    if (!readChanged(name, decode))
        clear();
    // What the file's bytes and their decoding took goes back to the system.
    ContainerFiles::releaseFreeMemory();
}

void JVWidgetManager::tellUnreadable(const QString &name) const
{
    // Once for each version of the file: every setup reads a file it could not read again.
    const QByteArray version = cacheFileVersion(name);
    const auto told = m_toldUnreadable.constFind(name);
    if (told != m_toldUnreadable.cend() && *told == version)
        return;
    m_toldUnreadable.insert(name, version);
    qCWarning(lcWidgetData, "%s is ignored: it holds no archive of its kind",
              qPrintable(ContainerFiles::filePath(name).value_or(name)));
}

bool JVWidgetManager::indexLists(const QByteArray &data, bool tell)
{
    return takeListIndex(WidgetListFile::index(data), tell);
}

bool JVWidgetManager::takeListIndex(std::optional<WidgetListFile::Index> index, bool tell)
{
    if (!index && tell)
        tellUnreadable(ContainerFiles::kTasksInListWidget);
    m_listIndex = index ? std::move(*index) : WidgetListFile::Index();
    // What was decoded from the file before serves a list whose record is unchanged.
    m_previousLists = std::exchange(m_decodedLists, {});
    return index.has_value();
}

bool JVWidgetManager::loadCacheFiles()
{
    if (!ContainerFiles::dataFolder())
        return false;
    // Each array is replaced whole when its file changed, else kept as it is.
    // "tasks-w" and "events" only have to be there; each is decoded when a widget asks for it.
    const bool tasksRead =
        noteLazyFile(ContainerFiles::kTasksWidget, m_tasksFile, [this] { m_tasks = {}; });
    const bool eventsRead =
        noteLazyFile(ContainerFiles::kEvents, m_eventsFile, [this] { m_events = {}; });
    // "tasksInList-w" is walked once per version for where each list lies; a list's tasks are
    // decoded when a widget shows that list.
    const QByteArray listVersion = cacheFileVersion(ContainerFiles::kTasksInListWidget);
    bool byListRead = !listVersion.isEmpty() && listVersion == m_listVersion;
    if (!byListRead) {
        m_listVersion.clear();
        // Walked in the file itself: the file is tens of megabytes, of which the widgets read
        // the records of the few lists they show.
        if (const std::optional<QString> path =
                ContainerFiles::filePath(ContainerFiles::kTasksInListWidget)) {
            WidgetListFile::FileIndex walked = WidgetListFile::indexFile(*path);
            if (RegularFile::firstTelling(*path, walked.error) && !walked.error.isEmpty())
                qCWarning(lcWidgetData, "cannot read %s: %s", qPrintable(*path),
                          qPrintable(walked.error));
            if (!walked.missing && walked.error.isEmpty()) {
                ++m_cacheDecodeCount;
                byListRead = takeListIndex(std::move(walked.index));
                // The version of the bytes walked: a record is read from the file only while
                // it is still that one.
                if (byListRead)
                    m_listVersion = walked.version;
            }
        }
        if (!byListRead)
            indexLists({}, false);
    }
    const bool completedRead =
        readChanged(ContainerFiles::kTasksInListWidgetCompleted, [this](const QByteArray &data) {
            std::optional<ContainerFiles::ItemsByList> map =
                ContainerFiles::itemsByListFromArchive(data);
            m_completedToday = map ? std::move(*map) : ContainerFiles::ItemsByList();
            return map.has_value();
        });
    if (!completedRead)
        m_completedToday.clear();
    for (List &list : m_listsArray) {
        const auto entry =
            list.identifier ? m_listIndex.constFind(*list.identifier) : m_listIndex.cend();
        list.count = entry != m_listIndex.cend() ? entry->taskCount : 0;
        list.completedCount = completedRead ? taskCount(m_completedToday, list.identifier) : 0;
    }
    ContainerFiles::releaseFreeMemory();
    return tasksRead && byListRead && eventsRead;
}

bool JVWidgetManager::decodeArrayFile(const QString &name, const QByteArray &data,
                                      WidgetListFile::DecodedItems &decoded) const
{
    std::optional<WidgetListFile::DecodedItems> items = WidgetListFile::decodeArray(data, &decoded);
    if (items)
        m_itemDecodeCount += items->decoded;
    else
        tellUnreadable(name);
    decoded = items ? std::move(*items) : WidgetListFile::DecodedItems();
    return items.has_value();
}

const QList<JVItem> &JVWidgetManager::tasksArray() const
{
    auto *self = const_cast<JVWidgetManager *>(this);
    self->decodeLazyFile(
        ContainerFiles::kTasksWidget, self->m_tasksFile,
        [this](const QByteArray &data) {
            return decodeArrayFile(ContainerFiles::kTasksWidget, data, m_tasks);
        },
        [this] { m_tasks = {}; });
    return m_tasks.items;
}

const QList<JVItem> &JVWidgetManager::eventsArray() const
{
    auto *self = const_cast<JVWidgetManager *>(this);
    self->decodeLazyFile(
        ContainerFiles::kEvents, self->m_eventsFile,
        [this](const QByteArray &data) {
            m_eventsAdopted = false;
            return decodeArrayFile(ContainerFiles::kEvents, data, m_events);
        },
        [this] {
            m_events = {};
            m_eventsAdopted = false;
        });
    return m_events.items;
}

void JVWidgetManager::adoptEvents() const
{
    const QList<JVItem> &events = eventsArray();
    if (std::exchange(m_eventsAdopted, true))
        return;
    JVDB::shared().adoptCachedEvents(ItemArray(events));
}

QList<JVItem> JVWidgetManager::tasksInList(const QString &identifier) const
{
    const auto decoded = m_decodedLists.constFind(identifier);
    if (decoded != m_decodedLists.cend())
        return decoded->decoded.items;
    if (!m_listIndex.contains(identifier))
        return {};
    auto *self = const_cast<JVWidgetManager *>(this);
    // Only the list's record is read from the file, while it is still the one the setup
    // walked. When it was replaced since, the new one is read whole and walked first.
    const std::optional<QString> path =
        ContainerFiles::filePath(ContainerFiles::kTasksInListWidget);
    if (!path)
        return {};
    std::optional<QByteArray> record;
    if (const auto entry = m_listIndex.constFind(identifier); entry != m_listIndex.cend())
        record = WidgetListFile::readRecordBytes(*path, *entry, m_listVersion);
    if (!record) {
        const QByteArray before = cacheFileVersion(ContainerFiles::kTasksInListWidget);
        const std::optional<QByteArray> data = readCache(ContainerFiles::kTasksInListWidget);
        if (!data)
            return {};
        self->m_listVersion.clear();
        if (!self->indexLists(*data))
            return {};
        if (before == cacheFileVersion(ContainerFiles::kTasksInListWidget))
            self->m_listVersion = before;
        const auto entry = m_listIndex.constFind(identifier);
        if (entry == m_listIndex.cend())
            return {};
        record = WidgetListFile::recordBytes(*data, *entry);
    }
    // The application rewrites the file whole after any change: of a list's record only the
    // items whose bytes are not those of an item decoded before are decoded, and a list whose
    // items are all the same keeps what was decoded from it.
    DecodedList list;
    const auto previous = self->m_previousLists.constFind(identifier);
    const WidgetListFile::DecodedItems *earlier =
        previous != self->m_previousLists.cend() && previous->readable ? &previous->decoded
                                                                       : nullptr;
    std::optional<WidgetListFile::DecodedItems> items =
        WidgetListFile::decodeRecord(*record, earlier);
    if (!items) {
        ++m_listDecodeCount;
        qCWarning(lcWidgetData, "the tasks of list %s in %s cannot be read", qPrintable(identifier),
                  qPrintable(ContainerFiles::kTasksInListWidget));
    } else {
        m_itemDecodeCount += items->decoded;
        if (earlier && items->decoded == 0 && items->digests == earlier->digests)
            items->items = earlier->items;
        else
            ++m_listDecodeCount;
        list.readable = true;
        list.decoded = std::move(*items);
    }
    self->m_previousLists.remove(identifier);
    const QList<JVItem> kept = self->m_decodedLists.insert(identifier, list)->decoded.items;
    ContainerFiles::releaseFreeMemory();
    return kept;
}

WidgetTheme JVWidgetManager::themeDictionary(const QString &themeId, const QString &themeDarkId,
                                             WidgetColorScheme scheme)
{
    if (!m_themesLoaded)
        loadWidgetThemes();
    return WidgetThemes::themeDictionary(m_widgetThemes, themeId, themeDarkId, scheme);
}

void JVWidgetManager::connectStore()
{
    if (m_storeConnected)
        return;
    m_storeConnected = true;
    connect(&JVDB::shared(), &JVDB::syncIndicatorChanged, this, [this](bool running) {
        if (!running)
            fetchFinished();
    });
}

void JVWidgetManager::refreshData(std::function<void()> completion)
{
    m_refreshFinished.store(false);
    m_refreshRequestCount.store(0);
    // A refresh asked for while one runs joins it: both completions run when its files are
    // written, so neither caller waits forever.
    if (completion) {
        if (std::function<void()> earlier = std::exchange(m_refreshCompletion, {}))
            m_refreshCompletion = [earlier, completion] {
                earlier();
                completion();
            };
        else
            m_refreshCompletion = std::move(completion);
    }
    m_refreshRunning = true;
    ++m_refreshGeneration;
    WidgetStore::start();
    connectStore();
    // A fetch already running began before what this refresh is to bring (a write just made):
    // its end is not this cycle's; the store fetches again after it.
    m_staleFetches = JVDB::shared().isRunning() ? 1 : 0;
    JVDB::shared().refreshData();
}

void JVWidgetManager::fetchFinished()
{
    if (!m_refreshRunning || JVDB::shared().isRunning())
        return;
    if (m_staleFetches > 0) {
        --m_staleFetches;
        return;
    }
    m_refreshRunning = false;
    // A container-file write the store queued before this fetch ended may still be under way
    // on its file queue: the widgets' files are written, and the cycle reported done, only
    // once it is on disk, or the reload stamp would send the widgets to the old files (and a
    // write of ours could be replaced by the older one finishing after it).
    const int generation = m_refreshGeneration;
    auto written = [this, generation] {
        // A refresh asked for meanwhile writes the files and runs the completions itself.
        if (generation == m_refreshGeneration && !m_refreshRunning)
            writeFilesAndFinish();
    };
    if (!JVDB::shared().fileQueue().async([] {}, this, written))
        written();
}

void JVWidgetManager::writeFilesAndFinish()
{
    // Only the widgets' own files: the lists and the application's caches stay the
    // application's. Without any "events" (the application never ran) the fetched ones are
    // written too, so the widgets can draw.
    JVDB::shared().saveWidgetFiles();
    if (const std::optional<QString> events = ContainerFiles::filePath(ContainerFiles::kEvents);
        events && !QFileInfo::exists(*events)) {
        if (const std::optional<QString> folder = ContainerFiles::dataFolder())
            ContainerFiles::makeFolder(*folder);
        const ItemArray &fetched = JVDB::shared().eventsArray();
        QList<JVItem> items;
        items.reserve(fetched.size());
        for (qsizetype i = 0; i < fetched.size(); ++i)
            items.append(fetched.at(i));
        if (const std::optional<QString> error =
                ContainerFiles::writeAtomically(*events, ContainerFiles::archiveItems(items)))
            qCWarning(lcWidgetData, "cannot write %s: %s", qPrintable(*events), qPrintable(*error));
    }
    if (std::function<void()> completion = std::exchange(m_refreshCompletion, {}))
        completion();
    const int generation = m_refreshGeneration;
    QTimer::singleShot(m_timing.refreshFinishDelayMs, this, [this, generation] {
        if (generation == m_refreshGeneration)
            m_refreshFinished.store(true);
    });
}

void JVWidgetManager::reset()
{
    if (m_setupWindow)
        m_setupWindow->stop();
    m_tasks = {};
    m_tasksFile = {};
    m_events = {};
    m_eventsFile = {};
    m_eventsAdopted = false;
    m_listIndex.clear();
    m_listVersion.clear();
    m_decodedLists.clear();
    m_previousLists.clear();
    m_listDecodeCount = 0;
    m_itemDecodeCount = 0;
    m_listsArray.clear();
    m_widgetThemes.clear();
    m_themesLoaded = false;
    m_setupRunning = false;
    m_setupCount = 0;
    m_cacheDecodeCount = 0;
    m_cacheVersions.clear();
    m_toldUnreadable.clear();
    m_completedToday.clear();
    m_fileLoaded.store(false);
    m_refreshCompletion = {};
    // A cycle still waiting for the store's queued writes ends with nothing to do.
    ++m_refreshGeneration;
    m_refreshRequestCount.store(0);
    m_refreshFinished.store(false);
    m_refreshRunning = false;
    m_staleFetches = 0;
    m_widgetCompleted.clear();
    m_timing = Timing();
}

} // namespace jv
