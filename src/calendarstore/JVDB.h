#pragma once

#include "calendarstore/CalendarDescription.h"
#include "calendarstore/ItemConversion.h"
#include "model/JVItem.h"
#include "model/List.h"
#include "platform/WorkQueue.h"
#include "platform/calendar/CalendarTypes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace jv {

// The item store: one object per process (`shared()`) holding what was fetched from the
// calendar store and what the views show of it. A refresh cycle checks the calendars, fetches,
// converts reminders and events into items on the work queue "JVDB.Work", lays the edits not
// yet committed over them, and publishes the arrays on the main thread only when they changed,
// announcing it with "FetchFinishedNotification" and "RefreshListsNotification".
//
// Every field is read and written on the main thread; the work queue gets copies.
class JVDB : public QObject
{
    Q_OBJECT

public:
    static JVDB &shared();

    // Every field at its starting value; `listsArray` holds the default smart lists.
    JVDB();
    ~JVDB() override;

    // Launch setup (through JVData::setup): the stored lists, the caches, the observer of the
    // store's change notice and of "focusFilterActive".
    void setup();

    // --- the refresh cycle
    // The one entry to a cycle; any thread. Starts a cycle, or while one runs asks again
    // 0.5 s after the last request.
    void refreshData();
    // Called by the bridge when both parts of a fetch are in and the reminder query worked.
    void fetchDoneFromEKBridge();
    // Ends a cycle; `skip` leaves out the follow-up work (failed fetch, stopped check).
    void finishRefresh(bool skip);
    void checkUpcomingDueDate();
    // Empties the per-list cache, recounts the lists and announces the published arrays again.
    void resetListCacheAndNotify();
    // The sorted tasks of every list, by list identifier.
    QHash<QString, QList<JVItem>> tasksInListForAllLists(const QList<JVItem> &tasks);
    // Lays the queued edits over the tasks of a fetch (main thread).
    QList<JVItem> applyPendingActions(QList<JVItem> items);
    WorkQueue &workQueue() { return m_workQueue; }

    bool isRunning = false;
    bool isWaiting = false;
    bool needDataRefresh = false; // the edit runner saved edits: the next cycle publishes
    bool needFileSave = false;
    bool actionRanOnDevice = false;
    bool refreshList = false;  // one more "RefreshListsNotification" at the end of the next cycle
    bool forceRefresh = false; // the next full cycle publishes even without a change
    std::optional<List> compactList; // keep only this list's tasks (compact widget)

    // --- lists, calendars and their identifiers
    QMap<QString, QString> calendarIdentifiers; // list identifier -> store calendar identifier
    QMap<QString, QString> prevCalendarIdentifiers;
    QMap<QString, CalendarDescription> connectedLists;
    QMap<QString, CalendarDescription> connectedCalendars;
    QStringList excludedLists;
    QStringList excludedCalendars;
    QStringList listOrder;
    QList<List> listsArray;
    QList<QVariantMap> quickActions;
    bool isMigrated = false;
    bool needSaveQuickActions = false;

    // --- published and fetched data
    QList<JVItem> tasksArray;                    // replaced whole on the main thread
    QList<JVItem> eventsArray;                   // replaced whole on the main thread
    std::optional<QDateTime> standardEventsDate; // centre of the event window
    QList<calstore::Reminder> remindersArray;
    QList<calstore::Event> calendarEventsArray;
    QList<JVItem> fileLoadedCompletedTasks;
    QHash<QString, QList<JVItem>> _tasksInList; // per-list cache
    QMap<qint64, qint64> eventsCountCache;

    // --- calendar sets and the focus filter
    std::optional<QList<calstore::Calendar>> _allRemindersListsCache;
    std::optional<QList<calstore::Calendar>> _allEventCalendarsCache;
    std::optional<QList<calstore::Calendar>> _selectedRemindersLists;
    std::optional<QList<calstore::Calendar>> _selectedEventCalendars;
    bool isFocusFilterOn = true;

    // Every reminder list (event calendar) of the store; none without a connection.
    std::optional<QList<calstore::Calendar>> getAllRemindersLists();
    std::optional<QList<calstore::Calendar>> allRemindersLists() { return getAllRemindersLists(); }
    std::optional<QList<calstore::Calendar>> getAllEventCalendars();
    // The lists (calendars) not hidden; empty when nothing is hidden, and empty as well when
    // everything is (`hasSelected...` tells the two apart); none without a connection.
    std::optional<QList<calstore::Calendar>> selectedRemindersLists();
    std::optional<QList<calstore::Calendar>> selectedEventCalendars();
    bool hasSelectedEventCalendars();
    bool hasSelectedRemindersLists();
    // Narrows the calendars (none: all of the kind) to those of an active focus filter.
    std::optional<QList<calstore::Calendar>>
    applyFocusFilterToLists(const std::optional<QList<calstore::Calendar>> &lists);
    std::optional<QList<calstore::Calendar>>
    applyFocusFilterToCalendars(const std::optional<QList<calstore::Calendar>> &calendars);
    void toggleFocusFilter();
    void focusFilterActiveChanged();
    void clearCalendarCaches();

