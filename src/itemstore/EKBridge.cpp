/*
 * Connects the item store to the calendar store: it pairs the store's calendars with the app's own
 * list identifiers, then fetches reminders and events and reports to JVDB when both have arrived.
 * validateConnection does the pairing, and fetchData starts a round of fetching. The answers come
 * back asynchronously into m_fetch, whose flags act as a barrier: partFetched goes on only once
 * the reminder part and the event part are both marked. m_fetchGeneration ties an answer to its
 * round, so a late one from an earlier round is dropped. The calendar store is created on first
 * need with the options configured at that moment.
 */
#include "itemstore/EKBridge.h"

#include "itemstore/CalendarDescription.h"
#include "itemstore/ItemStoreInstances.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/ColorUtils.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DelayedPerform.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>

namespace jv {

using calstore::Calendar;
using calstore::CalendarStore;

namespace {

// A static inside a function is built on first use, so the options can be set from other static
// initialisers without depending on their order.
QMutex &optionsMutex()
{
    static QMutex mutex;
    return mutex;
}

// Returns a reference to the shared object, so the caller must hold optionsMutex() for as long as
// it uses it.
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

// Titles that occur twice stay in the list twice: matchCalendarDescription counts them to find
// calendars that share a title.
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
    // An empty list must not reach the store as a selection. fetchReminders and fetchEvents both
    // catch it first and deliver an empty part instead.
    return identifiersOf(calendars.calendars());
}

} // namespace

EKBridge &EKBridge::shared()
{
    return ItemStoreInstances::bridge();
}

EKBridge::EKBridge() = default;

EKBridge::~EKBridge()
{
    delete m_eventStore;
}

void EKBridge::setStoreOptions(const CalendarStore::Options &options)
{
    QMutexLocker lock(&optionsMutex());
    // Takes effect only for a store created afterwards, because ensureEventStore reads the options
    // once, when it builds the store.
    configuredOptions() = options;
}

CalendarStore::Options EKBridge::storeOptions()
{
    QMutexLocker lock(&optionsMutex());
    // The copy is made while the lock is held, so the caller can use it without locking.
    return configuredOptions();
}

void EKBridge::ensureEventStore()
{
    if (m_eventStore)
        return;
    m_eventStore = new CalendarStore(storeOptions());
    // The store's objects are copies: after any change the cached calendars may be stale.
    connect(m_eventStore, &CalendarStore::changed, this,
            [] { JVDB::shared().clearCalendarCaches(); });
    // Connected after the cache clearing on purpose: slots run in the order they were connected,
    // so whoever hears eventStoreChanged finds the old calendars already dropped.
    connect(m_eventStore, &CalendarStore::changed, this, &EKBridge::eventStoreChanged);
}

calstore::AuthorizationStatus EKBridge::authorizationStatus(calstore::EntityType type) const
{
    // An existing store answers for itself. Without one the status is judged from the root folder
    // alone, so asking for it does not create a store.
    if (m_eventStore)
        return m_eventStore->authorizationStatus(type);
    const CalendarStore::Options options = storeOptions();
    const QFileInfo root(options.root.isEmpty() ? Paths::calendarStoreRoot() : options.root);
    if (!root.exists())
        return calstore::AuthorizationStatus::NotDetermined;
    // Something exists at the path but is no readable folder, for example a plain file: that
    // counts as denied, while a missing path above counts as not determined.
    return root.isDir() && root.isReadable() ? calstore::AuthorizationStatus::Authorized
                                             : calstore::AuthorizationStatus::Denied;
}

void EKBridge::requestRemindersAccess(AccessCompletion completion)
{
    ensureEventStore();
    m_eventStore->requestAccess(calstore::EntityType::Reminder, std::move(completion));
}

void EKBridge::requestEventsAccess(AccessCompletion completion)
{
    ensureEventStore();
    m_eventStore->requestAccess(calstore::EntityType::Event, std::move(completion));
}

// --- the calendar check

