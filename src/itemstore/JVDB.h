// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/CalendarDescription.h"
#include "itemstore/CalendarSelection.h"
#include "itemstore/FetchDelta.h"
#include "itemstore/ItemConversion.h"
#include "model/JVItem.h"
#include "model/List.h"
#include "model/SettingsKeys.h"
#include "platform/WorkQueue.h"
#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>

namespace jv {

struct ListOptions;
class ContainerFileWriter;
class SortDescriptor;

// How each list sorts its tasks, by the list's identifier.
using ListSorts = QHash<QString, QList<SortDescriptor>>;

// The item store: one object per process (`shared()`) holding what was fetched from the
// calendar store and what the views show of it. A refresh cycle checks the calendars, fetches,
// converts reminders and events into items on the work queue "JVDB.Work", lays the edits not
// yet committed over them, and publishes the arrays on the main thread only when they changed,
// announcing it with `tasksPublished` and "RefreshListsNotification".
//
// Its state is read and written on the main thread; the work queue gets copies. Each named
// notification it posts is also emitted as a signal of the same meaning; the publication of
// the tasks is the signal alone (`tasksPublished`), which the views follow.
class JVDB : public QObject
{
    Q_OBJECT

public:
    // Where a refresh cycle stands and what the next one owes.
    struct RefreshFlags
    {
        bool isRunning = false;
        bool isWaiting = false;
        bool needDataRefresh = false; // the edit runner saved edits: the next cycle publishes
        bool needFileSave = false;    // the container files are stale
        bool actionRanOnDevice = false;
        bool refreshList =
            false; // one more "RefreshListsNotification" at the end of the next cycle
        bool forceRefresh = false; // the next full cycle publishes even without a change
        bool refreshAllListRunning = false;
        bool refreshAllListRunAgain = false;
        bool doNotRunIfFromSearch = false;
        quint64 doNotRunSerial = 0; // which setting of the flag a pending expiry belongs to
        // The calendars may have changed since the last calendar check (set when the cached
        // calendar sets are cleared); the next cycle checks them.
        bool needCalendarCheck = true;
    };

    // The system's identifiers for the store's calendars and what it remembers of them.
    struct CalendarMaps
    {
        QMap<QString, QString> calendarIdentifiers; // list identifier -> store calendar identifier
        QMap<QString, QString> prevCalendarIdentifiers; // the map before the last calendar check
        QMap<QString, CalendarDescription> connectedLists;
        QMap<QString, CalendarDescription> connectedCalendars;
        QStringList excludedLists;     // hidden reminder lists
        QStringList excludedCalendars; // hidden event calendars
    };

    // One list's tasks in the per-list cache: where they lie in the published tasks they
    // were picked from, whose slices the entry shares, rather than a copy of each record; or,
    // without positions (tasks read from the container files, list computations that give
    // the items only), all of `from` in order.
    struct ListTasks
    {
        ListTasks() = default;
        ListTasks(ItemArray from, std::optional<QList<qsizetype>> positions)
            : from(std::move(from))
            , positions(std::move(positions))
        {}
        explicit ListTasks(const QList<JVItem> &items)
            : from(items)
        {}

        ItemArray from;
        std::optional<QList<qsizetype>> positions;

        QList<JVItem> items() const;
        qsizetype size() const { return positions ? positions->size() : from.size(); }
    };

    // What the last fetch brought and what the views show of it.
    struct PublishedItems
    {
        ItemArray tasksArray;                        // replaced whole on the main thread
        ItemArray eventsArray;                       // replaced whole on the main thread
        std::optional<QDateTime> standardEventsDate; // centre of the event window
        ReminderArray remindersArray;
        EventArray calendarEventsArray;
        QList<JVItem> fileLoadedCompletedTasks;
        QHash<QString, ListTasks> tasksInList; // per-list cache
    };

