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

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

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

void JVWidgetManager::runInitialSetup()
{
    if (m_setupRunning)
        return;
    m_setupRunning = true;
    ++m_setupCount;
    QTimer::singleShot(m_timing.setupWindowMs, this, [this] { m_setupRunning = false; });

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
    const std::optional<QByteArray> data = readCache(ContainerFiles::kCalendarCache);
    if (!data)
        return;
    if (const std::optional<QHash<QString, QColor>> colors =
            ContainerFiles::colorsFromArchive(*data))
        JVData::shared().setDiskCachedCalendarColor(*colors);
}

bool JVWidgetManager::loadCacheFiles()
{
    if (!ContainerFiles::dataFolder())
        return false;
    QList<JVItem> tasks;
    ContainerFiles::ItemsByList byList;
    QList<JVItem> events;
    bool tasksRead = false;
    bool byListRead = false;
    bool eventsRead = false;
    if (const std::optional<QByteArray> data = readCache(ContainerFiles::kTasksWidget)) {
        if (std::optional<QList<JVItem>> items = ContainerFiles::itemsFromArchive(*data)) {
            tasks = std::move(*items);
            tasksRead = true;
        }
    }
    if (const std::optional<QByteArray> data = readCache(ContainerFiles::kTasksInListWidget)) {
        if (std::optional<ContainerFiles::ItemsByList> map =
                ContainerFiles::itemsByListFromArchive(*data)) {
            byList = std::move(*map);
            byListRead = true;
        }
    }
    std::optional<ContainerFiles::ItemsByList> completed;
    if (const std::optional<QByteArray> data =
            readCache(ContainerFiles::kTasksInListWidgetCompleted))
        completed = ContainerFiles::itemsByListFromArchive(*data);
    if (const std::optional<QByteArray> data = readCache(ContainerFiles::kEvents)) {
        if (std::optional<QList<JVItem>> items = ContainerFiles::itemsFromArchive(*data)) {
            events = std::move(*items);
            eventsRead = true;
        }
    }
    QList<List> lists = m_listsArray;
    for (List &list : lists) {
        if (byListRead)
            list.count = taskCount(byList, list.identifier);
        if (completed)
            list.completedCount = taskCount(*completed, list.identifier);
    }
    // Swapped in whole: a reader sees this setup's arrays or the last one's.
    m_tasksArray = std::move(tasks);
    m_tasksInList = std::move(byList);
    m_eventsArray = std::move(events);
    m_listsArray = std::move(lists);
    return tasksRead && byListRead && eventsRead;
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
    JVDB::shared().refreshData();
}

void JVWidgetManager::fetchFinished()
{
    if (!m_refreshRunning || JVDB::shared().isRunning())
        return;
    m_refreshRunning = false;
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
    m_tasksArray.clear();
    m_tasksInList.clear();
    m_eventsArray.clear();
    m_listsArray.clear();
    m_widgetThemes.clear();
    m_themesLoaded = false;
    m_setupRunning = false;
    m_setupCount = 0;
    m_fileLoaded.store(false);
    m_refreshCompletion = {};
    m_refreshRequestCount.store(0);
    m_refreshFinished.store(false);
    m_refreshRunning = false;
    m_widgetCompleted.clear();
    m_timing = Timing();
}

} // namespace jv
