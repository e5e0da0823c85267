// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVActionItem.h"
#include "model/JVItem.h"
#include "model/List.h"
#include "platform/UndoManager.h"
#include "platform/calstore/CalendarStore.h"
#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace jv {

class EditServices;
class EditTransactionServices;

using ItemPtr = std::shared_ptr<JVItem>;

// The edit engine: the one path by which tasks and events change in the calendar store.
//
// Every edit becomes a `JVActionItem` snapshot that is queued and merged per item
// (`addActionItem`), registered for undo, and written by a run of the queue: each snapshot not
// yet written is saved without a commit, then the store is committed once. An edit is written
// 3.0 s after the last edit of its item, however often other items change or the store is
// fetched; the cycle's own runs follow 6.0 s after a run that wrote and 4.0 s after one that
// wrote nothing, and a write held back while the bridge fetches items of its kind (tasks or
// events) is tried again 0.1 s later. Written snapshots stay queued and are laid over fetched
// items until a fetch or the run's own check shows them. What the store does not have yet is
// kept on disk at all times (the record of left edits) and written at the next start.
//
// The engine also completes ticked tasks after the configured delay, moves repeating tasks to
// their next occurrence, creates new tasks (saved and committed at once) and pastes tasks.
//
// One engine per process (`shared()`), on the main thread; it owns the application's undo
// manager. The composition root installs it as the item store's edit transactions and the
// core model's edit services (see `engineEditTransactionServices()`).
class JVAction : public QObject
{
    Q_OBJECT

public:
    static JVAction &shared();
    // Destroys the shared engine (its scheduled work is dropped); the next `shared()` makes a
    // fresh one. Tests only.
    static void reset();

    explicit JVAction(QObject *parent = nullptr);
    ~JVAction() override;

    // --- state
    const ActionItemQueue &actionItems() const { return m_actionItems; }
    void setActionItems(const ActionItemQueue &items);
    // Non-repeating completions waiting.
    const QList<ItemPtr> &pendingCompleteItems() const { return m_pendingCompleteItems; }
    // Repeating completions waiting.
    const QList<ItemPtr> &pendingRecurrenceCompleteItems() const
    {
        return m_pendingRecurrenceCompleteItems;
    }
    bool actionRunning() const { return m_actionRunning; }
    // Stable identifiers of created tasks (Today page).
    const QStringList &tempIdentifiersStorage() const { return m_tempIdentifiersStorage; }
    void clearTempIdentifiersStorage() { m_tempIdentifiersStorage.clear(); }
    UndoManager &undoManager() { return *m_undoManager; }
    // A drag stored a new order outside the queue.
    bool nonActionItemChanged() const { return m_nonActionItemChanged; }
    void setNonActionItemChanged(bool changed) { m_nonActionItemChanged = changed; }
    // What undoing a deletion needs, by the item's external identifier.
    struct DeletedItemData
    {
        std::optional<calstore::Event> event; // an unsaved copy of a deleted event
        std::optional<QVariantMap> extraData; // a deleted task's "jorvaneData" entry
        // A deleted task's own file content, written back as it was by the undo.
        std::optional<calstore::CalendarStore::ItemFile> reminderFile;
    };

    // --- the queue and its runs
    // What queuing a snapshot asks of the run cycle: nothing, a run after the pause, or a run
    // at once (which writes every queued snapshot again and refreshes the views after it).
    enum class QueueRun { None, AfterPause, Now };
    // Merges the snapshot into the queued one of its item (or queues it), registers the undo
    // step "Action" unless it is an addition, deletion or completion, then runs as asked.
    void addActionItem(const ActionItemPtr &snapshot, QueueRun run);
    // The redo of an undone edit: queued with force.
    void addActionItemForce(const ActionItemPtr &snapshot);
    void runAction();
    void runActionBridge();
    // Runs at once; every queued snapshot is written again and waiting completions are
    // committed (by the next run).
    void runActionForce(bool force);
    void runActionAction(bool force);
    // What runActionForce runs on the next pass of the main queue, run now.
    void runForcedQueue(bool force);
    // After the last of the waiting completions: writes the queue at once and then tells the
    // views, so the file does not wait for every view to sort and lay out its items again.
    void writeThenShowCompletions();
    // Re-creates, as new reminders built from the snapshots' fields, the tasks among `failed`
    // whose move to a list of another account the store refused; each original is deleted
    // once its copy is committed.
    void readdNewItemsAfterCommitError(const ActionItemQueue &failed);
    // Appends the snapshots kept in the record of left edits (and any archived under
    // "leftActionItemsData" in the standard defaults) that are not queued already; true when one
    // of them is a new task waiting for its reminder.
    bool restoreLeftActionItems();
    // The record of left edits, in the application's data folder, is rewritten at the end of
    // every pass of the event loop that changed the queue: it holds the queued snapshots the
    // store does not have yet (new tasks included) and those put aside, so that a program
    // killed at any moment loses nothing, and a written edit is never replayed over a newer
    // change. This writes it at once. Also takes `putAside` out of the queue and keeps them in
    // the record until the next restore.
    void storeLeftActionItems(const ActionItemQueue &putAside = {});
    // The record of left edits: a keyed archive of snapshots.
    static QString leftActionItemsPath();