    // The store's calendars, each set asked for once until `clearCalendarCaches()`; none until
    // then.
    struct CalendarSetCaches
    {
        std::optional<QList<calstore::Calendar>> allRemindersLists;
        std::optional<QList<calstore::Calendar>> allEventCalendars;
        std::optional<CalendarSelection> selectedRemindersLists;
        std::optional<CalendarSelection> selectedEventCalendars;
    };

    // What the widget files hold: the open tasks ("tasks-w"), per list ("tasksInList-w"), and
    // per list the tasks completed today ("tasksInList-wc").
    struct WidgetFiles
    {
        QList<JVItem> tasksArray;
        QHash<QString, QList<JVItem>> tasksInList;
        QHash<QString, QList<JVItem>> completedToday;
    };

    struct EventCount
    {
        qint64 dayStart = 0;  // the counted day, seconds since 2001
        bool timed = false;   // timed events counted
        bool allDay = false;  // all-day events counted
        qint64 countedAt = 0; // when the count was made, seconds since 2001
        int count = 0;
    };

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
    void fetchDoneFromStoreBridge();
    // Ends a cycle; `skip` leaves out the follow-up work (failed fetch, stopped check).
    void finishRefresh(bool skip);
    void checkUpcomingDueDate();
    // Empties the per-list cache, recounts the lists and announces the published arrays again.
    void resetListCacheAndNotify();
    // The sorted tasks of every list, by list identifier.
    QHash<QString, QList<JVItem>> tasksInListForAllLists(const ItemArray &tasks);
    // Lays the queued edits over the tasks of a fetch (main thread).
    ItemArray applyPendingActions(ItemArray items);
    WorkQueue &workQueue() { return m_workQueue; }
    // Writes the completed-task cache in the background, so that a large one never holds up
    // the next refresh on `workQueue()`.
    WorkQueue &fileQueue() { return m_fileQueue; }

    // --- the state, read-only; each part changes through the functions below
    const RefreshFlags &refreshFlags() const { return m_refresh; }
    // The next full cycle publishes even when nothing changed.
    void requestForceRefresh() { m_refresh.forceRefresh = true; }
    // Skips the list recount that a change made while the caller runs would start; the flag
    // lapses when control returns to the event loop.
    void setDoNotRunIfFromSearch(bool skip);
    bool isRunning() const { return m_refresh.isRunning; }
    const CalendarMaps &calendarMaps() const { return m_calendars; }
    const PublishedItems &published() const { return m_published; }
    const ItemArray &tasksArray() const { return m_published.tasksArray; }
    // Whether a fetch of the store was published since the launch: before it the published
    // arrays are empty, or those kept from the last run, whatever the store holds now.
    bool hasPublishedTasks() const { return m_hasPublishedTasks; }
    const ItemArray &eventsArray() const { return m_published.eventsArray; }
    // The events of the container file "events" as the published ones: the widget host's
    // computations see them before (and between) its own fetches.
    void adoptCachedEvents(const ItemArray &events);
    const ReminderArray &remindersArray() const { return m_published.remindersArray; }
    const std::optional<QDateTime> &standardEventsDate() const
    {
        return m_published.standardEventsDate;
    }
    const CalendarSetCaches &calendarSetCaches() const { return m_calendarSets; }
    const WidgetFiles &widgetFiles() const { return m_widgetFiles; }
    const QList<List> &listsArray() const { return m_listsArray; }
    const QStringList &listOrder() const { return m_listOrder; }
    const QList<QVariantMap> &quickActions() const { return m_quickActions; }
    bool isMigrated() const { return m_isMigrated; }
    const QList<EventCount> &eventsCountCache() const { return m_eventsCountCache; }
    bool isFocusFilterOn() const { return m_isFocusFilterOn; }
    // Keep only this list's tasks (the compact widget).
    const std::optional<List> &compactList() const { return m_compactList; }
    void setCompactList(const std::optional<List> &list) { m_compactList = list; }

