// SPDX-License-Identifier: GPL-3.0-or-later

// The refresh cycle: from a refresh request to the published item arrays.

#include "itemstore/ContainerFiles.h"
#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/ListComputationServices.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/SortDescriptors.h"
#include "itemstore/StoreBridge.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/BackgroundRelease.h"
#include "platform/DateConversion.h"
#include "platform/DelayedPerform.h"
#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace jv {

namespace {

const QString kRefreshData = QStringLiteral("refreshData");
const QString kCheckUpcomingDueDate = QStringLiteral("checkUpcomingDueDate");

} // namespace

void JVDB::postTasksPublished()
{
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
    ItemArray tasks;
    ItemArray events;
    bool tasksChanged = false;
    bool eventsChanged = false;
    std::optional<int> compactCount;
    std::optional<int> compactCompletedCount;
};

// What the conversion step made of a fetch. With `changedReminders` (and `changedEvents`) the
// fetch brought only those records anew and everything else is as the last one had it.
struct JVDB::Conversion
{
    ItemArray items;              // the tasks: those converted, then the cached completed ones
    qsizetype convertedCount = 0; // how many of `items` were converted from the fetch
    CachedTaskChoice cachedChoice;
    ItemArray events;
    QSet<QString> seenTags;
    ItemConversionContext context;
    ReminderArray reminders; // what was converted
    EventArray fetchedEvents;
    quint64 querySerial = 0;
    // Set for a conversion of changes: the reminders and event series converted anew.
    std::optional<QSet<QString>> changedReminders;
    std::optional<QSet<QString>> changedEvents;
    // A cached completed task was found changed in the store: the cache file is rewritten.
    bool cacheChanged = false;
    bool unchanged() const
    {
        return changedReminders && changedReminders->isEmpty() && changedEvents &&
               changedEvents->isEmpty();
    }
};