EKBridge::DescriptionMatch
EKBridge::matchCalendarDescription(const QString &identifier,
                                   const CalendarDescription &description, const Calendar &calendar)
{
    using namespace CalendarDescriptions;
    const JVDB &store = JVDB::shared();
    const QString hash = colorHash(calendar);
    const auto recordedTitle = description.constFind(kTitle);
    const bool titleMatches =
        recordedTitle != description.cend() && *recordedTitle == calendar.title;

    // First way to match: the identifier was paired with this very calendar before. That settles
    // which calendar it is, so a different title or colour is reported as a change and not as a
    // mismatch.
    const QMap<QString, QString> &previous = store.calendarMaps().prevCalendarIdentifiers;
    if (!previous.isEmpty() && previous.value(identifier) == calendar.calendarIdentifier) {
        if (!titleMatches) {
            JVData::shared().clearCalendarColors();
            return {true, true};
        }
        // Without a colour on the calendar there is nothing to compare, so the pair counts as
        // unchanged.
        if (hash.isEmpty())
            return {true, false};
        return {true, !hexColorsSimilar(description.value(kColorHash), hash)};
    }

    // Second way, for a calendar whose store identifier is not the recorded one: title and type
    // must both agree. Past this line recordedTitle is known to point at an entry, which the count
    // below relies on.
    if (!titleMatches)
        return {};
    const auto recordedType = description.constFind(kTypeString);
    if (recordedType == description.cend() || *recordedType != typeString(calendar))
        return {};
    // Calendars of a synced account that share a title are told apart by their colour.
    if (m_fetch.tempCalendarTitles.count(*recordedTitle) > 1 &&
        *recordedType == QLatin1String("1") && !hash.isEmpty())
        return {hexColorsSimilar(description.value(kColorHash), hash), false};
    return {true, false};
}

