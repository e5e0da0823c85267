#pragma once

#include "platform/calstore/CalendarStore.h"
#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace jv {

// The one owner of the process's connection to the calendar store (`eventStore`). It asks for
// access, checks the calendars against the identifiers the system keeps for them
// (`validateConnection`), and fetches reminders and events for the item store (`fetchData`).
// Main thread, except the event query, which runs on a pool thread.
class EKBridge : public QObject
{
    Q_OBJECT

public:
    static EKBridge &shared();

    EKBridge();
    ~EKBridge() override;

    // How the connection is opened when it is first made (the root of the vdir, the trash,
    // the user's addresses, watching). Takes effect for a connection made afterwards.
    static void setStoreOptions(const calstore::CalendarStore::Options &options);
    static calstore::CalendarStore::Options storeOptions();

    // The connection: none until an access request or a calendar check made it; never
    // replaced, reset in place by the item store.
    calstore::CalendarStore *eventStore() const { return m_eventStore; }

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
    DescriptionMatch matchCalendarDescription(const QString &identifier,
                                              const QMap<QString, QString> &description,
                                              const calstore::Calendar &calendar);

    // --- the fetch
    // Starts the event part and the reminder part; the item store hears of the result through
    // `JVDB::fetchDoneFromEKBridge`, or of a failed reminder query through its failure path.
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
        QList<calstore::Reminder> remindersArray;
        QList<calstore::Event> calendarEventsArray;
        // The titles of the calendars the check is comparing, for telling duplicate titles.
        QStringList tempCalendarTitles;
    };
    const FetchState &fetchState() const { return m_fetch; }
    bool tasksUpdated() const { return m_fetch.tasksUpdated; }
    bool eventsUpdated() const { return m_fetch.eventsUpdated; }
    const QList<calstore::Reminder> &remindersArray() const { return m_fetch.remindersArray; }
    const QList<calstore::Event> &calendarEventsArray() const
    {
        return m_fetch.calendarEventsArray;
    }
    // Jobs that wait for a delivered fetch may go ahead (the item store loaded its files).
    void markFetchDelivered();

signals:
    // The store's change notice: something in the calendar store changed.
    void eventStoreChanged();
    // Beside "RefreshWithTableRefreshNotification": a list's calendar changed title or colour.
    void tableRefreshRequested();

private:
    friend class EKBridgeTestAccess; // defined by the tests only

    enum class ReminderKind { All = 0, Open = 1, Completed = 2 };
    enum class Part { Reminders, Events };

    void ensureEventStore();
    void fetchEvents();
    // `lists`: none for every reminder list, else those lists (empty: no list at all).
    void fetchReminders(const std::optional<QStringList> &lists, const QDateTime &now);
    void remindersFetched(const std::optional<QList<calstore::Reminder>> &reminders,
                          ReminderKind kind);
    void joinReminderParts();
    void eventsFetched(const QList<calstore::Event> &events);
    void partFetched(Part part);

    FetchState m_fetch;
    calstore::CalendarStore *m_eventStore = nullptr;
    // Completions of an earlier fetch that arrive late are dropped.
    quint64 m_fetchGeneration = 0;
};

} // namespace jv
