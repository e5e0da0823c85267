// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/StoreBridge.h"

#include "itemstore/CalendarDescription.h"
#include "itemstore/ItemStoreInstances.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/ColorUtils.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "platform/BackgroundRelease.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DelayedPerform.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

namespace jv {

using calstore::Calendar;
using calstore::CalendarStore;

namespace {

// A function-local static is built on first use, so options can be set before anything else here
// has run. The mutex guards `configuredOptions()`; whoever takes that reference must hold this
// lock for as long as it is used.
QMutex &optionsMutex()
{
    static QMutex mutex;
    return mutex;
}

// The reference must not outlive the lock: the two callers hold `optionsMutex()` and copy the
// value in or out.
CalendarStore::Options &configuredOptions()
{
    static CalendarStore::Options options;
    return options;
}

QDateTime startOfToday()
{
    return Clock::currentDateTime().toLocalTime().date().startOfDay();
}

QStringList identifiersOf(const QList<Calendar> &calendars)
{
    QStringList identifiers;
    identifiers.reserve(calendars.size());
    for (const Calendar &calendar : calendars)
        identifiers.append(calendar.calendarIdentifier);
    return identifiers;
}

// The recorded entries to try for `calendar`, in the order they are tried. The entry that was
// tied to this very calendar at the previous check comes first, whatever the order of the keys,
// so that another entry with the same title and type cannot take the calendar before it. An
// entry that was tied to another calendar still in the store is left to that calendar; the
// other entries follow in the table's order, to be matched by title and type.
QStringList candidateEntries(const QMap<QString, CalendarDescription> &remaining,
                             const QMap<QString, QString> &previous, const Calendar &calendar,
                             const QSet<QString> &present)
{
    QStringList sameCalendar;
    QStringList others;
    // With entry A tied to calendar 1, B to calendar 2 and C to none, calendar 1 gets A, C while
    // calendar 2 is still present, and A, B, C once it is gone. Entry B is then free to be matched
    // again by its title and type.
    for (auto it = remaining.cbegin(); it != remaining.cend(); ++it) {
        const auto was = previous.constFind(it.key());
        if (was != previous.cend() && *was == calendar.calendarIdentifier)
            sameCalendar.append(it.key());
        else if (was == previous.cend() || !present.contains(*was))
            others.append(it.key());
    }
    return sameCalendar + others;
}

QSet<QString> storeIdentifiersOf(const QList<Calendar> &calendars)
{
    QSet<QString> identifiers;
    for (const Calendar &calendar : calendars)
        identifiers.insert(calendar.calendarIdentifier);
    return identifiers;
}

QStringList titlesOf(const QList<Calendar> &calendars)
{
    QStringList titles;
    titles.reserve(calendars.size());
    for (const Calendar &calendar : calendars)
        titles.append(calendar.title);
    return titles;
}

// The identifiers a store query gets for a selection: none for every calendar of the kind, an
// empty list for no calendar at all.
// None asks every calendar of the kind.
std::optional<QStringList> querySelection(const CalendarSelection &calendars)
{
    if (calendars.isAll())
        return std::nullopt;
    // An empty list and nullopt must stay apart here. The callers return early on an empty list,
    // and only then turn nullopt into the empty list that the store reads as every calendar.
    return identifiersOf(calendars.calendars());
}

} // namespace

StoreBridge &StoreBridge::shared()
{
    return ItemStoreInstances::bridge();
}

StoreBridge::StoreBridge() = default;

StoreBridge::~StoreBridge()
{
    delete m_eventStore;
}

// An event store that is already open is not touched. The options count when `ensureEventStore`
// next creates one, or when `authorizationStatus` has to answer without one.
void StoreBridge::setStoreOptions(const CalendarStore::Options &options)
{
    QMutexLocker lock(&optionsMutex());
    configuredOptions() = options;
}

CalendarStore::Options StoreBridge::storeOptions()
{
    QMutexLocker lock(&optionsMutex());
    return configuredOptions();
}

// Creates the store on first need; with one open it does nothing, so every entry point may call
// it.
void StoreBridge::ensureEventStore()
{
    if (m_eventStore)
        return;
    m_eventStore = new CalendarStore(storeOptions());
    // What was last fetched came from another store or from none, so `fetchChanges` has nothing to
    // build on and the next fetch must read everything.
    m_fullFetchRequired = true;
    // The question is asked once for each store, so a new one may be loaded ahead again.
    m_eventStoreLoadAsked = false;
    // Slots run in the order they were connected: `storeChanged` drops stale calendars before
    // `eventStoreChanged` tells others, who may read them at once.
    connect(m_eventStore, &CalendarStore::changed, this, &StoreBridge::storeChanged);
    connect(m_eventStore, &CalendarStore::changed, this, &StoreBridge::eventStoreChanged);
}

void StoreBridge::reopenEventStore()
{
    if (m_eventStore) {
        // Disconnected first, because `deleteLater` leaves the old object alive until control is
        // back in the event loop, and it could still signal a change until then. The pointer is
        // cleared so that `ensureEventStore` builds a new store.
        m_eventStore->disconnect(this);
        m_eventStore->deleteLater();
        m_eventStore = nullptr;
    }
    ensureEventStore();
    JVDB::shared().clearCalendarCaches();
}

void StoreBridge::storeChanged()
{
    // The store's objects are copies: after a change of the calendars the cached ones are
    // stale. A change of items only leaves them as they are.
    const CalendarStore::Changes changes = m_eventStore->changesSince(m_calendarsGeneration);
    // This generation belongs to the calendar caches alone. `fetchChanges` compares with
    // `m_deliveredStoreGeneration`, so moving on here hides no changed item from the next fetch.
    m_calendarsGeneration = changes.generation;
    if (changes.everything || changes.calendarsChanged)
        JVDB::shared().clearCalendarCaches();
}

calstore::AuthorizationStatus StoreBridge::authorizationStatus(calstore::EntityType type) const
{
    if (m_eventStore)
        return m_eventStore->authorizationStatus(type);
    // Without an open store the answer comes from the root folder, and no store is created just to
    // ask. A missing root is NotDetermined; one that is a plain file or cannot be read is Denied.
    // The entity type makes no difference on this path.
    const CalendarStore::Options options = storeOptions();
    const QFileInfo root(options.root.isEmpty() ? Paths::calendarStoreRoot() : options.root);
    if (!root.exists())
        return calstore::AuthorizationStatus::NotDetermined;
    return root.isDir() && root.isReadable() ? calstore::AuthorizationStatus::Authorized
                                             : calstore::AuthorizationStatus::Denied;
}

void StoreBridge::requestRemindersAccess(AccessCompletion completion)
{
    ensureEventStore();
    m_eventStore->requestAccess(calstore::EntityType::Reminder, std::move(completion));
}

void StoreBridge::requestEventsAccess(AccessCompletion completion)
{
    ensureEventStore();
    m_eventStore->requestAccess(calstore::EntityType::Event, std::move(completion));
}

// --- the calendar check

StoreBridge::DescriptionMatch StoreBridge::matchCalendarDescription(
    const QString &identifier, const CalendarDescription &description, const Calendar &calendar)
{
    using namespace CalendarDescriptions;
    const JVDB &store = JVDB::shared();
    const QString hash = colorHash(calendar);
    const auto recordedTitle = description.constFind(kTitle);
    const bool titleMatches =
        recordedTitle != description.cend() && *recordedTitle == calendar.title;

    // The tie recorded at the previous check outweighs title and type: a calendar that was renamed
    // since is still the same one, reported as matched and changed so that its description is
    // written anew.
    const QMap<QString, QString> &previous = store.calendarMaps().prevCalendarIdentifiers;
    if (!previous.isEmpty() && previous.value(identifier) == calendar.calendarIdentifier) {
        if (!titleMatches) {
            JVData::shared().clearCalendarColors();
            return {true, true};
        }
        // Without a colour to compare, an entry with the same title counts as unchanged.
        if (hash.isEmpty())
            return {true, false};
        return {true, !hexColorsSimilar(description.value(kColorHash), hash)};
    }

    // From here on there is no tie by identifier, so title and type must both agree. The empty
    // result means neither matched nor changed.
    if (!titleMatches)
        return {};
    const auto recordedType = description.constFind(kTypeString);
    if (recordedType == description.cend() || *recordedType != typeString(calendar))
        return {};
    // Calendars of a synced account that share a title are told apart by their colour.
    if (m_fetch.tempCalendarTitles.count(*recordedTitle) > 1 &&
        *recordedType == QLatin1String("1") && !hash.isEmpty())
        return {hexColorsSimilar(description.value(kColorHash), hash), false};
    // The title is unique in this check, or the type or a missing colour rules out the comparison.
    // A different colour is then not reported as a change.
    return {true, false};
}

// True means that a load was started and `then` was handed to it. On false `then` is dropped and
// never called, so the caller has to go on by itself.
bool StoreBridge::loadEventStoreFirst(std::function<void()> then)
{
    ensureEventStore();
    if (!m_eventStore || m_eventStoreLoadAsked)
        return false;
    // Set before the test below, so that a store found loaded is not asked about again either.
    m_eventStoreLoadAsked = true;
    if (m_eventStore->isLoaded())
        return false;
    m_eventStore->load(std::move(then));
    return true;
}

bool StoreBridge::validateConnection()
{
    ensureEventStore();
    // The calendars the check reads: a later change of them clears the cached ones.
    if (m_eventStore)
        m_calendarsGeneration = m_eventStore->generation();
    JVDB &store = JVDB::shared();
    // The check works on copies. They are written back at the end, and only for the kind that
    // changed.
    QMap<QString, CalendarDescription> newLists = store.calendarMaps().connectedLists;
    QMap<QString, CalendarDescription> newCalendars = store.calendarMaps().connectedCalendars;
    bool listsChanged = false;
    bool calendarsChanged = false;
    if (!m_eventStore)
        return true;

    // A store without any reminder list (only event calendars) leaves the lists and the
    // identifier map as they are; its event calendars are still checked and fetched.
    const std::optional<QList<Calendar>> lists = store.getAllRemindersLists();
    // When the lists have no value at all, neither this call nor the one below is made, and the
    // check goes straight on to the event calendars.
    if (lists && lists->isEmpty())
        store.beginCalendarCheck(false);
    if (lists && !lists->isEmpty()) {
        // One call serves the whole check: the event calendars further down record their
        // identifiers without another.
        store.beginCalendarCheck(true);
        // `matchCalendarDescription` counts titles in this list to find calendars that share one,
        // so it must be filled before the loop. The event calendars replace it with their own
        // titles later.
        m_fetch.tempCalendarTitles = titlesOf(*lists);
        // An entry is taken out once a calendar has it, so no two calendars get the same one. With
        // one recorded entry "Work", tied to neither of two lists of that title, the first that
        // matches takes it and the other gets a new identifier.
        QMap<QString, CalendarDescription> remaining = newLists;
        const QSet<QString> present = storeIdentifiersOf(*lists);
        for (const Calendar &calendar : *lists) {
            bool found = false;
            const QStringList candidates = candidateEntries(
                remaining, store.calendarMaps().prevCalendarIdentifiers, calendar, present);
            for (const QString &identifier : candidates) {
                const CalendarDescription description = remaining.value(identifier);
                const DescriptionMatch match =
                    matchCalendarDescription(identifier, description, calendar);
                // Tested before `matched`, since a changed entry is matched as well: the other
                // order would keep its old title and colour.
                if (match.changed) {
                    remaining.remove(identifier);
                    store.setCalendarIdentifier(identifier, calendar.calendarIdentifier);
                    const CalendarDescription current = CalendarDescriptions::of(calendar);
                    // An empty description does not overwrite the recorded one, which is still of
                    // use for matching.
                    if (!current.isEmpty())
                        newLists.insert(identifier, current);
                    store.updateListTitleAndColor(identifier, calendar);
                    store.clearListCache();
                    NotificationCenter::defaultCenter().post(
                        NotificationNames::RefreshWithTableRefresh);
                    emit tableRefreshRequested();
                    listsChanged = true;
                    found = true;
                    break;
                }
                if (match.matched) {
                    store.setCalendarIdentifier(identifier, calendar.calendarIdentifier);
                    remaining.remove(identifier);
                    // An identifier in `excludedLists` is still tied to its calendar, but its list
                    // is not added back. Were it not matched at all, the calendar would count as
                    // new and return under another identifier.
                    if (!store.calendarMaps().excludedLists.contains(identifier))
                        store.addListIfMissing(identifier, calendar);
                    found = true;
                    break;
                }
            }
            if (!found) {
                // No entry fits, so the calendar is new: it gets an identifier of its own, under
                // which later checks can find it.
                const QString identifier = newUuidString();
                store.setCalendarIdentifier(identifier, calendar.calendarIdentifier);
                const CalendarDescription current = CalendarDescriptions::of(calendar);
                if (!current.isEmpty())
                    newLists.insert(identifier, current);
                store.addListIfMissing(identifier, calendar);
                listsChanged = true;
            }
        }
    }

    const std::optional<QList<Calendar>> calendars = store.getAllEventCalendars();
    if (calendars) {
        m_fetch.tempCalendarTitles = titlesOf(*calendars);
        QMap<QString, CalendarDescription> remaining = newCalendars;
        const QSet<QString> present = storeIdentifiersOf(*calendars);
        for (const Calendar &calendar : *calendars) {
            bool found = false;
            const QStringList candidates = candidateEntries(
                remaining, store.calendarMaps().prevCalendarIdentifiers, calendar, present);
            for (const QString &identifier : candidates) {
                const DescriptionMatch match =
                    matchCalendarDescription(identifier, remaining.value(identifier), calendar);
                if (!match.matched && !match.changed)
                    continue;
                // Event calendars need only their tie and, when changed, a new description; there
                // is no list to add or retitle as there is for reminders.
                remaining.remove(identifier);
                store.setCalendarIdentifier(identifier, calendar.calendarIdentifier);
                if (match.changed) {
                    const CalendarDescription current = CalendarDescriptions::of(calendar);
                    if (!current.isEmpty())
                        newCalendars.insert(identifier, current);
                    calendarsChanged = true;
                }
                found = true;
                break;
            }
            if (!found) {
                const QString identifier = newUuidString();
                store.setCalendarIdentifier(identifier, calendar.calendarIdentifier);
                const CalendarDescription current = CalendarDescriptions::of(calendar);
                if (!current.isEmpty())
                    newCalendars.insert(identifier, current);
                calendarsChanged = true;
            }
        }
    } else if (!listsChanged) {
        // No event calendars and no changed list: nothing to save. Had a list changed, control
        // would go on to the writes below.
        return true;
    }

    // Entries that no calendar took remain in both tables, as nothing above removes them from the
    // copies; a calendar that returns can be matched to its entry.
    if (listsChanged)
        store.setConnectedLists(newLists);
    if (calendarsChanged)
        store.setConnectedCalendars(newCalendars);
    if (listsChanged || calendarsChanged) {
        store.clearCalendarCaches();
        store.saveCheckedLists();
    }
    return true;
}

// --- the fetch

void StoreBridge::markFetchDelivered()
{
    m_fetch.tasksUpdated = true;
    m_fetch.eventsUpdated = true;
}

// Hands over what has gathered since the last call. Several fetches may add to one delta before it
// is taken, so a caller that drops the result loses those changes.
FetchDelta StoreBridge::takeFetchDelta()
{
    FetchDelta delta = std::move(m_delta);
    m_delta = FetchDelta();
    // Set explicitly: the taker now has everything up to here, and the next delta starts with no
    // change in it.
    m_delta.everything = false;
    return delta;
}

// Starts a fetch and returns before its reminders have arrived. `fetchChanges` is tried first; if
// it declines, events and reminders are queried separately, in either order of arrival, and
// `partFetched` delivers when both are in.
void StoreBridge::fetchData()
{
    m_fetch.tasksUpdated = false;
    m_fetch.eventsUpdated = false;
    m_fetch.tasksFetched = false;
    m_fetch.completedTasksFetched = false;
    m_fetch.tasksFetchedFailed = false;
    // Makes answers still under way void. If fetch 7 is running when this one becomes 8, the
    // results of 7 carry the old number and are dropped on the main queue.
    ++m_fetchGeneration;
    m_pendingQuery.reset();
    if (!m_eventStore)
        return;
    FetchQuery query;
    query.events = eventsQuery();
    query.reminders = remindersQuery(Clock::currentDateTime());
    if (fetchChanges(query))
        return;

    // Everything: the generation is taken before the queries read the store, so that a change
    // made while they run is read again by the next fetch.
    m_fullFetchRequired = false;
    // Recorded before the queries start, because `fetchEvents` reports at once, inside the call,
    // when there is nothing to ask.
    m_pendingQuery = query;
    m_pendingChangesOnly = false;
    m_pendingStoreGeneration = m_eventStore->generation();
    fetchEvents(query.events);
    if (query.reminders)
        fetchReminders(*query.reminders);
}

// Describes the events wanted without asking for them. `query.query` is set only at the end, so
// each early return stands for no events at all.
StoreBridge::EventsQuery StoreBridge::eventsQuery()
{
    JVDB &store = JVDB::shared();
    EventsQuery query;
    if (!store.hasSelectedEventCalendars() || !store.standardEventsDate()) {
        // `fetchEvents` passes this day to `setStandardEventsDate`, also when no events are asked
        // for.
        query.centre = startOfToday();
        return query;
    }
    query.centre = store.standardEventsDate()->toLocalTime();
    // A window of twelve months: a centre of 31 May 2024 gives 29 February 2024 to 28 February
    // 2025, since `addMonths` falls back to the last day of a shorter month.
    query.from = query.centre.addMonths(-3);
    query.to = query.centre.addMonths(9);
    if (!query.from.isValid() || !query.to.isValid())
        return query;
    const std::optional<CalendarSelection> selected = store.selectedEventCalendars();
    const std::optional<QStringList> calendars = querySelection(
        store.applyFocusFilterToCalendars(selected.value_or(CalendarSelection::all())));
    // The focus filter may leave no calendar: no events, rather than all of them.
    if (calendars && calendars->isEmpty())
        return query;
    query.query = true;
    // Nullopt becomes the empty list here, which asks for every calendar. That is why a selection
    // emptied by the filter had to return above.
    query.calendars = calendars.value_or(QStringList());
    return query;
}

// Nullopt means that there is no selection to go by. That differs from `none`, a query whose
// answer is known to be empty and which still counts as a reminder part.
std::optional<StoreBridge::RemindersQuery> StoreBridge::remindersQuery(const QDateTime &now)
{
    JVDB &store = JVDB::shared();
    const std::optional<CalendarSelection> selected = store.selectedRemindersLists();
    if (!selected)
        return std::nullopt;
    RemindersQuery query;
    query.hidePastCompleted = JVUser::shared().boolValue(SettingsKey::hidePastCompletedTasks);
    // A month back splits the fetch into open and recently completed reminders; otherwise all come
    // in one answer. When past completed tasks are hidden, the test stops there and the
    // completed-task file is not loaded.
    if (query.hidePastCompleted || store.loadCompletedTasksFile())
        query.monthsBack = 1;
    // No list selected: the reminder part arrives empty without asking the store, which would
    // read an empty list of calendars as all of them.
    if (!store.hasSelectedRemindersLists()) {
        query.none = true;
        return query;
    }
    const std::optional<QStringList> calendars =
        querySelection(store.applyFocusFilterToLists(*selected));
    // The focus filter may leave no list: no reminders, rather than all of them.
    if (calendars && calendars->isEmpty()) {
        query.none = true;
        return query;
    }
    query.calendars = calendars.value_or(QStringList());
    // Counted from the start of the day, so two fetches on one day ask for the same window. At
    // 14:00 on 31 March 2024 it begins at 00:00 on 29 February.
    if (query.monthsBack > 0)
        query.completedSince = now.toLocalTime().date().startOfDay().addMonths(-query.monthsBack);
    return query;
}

// True means that a delivery is on its way; on false no pending state was touched and the caller
// must fetch everything. It builds on the last delivered fetch, so the query must equal that one:
// another window or selection would need items that were never read.
bool StoreBridge::fetchChanges(const FetchQuery &query)
{
    // A store that can no longer be read is fetched in full, which fails and tries again.
    if (m_fullFetchRequired || !query.reminders || !m_deliveredQuery ||
        !(*m_deliveredQuery == query) ||
        m_eventStore->authorizationStatus(calstore::EntityType::Reminder) !=
            calstore::AuthorizationStatus::Authorized)
        return false;
    const CalendarStore::Changes changes = m_eventStore->changesSince(m_deliveredStoreGeneration);
    if (changes.everything || changes.calendarsChanged)
        return false;
    m_pendingQuery = query;
    m_pendingChangesOnly = true;
    // The changes reach up to this generation. Later ones are left to the next fetch.
    m_pendingStoreGeneration = changes.generation;

    const quint64 generation = m_fetchGeneration;
    QPointer<StoreBridge> self(this);
    // Nothing differs, yet the fetch must still end in a delivery. It goes through the main queue,
    // so that it comes after `fetchData` has returned, as with real changes. Nullopt keeps the
    // arrays and -1 keeps the count.
    if (changes.reminders.isEmpty() && changes.events.isEmpty()) {
        MainQueue::async([self, generation, changes] {
            if (self && self->m_fetchGeneration == generation)
                self->changesFetched(changes, std::nullopt, std::nullopt, -1);
        });
        return true;
    }

    // The changed reminders are looked up one by one and laid over the reminders of the last
    // fetch; the events are asked for again only when a series changed.
    QPointer<CalendarStore> eventStore(m_eventStore);
    // The arrays and the count are captured by value, so the worker never reads `m_fetch`. It only
    // passes `self` on, to be used on the main queue.
    QThreadPool::globalInstance()->start([self, eventStore, generation, query, changes,
                                          reminders = m_fetch.remindersArray,
                                          fetchedEvents = m_fetch.calendarEventsArray,
                                          countBefore = m_fetch.completedCount] {
        if (!eventStore)
            return;
        std::optional<ReminderArray> updated;
        int completedCount = -1;
        if (!changes.reminders.isEmpty() && query.reminders && !query.reminders->none) {
            const RemindersQuery &wanted = *query.reminders;
            const QSet<QString> calendars(wanted.calendars.cbegin(), wanted.calendars.cend());
            QHash<QString, calstore::Reminder> found;
            for (const QString &identifier : changes.reminders) {
                std::optional<calstore::Reminder> reminder =
                    eventStore->reminderWithIdentifier(identifier);
                // A reminder that is gone, or now in a calendar outside the query, is not put in
                // `found`; the splice below then drops its earlier copy. An empty set of calendars
                // lets every one pass.
                if (!reminder ||
                    (!calendars.isEmpty() && !calendars.contains(reminder->calendarIdentifier)))
                    continue;
                // Completed before the window: left out when past completed tasks are hidden;
                // otherwise it stands in for its copy in the completed-task cache.
                if (wanted.hidePastCompleted && wanted.monthsBack > 0 && reminder->isCompleted &&
                    !(reminder->completionDate &&
                      *reminder->completionDate >= wanted.completedSince))
                    continue;
                found.insert(identifier, std::move(*reminder));
            }
            // Compared as instants: comparing with the local start of the window would convert
            // that local time again for each reminder.
            const qint64 since = wanted.completedSince.toMSecsSinceEpoch();
            const auto counted = [since](const calstore::Reminder &reminder) {
                return reminder.isCompleted && reminder.completionDate &&
                       reminder.completionDate->toMSecsSinceEpoch() >= since;
            };
            // Where the changed ones stand is found first; the chunks around them are shared.
            const QList<qsizetype> changedAt = positionsOfRecords(reminders, changes.reminders);
            // The count of completed reminders follows from those that went and came.
            int countChange = 0;
            ReminderArray spliced;
            // `next` is the first record not yet handled, so the positions must ascend. For A B C
            // D with B edited, D deleted and E new, they are 1 and 3: A is shared, B replaced, C
            // shared, D left out, and E appended at the end.
            qsizetype next = 0;
            for (const qsizetype position : changedAt) {
                spliced.append(reminders, next, position);
                next = position + 1;
                const calstore::Reminder &before = reminders.at(position);
                // The old copy is taken off and the new one added on, so an edit that keeps a
                // reminder completed within the window cancels out. One completed just now takes a
                // count of 12 to 13.
                countChange -= counted(before) ? 1 : 0;
                const auto it = found.find(before.calendarItemIdentifier);
                if (it == found.end())
                    continue;
                countChange += counted(*it) ? 1 : 0;
                spliced.append(std::move(*it));
                // Taken out once placed, so that what remains in `found` is exactly what the last
                // fetch did not hold.
                found.erase(it);
            }
            spliced.append(reminders, next, reminders.size());
            // Newcomers go to the end in the order of the hash, which is arbitrary; nothing may
            // rely on their order.
            for (auto it = found.begin(); it != found.end(); ++it) {
                countChange += counted(*it) ? 1 : 0;
                spliced.append(std::move(*it));
            }
            if (wanted.monthsBack > 0) {
                // The count is negative after a fetch that brought all reminders in one answer, so
                // there is nothing to add to and the whole array is counted.
                if (countBefore >= 0) {
                    completedCount = countBefore + countChange;
                } else {
                    completedCount = int(std::count_if(spliced.cbegin(), spliced.cend(), counted));
                }
            }
            updated = std::move(spliced);
        }
        std::optional<EventArray> events;
        if (!changes.events.isEmpty() && query.events.query) {
            // Only the changed series are read again: their occurrences take the places of the
            // earlier ones in the order of their start, the chunks around them shared.
            events = mergedChunks(
                fetchedEvents, positionsOfRecords(fetchedEvents, changes.events),
                eventStore->eventsOfSeries(query.events.from, query.events.to, changes.events,
                                           query.events.calendars),
                [](const calstore::Event &event) { return event.startDate.toMSecsSinceEpoch(); });
        }
        // The results move to the main queue, where the generation is compared again: a newer
        // fetch may have begun while this one was reading.
        MainQueue::async([self, generation, changes, updated = std::move(updated),
                          events = std::move(events), completedCount]() mutable {
            if (self && self->m_fetchGeneration == generation)
                self->changesFetched(changes, std::move(updated), std::move(events),
                                     completedCount);
        });
    });
    return true;
}

void StoreBridge::changesFetched(const CalendarStore::Changes &changes,
                                 std::optional<ReminderArray> reminders,
                                 std::optional<EventArray> events, int completedCount)
{
    if (reminders)
        BackgroundRelease::replace(m_fetch.remindersArray, std::move(*reminders));
    if (completedCount >= 0) {
        m_fetch.completedCount = completedCount;
        JVData::shared().setCompletedTasksCount(completedCount);
    }
    if (events)
        BackgroundRelease::replace(m_fetch.calendarEventsArray, std::move(*events));
    // The identifiers are added even where no new array came, so the delta can name items that are
    // not in the arrays, such as deleted ones.
    m_delta.reminders.unite(changes.reminders);
    m_delta.events.unite(changes.events);
    m_fetch.tasksFetched = true;
    m_fetch.completedTasksFetched = true;
    // Set directly, so that the single call below finds both parts present and delivers once.
    m_fetch.tasksUpdated = true;
    partFetched(Part::Events);
}

void StoreBridge::fetchReminders(const RemindersQuery &query)
{
    const quint64 generation = m_fetchGeneration;
    QPointer<StoreBridge> self(this);
    // Ties each answer to its fetch and its kind, as the open and completed queries report through
    // the same method.
    const auto completion = [self, generation](ReminderKind kind) {
        return [self, generation, kind](std::optional<QList<calstore::Reminder>> reminders) {
            if (self && self->m_fetchGeneration == generation)
                self->remindersFetched(std::move(reminders), kind);
        };
    };

    if (query.none) {
        // The empty answer goes through the main queue as kind All, which stands for the open and
        // the completed part together.
        MainQueue::async(
            [done = completion(ReminderKind::All)] { done(QList<calstore::Reminder>()); });
        return;
    }
    if (query.monthsBack == 0) {
        m_eventStore->fetchReminders(query.calendars, completion(ReminderKind::All));
        return;
    }
    // Two queries, two answers: `joinReminderParts` holds back whichever comes first.
    m_eventStore->fetchIncompleteReminders(std::nullopt, std::nullopt, query.calendars,
                                           completion(ReminderKind::Open));
    if (!query.completedSince.isValid())
        return;
    m_eventStore->fetchCompletedReminders(query.completedSince, std::nullopt, query.calendars,
                                          completion(ReminderKind::Completed));
}

void StoreBridge::remindersFetched(std::optional<QList<calstore::Reminder>> reminders,
                                   ReminderKind kind)
{
    if (!reminders) {
        // A failed answer still counts as arrived; otherwise the join would wait for it forever.
        // Kind All fails both parts, the other kinds only their own.
        m_fetch.tasksFetchedFailed = true;
        if (kind != ReminderKind::Completed)
            m_fetch.tasksFetched = true;
        if (kind != ReminderKind::Open)
            m_fetch.completedTasksFetched = true;
    } else if (kind == ReminderKind::All) {
        m_fetch.tempRemindersArray = std::move(*reminders);
        m_fetch.tempCompletedRemindersArray.clear();
        // Completed reminders are not counted apart in this kind of fetch. The -1 makes a later
        // fetch of changes count afresh if it needs the number.
        m_fetch.completedCount = -1;
        m_fetch.completedTasksFetched = true;
        m_fetch.tasksFetched = true;
    } else if (kind == ReminderKind::Open) {
        m_fetch.tempRemindersArray = std::move(*reminders);
        m_fetch.tasksFetched = true;
    } else {
        // The size is read before the list is moved away on the next line.
        m_fetch.completedCount = int(reminders->size());
        m_fetch.tempCompletedRemindersArray = std::move(*reminders);
        JVData::shared().setCompletedTasksCount(m_fetch.completedCount);
        m_fetch.completedTasksFetched = true;
    }
    joinReminderParts();
}

void StoreBridge::joinReminderParts()
{
    if (!m_fetch.tasksFetched || !m_fetch.completedTasksFetched)
        return;
    // After a failure the reminders of the last good fetch stay in place, and the part is still
    // reported, so that `partFetched` can arrange another try.
    if (!m_fetch.tasksFetchedFailed) {
        // The open part's array is taken over, not copied: at ten thousand reminders a copy
        // is megabytes.
        ReminderArray fetched(std::move(m_fetch.tempRemindersArray));
        fetched.appendChunk(std::move(m_fetch.tempCompletedRemindersArray));
        BackgroundRelease::replace(m_fetch.remindersArray, std::move(fetched));
        // A moved-from list is valid but its content is not specified, so both are cleared to a
        // known empty state.
        m_fetch.tempRemindersArray.clear();
        m_fetch.tempCompletedRemindersArray.clear();
    }
    partFetched(Part::Reminders);
}

void StoreBridge::fetchEvents(const EventsQuery &query)
{
    JVDB &store = JVDB::shared();
    if (!query.query) {
        // The date is set before the events are reported, because that report may complete the
        // fetch and its receivers should find the date that goes with it.
        store.setStandardEventsDate(query.centre);
        eventsFetched({});
        return;
    }
    const quint64 generation = m_fetchGeneration;
    QPointer<StoreBridge> self(this);
    QPointer<CalendarStore> eventStore(m_eventStore);
    QThreadPool::globalInstance()->start([self, eventStore, generation, query] {
        if (!eventStore)
            return;
        QList<calstore::Event> events = eventStore->events(query.from, query.to, query.calendars);
        MainQueue::async([self, generation, centre = query.centre, events = std::move(events)] {
            if (!self || self->m_fetchGeneration != generation)
                return;
            // Set only after the generation test, so that an overtaken fetch does not put its
            // older centre back.
            JVDB::shared().setStandardEventsDate(centre);
            self->eventsFetched(events);
        });
    });
}

void StoreBridge::eventsFetched(const QList<calstore::Event> &events)
{
    BackgroundRelease::replace(m_fetch.calendarEventsArray, EventArray(events));
    partFetched(Part::Events);
}

void StoreBridge::partFetched(Part part)
{
    if (part == Part::Reminders)
        m_fetch.tasksUpdated = true;
    else
        m_fetch.eventsUpdated = true;
    // Whichever part comes second passes this point; the first one returns here.
    if (!m_fetch.tasksUpdated || !m_fetch.eventsUpdated)
        return;
    JVDB &store = JVDB::shared();
    if (m_fetch.tasksFetchedFailed) {
        // What the item store holds no longer follows from the last delivered fetch.
        m_fullFetchRequired = true;
        m_deliveredQuery.reset();
        m_delta.everything = true;
        store.finishRefresh(true);
        store.resetEventStore();
        PerformScheduler::shared().perform(&store, PerformNames::refreshData, 3.0,
                                           [] { JVDB::shared().refreshData(); });
        return;
    }
    // A fetch of changes only has added them to the delta already.
    if (!m_pendingChangesOnly)
        m_delta.everything = true;
    // The serial moves only when the question differs from the one last delivered, or when none
    // stands. Reading everything again for the same query leaves it alone.
    if (!m_pendingQuery || !m_deliveredQuery || !(*m_deliveredQuery == *m_pendingQuery))
        ++m_fetch.querySerial;
    // Query and generation become the base for `fetchChanges` only on delivery. If the last
    // delivery was at generation 40 and a fetch up to 45 is overtaken, the next one still asks for
    // changes since 40, and none is lost.
    m_deliveredQuery = m_pendingQuery;
    m_deliveredStoreGeneration = m_pendingStoreGeneration;
    m_pendingQuery.reset();
    // Left invalid when the query set no start for completed reminders.
    m_fetch.completedSince = m_deliveredQuery && m_deliveredQuery->reminders
                                 ? m_deliveredQuery->reminders->completedSince
                                 : QDateTime();
    // Comes last, when arrays, delta, serial and window all belong to this fetch.
    store.fetchDoneFromStoreBridge();
}

} // namespace jv