void JVDB::refreshData()
{
    QPointer<JVDB> self(this);
    MainQueue::async([self] {
        if (!self)
            return;
        if (StoreBridge::shared().authorizationStatus(calstore::EntityType::Reminder) !=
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
    beginStartImageCycle();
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
    StoreBridge &bridge = StoreBridge::shared();
    if (bridge.fetchState().needEventStoreRefresh)
        resetEventStore();
    // A new connection reads the store on its own thread first; the cycle goes on here then.
    QPointer<JVDB> self(this);
    if (bridge.loadEventStoreFirst([self] {
            if (self)
                self->checkCalendarsAndFetch();
        }))
        return;
    // The calendar check runs on the first cycle and after the calendars may have changed.
    if (m_refresh.needCalendarCheck || !bridge.eventStore()) {
        if (!bridge.validateConnection()) {
            // Nothing to fetch: end the cycle so that later requests start new ones.
            finishRefresh(true);
            return;
        }
        updateListOrder(false);
        syncListsWithCalendars();
        m_refresh.needCalendarCheck = false;
        // The lists and their order are worked out: a later save may store them.
        m_listKeysChecked = true;
    }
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

void JVDB::fetchDoneFromStoreBridge()
{
    StoreBridge &bridge = StoreBridge::shared();
    BackgroundRelease::replace(m_published.remindersArray, bridge.remindersArray());
    BackgroundRelease::replace(m_published.calendarEventsArray, bridge.calendarEventsArray());
    FetchDelta delta = bridge.takeFetchDelta();
    const bool hidePastCompleted = JVUser::shared().boolValue(SettingsKey::hidePastCompletedTasks);
    const ItemConversionContext context = conversionContext();
    // What changed is converted again and spliced into the last conversion when that was made
    // with the same settings and no edit waits to be laid over the tasks. A fetch of changes
    // says what changed; after any other fetch the records are compared with those converted
    // last. That includes a fetch that asked otherwise (other lists, completed tasks since
    // another day): converting the records it shares with the last one again held a second
    // copy of every task at the peak of such a refresh.
    ConversionMode mode = ConversionMode::Everything;
    if (m_converted.valid && m_converted.context == context &&
        EditTransactionServices::shared().actionItems().isEmpty())
        mode = delta.everything || m_converted.querySerial != bridge.fetchState().querySerial
                   ? ConversionMode::Compare
                   : ConversionMode::Changes;
    if (mode == ConversionMode::Changes && delta.isEmpty() && !m_compactList &&
        !m_refresh.needDataRefresh && !m_refresh.forceRefresh) {
        finishUnchangedRefresh();
        return;
    }
    processFetchedReminders({.context = context,
                             .cachedCompleted = cachedCompletedTasks(),
                             .hidePastCompleted = hidePastCompleted,
                             .mode = mode,
                             .changes = std::move(delta)});
}

void JVDB::finishUnchangedRefresh()
{
    // Nothing changed in the store: the published arrays stand; the lists whose counts depend
    // on the date are counted again.
    m_published.tasksInList.clear();
    refreshListCounts(m_published.tasksArray, CountDelta());
    finishRefresh(false);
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

namespace {

// The reminder an item stands for: a future occurrence carries its reminder's identifier as
// its external identifier.
const QString &reminderIdentifierOf(const JVItem &item)
{
    return item.isFutureRecurring ? item.externalIdentifier : item.identifier;
}

// What `spliceTasks` splices: the first `count` of the `converted` tasks, the fetched
// `reminders` and the identifiers of those that `changed`.
struct TaskSplice
{
    const ItemArray &converted;
    qsizetype count = 0;
    const ReminderArray &reminders;
    const QSet<QString> &changed;
    const ItemConversionContext &context;
    QSet<QString> *seenTags = nullptr; // gets the tags met in the reminders converted anew
    QSet<QString> *touched = nullptr;  // gets the identifiers the splice touched
};

// The first `count` of the converted tasks with those of the changed reminders converted anew:
// each in the place of its earlier items, new ones at the end in the fetch's order. The tasks
// around them are shared with `converted`, chunk by chunk. `touched` gets the identifiers of
// the changed reminders and of their items, earlier and new.
ItemArray spliceTasks(const TaskSplice &splice)
{
    const QSet<QString> &changed = splice.changed;
    const ItemArray &converted = splice.converted;
    QList<calstore::Reminder> records;
    for (const qsizetype position : positionsOfRecords(splice.reminders, changed))
        records.append(splice.reminders.at(position));
    QSet<QString> *touched = splice.touched;
    *touched = changed;
    const auto touch = [touched](const JVItem &item) {
        touched->insert(item.identifier);
        if (!item.externalIdentifier.isEmpty())
            touched->insert(item.externalIdentifier);
    };
    QHash<QString, QList<JVItem>> fresh;
    QStringList order;
    for (JVItem &item :
         ItemConversion::itemsFromReminders(records, splice.context, splice.seenTags)) {
        touch(item);
        const QString identifier = reminderIdentifierOf(item);
        if (!fresh.contains(identifier))
            order.append(identifier);
        fresh[identifier].append(std::move(item));
    }
    // The earlier items of the changed reminders are found first; the rest stand as they are.
    QList<qsizetype> earlier = converted.positionsWithKeys(
        changed, [&](const JVItem &item) { return changed.contains(reminderIdentifierOf(item)); });
    earlier.erase(std::lower_bound(earlier.begin(), earlier.end(), splice.count), earlier.end());
    ItemArray tasks;
    qsizetype next = 0;
    for (const qsizetype position : earlier) {
        tasks.append(converted, next, position);
        next = position + 1;
        const JVItem &item = converted.at(position);
        touch(item);
        const auto it = fresh.find(reminderIdentifierOf(item));
        if (it == fresh.end())
            continue;
        for (JVItem &task : *it)
            tasks.append(std::move(task));
        fresh.erase(it);
    }
    tasks.append(converted, next, splice.count);
    for (const QString &identifier : std::as_const(order)) {
        const auto it = fresh.find(identifier);
        if (it == fresh.end())
            continue;
        for (JVItem &task : *it)
            tasks.append(std::move(task));
    }
    return tasks;
}

// The records converted a block at a time into the array's blocks, so the items are never held
// twice over, as a whole list cut into blocks would be for a moment. The blocks are converted
// side by side (`convert` is given the block's number) and taken in order. Later changes share
// the parts of a block around the items they replace, so a block may be long.
constexpr size_t kConvertedBlock = 1024;

template<typename Record, typename Convert>
ItemArray convertedInChunks(const ChunkedList<Record> &records, const Convert &convert)
{
    std::vector<std::span<const Record>> blocks;
    for (qsizetype c = 0; c < records.chunkCount(); ++c) {
        const std::span<const Record> chunk = records.chunk(c);
        for (size_t from = 0; from < chunk.size(); from += kConvertedBlock)
            blocks.push_back(chunk.subspan(from, std::min(chunk.size() - from, kConvertedBlock)));
    }
    std::vector<QList<JVItem>> converted(blocks.size());
    const auto convertOne = [&](size_t block) { converted[block] = convert(blocks[block], block); };
    if (blocks.size() > 1) {
        QList<size_t> indexes(qsizetype(blocks.size()));
        std::iota(indexes.begin(), indexes.end(), size_t(0));
        QtConcurrent::blockingMap(indexes, convertOne);
    } else if (!blocks.empty()) {
        convertOne(0);
    }
    ItemArray items;
    for (QList<JVItem> &block : converted)
        items.appendChunk(std::move(block));
    return items;
}

ItemArray tasksFromReminders(const ReminderArray &reminders, const ItemConversionContext &context,
                             QSet<QString> *seenTags)
{
    // Each block's tags apart, joined after.
    std::vector<QSet<QString>> tags(size_t(reminders.chunkCount()) +
                                    size_t(reminders.size()) / kConvertedBlock + 1);
    ItemArray items = convertedInChunks(reminders, [&](std::span<const calstore::Reminder> part,
                                                       size_t block) {
        return ItemConversion::itemsFromReminders(part, context, seenTags ? &tags[block] : nullptr);
    });
    if (seenTags) {
        for (const QSet<QString> &some : tags)
            seenTags->unite(some);
    }
    return items;
}

ItemArray itemsFromEvents(const EventArray &events, const ItemConversionContext &context)
{
    return convertedInChunks(events, [&](std::span<const calstore::Event> part, size_t) {
        return ItemConversion::itemsFromEvents(part, context);
    });
}

// Whether one of the item's identifiers is among `identifiers`.
bool namedBy(const QSet<QString> &identifiers, const JVItem &item)
{
    return identifiers.contains(item.identifier) ||
           (!item.externalIdentifier.isEmpty() && identifiers.contains(item.externalIdentifier));
}

// What `chooseNamedCachedTasks` chooses from.
struct NamedCachedChoice
{
    const ItemArray &lastAdded; // the cached tasks added last time
    QList<qsizetype> &chosen;   // their positions in `cached`
    const ItemArray &cached;
    const ItemArray &fetched;
    qint64 cutOff = 0;
    const QSet<QString> &touched; // the identifiers a changed reminder names
    const std::function<bool(const JVItem &)> &belongs;
};

// The cached tasks added last time (`lastAdded`, chosen from `cached` at the positions in
// `chosen`) with those that a changed reminder names (`touched`) chosen again as a full choice
// would: a candidate (completed before the cut-off) is added unless a fetched item carries one
// of its identifiers, or `belongs` rejects it. `chosen` is brought up to date. The others stand
// as they were: a change names none of their identifiers, so none of them is chosen otherwise.
ItemArray chooseNamedCachedTasks(const NamedCachedChoice &choice)
{
    const ItemArray &cached = choice.cached;
    const QSet<QString> &touched = choice.touched;
    QList<qsizetype> &chosen = choice.chosen;
    QList<qsizetype> candidates;
    QSet<QString> candidateNames;
    for (const qsizetype position : cached.positionsWithKeys(touched, [&](const JVItem &item) {
             return item.isCompleted && item.completionDateInt < choice.cutOff &&
                    namedBy(touched, item);
         })) {
        const JVItem &item = cached.at(position);
        candidates.append(position);
        candidateNames.insert(item.identifier);
        if (!item.externalIdentifier.isEmpty())
            candidateNames.insert(item.externalIdentifier);
    }
    // The names the fetched items share with the candidates.
    QSet<QString> fetchedNames;
    for (const qsizetype position : choice.fetched.positionsWithKeys(
             candidateNames, [&](const JVItem &item) { return namedBy(candidateNames, item); })) {
        fetchedNames.insert(choice.fetched.at(position).identifier);
        fetchedNames.insert(choice.fetched.at(position).externalIdentifier);
    }

    QList<qsizetype> removed; // positions in `lastAdded`
    QList<std::pair<qsizetype, JVItem>> inserted;
    QList<qsizetype> insertedFrom; // the positions in `cached` of those inserted
    for (const qsizetype position : std::as_const(candidates)) {
        const auto at = std::lower_bound(chosen.cbegin(), chosen.cend(), position);
        const qsizetype index = at - chosen.cbegin();
        if (at != chosen.cend() && *at == position)
            removed.append(index);
        const JVItem &item = cached.at(position);
        if (!namedBy(fetchedNames, item) && choice.belongs(item)) {
            inserted.append({index, item});
            insertedFrom.append(position);
        }
    }
    // The positions between the changes are copied as runs: the chosen tasks are tens of
    // thousands at fifty thousand tasks.
    QList<qsizetype> chosenNow(chosen.size() - removed.size() + inserted.size());
    qsizetype *out = chosenNow.data();
    qsizetype from = 0; // the first position of `chosen` not yet copied or left out
    qsizetype r = 0;
    qsizetype i = 0;
    while (r < removed.size() || i < inserted.size()) {
        const qsizetype index =
            std::min(r < removed.size() ? removed.at(r) : chosen.size(),
                     i < inserted.size() ? inserted.at(i).first : chosen.size());
        out = std::copy(chosen.cbegin() + from, chosen.cbegin() + index, out);
        from = index;
        for (; i < inserted.size() && inserted.at(i).first == index; ++i)
            *out++ = insertedFrom.at(i);
        if (r < removed.size() && removed.at(r) == index) {
            ++r;
            from = index + 1;
        }
    }
    std::copy(chosen.cbegin() + from, chosen.cend(), out);
    chosen = std::move(chosenNow);
    return splicedChunks(choice.lastAdded, removed, std::move(inserted));
}

// Whether one of the tasks carries one of the identifiers.
bool namesAnyOf(const ItemArray &tasks, const QSet<QString> &identifiers)
{
    return !tasks
                .positionsWithKeys(identifiers,
                                   [&](const JVItem &item) { return namedBy(identifiers, item); })
                .isEmpty();
}

// The converted events with the occurrences of the changed series converted anew, all in the
// order of their start; the runs between changed occurrences stay shared.
ItemArray spliceEvents(const ItemArray &converted, const EventArray &events,
                       const QSet<QString> &changed, const ItemConversionContext &context)
{
    QList<calstore::Event> records;
    for (const qsizetype position : positionsOfRecords(events, changed))
        records.append(events.at(position));
    QList<JVItem> fresh = ItemConversion::itemsFromEvents(records, context);
    std::stable_sort(fresh.begin(), fresh.end(), [](const JVItem &a, const JVItem &b) {
        return a.startDateInt < b.startDateInt;
    });
    const QList<qsizetype> earlier = converted.positionsWithKeys(
        changed, [&](const JVItem &item) { return changed.contains(item.identifier); });
    return mergedChunks(converted, earlier, std::move(fresh),
                        [](const JVItem &item) { return item.startDateInt; });
}

// How many cached tasks are looked up in the store, and converted, together.
constexpr qsizetype kLookUpBlock = 512;

// What `refreshCachedTasks` refreshes: the cached tasks at the end of `tasks`, from `first` on.
struct CachedTaskRefresh
{
    ItemArray &tasks;
    qsizetype first = 0;
    // The store's records of the identifiers asked, by identifier; none: no task is refreshed.
    const std::function<QHash<QString, calstore::Reminder>(const QList<QString> &)> &lookUp;
    const ItemConversionContext &context;
    QSet<QString> *changed = nullptr;   // gets the identifiers of the tasks replaced
    QList<JVItem> *refreshed = nullptr; // gets the tasks replaced, as they are now
};

// The cached tasks at the end of `tasks` (from `first` on) as the store has them now (asked
// through `lookUp`): each one another program changed is replaced, and named in `changed` and
// `refreshed`. Looked up and converted together a block at a time: at a start they are
// thousands, and holding the records and the conversions of all of them at once was a good
// part of the peak of the refresh.
void refreshCachedTasks(const CachedTaskRefresh &refresh)
{
    if (!refresh.lookUp)
        return;
    ItemArray &tasks = refresh.tasks;
    QList<QString> identifiers;
    QList<calstore::Reminder> reminders;
    QHash<QString, JVItem> current;
    for (qsizetype start = refresh.first; start < tasks.size(); start += kLookUpBlock) {
        const qsizetype end = std::min(tasks.size(), start + kLookUpBlock);
        identifiers.clear();
        for (qsizetype i = start; i < end; ++i)
            identifiers.append(tasks.at(i).identifier);
        const QHash<QString, calstore::Reminder> lookedUp = refresh.lookUp(identifiers);
        reminders.clear();
        reminders.reserve(end - start);
        for (qsizetype i = start; i < end; ++i) {
            const auto reminder = lookedUp.constFind(tasks.at(i).identifier);
            if (reminder != lookedUp.cend())
                reminders.append(*reminder);
        }
        if (reminders.isEmpty())
            continue;
        current.clear();
        for (JVItem &item : ItemConversion::itemsFromReminders(reminders, refresh.context)) {
            if (!item.isFutureRecurring && !current.contains(item.identifier))
                current.insert(item.identifier, std::move(item));
        }
        for (qsizetype i = start; i < end; ++i) {
            const auto now = current.constFind(tasks.at(i).identifier);
            if (now == current.cend() || *now == tasks.at(i))
                continue;
            refresh.changed->insert(now->identifier);
            refresh.refreshed->append(*now);
            tasks[i] = *now;
        }
    }
}

bool sameRecord(const calstore::Reminder &a, const calstore::Reminder &b)
{
    // Read from the same parse of the same file: equal without comparing the fields.
    if (a.readAs.record && a.readAs.record == b.readAs.record &&
        a.calendarIdentifier == b.calendarIdentifier &&
        a.calendarItemIdentifier == b.calendarItemIdentifier)
        return true;
    return a == b;
}

// The identifiers of the reminders added, removed or changed from one fetch to the next.
QSet<QString> changedRecords(const ReminderArray &before, const ReminderArray &after)
{
    QHash<QString, const calstore::Reminder *> earlier;
    earlier.reserve(before.size());
    for (const calstore::Reminder &reminder : before)
        earlier.insert(reminder.calendarItemIdentifier, &reminder);
    QSet<QString> changed;
    for (const calstore::Reminder &reminder : after) {
        const calstore::Reminder *previous = earlier.take(reminder.calendarItemIdentifier);
        if (!previous || !sameRecord(*previous, reminder))
            changed.insert(reminder.calendarItemIdentifier);
    }
    for (auto it = earlier.cbegin(); it != earlier.cend(); ++it)
        changed.insert(it.key());
    return changed;
}

// The identifiers of the event series whose occurrences differ from one fetch to the next.
QSet<QString> changedSeries(const EventArray &before, const EventArray &after)
{
    QHash<QString, QList<const calstore::Event *>> earlier;
    for (const calstore::Event &event : before)
        earlier[event.calendarItemIdentifier].append(&event);
    QHash<QString, QList<const calstore::Event *>> later;
    for (const calstore::Event &event : after)
        later[event.calendarItemIdentifier].append(&event);
    QSet<QString> changed;
    for (auto it = later.cbegin(); it != later.cend(); ++it) {
        const QList<const calstore::Event *> previous = earlier.take(it.key());
        const QList<const calstore::Event *> &current = it.value();
        bool same = previous.size() == current.size();
        for (qsizetype i = 0; same && i < current.size(); ++i)
            same = *previous.at(i) == *current.at(i);
        if (!same)
            changed.insert(it.key());
    }
    for (auto it = earlier.cbegin(); it != earlier.cend(); ++it)
        changed.insert(it.key());
    return changed;
}

// Whether both hold the same items, in any order.
bool sameItems(const ItemArray &a, const ItemArray &b)
{
    if (a.size() != b.size())
        return false;
    if (a == b)
        return true;
    QHash<QString, const JVItem *> byIdentifier;
    byIdentifier.reserve(a.size());
    for (const JVItem &item : a) {
        if (byIdentifier.contains(item.identifier))
            return false; // an identifier listed twice: told apart only by the order
        byIdentifier.insert(item.identifier, &item);
    }
    for (const JVItem &item : b) {
        const JVItem *other = byIdentifier.take(item.identifier);
        if (!other || !(*other == item))
            return false;
    }
    return byIdentifier.isEmpty();
}

// The tasks among `items` that stand for one of the reminders.
QList<JVItem> tasksOfReminders(const ItemArray &items, const QSet<QString> &reminders)
{
    QList<JVItem> result;
    if (reminders.isEmpty())
        return result;
    for (const qsizetype position : items.positionsWithKeys(reminders, [&](const JVItem &item) {
             return reminders.contains(reminderIdentifierOf(item));
         }))
        result.append(items.at(position));
    return result;
}

bool anyCompleted(const QList<JVItem> &items)
{
    return std::any_of(items.cbegin(), items.cend(),
                       [](const JVItem &item) { return item.isCompleted; });
}

} // namespace

void JVDB::processFetchedReminders(const FetchedConversion &fetched)
{
    QPointer<JVDB> self(this);
    QPointer<calstore::CalendarStore> store(StoreBridge::shared().eventStore());
    const std::optional<QSet<QString>> fetchedCalendars = fetchedReminderCalendars();
    const StoreBridge::FetchState &fetch = StoreBridge::shared().fetchState();
    m_workQueue.async([self, store, reminders = m_published.remindersArray,
                       events = m_published.calendarEventsArray, converted = m_converted,
                       context = fetched.context, cachedCompletedTasks = fetched.cachedCompleted,
                       hidePastCompleted = fetched.hidePastCompleted, fetchedCalendars,
                       mode = fetched.mode, changedReminders = fetched.changes.reminders,
                       changedEvents = fetched.changes.events,
                       completedSince = fetch.completedSince, querySerial = fetch.querySerial,
                       today = JVData::shared().today()] {
        QList<JVItem> cachedCompleted;
        if (!hidePastCompleted) {
            // A fetch with a completion window left the older completed tasks to the cache.
            std::optional<QList<JVItem>> cached =
                cachedCompletedTasks.take(completedSince.isValid());
            if (!cached) {
                // They are not to be had (the file could not be decoded, or the cache was
                // cleared since the fetch): this cycle ends unpublished, and the next one
                // fetches every completed task and writes the cache anew from them.
                MainQueue::async([self] {
                    if (!self)
                        return;
                    self->finishRefresh(true);
                    self->refreshData();
                });
                return;
            }
            cachedCompleted = std::move(*cached);
        }
        Conversion conversion;
        conversion.context = context;
        conversion.reminders = reminders;
        conversion.fetchedEvents = events;
        conversion.querySerial = querySerial;
        if (mode == ConversionMode::Compare) {
            conversion.changedReminders = changedRecords(converted.reminders, reminders);
            conversion.changedEvents = changedSeries(converted.fetchedEvents, events);
        } else if (mode == ConversionMode::Changes) {
            conversion.changedReminders = changedReminders;
            conversion.changedEvents = changedEvents;
        }
        if (conversion.changedReminders) {
            conversion.events =
                conversion.changedEvents->isEmpty()
                    ? converted.events
                    : spliceEvents(converted.events, events, *conversion.changedEvents, context);
        } else {
            conversion.events = itemsFromEvents(events, context);
        }

        // The tasks converted from the fetch: the last conversion's when no reminder changed,
        // those with the changed reminders converted anew, or all anew; then the cached
        // completed tasks.
        const bool addCached = !hidePastCompleted && !cachedCompleted.isEmpty();
        const std::optional<qint64> fetchedSince =
            completedSince.isValid() ? std::optional(toReferenceSeconds(completedSince))
                                     : std::nullopt;
        const bool sameTasks =
            conversion.changedReminders && conversion.changedReminders->isEmpty();
        ItemArray items;
        QSet<QString> touched;
        if (!conversion.changedReminders)
            items = tasksFromReminders(reminders, context, &conversion.seenTags);
        else if (!sameTasks)
            items = spliceTasks({.converted = converted.tasks,
                                 .count = converted.convertedCount,
                                 .reminders = reminders,
                                 .changed = *conversion.changedReminders,
                                 .context = context,
                                 .seenTags = &conversion.seenTags,
                                 .touched = &touched});
        conversion.convertedCount = sameTasks ? converted.convertedCount : items.size();
        const ItemArray &nowConverted = sameTasks ? converted.tasks : items;

        QSet<QString> deleted;
        QList<JVItem> refreshed;
        // Unless the store named what changed, each cached task is looked up: one whose
        // reminder was deleted is left out, one another program changed is shown as it is now.
        const bool lookUpEach = mode != ConversionMode::Changes;
        QSet<QString> changedCached;
        // The cached tasks the store still has. Looked up many at a time, before the choice: one
        // by one, each look-up checked the store's folder again, and a start with thousands of
        // cached tasks spent most of its last part on that. Only the identifiers are kept: the
        // records of the tasks chosen are looked up again, a block at a time, when they are
        // refreshed.
        QSet<QString> existing;
        std::function<QHash<QString, calstore::Reminder>(const QList<QString> &)> lookUp;
        if (lookUpEach && store && addCached) {
            lookUp = [store](const QList<QString> &identifiers) {
                return store ? store->remindersWithIdentifiers(identifiers)
                             : QHash<QString, calstore::Reminder>();
            };
            QList<QString> identifiers;
            for (qsizetype i = 0; i < cachedCompleted.size(); ++i) {
                if (cachedCompleted.at(i).isCompleted)
                    identifiers.append(cachedCompleted.at(i).identifier);
                if (identifiers.size() == kLookUpBlock || i + 1 == cachedCompleted.size()) {
                    const QHash<QString, calstore::Reminder> found = lookUp(identifiers);
                    for (auto it = found.cbegin(); it != found.cend(); ++it)
                        existing.insert(it.key());
                    identifiers.clear();
                }
            }
        }
        // A cached task of a list the fetch left out (hidden, or outside the focus filter) is
        // not shown either.
        const auto belongs = [&](const JVItem &item) {
            if (fetchedCalendars && !fetchedCalendars->contains(context.calendarIdentifiers.value(
                                        item.calendarJVIdentifier)))
                return false;
            if (!store || (!lookUpEach && !changedReminders.contains(item.identifier)))
                return true;
            if (lookUpEach ? existing.contains(item.identifier)
                           : store->reminderWithIdentifier(item.identifier).has_value())
                return true;
            deleted.insert(item.identifier);
            changedCached.insert(item.identifier);
            return false;
        };

        // After a fetch of changes the cached tasks chosen last time stand when nothing that
        // chose them changed, and only those a changed reminder names are chosen again when
        // that is all that changed: at fifty thousand tasks choosing them all again is most of
        // a refresh.
        const CachedTaskChoice &last = converted.cachedChoice;
        bool keepCached = false;
        bool chooseNamedAgain = false;
        if (addCached) {
            const std::optional<qint64> cutOff =
                cachedTasksCutOff(nowConverted, conversion.convertedCount, today, fetchedSince);
            const bool sameChoice = mode == ConversionMode::Changes && last.valid &&
                                    last.cached.isSharedWith(cachedCompleted) &&
                                    last.today == today && last.fetchedSince == fetchedSince &&
                                    last.cutOff == cutOff;
            // The cache as an indexed array, kept with the choice while the cache stands: its
            // index tells which cached tasks a change names.
            const ItemArray cachedArray = last.valid && last.cached.isSharedWith(cachedCompleted)
                                              ? last.cachedArray
                                              : ItemArray(cachedCompleted);
            keepCached = sameChoice && !namesAnyOf(cachedArray, touched);
            chooseNamedAgain =
                sameChoice && !keepCached && cutOff.has_value() && last.chosen.has_value();
            conversion.cachedChoice = {true,
                                       cachedCompleted,
                                       cachedArray,
                                       today,
                                       fetchedSince,
                                       cutOff,
                                       keepCached ? last.chosen : std::nullopt};
        }
        // The cached tasks chosen last time follow the converted ones, shared chunk by chunk.
        const bool lastAddedNone = converted.tasks.size() == converted.convertedCount;
        if (sameTasks && (keepCached || (!addCached && lastAddedNone))) {
            items = converted.tasks;
        } else if (sameTasks) {
            items.append(converted.tasks, 0, converted.convertedCount);
        } else if (keepCached) {
            items.append(converted.tasks, converted.convertedCount, converted.tasks.size());
        } else if (chooseNamedAgain) {
            ItemArray lastAdded;
            lastAdded.append(converted.tasks, converted.convertedCount, converted.tasks.size());
            QList<qsizetype> chosen = *last.chosen;
            items.append(chooseNamedCachedTasks({.lastAdded = lastAdded,
                                                 .chosen = chosen,
                                                 .cached = conversion.cachedChoice.cachedArray,
                                                 .fetched = items,
                                                 .cutOff = *conversion.cachedChoice.cutOff,
                                                 .touched = touched,
                                                 .belongs = belongs}));
            conversion.cachedChoice.chosen = std::move(chosen);
            if (conversion.changedReminders)
                conversion.changedReminders->unite(changedCached);
        }

        if (addCached && !keepCached && !chooseNamedAgain) {
            QList<qsizetype> chosen;
            items = addCachedCompletedTasks({.items = std::move(items),
                                             .cached = conversion.cachedChoice.cachedArray,
                                             .today = today,
                                             .belongs = belongs,
                                             .fetchedSince = fetchedSince,
                                             .chosen = &chosen});
            conversion.cachedChoice.chosen = std::move(chosen);
            refreshCachedTasks({.tasks = items,
                                .first = conversion.convertedCount,
                                .lookUp = lookUp,
                                .context = context,
                                .changed = &changedCached,
                                .refreshed = &refreshed});
            if (conversion.changedReminders)
                conversion.changedReminders->unite(changedCached);
        }
        conversion.items = std::move(items);
        MainQueue::async([self, conversion = std::move(conversion), deleted = std::move(deleted),
                          refreshed = std::move(refreshed)]() mutable {
            if (!self)
                return;
            // Deleted reminders are not looked for again at every fetch, nor is a change
            // reported twice.
            QList<JVItem> &cache = self->m_published.fileLoadedCompletedTasks;
            if (!deleted.isEmpty())
                cache.removeIf(
                    [&deleted](const JVItem &item) { return deleted.contains(item.identifier); });
            conversion.cacheChanged = !refreshed.isEmpty();
            for (const JVItem &current : std::as_const(refreshed)) {
                for (JVItem &cached : cache) {
                    if (cached.identifier == current.identifier)
                        cached = current;
                }
            }
            self->overlayPendingEdits(std::move(conversion));
        });
    });
}

void JVDB::overlayPendingEdits(Conversion conversion)
{
    JVData::shared().addSeenTags(conversion.seenTags);
    m_converted.valid = true;
    m_converted.context = conversion.context;
    m_converted.querySerial = conversion.querySerial;
    // The arrays replaced here are the last copies of the last conversion's: they go on the
    // release thread, as do those of the publication.
    BackgroundRelease::replace(m_converted.reminders, std::move(conversion.reminders));
    BackgroundRelease::replace(m_converted.fetchedEvents, std::move(conversion.fetchedEvents));
    BackgroundRelease::replace(m_converted.tasks, conversion.items);
    m_converted.convertedCount = conversion.convertedCount;
    BackgroundRelease::replace(m_converted.cachedChoice, std::move(conversion.cachedChoice));
    BackgroundRelease::replace(m_converted.events, conversion.events);
    if (conversion.unchanged() && !m_compactList && !m_refresh.needDataRefresh &&
        !m_refresh.forceRefresh) {
        finishUnchangedRefresh();
        return;
    }
    ItemArray items = applyPendingActions(std::move(conversion.items));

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
    const bool hidePastCompleted = JVUser::shared().boolValue(SettingsKey::hidePastCompletedTasks);
    QPointer<JVDB> self(this);
    // After a change of a cached task the file is written whatever the loaded copy holds.
    const QList<JVItem> loadedCompleted =
        conversion.cacheChanged ? QList<JVItem>() : m_published.fileLoadedCompletedTasks;
    // The queue is shut down before the store goes, so `this` outlives the job.
    m_workQueue.async([this, self, items = std::move(items), compact, dataRefresh, force,
                       hidePastCompleted, loadedCompleted, cacheChanged = conversion.cacheChanged,
                       generation = m_completedTasksGeneration,
                       writesCompletedFile = m_usesCompletedTasksFile,
                       cancelFileWrites = m_cancelFileWrites,
                       publishedTasks = m_published.tasksArray,
                       publishedEvents = m_published.eventsArray, shownImage = m_showsStartImage,
                       events = std::move(conversion.events),
                       changedReminders = std::move(conversion.changedReminders),
                       changedEvents = std::move(conversion.changedEvents)]() mutable {
        Comparison comparison;
        comparison.events = std::move(events);
        // A fetch of changes that brought any publishes; a fetch of everything publishes what
        // differs from the published arrays (in any order: the queries of a fetch may list
        // the same items in another order).
        if (changedEvents)
            comparison.eventsChanged = !changedEvents->isEmpty();
        else
            comparison.eventsChanged = !sameItems(publishedEvents, comparison.events);
        if (compact) {
            List list = *compact;
            comparison.tasks = ListComputationServices::shared().tasksForList(list, items, true);
            comparison.compactCount = list.count;
            comparison.compactCompletedCount = list.completedCount;
            comparison.tasksChanged = publishedTasks != comparison.tasks;
            MainQueue::async([self, comparison] {
                if (self)
                    self->publishChangedItems(comparison);
            });
            return;
        }
        comparison.tasks = std::move(items);
        // The start image is shown: only the same items field for field, in the same order,
        // stand for what the store holds.
        const bool differsFromImage =
            shownImage && !changedEvents && !changedReminders &&
            !sameAsStartImage(publishedTasks, publishedEvents, comparison.tasks, comparison.events);
        std::optional<CountDelta> counts;
        if (changedReminders) {
            counts = CountDelta{tasksOfReminders(publishedTasks, *changedReminders),
                                tasksOfReminders(comparison.tasks, *changedReminders)};
            // Any other task that came or went (a cached completed one) is counted anew.
            if (publishedTasks.size() - counts->before.size() !=
                comparison.tasks.size() - counts->after.size())
                counts.reset();
            comparison.tasksChanged = dataRefresh || !changedReminders->isEmpty();
        } else {
            comparison.tasksChanged =
                dataRefresh || differsFromImage || !sameItems(publishedTasks, comparison.tasks);
        }
        MainQueue::async([self, tasks = comparison.tasks, counts] {
            if (self)
                self->refreshListCounts(tasks, counts);
        });

        if (comparison.tasksChanged || comparison.eventsChanged || force) {
            MainQueue::async([self, comparison] {
                if (self)
                    self->publishItems(comparison.tasks, comparison.events);
            });
            // Written after the publication was handed over, which need not wait for the disk;
            // after a fetch of changes only when a completed task came or went.
            if (!hidePastCompleted && writesCompletedFile &&
                (!changedReminders || !counts || cacheChanged || anyCompleted(counts->before) ||
                 anyCompleted(counts->after))) {
                m_fileQueue.async([self, tasks = comparison.tasks, loadedCompleted,
                                   cancelFileWrites, generation] {
                    // Past the wait at quit: the file goes rather than stay outdated, and the
                    // next start fetches every completed task.
                    if (cancelFileWrites->load()) {
                        if (const auto path =
                                ContainerFiles::filePath(ContainerFiles::kCompletedTasks))
                            ContainerFiles::remove(*path);
                        return;
                    }
                    QList<JVItem> completed;
                    for (const JVItem &task : tasks) {
                        if (task.isCompleted)
                            completed.append(task);
                    }
                    if (!writeCompletedTasks(completed, loadedCompleted))
                        return;
                    MainQueue::async([self, completed = std::move(completed), generation] {
                        if (self)
                            self->adoptWrittenCompletedTasks(completed, generation);
                    });
                });
            }
            return;
        }
        MainQueue::async([self, shownImage, comparison] {
            if (!self)
                return;
            // The image's items are the store's: the arrays the store converted take their
            // place without a publication, so that the two are not both held.
            if (shownImage)
                self->takeStoreArraysForImage(comparison.tasks, comparison.events);
            self->finishRefresh(false);
        });
    });
}

void JVDB::setTasksArray(const ItemArray &tasks)
{
    BackgroundRelease::replace(m_published.tasksArray, tasks);
    ++m_tasksGeneration;
}

void JVDB::adoptCachedEvents(const ItemArray &events)
{
    BackgroundRelease::replace(m_published.eventsArray, events);
}

void JVDB::publishItems(const ItemArray &tasks, const ItemArray &events)
{
    m_refresh.needFileSave = true;
    scheduleContainerFileWrite();
    setTasksArray(tasks);
    // The links gathered from the tasks as they were: another program may have changed them.
    JVData::shared().cachedURLs().clear();
    BackgroundRelease::replace(m_published.eventsArray, events);
    m_hasPublishedTasks = true;
    noteStartImagePublication();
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
    if (comparison.tasksChanged) {
        setTasksArray(comparison.tasks);
        JVData::shared().cachedURLs().clear();
    }
    if (comparison.eventsChanged)
        BackgroundRelease::replace(m_published.eventsArray, comparison.events);
    m_hasPublishedTasks = true;
    noteStartImagePublication();
    postTasksPublished();
    postListsRefreshed();
    finishRefresh(false);
}

void JVDB::finishRefresh(bool skip)
{
    m_refresh.isRunning = false;
    finishStartImageCycle(!skip);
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

QHash<QString, QList<JVItem>> JVDB::tasksInListForAllLists(const ItemArray &tasks)
{
    return tasksInListForLists(m_listsArray, m_compactList.has_value(), tasks);
}

ListSorts JVDB::listSortsOf(const QList<List> &lists)
{
    ListSorts sorts;
    for (const List &list : lists) {
        if (list.identifier)
            sorts.insert(*list.identifier, sortDescriptorsForList(&list));
    }
    return sorts;
}

QHash<QString, QList<JVItem>> JVDB::tasksInListForLists(const QList<List> &lists, bool compact,
                                                        const ItemArray &tasks,
                                                        const ListSorts *sorts)
{
    QHash<QString, QList<JVItem>> result;
    if (compact)
        return result;
    const ListComputationServices &computations = ListComputationServices::shared();
    for (const List &list : lists) {
        if (!list.identifier)
            continue;
        List copy = list;
        QList<JVItem> picked = computations.tasksForList(copy, tasks, false);
        result.insert(*list.identifier,
                      sorts ? sortItems(std::move(picked), sorts->value(*list.identifier))
                            : sortItemsForList(std::move(picked), &list));
    }
    return result;
}

} // namespace jv