    // --- before the program ends
    // Writes every queued edit now, without the pause and without waiting for a fetch:
    // ticked tasks waiting for their completion are completed, then every snapshot not yet
    // written is saved and the store committed once. Synchronous; the record of left edits is
    // current afterwards. Usable after the event loop stopped.
    void commitQueuedEdits();
    // `commitQueuedEdits`, then keeps writing while writes are still under way (an edit whose
    // item had to be fetched first, a new task whose creation is retried) until none is left
    // or `timeoutMs` passed; then `done` runs on the main thread. What is still unwritten stays
    // in the record of left edits for the next start.
    void finishPendingWrites(int timeoutMs, std::function<void()> done);
    // Whether an edit is queued that the store does not have yet, or a write is under way.
    bool hasUnfinishedWrites() const;
    // How long an edit waits for further edits of its item before it is written (seconds).
    static constexpr double kWritePause = 3.0;

    void delayRefreshData();
    void forceRunToRefresh();

    // --- writing a snapshot into the store
    // Saves or removes without committing; the store's answer (success when there was nothing
    // to write or the write went the fetch path).
    calstore::StoreResult submitChanges(const ActionItemPtr &snapshot);
    void submitChangesAfterFetch(const ActionItemPtr &snapshot);
    static void applyActionItemToReminder(const JVActionItem &snapshot,
                                          calstore::Reminder &reminder);
    static void applyActionItemToEvent(const JVActionItem &snapshot, calstore::Event &event);
    // The one rule a snapshot with `hasRecurrenceRules` true describes; none without a
    // frequency or with interval 0.
    static std::optional<calstore::RecurrenceRule> recurrenceRule(const JVActionItem &snapshot);

    // --- queued edits over fetched items
    QList<JVItem> overlayActionItems(QList<JVItem> items) const;
    QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items, const List &list);

    // --- undo and redo
    void undoAction(const ActionItemPtr &snapshot);
    void undoComplete(const ActionItemPtr &snapshot);
    // Writes the task's file back as it was before its completion, when the completion is on
    // disk and nothing but the completion changed the file since; true when it did.
    bool revertWrittenCompletion(const QString &identifier);
    void prepareUndoDelete(const JVItem &item);
    void undoDelete(const JVItem &item);
    void removeAllUndoActions();

    // --- completing tasks (each does its work on the main queue, after the call returns)
    // A task row's tick: pending at once, the completion 0.3 s later.
    void checkTask(const ItemPtr &task, bool completed);
    void pendingCompleteAfterAction(const ItemPtr &task, bool complete, bool delay);
    // The same without a delay, made before the call returns: the completion (or its undoing,
    // or a repeating task's step to its next occurrence) is queued when it returns, so that the
    // record of left edits written right after holds it. Its write follows on the main queue.
    void completeTaskAtOnce(const ItemPtr &task, bool complete);
    void completeTaskNow(const ItemPtr &task, bool completed);
    void completeTaskCommitAction(const ItemPtr &task, bool run);

    // --- repeating tasks
    void completeRecurrenceTaskAction(const ItemPtr &task, bool run);
    void skipRecurrenceTaskAction(JVItem &task);
    // Saves and commits a completed copy of the occurrence; its stable identifier, or none when
    // nothing was saved.
    std::optional<QString> completeOccurrenceWithCopy(const JVItem &task, bool keepSubtasks);
    void moveToNextOccurrence(JVItem &task, const QDateTime &next, bool updateTask);
    static QDateTime offsetDateForItem(const QDateTime &date, const JVItem &task);

    // --- new tasks
    // Creates the reminder of a pending task with an immediate commit and moves everything
    // keyed by its temporary identifier to the reminder's identifiers; the stable identifier,
    // or "" when nothing was created in this call (a failure is tried again after 1 s).
    QString addNewTask(JVItem &item, const QString &title);
    // A pending copy of a task or event with a temporary identifier, its adding snapshot queued.
    ItemPtr duplicateTask(const JVItem &source, bool fromEvent);
    // Queues the adding snapshot of a pending item, giving it the list for new tasks when it
    // has none.
    void assignDefaultList(const ItemPtr &item);

    // --- pasted tasks: a new task that carries everything the pasted one has takes the values
    // of the list and view; the pasted task and its file stay as they are, and Undo removes
    // the new task.
    // Where a task is pasted: the view (its code) and its day and date, the list shown, and on
    // a board the column's title.
    struct PasteTarget
    {
        int view = 0;
        std::optional<QDateTime> day = std::nullopt;
        std::optional<QDateTime> viewDate = std::nullopt;
        std::optional<List> list = std::nullopt;
        QString columnTitle = {};
    };
    void addCopiedTask(JVItem &item, const PasteTarget &where);

    // --- change operations: each changes the item in place and queues one snapshot
    void changeTitle(JVItem &item, const QString &title);
    // None removes the due date (and with it the start, the time alarm and the repetition).
    void changeDueDate(JVItem &item, const std::optional<QDateTime> &date, bool moveAlert,
                       bool adjustStart);
    // The due date a move gives a task (a drop on a day, a row or card moved among dated ones):
    // `changeDueDate` with both flags for a task with an alarm, which moves along; a task
    // without one keeps having none, whatever date or time the move gives it.
    void moveDueDate(JVItem &item, const QDateTime &date);
    void removeDueTime(JVItem &item);
    void changeStartDate(JVItem &item, const QDateTime &date);
    void changeStartDateInt(JVItem &item, qint64 seconds);
    void setStartDateToDueDate(JVItem &item);
    void changeDateSimple(JVItem &item, const QDateTime &date);
    void changeAlertInt(JVItem &item, qint64 seconds, bool keepLeadTime);
    void changeAlertDate(JVItem &item, const std::optional<QDateTime> &date, bool keepLeadTime);
    void changePriority(JVItem &item, int priority);
    // An alarm with a structured location, or none to remove the location alarm.
    void changeLocation(JVItem &item, const std::optional<calstore::Alarm> &alarm);
    void changeSubtasks(JVItem &item, const QList<Subtask> &subtasks);
    void changeNotes(JVItem &item, const QString &realNotes);
    void clearCompletedSubtasks(JVItem &item);
    void nextSubtaskToTitle(JVItem &item);
    void changeList(JVItem &item, const calstore::Calendar &calendar);
    void changeCompletionDate(JVItem &item, const QDateTime &date);
    void deleteItem(const JVItem &item);
    // Keeps the distance between due date and alarm of a repeating task ("AlarmDiff").
    void recordAlarmDiff(const JVItem &item);
    // A new repeat rule, or none to end the repetition.
    void changeRecurrenceRule(JVItem &item, const std::optional<calstore::RecurrenceRule> &rule);