    // --- what the writers of the calendar store report
    // A write went to the store directly: the container files are stale.
    void markDirectWrite();
    // An edit made on this device was written: the files are stale and the cloud trigger is
    // due with the next save.
    void markDeviceWrite();
    // The edit runner saved its queued edits: as above, and the next cycle publishes.
    void markEditsCommitted();
    // The reminder at `index` of the fetched reminders is now as saved, or was removed.
    void replaceFetchedReminder(qsizetype index, const calstore::Reminder &reminder);
    void removeFetchedReminder(qsizetype index);
    // Changes the published tasks of the identifier in place (every one, or the first).
    void updatePublishedTasks(const QString &identifier,
                              const std::function<void(JVItem &)> &change);
    bool updateFirstPublishedTask(const QString &identifier,
                                  const std::function<void(JVItem &)> &change);
    void setStandardEventsDate(const std::optional<QDateTime> &date);
    // The lists as edited by the caller; `saveLists()` stores them.
    void setListsArray(const QList<List> &lists);
    // A list of a calendar the store just created, known before the next calendar check.
    void setCalendarIdentifier(const QString &listIdentifier, const QString &calendarIdentifier);
    // The hidden lists and calendars and the sidebar order as the Lists tab sets them (list
    // identifiers); `saveLists()` stores them.
    void setExcludedLists(const QStringList &identifiers);
    void setExcludedCalendars(const QStringList &identifiers);
    void setListOrder(const QStringList &identifiers);

    // --- the calendar check (StoreBridge::validateConnection)
    // Keeps the identifier map as the previous one; `clear` starts the map afresh.
    void beginCalendarCheck(bool clear);
    void setConnectedLists(const QMap<QString, CalendarDescription> &lists);
    void setConnectedCalendars(const QMap<QString, CalendarDescription> &calendars);
    // Forgets the per-list cache of sorted tasks.
    void clearListCache() { m_published.tasksInList.clear(); }
    // Posts "RefreshListsNotification" and emits `listsRefreshed()`.
    void postListsRefreshed();

    // --- calendar sets and the focus filter
    // Every reminder list (event calendar) of the store; none without a connection.
    std::optional<QList<calstore::Calendar>> getAllRemindersLists();
    std::optional<QList<calstore::Calendar>> allRemindersLists() { return getAllRemindersLists(); }
    std::optional<QList<calstore::Calendar>> getAllEventCalendars();
    // The lists (calendars) not hidden: all when nothing is hidden, none when everything is;
    // no selection at all without a connection.
    std::optional<CalendarSelection> selectedRemindersLists();
    std::optional<CalendarSelection> selectedEventCalendars();
    // Whether any list (calendar) takes part: a connection and a selection that is not none.
    bool hasSelectedEventCalendars();
    bool hasSelectedRemindersLists();
    // Narrows the selection to the calendars of an active focus filter.
    CalendarSelection applyFocusFilterToLists(const CalendarSelection &lists);
    CalendarSelection applyFocusFilterToCalendars(const CalendarSelection &calendars);
    void toggleFocusFilter();
    void focusFilterActiveChanged();
    void clearCalendarCaches();

    // --- tasks per list and counts
    // The tasks of a list, filtered, sorted and with queued edits laid over; none for an
    // identifier no list has.
    std::optional<QList<JVItem>> tasksForListIdentifier(const QString &identifier);
    void refreshAllListCounts(const ItemArray &tasks);
    // The tasks of changed reminders before and after a refresh: lists whose counts follow
    // from each task alone are counted by the difference, the others anew.
    struct CountDelta
    {
        QList<JVItem> before;
        QList<JVItem> after;
    };
    void refreshListCounts(const ItemArray &tasks, const std::optional<CountDelta> &delta);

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
    // With `preferDeviceCopy` the lists are read from this device's copy when it has one.
    void loadLists(bool preferDeviceCopy = false);
    // Stores the list keys whose values changed here since they were last loaded or stored, so
    // that a value another program or computer stored meanwhile is not overwritten with the
    // unchanged copy kept here.
    void saveLists();
    // `saveLists` for what the program worked out itself (no edit of the user's, so the
    // settings sync does not date it); before the first calendar check it stores only keys
    // the suite holds already, never the empty launch state.
    void saveWorkedOutLists();
    // What the calendar check found, stored with the list order worked out from it.
    void saveCheckedLists();
    // The lists data kept in the standard defaults of this device; none when absent.
    std::optional<QByteArray> deviceListsData() const;

