// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/FetchDelta.h"
#include "itemstore/ItemConversion.h"
#include "platform/calstore/CalendarStore.h"
#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace jv {

// The one owner of the process's connection to the calendar store (`eventStore`). It asks for
// access, checks the calendars against the identifiers the system keeps for them
// (`validateConnection`), and fetches reminders and events for the item store (`fetchData`).
// Main thread, except the event query, which runs on a pool thread.
class StoreBridge : public QObject
{
    Q_OBJECT

public:
    static StoreBridge &shared();

    StoreBridge();
    ~StoreBridge() override;

    // How the connection is opened when it is first made (the root of the vdir, the trash,
    // the user's addresses, watching). Takes effect for a connection made afterwards.
    static void setStoreOptions(const calstore::CalendarStore::Options &options);
    static calstore::CalendarStore::Options storeOptions();

    // The connection: none until an access request or a calendar check made it; reset in
    // place by the item store, replaced only by `reopenEventStore`.
    calstore::CalendarStore *eventStore() const { return m_eventStore; }
    // Opens the connection anew on the options set now (another root the user chose while no
    // window showed the store's items); the old one goes once the event loop runs.
    void reopenEventStore();

    // Whether the store grants access to reminders (or events). Without a connection the
    // root folder is looked at: a readable folder is granted, a missing one not yet asked.
    calstore::AuthorizationStatus authorizationStatus(calstore::EntityType type) const;

    using AccessCompletion = std::function<void(bool granted, const QString &error)>;
    void requestRemindersAccess(AccessCompletion completion);
    void requestEventsAccess(AccessCompletion completion);

    // --- the calendar check
    struct DescriptionMatch
    {
        bool matched = false;
        bool changed = false;
    };
    // Ties each reminder list and event calendar of the store to the system's identifier for
    // it, giving new calendars new identifiers; true when the refresh may fetch.
    bool validateConnection();
    // Opens the connection and has the store read its files on its own thread, once per
    // connection; true when `then` will run on the main thread when that is done.
    bool loadEventStoreFirst(std::function<void()> then);
    DescriptionMatch matchCalendarDescription(const QString &identifier,
                                              const QMap<QString, QString> &description,
                                              const calstore::Calendar &calendar);

    // --- the fetch
    // Starts the event part and the reminder part; the item store hears of the result through
    // `JVDB::fetchDoneFromStoreBridge`, or of a failed reminder query through its failure path.
    void fetchData();

    // Where the fetch stands and what it brought.
    struct FetchState
    {
        bool needEventStoreRefresh = false;
        // Both true: no fetch is in progress.
        bool tasksUpdated = false;
        bool eventsUpdated = false;
        bool tasksFetched = false;
        bool completedTasksFetched = false;
        bool tasksFetchedFailed = false;
        QList<calstore::Reminder> tempRemindersArray;
        QList<calstore::Reminder> tempCompletedRemindersArray;
        // The reminders of the last successful fetch and the events of the last fetch.
        ReminderArray remindersArray;
        // How many of the reminders were completed since `completedSince`; -1 when not counted.
        int completedCount = -1;
        EventArray calendarEventsArray;
        // Completed reminders were fetched from this moment on; invalid: all of them.
        QDateTime completedSince;
        // Changes whenever a delivered fetch asked otherwise than the one before.
        quint64 querySerial = 0;
        // The titles of the calendars the check is comparing, for telling duplicate titles.
        QStringList tempCalendarTitles;
    };
    const FetchState &fetchState() const { return m_fetch; }
    bool tasksUpdated() const { return m_fetch.tasksUpdated; }
    bool eventsUpdated() const { return m_fetch.eventsUpdated; }
    const ReminderArray &remindersArray() const { return m_fetch.remindersArray; }
    const EventArray &calendarEventsArray() const { return m_fetch.calendarEventsArray; }
    // Jobs that wait for a delivered fetch may go ahead (the item store loaded its files).
    void markFetchDelivered();

    // Hands what the delivered fetches changed over and starts collecting anew (main thread).
    FetchDelta takeFetchDelta();
    // The next fetch reads everything: after a reset of the connection or a write of ours.
    void requireFullFetch() { m_fullFetchRequired = true; }

signals:
    // The store's change notice: something in the calendar store changed.
    void eventStoreChanged();
    // Beside "RefreshWithTableRefreshNotification": a list's calendar changed title or colour.
    void tableRefreshRequested();

private:
    friend class StoreBridgeTestAccess; // defined by the tests only

    enum class ReminderKind { All = 0, Open = 1, Completed = 2 };
    enum class Part { Reminders, Events };

    // What a fetch asks the store for. Two fetches that ask the same may differ only by what
    // changed in the store.
    struct RemindersQuery
    {
        bool none = false;     // no list selected: no reminders, without asking the store
        QStringList calendars; // empty: every reminder list
        int monthsBack = 0;    // 0: every reminder; else open ones and those completed since
        QDateTime completedSince;
        bool hidePastCompleted = false;
        bool operator==(const RemindersQuery &) const = default;
    };
    struct EventsQuery
    {
        bool query = false; // false: no events, and the window's centre set to `centre`
        QDateTime centre;
        QDateTime from;
        QDateTime to;
        QStringList calendars; // empty: every event calendar
        bool operator==(const EventsQuery &) const = default;
    };
    struct FetchQuery
    {
        std::optional<RemindersQuery> reminders; // none: the reminder part is not fetched
        EventsQuery events;
        bool operator==(const FetchQuery &) const = default;
    };

    void ensureEventStore();
    EventsQuery eventsQuery();
    std::optional<RemindersQuery> remindersQuery(const QDateTime &now);
    void fetchEvents(const EventsQuery &query);
    void fetchReminders(const RemindersQuery &query);
    // Reads only what changed since the last delivered fetch; false when that cannot be done.
    bool fetchChanges(const FetchQuery &query);
    void changesFetched(const calstore::CalendarStore::Changes &changes,
                        std::optional<ReminderArray> reminders, std::optional<EventArray> events,
                        int completedCount);
    void storeChanged();
    void remindersFetched(std::optional<QList<calstore::Reminder>> reminders, ReminderKind kind);
    void joinReminderParts();
    void eventsFetched(const QList<calstore::Event> &events);
    void partFetched(Part part);

    FetchState m_fetch;
    calstore::CalendarStore *m_eventStore = nullptr;
    // Completions of an earlier fetch that arrive late are dropped.
    quint64 m_fetchGeneration = 0;

    // The query of the last delivered fetch and the store's generation it saw; the query and
    // generation of the fetch under way.
    std::optional<FetchQuery> m_deliveredQuery;
    quint64 m_deliveredStoreGeneration = 0;
    std::optional<FetchQuery> m_pendingQuery;
    quint64 m_pendingStoreGeneration = 0;
    bool m_pendingChangesOnly = false;
    bool m_fullFetchRequired = true;
    bool m_eventStoreLoadAsked = false; // loadEventStoreFirst ran for this connection
    FetchDelta m_delta;
    // The store's generation when the calendars were last found unchanged.
    quint64 m_calendarsGeneration = 0;
};

} // namespace jv
