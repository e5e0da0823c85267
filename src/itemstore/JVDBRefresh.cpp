// The refresh cycle: from a refresh request to the published item arrays.

#include "itemstore/EKBridge.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/ListComputationServices.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/PerformScheduler.h"
#include "model/JVUser.h"
#include "platform/DelayedPerform.h"
#include "platform/NotificationCenter.h"

#include <QPointer>

namespace jv {

namespace {

const QString kFetchFinished = QStringLiteral("FetchFinishedNotification");
const QString kRefreshLists = QStringLiteral("RefreshListsNotification");
const QString kSyncIndicator = QStringLiteral("SyncIndicatorNotification");
const QString kRefreshData = QStringLiteral("refreshData");
const QString kCheckUpcomingDueDate = QStringLiteral("checkUpcomingDueDate");

void post(const QString &name, const QVariantMap &userInfo = {})
{
    NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
}

void postSyncIndicator(bool running)
{
    post(kSyncIndicator, {{QStringLiteral("boolValue"), running}});
}

} // namespace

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
    if (isRunning) {
        isWaiting = true;
        PerformScheduler &scheduler = PerformScheduler::shared();
        scheduler.cancel(this, kRefreshData);
        scheduler.perform(this, kRefreshData, 0.5, [this] { refreshData(); });
        return;
    }
    isWaiting = false;
    isRunning = true;
    startFetch();
}

void JVDB::startFetch()
{
    QPointer<JVDB> self(this);
    m_workQueue.async([self] {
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
    if (bridge.needEventStoreRefresh)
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
    context.calendarIdentifiers = calendarIdentifiers;
    context.startingDateThisWeek = JVData::shared().startingDateThisWeek();
    context.startingDateThisMonth = JVData::shared().startingDateThisMonth();
    return context;
}

void JVDB::fetchDoneFromEKBridge()
{
    const EKBridge &bridge = EKBridge::shared();
    remindersArray = bridge.remindersArray;
    calendarEventsArray = bridge.calendarEventsArray;
    const bool hidePastCompleted =
        JVUser::shared().boolValue(QStringLiteral("hidePastCompletedTasks"));
    processFetchedReminders(conversionContext(), fileLoadedCompletedTasks, hidePastCompleted);
}

std::optional<QSet<QString>> JVDB::fetchedReminderCalendars()
{
    // As the bridge chose them: the selected lists (all when none is hidden, none when all
    // are), narrowed by an active focus filter.
    const std::optional<QList<calstore::Calendar>> selected = selectedRemindersLists();
    if (!selected)
        return QSet<QString>();
    if (selected->isEmpty() && !hasSelectedRemindersLists())
        return QSet<QString>();
    const std::optional<QList<calstore::Calendar>> queried =
        applyFocusFilterToLists(selected->isEmpty() ? std::nullopt : selected);
    if (!queried)
        return std::nullopt;
    QSet<QString> identifiers;
    for (const calstore::Calendar &calendar : *queried)
        identifiers.insert(calendar.calendarIdentifier);
    return identifiers;
}

void JVDB::processFetchedReminders(const ItemConversionContext &context,
                                   const QList<JVItem> &cachedCompleted, bool hidePastCompleted)
{
    QPointer<JVDB> self(this);
    QPointer<calstore::CalendarStore> store(EKBridge::shared().eventStore());
    const std::optional<QSet<QString>> fetchedCalendars = fetchedReminderCalendars();
    m_workQueue.async([self, store, reminders = remindersArray, context, cachedCompleted,
                       hidePastCompleted, fetchedCalendars, today = JVData::shared().today()] {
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
                self->fileLoadedCompletedTasks.removeIf(
                    [&deleted](const JVItem &item) { return deleted.contains(item.identifier); });
            self->overlayPendingEdits(items, seenTags);
        });
    });
}

void JVDB::overlayPendingEdits(QList<JVItem> items, const QSet<QString> &seenTags)
{
    JVData::shared().addSeenTags(seenTags);
    items = applyPendingActions(std::move(items));

    const std::optional<List> compact = compactList;
    bool dataRefresh = false;
    bool force = false;
    if (!compact) {
        // Taken here, on the main thread, instead of on the worker: the flags and the cache
        // belong to the main thread.
        dataRefresh = needDataRefresh;
        needDataRefresh = false;
        force = forceRefresh;
        forceRefresh = false;
        _tasksInList.clear();
    }
    const bool hidePastCompleted =
        JVUser::shared().boolValue(QStringLiteral("hidePastCompletedTasks"));
    QPointer<JVDB> self(this);
    m_workQueue.async([self, items = std::move(items), compact, dataRefresh, force,
                       hidePastCompleted, loadedCompleted = fileLoadedCompletedTasks,
                       publishedTasks = tasksArray, publishedEvents = eventsArray,
                       events = calendarEventsArray, context = conversionContext()]() mutable {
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
    tasksArray = tasks;
    ++m_tasksGeneration;
}

void JVDB::publishItems(const QList<JVItem> &tasks, const QList<JVItem> &events)
{
    needFileSave = true;
    setTasksArray(tasks);
    eventsArray = events;
    post(kFetchFinished);
    JVData &data = JVData::shared();
    data.blockListScrollingOnMac = true;
    post(kRefreshLists);
    data.blockListScrollingOnMac = false;
    finishRefresh(false);
}

void JVDB::publishChangedItems(const Comparison &comparison)
{
    if (compactList) {
        compactList->count = comparison.compactCount;
        compactList->completedCount = comparison.compactCompletedCount;
    }
    if (comparison.tasksChanged)
        setTasksArray(comparison.tasks);
    if (comparison.eventsChanged)
        eventsArray = comparison.events;
    post(kFetchFinished);
    post(kRefreshLists);
    finishRefresh(false);
}

void JVDB::finishRefresh(bool skip)
{
    isRunning = false;
    postSyncIndicator(false);
    if (skip)
        return;
    NotificationServices::shared().scheduleNotifications(false);
    PerformScheduler::shared().perform(this, kCheckUpcomingDueDate, 0.5,
                                       [this] { checkUpcomingDueDate(); });
    if (refreshList) {
        refreshList = false;
        post(kRefreshLists);
    }
}

void JVDB::checkUpcomingDueDate()
{
    if (isRunning)
        return;
    ListComputationServices::shared().firstUpcomingDueDate();
}

void JVDB::resetListCacheAndNotify()
{
    _tasksInList.clear();
    refreshAllListCounts(tasksArray);
    post(kFetchFinished);
    post(kRefreshLists);
}

QHash<QString, QList<JVItem>> JVDB::tasksInListForAllLists(const QList<JVItem> &tasks)
{
    QHash<QString, QList<JVItem>> result;
    if (compactList)
        return result;
    const ListComputationServices &computations = ListComputationServices::shared();
    for (const List &list : std::as_const(listsArray)) {
        if (!list.identifier)
            continue;
        List copy = list;
        result.insert(*list.identifier, JVData::shared().sortItemsForList(
                                            computations.tasksForList(copy, tasks, false), list));
    }
    return result;
}

} // namespace jv