    // --- the list order and the lists of the store's calendars
    // The sidebar order, brought up to date first.
    QStringList refreshListOrder();
    void updateListOrder(bool force);
    // Marks the single-calendar lists whose calendar the last check did not find as missing,
    // and clears the mark of those found again. A missing list keeps its place, its settings
    // and everything that names it until the user deletes it.
    void syncListsWithCalendars();
    // Drops the hidden lists from the order and the lists, with what names them.
    void removeExcludedListsFromOrder();
    void reloadCalendars();
    // Forgets the identifier map, the hidden lists and calendars and the order, and checks the
    // calendars afresh. The descriptions are kept, so each calendar finds its list again.
    void resetCalendarConnection();
    bool isListMissing(const QString &identifier) const
    {
        return m_missingLists.contains(identifier);
    }
    const QSet<QString> &missingLists() const { return m_missingLists; }

    // --- single-calendar lists and calendar descriptions
    // Merges descriptions that carry the same title, keeping hidden ones and those lists use.
    void mergeDuplicateConnectedLists();
    // Removes the single-calendar list of the identifier and the identifier from the smart
    // lists; `cleanReferences` also from favourites, quick actions and the other settings.
    void removeList(const QString &identifier, bool cleanReferences);
    void addListForNewCalendar(const QString &identifier, const calstore::Calendar &calendar,
                               const ListOptions &options);
    void updateListForCalendar(const calstore::Calendar &calendar, const ListOptions &options);
    void updateListTitleAndColor(const QString &identifier, const calstore::Calendar &calendar);
    void addListIfMissing(const QString &identifier, const calstore::Calendar &calendar);
    // Removes the identifiers of deleted lists from the favourites, the quick actions, the
    // list for new tasks and the notification and auto-snooze lists; writes only what changed.
    void removeDeletedListReferences(const QStringList &identifiers);

    // --- the store connection
    // Resets the connection and forgets the four calendar caches.
    void resetEventStore();
    void scheduleEventStoreRefresh();

    // --- the container files the widgets read (ContainerFiles.h)
    // Reads "tasks", "tasksInList" and "events" at start-up and announces them.
    void loadFiles();
    // The same, read and decoded on another thread; what they hold is taken and announced on
    // the main thread unless the store's items were published meanwhile.
    void loadFilesInBackground();
    // Saves the lists, then, when the files are stale, rewrites the six item files; true when
    // it wrote them.
    bool saveFiles();
    // The widget build's save: only the three "-w" files; true when it wrote them.
    bool saveWidgetFiles();
    // Rewrites the files when the open tasks on disk differ from the published ones.
    bool checkFilesAndSave();
    // Deletes "tasks", "tasksInList", "events" and "calendarCache".
    void deleteCacheFiles();
    // At quit: waits at most `milliseconds` for the container files handed to the file queue
    // (logging once when they take longer than `kFileWriteProgressMs`); what is not written by
    // then is left (whole, in its old version) and written at the next start. False when it
    // had to leave writes.
    bool finishFileWrites(int milliseconds);
    static constexpr int kFileWriteProgressMs = 3000;
    // After a publication that changed the items: the files are handed to the file queue
    // this long afterwards (once per interval), so that the extensions see the change soon
    // and a quit finds little left to write.
    static constexpr double kContainerWriteDelaySeconds = 0.5;
    // After the file queue changed a container file: the widget host is asked to reload this
    // long afterwards (once per interval).
    static constexpr double kWidgetReloadDelaySeconds = 0.25;
    void scheduleContainerFileWrite();
    // Whether the calendar store has an index of its own from an earlier run: the first paint
    // then comes from it, and the container files are not read at start-up.
    static bool storeHasIndex();

