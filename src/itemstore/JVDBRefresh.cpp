// The refresh cycle: from a refresh request to the published item arrays.

#include "itemstore/EKBridge.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/ListComputationServices.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/PerformScheduler.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "platform/DelayedPerform.h"
#include "platform/NotificationCenter.h"

#include <QPointer>

namespace jv {

namespace {

const QString kRefreshData = QStringLiteral("refreshData");
const QString kCheckUpcomingDueDate = QStringLiteral("checkUpcomingDueDate");

} // namespace

void JVDB::postTasksPublished()
{
    NotificationCenter::defaultCenter().post(NotificationNames::FetchFinished);
    emit tasksPublished();
}

void JVDB::postListsRefreshed()
{
    NotificationCenter::defaultCenter().post(NotificationNames::RefreshLists);
    emit listsRefreshed();
}

void JVDB::postSyncIndicator(bool running)
{
    NotificationCenter::defaultCenter().post(NotificationNames::SyncIndicator, nullptr,
                                             {{QStringLiteral("boolValue"), running}});
    emit syncIndicatorChanged(running);
}

// What the comparison step found.
struct JVDB::Comparison
{
    QList<JVItem> tasks;
    QList<JVItem> events;
    bool tasksChanged = false;
    bool eventsChanged = false;
    std::optional<int> compactCount;
    std::optional<int> compactCompletedCount;
};

void JVDB::refreshData()
{
    QPointer<JVDB> self(this);
    MainQueue::async([self] {
        if (!self)
            return;
        if (EKBridge::shared().authorizationStatus(calstore::EntityType::Reminder) !=
            calstore::AuthorizationStatus::Authorized)
            return;
        self->startOrDeferRefresh();
    });
}

void JVDB::startOrDeferRefresh()
{
    if (m_refresh.isRunning) {
        m_refresh.isWaiting = true;
        PerformScheduler &scheduler = PerformScheduler::shared();
        scheduler.cancel(this, kRefreshData);
        scheduler.perform(this, kRefreshData, 0.5, [this] { refreshData(); });
        return;
    }
    m_refresh.isWaiting = false;
    m_refresh.isRunning = true;
    startFetch();
}

void JVDB::startFetch()
{
    QPointer<JVDB> self(this);
    // The queue is shut down before the store goes, so `this` outlives the job.
    m_workQueue.async([this, self] {
        postSyncIndicator(true);
        MainQueue::async([self] {
            if (self)
                self->checkCalendarsAndFetch();
        });
    });
}

void JVDB::checkCalendarsAndFetch()
{
    EKBridge &bridge = EKBridge::shared();
    if (bridge.fetchState().needEventStoreRefresh)
        resetEventStore();
    if (!bridge.validateConnection()) {
        // Nothing to fetch: end the cycle so that later requests start new ones.
        finishRefresh(true);
        return;
    }
    updateListOrder(false);
    syncListsWithCalendars();
    bridge.fetchData();
}

ItemConversionContext JVDB::conversionContext()
{
    ItemConversionContext context = ItemConversionContext::withCurrentSettings();
    if (const auto lists = getAllRemindersLists())
        context.setCalendars(*lists);
    if (const auto calendars = getAllEventCalendars())
        context.setCalendars(*calendars);
    context.calendarIdentifiers = m_calendars.calendarIdentifiers;
    context.startingDateThisWeek = JVData::shared().startingDateThisWeek();
    context.startingDateThisMonth = JVData::shared().startingDateThisMonth();
    return context;
}

void JVDB::fetchDoneFromEKBridge()
{
    const EKBridge &bridge = EKBridge::shared();
    m_published.remindersArray = bridge.remindersArray();
    m_published.calendarEventsArray = bridge.calendarEventsArray();
    const bool hidePastCompleted =
        JVUser::shared().boolValue(QStringLiteral("hidePastCompletedTasks"));
    processFetchedReminders(conversionContext(), m_published.fileLoadedCompletedTasks,
                            hidePastCompleted);
}

std::optional<QSet<QString>> JVDB::fetchedReminderCalendars()
{
    // As the bridge chose them: the selected lists (all when none is hidden, none when all
    // are), narrowed by an active focus filter.
    const std::optional<CalendarSelection> selected = selectedRemindersLists();
    if (!selected || !hasSelectedRemindersLists())
        return QSet<QString>();
    const CalendarSelection queried = applyFocusFilterToLists(*selected);
    if (queried.isAll())
        return std::nullopt;
    QSet<QString> identifiers;
    for (const calstore::Calendar &calendar : queried.calendars())
        identifiers.insert(calendar.calendarIdentifier);
    return identifiers;
}

void JVDB::processFetchedReminders(const ItemConversionContext &context,
                                   const QList<JVItem> &cachedCompleted, bool hidePastCompleted)
{
    QPointer<JVDB> self(this);
    QPointer<calstore::CalendarStore> store(EKBridge::shared().eventStore());
    const std::optional<QSet<QString>> fetchedCalendars = fetchedReminderCalendars();
    m_workQueue.async([self, store, reminders = m_published.remindersArray, context,
                       cachedCompleted, hidePastCompleted, fetchedCalendars,
                       today = JVData::shared().today()] {
        QSet<QString> seenTags;
        QList<JVItem> items = ItemConversion::itemsFromReminders(reminders, context, &seenTags);
        QSet<QString> deleted;
        if (!hidePastCompleted && !cachedCompleted.isEmpty()) {
            // A cached task of a list the fetch left out (hidden, or outside the focus filter)
            // is not shown, nor one whose reminder was deleted since.
            const auto belongs = [&](const JVItem &item) {
                if (fetchedCalendars &&
                    !fetchedCalendars->contains(
                        context.calendarIdentifiers.value(item.calendarJVIdentifier)))
                    return false;
                if (!store || store->reminderWithIdentifier(item.identifier))
                    return true;
                deleted.insert(item.identifier);
                return false;
            };
            items = addCachedCompletedTasks(items, cachedCompleted, today, belongs);
        }
        MainQueue::async([self, items = std::move(items), seenTags = std::move(seenTags),
                          deleted = std::move(deleted)] {
            if (!self)
                return;
            // Deleted reminders are not looked for again at every fetch.
            if (!deleted.isEmpty())
                self->m_published.fileLoadedCompletedTasks.removeIf(
                    [&deleted](const JVItem &item) { return deleted.contains(item.identifier); });
            self->overlayPendingEdits(items, seenTags);
        });
    });
}

void JVDB::overlayPendingEdits(QList<JVItem> items, const QSet<QString> &seenTags)
{
    JVData::shared().addSeenTags(seenTags);
    items = applyPendingActions(std::move(items));

    const std::optional<List> compact = m_compactList;
    bool dataRefresh = false;
    bool force = false;
    if (!compact) {
        // Taken here, on the main thread, instead of on the worker: the flags and the cache
        // belong to the main thread.
        dataRefresh = m_refresh.needDataRefresh;
        m_refresh.needDataRefresh = false;
        force = m_refresh.forceRefresh;
        m_refresh.forceRefresh = false;
        m_published.tasksInList.clear();
    }
    const bool hidePastCompleted =
        JVUser::shared().boolValue(QStringLiteral("hidePastCompletedTasks"));
    QPointer<JVDB> self(this);
    m_workQueue.async([self, items = std::move(items), compact, dataRefresh, force,
                       hidePastCompleted, loadedCompleted = m_published.fileLoadedCompletedTasks,
                       publishedTasks = m_published.tasksArray,
                       publishedEvents = m_published.eventsArray,
                       events = m_published.calendarEventsArray,
                       context = conversionContext()]() mutable {
        Comparison comparison;
        if (compact) {
            List list = *compact;
            comparison.tasks = ListComputationServices::shared().tasksForList(list, items, true);
            comparison.compactCount = list.count;
            comparison.compactCompletedCount = list.completedCount;
            comparison.tasksChanged = publishedTasks != comparison.tasks;
        } else {
            comparison.tasks = std::move(items);
            comparison.tasksChanged = dataRefresh || publishedTasks != comparison.tasks;
            MainQueue::async([self, tasks = comparison.tasks] {
                if (self)
                    self->refreshAllListCounts(tasks);
            });
        }
        comparison.events = ItemConversion::itemsFromEvents(events, context);
        comparison.eventsChanged = publishedEvents != comparison.events;

        if (compact) {
            MainQueue::async([self, comparison] {
                if (self)
                    self->publishChangedItems(comparison);
            });
            return;
        }
        if (comparison.tasksChanged || comparison.eventsChanged || force) {
            MainQueue::async([self, comparison] {
                if (self)
                    self->publishItems(comparison.tasks, comparison.events);
            });
            // Written after the publication was handed over, which need not wait for the disk.
            if (!hidePastCompleted) {
                QList<JVItem> completed;
                for (const JVItem &task : std::as_const(comparison.tasks)) {
                    if (task.isCompleted)
                        completed.append(task);
                }
                writeCompletedTasks(completed, loadedCompleted);
            }
            return;
        }
        MainQueue::async([self] {
            if (self)
                self->finishRefresh(false);
        });
    });
}

void JVDB::setTasksArray(const QList<JVItem> &tasks)
{
    m_published.tasksArray = tasks;
    ++m_tasksGeneration;
}

void JVDB::publishItems(const QList<JVItem> &tasks, const QList<JVItem> &events)
{
    m_refresh.needFileSave = true;
    setTasksArray(tasks);
    m_published.eventsArray = events;
    postTasksPublished();
    JVData &data = JVData::shared();
    data.setBlockListScrollingOnMac(true);
    postListsRefreshed();
    data.setBlockListScrollingOnMac(false);
    finishRefresh(false);
}

void JVDB::publishChangedItems(const Comparison &comparison)
{
    if (m_compactList) {
        m_compactList->count = comparison.compactCount;
        m_compactList->completedCount = comparison.compactCompletedCount;
    }
    if (comparison.tasksChanged)
        setTasksArray(comparison.tasks);
    if (comparison.eventsChanged)
        m_published.eventsArray = comparison.events;
    postTasksPublished();
    postListsRefreshed();
    finishRefresh(false);
}

void JVDB::finishRefresh(bool skip)
{
    m_refresh.isRunning = false;
    postSyncIndicator(false);
    if (skip)
        return;
    NotificationServices::shared().scheduleNotifications(false);
    PerformScheduler::shared().perform(this, kCheckUpcomingDueDate, 0.5,
                                       [this] { checkUpcomingDueDate(); });
    if (m_refresh.refreshList) {
        m_refresh.refreshList = false;
        postListsRefreshed();
    }
}

void JVDB::checkUpcomingDueDate()
{
    if (m_refresh.isRunning)
        return;
    ListComputationServices::shared().firstUpcomingDueDate();
}

void JVDB::resetListCacheAndNotify()
{
    m_published.tasksInList.clear();
    refreshAllListCounts(m_published.tasksArray);
    postTasksPublished();
    postListsRefreshed();
}

QHash<QString, QList<JVItem>> JVDB::tasksInListForAllLists(const QList<JVItem> &tasks)
{
    QHash<QString, QList<JVItem>> result;
    if (m_compactList)
        return result;
    const ListComputationServices &computations = ListComputationServices::shared();
    for (const List &list : std::as_const(m_listsArray)) {
        if (!list.identifier)
            continue;
        List copy = list;
        result.insert(*list.identifier, JVData::shared().sortItemsForList(
                                            computations.tasksForList(copy, tasks, false), list));
    }
    return result;
}

} // namespace jv