private:
    // The run perform, armed for the earliest of: the keep-alive run of the cycle, a retry
    // after a fetch held writes back, and the moment the first edit's pause ends.
    void scheduleRun();
    void cancelRun();
    // The pause of an item's edit: over when its time came (or no pause was asked).
    bool isDue(const JVActionItem &snapshot) const;
    // The run itself; `waitForFetch` holds back the writes of a kind (tasks, events) while the
    // bridge fetches that kind; `confirm` runs the confirmation step of written snapshots.
    void runQueue(bool force, bool waitForFetch, bool confirm);
    void drainStep(bool first);
    // The record of left edits.
    void loadLeftActionItems();
    void scheduleLeftActionItemsWrite();
    void writeLeftActionItems();

    // Delayed performs keyed by action and object, and the main queue.
    void perform(const QString &action, const QString &key, double seconds,
                 std::function<void()> work);
    void cancel(const QString &action, const QString &key = {});
    void async(std::function<void()> work);

    void storeQueue();
    // Takes every queued snapshot of the identifier out of the queue; the last one, or null.
    ActionItemPtr takeQueued(const QString &identifier);
    // Undoing a task's deletion: a deletion still waiting in the queue is dropped; one that
    // reached the store is undone by writing the task's own file back. False when neither can be.
    bool restoreDeletedTask(const JVItem &item);
    // Applies `change` to the published tasks of the identifier, which the views show.
    static void updatePublished(const QString &identifier,
                                const std::function<void(JVItem &)> &change);
    void queueChange(const ActionItemPtr &snapshot)
    {
        addActionItem(snapshot, QueueRun::AfterPause);
    }
    // The un-completion and the commit of a completion, on the main queue already.
    void uncomplete(const ItemPtr &task);
    void commitCompletion(const ItemPtr &task, bool run);

    // Whether the store's current item already shows every field the snapshot sets (a
    // deletion: the item is gone). Compared with the item as read, never with an overlaid one.
    bool storeShows(const JVActionItem &snapshot) const;
    bool isRefusedMoveBetweenAccounts(const JVActionItem &snapshot,
                                      const calstore::StoreResult &result) const;
    // Tells that an edit was dropped because its item is gone (once per snapshot).
    void noteDroppedEdit(const JVActionItem &snapshot, const QString &reason);
    // After a refused commit: the fetched reminders of `written` become what their files hold,
    // not the saves the commit dropped, so that the next write makes the edit again.
    void forgetUncommittedSaves(const ActionItemQueue &written);
    void applyAfterFetch(const ActionItemPtr &snapshot,
                         const std::optional<QList<calstore::Reminder>> &reminders);
    // One try at creating a pending task's reminder; `pending` is the object a retry works on.
    QString createTask(JVItem &item, const QString &title, const ItemPtr &pending, int attempt);
    void reRunFinalizeAddingWithDelay(const ItemPtr &pending, const QString &title, int attempt);

    ActionItemQueue m_actionItems;
    UndoManager *m_undoManager;
    QList<ItemPtr> m_pendingCompleteItems;
    QList<ItemPtr> m_pendingRecurrenceCompleteItems;
    bool m_actionRunning = false;
    QStringList m_tempIdentifiersStorage;
    bool m_nonActionItemChanged = false;
    QHash<QString, DeletedItemData> m_tempBoxForAdditionalData;
    // The queue as values, for overlays on other threads.
    mutable QMutex m_publishedMutex;
    QList<JVActionItem> m_publishedQueue;
    // Completed copies of repeating tasks, by the task's identifier, newest last; undoing a
    // completion deletes the copy it made.
    QHash<QString, QStringList> m_completedCopies;
    // The file of each task as it was before its completion, by the task's identifier: undoing
    // a completion that was written puts it back as it was.
    QHash<QString, QByteArray> m_filesBeforeCompletion;
    // Tasks whose completion took their time alarm (the setting to delete alerts when
    // completing): undoing the completion gives the alarm back.
    QSet<QString> m_alarmsTakenByCompletion;
    // Temporary identifiers of pending tasks that were created, deleted before their reminder
    // existed or given up: a waiting retry of their creation does nothing.
    QSet<QString> m_closedTemporaryIdentifiers;
    // Re-created tasks whose original goes once the copy is committed, by the copy's
    // temporary identifier.
    QHash<QString, ItemPtr> m_replacedByCopy;
    // Pasted copies waiting for their reminder, by the copy's temporary identifier: the task
    // pasted, and the adding snapshot as the copy was made (the source's own values), so that
    // the reminder is made from the source's file with only what the paste changed.
    struct CopySource
    {
        QString identifier;
        JVActionItem base;
    };
    QHash<QString, CopySource> m_copySources;
    // While above zero, queued edits register no undo (the values a pasted copy takes are part
    // of the paste, which is undone as one).
    int m_quietUndo = 0;
    // The user was told that edits were put aside (once per process).
    bool m_toldOfLeftEdits = false;
    // The user was told that a commit failed; cleared when one goes through.
    bool m_toldWriteFailure = false;

    // When each item's queued edit is due to be written, by item identifier.
    QHash<QString, QDateTime> m_writeDue;
    std::optional<QDateTime> m_keepAliveAt; // the cycle's next run
    std::optional<QDateTime> m_retryAt;     // writes held back by a fetch are tried again
    std::optional<QDateTime> m_runAt;       // when the armed run perform fires

    // Ticks whose pending mark and completion are still to come, in the order they were made.
    struct PendingCheck
    {
        ItemPtr task;
        bool completed = false;
        bool marked = false; // the task shows the pending mark
    };
    QList<std::shared_ptr<PendingCheck>> m_pendingChecks;
    void markCheck(PendingCheck &check);
    void markPendingComplete(const ItemPtr &task, bool complete, bool delay);
    void completeRecurrenceNow(const ItemPtr &task, bool run);

    // Snapshots whose item is being fetched before they are written.
    ActionItemQueue m_writingAfterFetch;
    // The notes each snapshot's save of this run left in its file (the edit merged into the
    // notes as they were), taken over by the snapshot once the commit went through.
    QHash<const JVActionItem *, std::optional<QString>> m_savedNotes;
    // Creations of new tasks waiting for their next try.
    int m_creationRetries = 0;

    // The record of left edits: what it holds beside the queue (put aside, or left by the
    // last run of the program and not restored yet), and the bytes last written.
    QList<JVActionItem> m_leftOver;
    bool m_leftOverLoaded = false;
    QByteArray m_recordBytes;
    bool m_recordWriteScheduled = false;

    // Finishing the writes before the program ends.
    bool m_draining = false;
    int m_drainStepsLeft = 0;
    QList<std::function<void()>> m_drainDone;
};

// The engine's answers to the edit seams of the layers below: each call goes to `shared()`, so
// they keep working when the engine is reset. Installed by the composition root.
std::shared_ptr<EditTransactionServices> engineEditTransactionServices();
std::shared_ptr<EditServices> engineEditServices();

} // namespace jv