    // --- the start image (StartImage.h): what the window shows first, kept between runs
    // Turned on by the application before `setup()`: a start with the store's index then paints
    // the image of the last run's items while the store is read, and the store's first fetch
    // publishes only what differs from it; after each refresh the image is written anew.
    void useStartImage(bool use) { m_usesStartImage = use; }
    // The published arrays are the image's and the store's first fetch has not been compared
    // with them yet.
    bool showsStartImage() const { return m_showsStartImage; }

    // --- the completed-task cache ("completedTasks")
    // Whether completed tasks are cached. The first call with the file present starts decoding
    // it on another thread and answers true; the refresh waits for the decode on its worker,
    // and `published().fileLoadedCompletedTasks` holds the tasks once the main thread took
    // them. A file that cannot be decoded is deleted (it is rewritten from the next fetch of
    // everything) and the answer is false from then on.
    bool loadCompletedTasksFile();
    // What `addCachedCompletedTasks` adds to: the fetched `items`, the `cached` tasks.
    struct CachedTaskAddition
    {
        ItemArray items = {};
        const ItemArray &cached;
        std::optional<QDateTime> today = std::nullopt;
        std::function<bool(const JVItem &)> belongs = {};
        std::optional<qint64> fetchedSince = std::nullopt;
        QList<qsizetype> *chosen = nullptr;
    };
    // The fetched items with the cached tasks completed before the cut-off appended: the
    // earliest completion the fetch brought, or the start of today when that is earlier or
    // the fetch brought none. A cached task that the fetch brought again is left out, so no
    // task is listed twice, and so is one `belongs` (when given) rejects: deleted since, or of
    // a list the fetch left out. Fetched completions before `fetchedSince` (when given) do not
    // move the cut-off: such a task was read on its own because it changed. `chosen` gets the
    // positions in `cached` of the tasks appended, which share `cached`'s blocks.
    static ItemArray addCachedCompletedTasks(CachedTaskAddition addition);
    // The cut-off `addCachedCompletedTasks` takes for the first `count` of these fetched items;
    // none: no cached task is added.
    static std::optional<qint64> cachedTasksCutOff(const ItemArray &items, qsizetype count,
                                                   const std::optional<QDateTime> &today,
                                                   const std::optional<qint64> &fetchedSince);
    // Writes the tasks to the file unless they equal the loaded copy.
    void saveCompletedTasks(const QList<JVItem> &completed);
    // True when it wrote the file.
    static bool writeCompletedTasks(const QList<JVItem> &completed, const QList<JVItem> &loaded);
    // The tasks a refresh has just written to the file are taken as its loaded copy, unless a
    // copy is loaded or being decoded, or the cache was reset since `generation`: the refresh
    // after a start that fetched every completed task then needs no decode of what it wrote.
    void adoptWrittenCompletedTasks(const QList<JVItem> &written, quint64 generation);
    void clearCompletedTasksCache();

    // --- jobs after edits made outside the views (intents)
    // Once a fetch has brought the edit in: notifications, badge, upcoming date, cache files
    // and widgets; until then it fetches and looks again every 5 s, a bounded number of times.
    void finalizeOtherJobsAction();
    void reloadWidgets();
    // The file queue changed container files (main thread).
    void containerFilesWritten();

