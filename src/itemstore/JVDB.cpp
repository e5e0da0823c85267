// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/JVDB.h"

#include "itemstore/CalendarColorCache.h"
#include "itemstore/ContainerFileWriter.h"
#include "itemstore/ContainerFiles.h"
#include "itemstore/ItemStoreInstances.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/StoreBridge.h"
#include "itemstore/StoreChangeRefresher.h"
#include "model/JVUser.h"
#include "model/ModelUtils.h"
#include "model/NotificationNames.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>

#include <QColor>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace jv {

namespace {

QString newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QVariantMap rule(std::initializer_list<std::pair<const char *, QVariant>> entries)
{
    QVariantMap map;
    for (const auto &[key, value] : entries)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

// One of the smart lists a new installation starts with.
struct DefaultSmartList
{
    QString title = {};
    ListType type = ListType::NewFilter;
    int icon = 0;
    QColor color = {};
    QList<QVariantMap> filters = {};
    int defaultView = 0;
    bool showCalendars = true;
};

List smartList(const DefaultSmartList &list)
{
    return List::make({.identifier = newIdentifier(),
                       .title = list.title,
                       .icon = list.icon,
                       .color = list.color,
                       .reminderCalendars = QStringList(),
                       .eventCalendars = QStringList(),
                       .type = list.type,
                       .showCalendars = list.showCalendars,
                       .defaultView = list.defaultView,
                       .filters = list.filters});
}

} // namespace

JVDB &JVDB::shared()
{
    return ItemStoreInstances::jvdb();
}

JVDB::JVDB()
    : m_listsArray(defaultLists())
    , m_workQueue(QStringLiteral("JVDB.Work"))
    , m_fileQueue(QStringLiteral("JVDB.Files"))
{}

JVDB::~JVDB()
{
    // The refresh's jobs may still hand a write to the file queue.
    m_workQueue.shutdown();
    m_fileQueue.shutdown();
}

QList<List> JVDB::defaultLists()
{
    const qlonglong scheduled = 1;
    QString withinDays = QCoreApplication::translate("Jorvane", "Within %i days");
    withinDays.replace(QStringLiteral("%i"), QStringLiteral("3"));
    return {
        List::folder(QCoreApplication::translate("Jorvane", "Smart Lists")),
        smartList({.title = QCoreApplication::translate("Jorvane", "All Lists"),
                   .type = ListType::All,
                   .icon = 20,
                   .color = QColor(39, 69, 95)}),
        smartList({.title = QCoreApplication::translate("Jorvane", "Today"),
                   .icon = 291,
                   .color = QColor(230, 103, 89),
                   .filters = {rule({{"type", scheduled}, {"not", false}, {"today", true}})}}),
        smartList({.title = QCoreApplication::translate("Jorvane", "High Priorities"),
                   .icon = 274,
                   .color = QColor(251, 1, 91),
                   .filters = {rule({{"type", qlonglong(7)}, {"high", true}})}}),
        smartList({.title = QCoreApplication::translate("Jorvane", "Overdue"),
                   .icon = 271,
                   .color = QColor::fromRgbF(0.886f, 0.141f, 0.0f),
                   .filters = {rule({{"type", scheduled}, {"not", false}, {"overdue", true}})}}),
        smartList(
            {.title = withinDays,
             .icon = 238,
             .color = QColor(255, 146, 125),
             .filters = {rule({{"type", scheduled}, {"not", false}, {"ndays", qlonglong(3)}})},
             .defaultView = 10}),
        smartList({.title = QCoreApplication::translate("Jorvane", "Recent"),
                   .icon = 267,
                   .color = QColor(64, 139, 209),
                   .filters = {rule({{"type", qlonglong(4)}, {"count", qlonglong(10)}})},
                   .defaultView = 10}),
        smartList(
            {.title = QStringLiteral("#Later"),
             .icon = 226,
             .color = QColor(149, 197, 227),
             .filters = {rule({{"type", qlonglong(6)}, {"text", QStringLiteral("#Later")}})}}),
        smartList(
            {.title = QCoreApplication::translate("Jorvane", "5 Scheduled tasks"),
             .icon = 372,
             .color = QColor(230, 103, 29),
             .filters = {rule({{"type", scheduled}, {"not", false}, {"count", qlonglong(5)}})},
             .defaultView = 10}),
        smartList({.title = QCoreApplication::translate("Jorvane", "10 Recently Completed Tasks"),
                   .icon = 227,
                   .color = QColor(152, 211, 159),
                   .filters = {rule({{"type", qlonglong(9)}, {"count", qlonglong(10)}})},
                   .defaultView = 10,
                   .showCalendars = false}),
        List::folder(QCoreApplication::translate("Jorvane", "Lists")),
    };
}

void JVDB::setup()
{
    m_published.standardEventsDate = JVData::shared().today();
    if (needsListMigration())
        migrateLists();
    else
        loadLists();
    loadCalendarColorCache();
    if (storeHasIndex()) {
        // The store's index answers the first fetch in a fraction of the time the archives take
        // to decode, and it has every completed task: neither the container files nor the
        // completed-task cache are read. The cache file goes, so that a later start without an
        // index does not take an outdated one for the completed tasks it leaves out.
        m_usesCompletedTasksFile = false;
        clearCompletedTasksCache();
        // What the window showed at the end of the last run is painted while the store loads.
        if (m_usesStartImage) {
            loadStartImageInBackground();
            connect(&StoreBridge::shared(), &StoreBridge::eventStoreChanged, this,
                    &JVDB::noteStoreChanged, Qt::UniqueConnection);
        }
    } else {
        loadFilesInBackground();
        // The completed-task cache is decoded while the store is read, not after it.
        if (!JVUser::shared().boolValue(SettingsKey::hidePastCompletedTasks))
            loadCompletedTasksFile();
    }
    // The files a write left unfinished (the program ended first) are written at the next save.
    if (const std::optional<QString> pending =
            ContainerFiles::filePath(ContainerFiles::kWritesPending);
        pending && QFileInfo::exists(*pending))
        m_refresh.needFileSave = true;
    loadQuickActions();

    StoreChangeRefresher &changes = StoreChangeRefresher::shared();
    changes.stopObserving();
    changes.startObserving();

    if (!m_observingFocusFilter) {
        m_observingFocusFilter = true;
        Defaults &suite = JVUser::shared().defaults();
        suite.observe(settingsKeyName(SettingsKey::focusFilterActive), this,
                      [this] { focusFilterActiveChanged(); });
        // Other lists under a filter that stays on change the arrays only; the three keys of
        // one change arrive together and are taken in once.
        for (const SettingsKey key :
             {SettingsKey::focusFilterLists, SettingsKey::focusFilterCalendars})
            suite.observe(settingsKeyName(key), this, [this] {
                if (!JVUser::shared().boolValue(SettingsKey::focusFilterActive))
                    return;
                PerformScheduler::shared().cancel(this, PerformNames::focusFilterActiveChanged);
                PerformScheduler::shared().perform(this, PerformNames::focusFilterActiveChanged,
                                                   0.0, [this] { focusFilterActiveChanged(); });
            });
    }
}

void JVDB::focusFilterActiveChanged()
{
    NotificationCenter::defaultCenter().post(NotificationNames::FocusFilterChanged);
    emit focusFilterChanged();
    refreshData();
}

void JVDB::toggleFocusFilter()
{
    if (!JVUser::shared().boolValue(SettingsKey::focusFilterActive))
        return;
    const bool sounds = JVUser::shared().boolValue(SettingsKey::sound3);
    m_isFocusFilterOn = !m_isFocusFilterOn;
    if (sounds)
        NotificationServices::shared().soundEffect(m_isFocusFilterOn ? 6 : 9);
    refreshData();
}

void JVDB::clearCalendarCaches()
{
    m_refresh.needCalendarCheck = true;
    m_calendarSets.allRemindersLists.reset();
    m_calendarSets.allEventCalendars.reset();
    m_calendarSets.selectedEventCalendars.reset();
    m_calendarSets.selectedRemindersLists.reset();
}

void JVDB::resetEventStore()
{
    StoreBridge &bridge = StoreBridge::shared();
    if (calstore::CalendarStore *store = bridge.eventStore())
        store->reset();
    bridge.requireFullFetch();
    clearCalendarCaches();
}

void JVDB::scheduleEventStoreRefresh()
{
    // The store never needs the connection reset that older systems made between a write and
    // its commit. The commit that follows is read back by a fetch of everything.
    StoreBridge::shared().requireFullFetch();
}

// --- what the writers report

// Our own writes are read back by a fetch of everything: the store need not report them as
// changes, and the published tasks were changed in place.
void JVDB::markDirectWrite()
{
    m_refresh.needFileSave = true;
    StoreBridge::shared().requireFullFetch();
}

void JVDB::markDeviceWrite()
{
    markDirectWrite();
    m_refresh.actionRanOnDevice = true;
}

void JVDB::markEditsCommitted()
{
    markDeviceWrite();
    m_refresh.needDataRefresh = true;
}

void JVDB::replaceFetchedReminder(qsizetype index, const calstore::Reminder &reminder)
{
    if (index >= 0 && index < m_published.remindersArray.size())
        m_published.remindersArray[index] = reminder;
    StoreBridge::shared().requireFullFetch();
}

void JVDB::removeFetchedReminder(qsizetype index)
{
    if (index >= 0 && index < m_published.remindersArray.size())
        m_published.remindersArray.removeAt(index);
    StoreBridge::shared().requireFullFetch();
}

void JVDB::updatePublishedTasks(const QString &identifier,
                                const std::function<void(JVItem &)> &change)
{
    // Found first, so only the chunks that hold the task are copied.
    const ItemArray &tasks = m_published.tasksArray;
    QList<qsizetype> positions;
    for (auto it = tasks.cbegin(); it != tasks.cend(); ++it) {
        if (it->identifier == identifier)
            positions.append(it - tasks.cbegin());
    }
    for (const qsizetype position : std::as_const(positions))
        change(m_published.tasksArray[position]);
}

bool JVDB::updateFirstPublishedTask(const QString &identifier,
                                    const std::function<void(JVItem &)> &change)
{
    const ItemArray &tasks = m_published.tasksArray;
    const auto found = std::find_if(tasks.cbegin(), tasks.cend(), [&](const JVItem &task) {
        return task.identifier == identifier;
    });
    if (found == tasks.cend())
        return false;
    change(m_published.tasksArray[found - tasks.cbegin()]);
    return true;
}

void JVDB::setStandardEventsDate(const std::optional<QDateTime> &date)
{
    m_published.standardEventsDate = date;
}

void JVDB::setListsArray(const QList<List> &lists)
{
    m_listsArray = lists;
    m_refresh.needCalendarCheck = true;
}

void JVDB::setCalendarIdentifier(const QString &listIdentifier, const QString &calendarIdentifier)
{
    m_calendars.calendarIdentifiers.insert(listIdentifier, calendarIdentifier);
    m_refresh.needCalendarCheck = true;
}

// --- the calendar check

void JVDB::beginCalendarCheck(bool clear)
{
    m_calendars.prevCalendarIdentifiers = m_calendars.calendarIdentifiers;
    if (clear)
        m_calendars.calendarIdentifiers.clear();
}

void JVDB::setConnectedLists(const QMap<QString, CalendarDescription> &lists)
{
    m_calendars.connectedLists = lists;
}

void JVDB::setConnectedCalendars(const QMap<QString, CalendarDescription> &calendars)
{
    m_calendars.connectedCalendars = calendars;
}

} // namespace jv