    // --- tasks per list and counts
    // The tasks of a list, filtered, sorted and with queued edits laid over; none for an
    // identifier no list has.
    std::optional<QList<JVItem>> tasksForListIdentifier(const QString &identifier);
    void refreshAllListCounts(const QList<JVItem> &tasks);
    bool refreshAllListRunning = false;
    bool refreshAllListRunAgain = false;
    bool doNotRunIfFromSearch = false;

    // --- lookups and in-place updates (main thread)
    std::optional<calstore::Reminder>
    reminderWithExternalIdentifier(const QString &identifier) const;
    std::optional<calstore::Reminder>
    reminderWithTitleAndCreationDate(const QString &title, qint64 creationSeconds) const;
    std::optional<calstore::Event> eventWithIdentifier(const QString &identifier) const;
    std::optional<calstore::Event> eventOccurrenceForItem(const QString &identifier,
                                                          const JVItem *item) const;
    std::optional<JVItem> taskWithTitle(const QString &title) const;
    std::optional<JVItem> recentlyCompletedTaskWithTitle(const QString &title) const;
    // Removes the task (and its future occurrences) from the published tasks at once.
    void removeItem(const JVItem &item);
    // Replaces the task of the same identifier, or appends it, in the published tasks.
    void upsertItem(const JVItem &item);

    // --- identifier maps and default calendars
    std::optional<QString> listIdentifierForCalendarIdentifier(
        const QString &calendarIdentifier,
        const std::optional<QMap<QString, QString>> &map = {}) const;
    std::optional<calstore::Calendar> calendarForListIdentifier(const QString &identifier);
    std::optional<calstore::Calendar> eventCalendarForIdentifier(const QString &identifier);
    QString listTitleForIdentifier(const QString &identifier);
    std::optional<calstore::Calendar> remindersCalendarWithTitle(const QString &title);
    std::optional<calstore::Calendar> defaultCalendarForNewTasks();
    std::optional<calstore::Calendar> defaultCalendarForList(const List *list);
    std::optional<QList<calstore::Source>> writableSources();
    std::optional<calstore::Source> defaultSourceForNewList();

    // --- the list keys of the shared suite
    void loadLists();
    void saveLists();

    // --- list bookkeeping the calendar check and the cycle use
    void updateListOrder(bool force);
    void syncListsWithCalendars();
    void updateListTitleAndColor(const QString &identifier, const calstore::Calendar &calendar);
    void addListIfMissing(const QString &identifier, const calstore::Calendar &calendar);

    // --- the store connection
    // Resets the connection and forgets the four calendar caches.
    void resetEventStore();
    void scheduleEventStoreRefresh();

    // --- cache files, completed tasks and quick actions
    void loadFiles();
    void loadQuickActions();
    void loadCalendarColorCache();
    bool needsListMigration() const;
    void migrateLists();
    bool loadCompletedTasksFile();
    // The fetched items with the cached completed tasks completed before the earliest
    // completion the fetch brought (or before today) appended.
    static QList<JVItem> addCachedCompletedTasks(const QList<JVItem> &items,
                                                 const QList<JVItem> &cached,
                                                 const std::optional<QDateTime> &today);
    void saveCompletedTasks(const QList<JVItem> &completed);
    void clearCompletedTasksCache();
    void deleteCacheFiles();
    void saveFiles(bool skipLists);
    void finalizeOtherJobsAction();

    // The eleven lists a new store starts with (new identifiers every time).
    static QList<List> defaultLists();

private:
    struct Comparison;

    void startOrDeferRefresh();
    void startFetch();
    void checkCalendarsAndFetch();
    void processFetchedReminders(const ItemConversionContext &context,
                                 const QList<JVItem> &cachedCompleted, bool hidePastCompleted);
    void overlayPendingEdits(QList<JVItem> items, const QSet<QString> &seenTags);
    void publishItems(const QList<JVItem> &tasks, const QList<JVItem> &events);
    void publishChangedItems(const Comparison &comparison);
    void setTasksArray(const QList<JVItem> &tasks);
    void startListCountRun(const QList<JVItem> &tasks);
    std::optional<QList<calstore::Calendar>> workingRemindersLists();
    std::optional<QList<calstore::Calendar>> workingEventCalendars();
    std::optional<QList<calstore::Calendar>>
    applyFocusFilter(const std::optional<QList<calstore::Calendar>> &given, const QString &key,
                     const std::optional<QList<calstore::Calendar>> &all) const;
    std::optional<QList<calstore::Calendar>>
    selectedCalendars(std::optional<QList<calstore::Calendar>> &cache,
                      const std::optional<QList<calstore::Calendar>> &all,
                      const QStringList &excluded) const;
    ItemConversionContext conversionContext();

    WorkQueue m_workQueue;
    // Counts the replacements of `tasksArray`, so an in-place update can tell whether a
    // publication came in between.
    quint64 m_tasksGeneration = 0;
    bool m_observingFocusFilter = false;
};

} // namespace jv