    // --- quick actions ("jvQuickActions2")
    void loadQuickActions();
    // Writes the quick actions and, with "v3AutoSync" on, uploads them.
    void saveQuickActions();
    // Set by the quick-action editors after an edit; the preferences window saves on closing.
    bool needSaveQuickActions() const { return m_needSaveQuickActions; }
    void setNeedSaveQuickActions(bool need) { m_needSaveQuickActions = need; }
    // Replaces the quick actions in memory, as the editors do after each change; they reach
    // the settings with `saveQuickActions()`.
    void setQuickActions(const QList<QVariantMap> &quickActions);
    // The first quick action whose title (or, without one, its step descriptions) is `title`.
    std::optional<QVariantMap> quickActionWithTitle(const QString &title) const;
    // Converts the quick actions of the older form once ("jvQuickActions").
    void migrateQuickActions();

    // --- the list storage of the older form
    bool needsListMigration() const;
    void migrateLists();
    void uploadListsAfterMigration();

    // --- day event counts for the badge
    // Counts the events of the day that are timed and/or all-day, from a connection of its
    // own, and reports the number before returning; not at all when no event calendar can be
    // asked. A count is reused for 9 s for the same day and the same flags.
    void countEventsForDay(const QDateTime &day, bool includeTimed, bool includeAllDay,
                           const std::function<void(int)> &completion);

    // The eleven lists a new store starts with (new identifiers every time).
    static QList<List> defaultLists();

signals:
    // New tasks and events are published (the one road by which a fetch reaches the views;
    // a change shown without a fetch is `ViewState::requestItemsRefresh`).
    void tasksPublished();
    // Beside "RefreshListsNotification": the lists' counts or order changed.
    void listsRefreshed();
    // Beside "SyncIndicatorNotification": a refresh cycle started or ended.
    void syncIndicatorChanged(bool running);
    // Beside "FocusFilterChangedNotification".
    void focusFilterChanged();
    // The quick actions in memory were replaced (an editor, an import, a settings fetch).
    void quickActionsChanged();
    // The store's first fetch found the items of the start image exactly as shown: nothing is
    // published again, and `hasPublishedTasks()` is true from now on.
    void publishedTasksConfirmed();

private:
    friend class JVDBTestAccess; // defined by the tests only
    struct Comparison;
    struct LoadedFiles;
    static LoadedFiles readFiles(const QString &folder);
    void takeLoadedFiles(const LoadedFiles &loaded);

    void postTasksPublished();
    bool m_hasPublishedTasks = false;

    // The start image (JVDBStartImage.cpp).
    void loadStartImageInBackground();
    void beginStartImageCycle();
    void noteStartImagePublication();
    // The store's first fetch found exactly the image's items: its arrays are kept instead.
    void takeStoreArraysForImage(const ItemArray &tasks, const ItemArray &events);
    // `fetched`: the refresh ended with the store's items published or found unchanged.
    void finishStartImageCycle(bool fetched);
    void saveStartImage();
    // Whether `tasks` and `events` hold exactly the start image's items, field for field and in
    // the same order.
    static bool sameAsStartImage(const ItemArray &shownTasks, const ItemArray &shownEvents,
                                 const ItemArray &tasks, const ItemArray &events);
    struct ImageArrays
    {
        ItemArray tasks;
        ItemArray events;
        qint64 readNs = 0; // when the cycle that published or confirmed them began
        bool valid = false;
    };
    bool m_usesStartImage = false;
    bool m_showsStartImage = false;
    // A refresh has taken the store's items since the launch.
    bool m_storeFetchTaken = false;
    // When the store last said its files changed (nanoseconds since the epoch): a refresh that
    // began less than StartImage::kStampMarginNs after it is not written as the image.
    qint64 m_storeChangedNs = 0;
    void noteStoreChanged();
    // The arrays the refresh under way began with, or published.
    ImageArrays m_imageCycle;
    // The arrays the last refresh confirmed as the store's, waiting to be written.
    ImageArrays m_imageConfirmed;
    // The published arrays are what the image on disk holds (taken at start, or written since).
    bool m_imageOnDiskShown = false;
    void postSyncIndicator(bool running);
    void prepareWidgetFiles();
    struct WidgetTasks
    {
        QList<JVItem> open;
        QList<JVItem> completedToday;
    };
    WidgetTasks widgetTasks() const;
    static QList<std::pair<QString, QHash<QString, QList<JVItem>>>>
    widgetListFiles(const QList<List> &lists, bool compact, const WidgetTasks &tasks);
    // Main thread: it reads the sidebar's order and the settings.
    static ListSorts listSortsOf(const QList<List> &lists);
    // Each list's tasks in its order; with `sorts` (worked out on the main thread) it reads
    // only its arguments and runs on the file queue too.
    static QHash<QString, QList<JVItem>> tasksInListForLists(const QList<List> &lists, bool compact,
                                                             const ItemArray &tasks,
                                                             const ListSorts *sorts = nullptr);
    void finalizeOtherJobs(int round);