bool EKBridge::validateConnection()
{
    ensureEventStore();
    JVDB &store = JVDB::shared();
    // The check works on copies, which are stored back at the end only if something changed.
    // Descriptions that find no calendar stay in them, so a list that is missing for a while keeps
    // its identifier.
    QMap<QString, CalendarDescription> newLists = store.calendarMaps().connectedLists;
    QMap<QString, CalendarDescription> newCalendars = store.calendarMaps().connectedCalendars;
    bool listsChanged = false;
    bool calendarsChanged = false;
    if (!m_eventStore)
        return true;

    // A store without any reminder list (only event calendars) leaves the lists and the
    // identifier map as they are; its event calendars are still checked and fetched.
    const std::optional<QList<Calendar>> lists = store.getAllRemindersLists();
    if (lists && lists->isEmpty())
        store.beginCalendarCheck(false);
    if (lists && !lists->isEmpty()) {
        store.beginCalendarCheck(true);
        m_fetch.tempCalendarTitles = titlesOf(*lists);
        // A matched description is taken out of here, so two calendars cannot claim the same
        // identifier.
        QMap<QString, CalendarDescription> remaining = newLists;
        for (const Calendar &calendar : *lists) {
            bool found = false;
            const QStringList candidates = remaining.keys();
            for (const QString &identifier : candidates) {
                const CalendarDescription description = remaining.value(identifier);
                const DescriptionMatch match =
                    matchCalendarDescription(identifier, description, calendar);
                // Tested before `matched`, because a changed calendar has both flags set and would
                // otherwise be handled as unchanged.
                if (match.changed) {
                    remaining.remove(identifier);
                    store.setCalendarIdentifier(identifier, calendar.calendarIdentifier);
                    // The recorded description is replaced so that the next check compares with
                    // the current title and colour. An empty one is not stored; the old entry then
                    // stays.
                    const CalendarDescription current = CalendarDescriptions::of(calendar);
                    if (!current.isEmpty())
                        newLists.insert(identifier, current);
                    store.updateListTitleAndColor(identifier, calendar);
                    // The new title and the cleared cache come before the two notices below, so
                    // that a listener that reads the lists at once does not get the old ones.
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
                    // A list in excludedLists is still paired with its calendar but is not added
                    // back to the lists.
                    if (!store.calendarMaps().excludedLists.contains(identifier))
                        store.addListIfMissing(identifier, calendar);
                    found = true;
                    break;
                }
            }
            if (!found) {
                // No description fits, so the list is new: it gets an identifier of its own, and
                // its description is recorded so that the next check can recognise it.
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
        // Replaces the titles of the reminder lists, so that a list and an event calendar of the
        // same name do not count as two calendars sharing a title.
        m_fetch.tempCalendarTitles = titlesOf(*calendars);
        QMap<QString, CalendarDescription> remaining = newCalendars;
        for (const Calendar &calendar : *calendars) {
            bool found = false;
            const QStringList candidates = remaining.keys();
            for (const QString &identifier : candidates) {
                const DescriptionMatch match =
                    matchCalendarDescription(identifier, remaining.value(identifier), calendar);
                // Both outcomes claim the description here; the changed case below only adds the
                // new description. Unlike for reminder lists, no notice is sent from the loop.
                if (!match.matched && !match.changed)
                    continue;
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
        // Event calendars could not be read and no list changed, so nothing needs saving. With
        // changed lists the code goes on, or their new descriptions would be lost.
        return true;
    }

    if (listsChanged)
        store.setConnectedLists(newLists);
    if (calendarsChanged)
        store.setConnectedCalendars(newCalendars);
    if (listsChanged || calendarsChanged) {
        // The new maps are set first, then the caches built from earlier calendars are dropped,
        // and saving comes last so that it sees the new state.
        store.clearCalendarCaches();
        store.saveLists();
    }
    return true;
}

// --- the fetch

void EKBridge::markFetchDelivered()
{
    // With both flags set, the next part to arrive passes the barrier in partFetched without
    // waiting for the other.
    m_fetch.tasksUpdated = true;
    m_fetch.eventsUpdated = true;
}

void EKBridge::fetchData()
{
    m_fetch.tasksUpdated = false;
    m_fetch.tasksFetched = false;
    m_fetch.completedTasksFetched = false;
    m_fetch.tasksFetchedFailed = false;
    // Raised before fetchEvents, which captures the number for its answer. The flags above must be
    // reset before it too, since fetchEvents can deliver an empty part within the call and would
    // then pass the barrier on a tasksUpdated left from the last round.
    ++m_fetchGeneration;
    fetchEvents();
    const QDateTime now = Clock::currentDateTime();
    if (!m_eventStore)
        return;
    JVDB &store = JVDB::shared();
    const std::optional<CalendarSelection> selected = store.selectedRemindersLists();
    if (!selected)
        return;
    if (!store.hasSelectedRemindersLists()) {
        // No selected list still has to deliver a reminder part, or the round would wait for it;
        // the empty list makes fetchReminders deliver an empty one.
        fetchReminders(QStringList(), now);
        return;
    }
    fetchReminders(querySelection(store.applyFocusFilterToLists(*selected)), now);
}

void EKBridge::fetchReminders(const std::optional<QStringList> &lists, const QDateTime &now)
{
    JVDB &store = JVDB::shared();
    int monthsBack = 0;
    // A month back of 1 splits the fetch in two: open reminders, and those completed since then.
    // With 0 one query brings them all.
    if (JVUser::shared().boolValue(QStringLiteral("hidePastCompletedTasks")) ||
        store.loadCompletedTasksFile())
        monthsBack = 1;

    const quint64 generation = m_fetchGeneration;
    QPointer<EKBridge> self(this);
    const auto completion = [self, generation](ReminderKind kind) {
        return [self, generation, kind](std::optional<QList<calstore::Reminder>> reminders) {
            // Example: a fetch started as generation 4 answers after fetchData has moved on to 5;
            // the numbers differ and the answer is dropped. The guarded pointer covers a bridge
            // deleted in the meantime.
            if (self && self->m_fetchGeneration == generation)
                self->remindersFetched(reminders, kind);
        };
    };

    if (lists && lists->isEmpty()) {
        // No list selected: the reminder part arrives empty without asking the store, which
        // would read an empty list of calendars as all of them.
        MainQueue::async(
            [done = completion(ReminderKind::All)] { done(QList<calstore::Reminder>()); });
        return;
    }
    // From here on an empty list means every calendar to the store; the selection of no list has
    // already returned above.
    const QStringList calendars = lists.value_or(QStringList());
    if (monthsBack == 0) {
        m_eventStore->fetchReminders(calendars, completion(ReminderKind::All));
        return;
    }
    m_eventStore->fetchIncompleteReminders(std::nullopt, std::nullopt, calendars,
                                           completion(ReminderKind::Open));
    // Counts from the start of the local day: on 15 May the completed reminders go back to 15
    // April. addMonths shortens to the month's last day where needed, so 31 May gives 30 April.
    const QDateTime start = now.toLocalTime().date().startOfDay().addMonths(-monthsBack);
    if (!start.isValid())
        return;
    m_eventStore->fetchCompletedReminders(start, std::nullopt, calendars,
                                          completion(ReminderKind::Completed));
}

void EKBridge::remindersFetched(const std::optional<QList<calstore::Reminder>> &reminders,
                                ReminderKind kind)
{
    if (!reminders) {
        // One failed part fails the whole round. Its arrival flag is set all the same, because the
        // join waits for both flags and would otherwise never get to report the failure.
        m_fetch.tasksFetchedFailed = true;
        if (kind != ReminderKind::Completed)
            m_fetch.tasksFetched = true;
        if (kind != ReminderKind::Open)
            m_fetch.completedTasksFetched = true;
    } else if (kind == ReminderKind::All) {
        m_fetch.tempRemindersArray = *reminders;
        // A failed round leaves its partial results in place, so completed reminders from it are
        // cleared here before they could be joined to this full answer.
        m_fetch.tempCompletedRemindersArray.clear();
        m_fetch.completedTasksFetched = true;
        m_fetch.tasksFetched = true;
    } else if (kind == ReminderKind::Open) {
        m_fetch.tempRemindersArray = *reminders;
        m_fetch.tasksFetched = true;
    } else {
        m_fetch.tempCompletedRemindersArray = *reminders;
        JVData::shared().setCompletedTasksCount(int(reminders->size()));
        m_fetch.completedTasksFetched = true;
    }
    joinReminderParts();
}

void EKBridge::joinReminderParts()
{
    // The open and completed parts may arrive in either order; the second one gets past this line.
    // A fetch of kind All sets both flags at once.
    if (!m_fetch.tasksFetched || !m_fetch.completedTasksFetched)
        return;
    // After a failure remindersArray keeps the reminders of the last good round. partFetched is
    // called in both cases and handles the failure.
    if (!m_fetch.tasksFetchedFailed) {
        m_fetch.remindersArray = m_fetch.tempRemindersArray + m_fetch.tempCompletedRemindersArray;
        m_fetch.tempRemindersArray.clear();
        m_fetch.tempCompletedRemindersArray.clear();
    }
    partFetched(Part::Reminders);
}

void EKBridge::fetchEvents()
{
    // Only the event flag is reset. When this runs on its own after a finished round, tasksUpdated
    // is still set, so the events alone complete the barrier.
    m_fetch.eventsUpdated = false;
    if (!m_eventStore)
        return;
    JVDB &store = JVDB::shared();
    if (!store.hasSelectedEventCalendars()) {
        store.setStandardEventsDate(startOfToday());
        eventsFetched({});
        return;
    }
    if (!store.standardEventsDate()) {
        store.setStandardEventsDate(startOfToday());
        eventsFetched({});
        return;
    }
    const QDateTime centre = store.standardEventsDate()->toLocalTime();
    // The window reaches from three months before the centre date to nine after it: a centre of 10
    // May covers 10 February to 10 February of the next year.
    const QDateTime from = centre.addMonths(-3);
    const QDateTime to = centre.addMonths(9);
    if (!from.isValid() || !to.isValid()) {
        store.setStandardEventsDate(centre);
        eventsFetched({});
        return;
    }
    const std::optional<CalendarSelection> selected = store.selectedEventCalendars();
    // No selection at all is read as all calendars, and the focus filter is then applied to that.
    const std::optional<QStringList> calendars = querySelection(
        store.applyFocusFilterToCalendars(selected.value_or(CalendarSelection::all())));
    if (calendars && calendars->isEmpty()) {
        // The focus filter leaves no calendar: no events, rather than all of them.
        store.setStandardEventsDate(centre);
        eventsFetched({});
        return;
    }

    const quint64 generation = m_fetchGeneration;
    QPointer<EKBridge> self(this);
    QPointer<CalendarStore> eventStore(m_eventStore);
    const QStringList wanted = calendars.value_or(QStringList());
    // events() returns its result directly, so it runs on a pool thread to keep the caller from
    // waiting. The answer goes back through the main queue, where the bridge and m_fetch are used.
    QThreadPool::globalInstance()->start([self, eventStore, generation, centre, from, to, wanted] {
        if (!eventStore)
            return;
        QList<calstore::Event> events = eventStore->events(from, to, wanted);
        MainQueue::async([self, generation, centre, events = std::move(events)] {
            if (!self || self->m_fetchGeneration != generation)
                return;
            // The centre date is set together with the events fetched for it; an outdated answer
            // has returned above and changes neither.
            JVDB::shared().setStandardEventsDate(centre);
            self->eventsFetched(events);
        });
    });
}

void EKBridge::eventsFetched(const QList<calstore::Event> &events)
{
    m_fetch.calendarEventsArray = events;
    partFetched(Part::Events);
}

void EKBridge::partFetched(Part part)
{
    if (part == Part::Reminders)
        m_fetch.tasksUpdated = true;
    else
        m_fetch.eventsUpdated = true;
    // Whichever part arrives second carries on, so the code below runs with both arrays in place.
    if (!m_fetch.tasksUpdated || !m_fetch.eventsUpdated)
        return;
    JVDB &store = JVDB::shared();
    // A failed reminder part also holds back the events of this round. The refresh is closed as
    // failed and the event store reset before another refreshData is scheduled, so the new attempt
    // does not start on the old state.
    if (m_fetch.tasksFetchedFailed) {
        store.finishRefresh(true);
        store.resetEventStore();
        PerformScheduler::shared().perform(&store, QStringLiteral("refreshData"), 3.0,
                                           [] { JVDB::shared().refreshData(); });
        return;
    }
    store.fetchDoneFromEKBridge();
}

} // namespace jv
