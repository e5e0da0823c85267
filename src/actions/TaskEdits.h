// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "actions/JVAction.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

// What a pane does to tasks and events: the one road from a gesture (a tick, a drop, a field
// left, a key) to an edit. The composition root makes one (`EngineTaskEdits`, the edit engine)
// and hands it to the task list, the board, the calendar views, the pages and the editors; a
// pane's own tests hand in a recording one instead. Items are changed in place and one snapshot
// per change is queued, as the engine's operations of the same names say. Main thread.
class TaskEdits
{
public:
    using PasteTarget = JVAction::PasteTarget;

    virtual ~TaskEdits() = default;

    // --- completing
    // Ticks (or unticks) a task; the engine completes it after the configured pause.
    virtual void checkTask(const ItemPtr &task, bool completed) = 0;
    // Completes or reopens a task once `delay` (or no pause) has passed.
    virtual void pendingCompleteAfterAction(const ItemPtr &task, bool complete, bool delay) = 0;
    // Moves a repeating task to its next occurrence without completing it.
    virtual void skipRecurrenceTaskAction(JVItem &task) = 0;

    // --- new tasks and copies
    virtual QString addNewTask(JVItem &item, const QString &title) = 0;
    virtual ItemPtr duplicateTask(const JVItem &source, bool fromEvent) = 0;
    virtual void assignDefaultList(const ItemPtr &item) = 0;
    virtual void addCopiedTask(JVItem &item, const PasteTarget &where) = 0;

    // --- changes of one field
    virtual void changeTitle(JVItem &item, const QString &title) = 0;
    virtual void changeDueDate(JVItem &item, const std::optional<QDateTime> &date, bool moveAlert,
                               bool adjustStart) = 0;
    virtual void moveDueDate(JVItem &item, const QDateTime &date) = 0;
    virtual void removeDueTime(JVItem &item) = 0;
    virtual void changeStartDate(JVItem &item, const QDateTime &date) = 0;
    virtual void changeStartDateInt(JVItem &item, qint64 seconds) = 0;
    virtual void setStartDateToDueDate(JVItem &item) = 0;
    virtual void changeDateSimple(JVItem &item, const QDateTime &date) = 0;
    virtual void changeAlertInt(JVItem &item, qint64 seconds, bool keepLeadTime) = 0;
    virtual void changeAlertDate(JVItem &item, const std::optional<QDateTime> &date,
                                 bool keepLeadTime) = 0;
    virtual void changePriority(JVItem &item, int priority) = 0;
    virtual void changeLocation(JVItem &item, const std::optional<calstore::Alarm> &alarm) = 0;
    virtual void changeSubtasks(JVItem &item, const QList<Subtask> &subtasks) = 0;
    virtual void changeNotes(JVItem &item, const QString &realNotes) = 0;
    virtual void clearCompletedSubtasks(JVItem &item) = 0;
    virtual void nextSubtaskToTitle(JVItem &item) = 0;
    virtual void changeList(JVItem &item, const calstore::Calendar &calendar) = 0;
    virtual void changeCompletionDate(JVItem &item, const QDateTime &date) = 0;
    virtual void changeRecurrenceRule(JVItem &item,
                                      const std::optional<calstore::RecurrenceRule> &rule) = 0;

    // --- deleting
    // A task through the edit transactions, undoable; it leaves the published items at once.
    virtual void deleteTask(const JVItem &task) = 0;
    // An event in the store with a commit (a repeating one for this occurrence only with
    // `thisEventOnly`), undoable; false, and nothing changed, for an event of a calendar that
    // is missing, subscribed or read-only, or one the store no longer has.
    virtual bool deleteEvent(const JVItem &event, bool thisEventOnly) = 0;

    // --- the queue
    // Writes what is queued now (`force`: also what is still in its pause).
    virtual void runActionForce(bool force) = 0;
    virtual UndoManager &undoManager() = 0;
    virtual void removeAllUndoActions() = 0;
    // The identifiers of the tasks added since the last clear, in the order they were added
    // (the Today page takes the ones added through its Add button into the day's plan).
    virtual QStringList tempIdentifiersStorage() const = 0;
    virtual void clearTempIdentifiersStorage() = 0;
    virtual void setNonActionItemChanged(bool changed) = 0;
    // Whether any edit is queued and not written yet. An implementation without a queue (a
    // test's recording one) has none.
    virtual bool hasQueuedEdits() const { return false; }
    // The items with every queued edit laid over them.
    virtual QList<JVItem> overlayActionItems(QList<JVItem> items) const = 0;
    virtual QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items, const List &list) = 0;
};

} // namespace jv