    // Hands the published arrays to the file queue when they are stale; true when it did.
    bool writeContainerFiles();

    void startOrDeferRefresh();
    void startFetch();
    void checkCalendarsAndFetch();
    // The cached completed tasks for a conversion: the loaded ones, or those of the decode
    // under way (waited for on the worker).
    struct CachedCompletedTasks
    {
        QList<JVItem> loaded;
        std::shared_future<std::optional<QList<JVItem>>> decode;
        bool useDecode = false;
        // Neither loaded nor being decoded: the file is gone or could not be decoded.
        bool missing = false;
        // On the worker: the tasks; none when the file could not be decoded, or when it is
        // missing and the fetch (`reliedOnCache`) left the older completed tasks to it.
        std::optional<QList<JVItem>> take(bool reliedOnCache) const;
    };
    struct Conversion;
    // Everything converted anew; what the fetch says changed; what differs from the records
    // converted last.
    enum class ConversionMode { Everything, Changes, Compare };
    // What a fetch is converted with: the settings, the cached completed tasks (unless past
    // completed tasks are hidden), how much is converted anew and what the fetch changed.
    struct FetchedConversion
    {
        ItemConversionContext context;
        CachedCompletedTasks cachedCompleted;
        bool hidePastCompleted = false;
        ConversionMode mode = ConversionMode::Everything;
        FetchDelta changes;
    };
    void processFetchedReminders(const FetchedConversion &fetched);
    void overlayPendingEdits(Conversion conversion);
    CachedCompletedTasks cachedCompletedTasks() const;
    void completedTasksFileUnusable();
    void finishUnchangedRefresh();
    void publishItems(const ItemArray &tasks, const ItemArray &events);
    void publishChangedItems(const Comparison &comparison);
    void setTasksArray(const ItemArray &tasks);
    void startListCountRun(const ItemArray &tasks, const std::optional<CountDelta> &delta);
    std::optional<QList<calstore::Calendar>> workingRemindersLists();
    std::optional<QList<calstore::Calendar>> workingEventCalendars();
    CalendarSelection applyFocusFilter(const CalendarSelection &given, SettingsKey key,
                                       const std::optional<QList<calstore::Calendar>> &all) const;
    std::optional<CalendarSelection>
    selectedCalendars(std::optional<CalendarSelection> &cache,
                      const std::optional<QList<calstore::Calendar>> &all,
                      const QStringList &excluded) const;
    ItemConversionContext conversionContext();
    // The reminder calendars the last fetch asked for; none for all of them.
    std::optional<QSet<QString>> fetchedReminderCalendars();

    // The items converted from the last fetch, before the cached completed tasks and the
    // pending edits are added: a fetch of changes converts only what changed and splices it in.
    // What chose the cached completed tasks added to a conversion's tasks. The same cache
    // (the very array), day, completion window and cut-off choose the same tasks again, unless
    // a reminder that changed names one of them.
    struct CachedTaskChoice
    {
        bool valid = false;
        QList<JVItem> cached;
        ItemArray cachedArray; // `cached`, shared
        std::optional<QDateTime> today;
        std::optional<qint64> fetchedSince;
        std::optional<qint64> cutOff;
        // The positions in `cached` of the tasks added, in order; none when unknown.
        std::optional<QList<qsizetype>> chosen;
    };
    struct ConvertedItems
    {
        bool valid = false;
        ItemConversionContext context;
        quint64 querySerial = 0; // StoreBridge::FetchState::querySerial of the fetch
        ReminderArray reminders;
        EventArray fetchedEvents;
        // The tasks converted from the fetch, then the cached completed ones added to them.
        ItemArray tasks;
        qsizetype convertedCount = 0;
        CachedTaskChoice cachedChoice;
        ItemArray events;
    };

    RefreshFlags m_refresh;
    CalendarMaps m_calendars;
    PublishedItems m_published;
    // The records of the two lists whose tasks were asked for last, as they were handed out
    // before the queued edits were laid over them, while the cache still holds what they were
    // made from: a switch between two lists, or a board and a list of the same list, copies no
    // records.
    struct ReadyListTasks
    {
        QString identifier;
        ListTasks source;
        QList<JVItem> items;
    };
    QList<ReadyListTasks> m_readyListTasks; // the latest first
    QList<JVItem> readyItems(const QString &identifier, const ListTasks &cached);
    ConvertedItems m_converted;
    CalendarSetCaches m_calendarSets;
    WidgetFiles m_widgetFiles;
    QList<EventCount> m_eventsCountCache;
    std::optional<List> m_compactList;
    QStringList m_listOrder;
    QList<List> m_listsArray;
    // The list keys as this store last loaded or stored them (what `saveLists` compares with).
    QVariantMap m_savedListKeys;
    // Whether the first calendar check has worked out the lists and their order: a key that
    // was never stored waits for it instead of being stored as the empty launch state.
    bool m_listKeysChecked = false;
    QVariantMap listKeyValues() const;
    void storeListKeys(bool onlyStoredKeys);
    QList<QVariantMap> m_quickActions;
    QSet<QString> m_missingLists;
    bool m_isMigrated = false;
    bool m_needSaveQuickActions = false;
    bool m_isFocusFilterOn = true;

    WorkQueue m_workQueue;
    WorkQueue m_fileQueue;
    // The "completedTasks" file as decoded on another thread (none: unreadable), while that
    // decode is under way or its tasks are loaded.
    std::shared_future<std::optional<QList<JVItem>>> m_completedTasksDecode;
    // `m_published.fileLoadedCompletedTasks` holds the file's tasks (possibly none).
    bool m_completedTasksLoaded = false;
    // Counts the cache's resets, so a decode finished after one is not taken.
    quint64 m_completedTasksGeneration = 0;
    // Counts the replacements of `tasksArray`, so an in-place update can tell whether a
    // publication came in between.
    quint64 m_tasksGeneration = 0;
    bool m_observingFocusFilter = false;
    // The completed-task cache file is read and written only while the store has no index.
    bool m_usesCompletedTasksFile = true;
    // The files were handed over after a publication since the last `saveFiles`.
    bool m_filesWrittenSinceSave = false;
    // Touched on the file queue only.
    std::shared_ptr<ContainerFileWriter> m_fileWriter;
    // Set at quit once the wait for the file queue is over: its jobs stop early.
    std::shared_ptr<std::atomic_bool> m_cancelFileWrites = std::make_shared<std::atomic_bool>();
    // The newest write handed over; an older one that has not started is skipped.
    std::shared_ptr<std::atomic<quint64>> m_fileWriteSerial =
        std::make_shared<std::atomic<quint64>>();
    // The tasks of the last write handed over in this run, for the comparison of their open
    // tasks after outside edits; none before the first. The published array's own slices,
    // shared until the next publication changes them, not a copy.
    std::optional<ItemArray> m_savedTasks;
};

} // namespace jv
