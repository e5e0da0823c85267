// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The edits an editor is handed in its tests: each operation is noted by its name, then done by
// the edit engine as the program does it, so the files are still written and can be read.

#include "actions/EngineTaskEdits.h"

#include <QStringList>

namespace jv::test {

// Wraps a real edit engine and keeps a log of which operations were asked for. An edit call
// appends its method's name to `calls`, then goes with unchanged arguments to `m_engine`, whose
// result is handed back, so a test can check both the order of requests and the files that come
// out. Arguments are not logged; a test sees those through their effect. Steps the engine takes
// inside itself run on `m_engine` and not through this wrapper, so one request adds one name.
// Nothing here empties `calls`, so a test that looks at a single step must clear it first.
class RecordingTaskEdits final : public TaskEdits
{
public:
    // The operations asked for, in order, by name ("changeTitle", "deleteTask", ...).
    QStringList calls;

    void checkTask(const ItemPtr &task, bool completed) override
    {
        // The name is noted before the engine runs, here and in the other noted methods, so the
        // log follows the order of the requests even if the engine's work leads to another call on
        // this object.
        calls << QStringLiteral("checkTask");
        m_engine.checkTask(task, completed);
    }
    void pendingCompleteAfterAction(const ItemPtr &task, bool complete, bool delay) override
    {
        calls << QStringLiteral("pendingCompleteAfterAction");
        m_engine.pendingCompleteAfterAction(task, complete, delay);
    }
    // The item is passed by reference straight on to the engine, so whatever the engine changes in
    // it is seen by the editor under test. A copy made here would hide those changes.
    void skipRecurrenceTaskAction(JVItem &task) override
    {
        calls << QStringLiteral("skipRecurrenceTaskAction");
        m_engine.skipRecurrenceTaskAction(task);
    }

    QString addNewTask(JVItem &item, const QString &title) override
    {
        // The name must be spelled as the method is, since tests compare these strings and the
        // compiler cannot notice a mismatch after a rename.
        calls << QStringLiteral("addNewTask");
        return m_engine.addNewTask(item, title);
    }
    // `fromEvent` does not show in the log: duplicating a task and duplicating an event both add
    // "duplicateTask".
    ItemPtr duplicateTask(const JVItem &source, bool fromEvent) override
    {
        calls << QStringLiteral("duplicateTask");
        return m_engine.duplicateTask(source, fromEvent);
    }
    void assignDefaultList(const ItemPtr &item) override
    {
        calls << QStringLiteral("assignDefaultList");
        m_engine.assignDefaultList(item);
    }
    void addCopiedTask(JVItem &item, const PasteTarget &where) override
    {
        calls << QStringLiteral("addCopiedTask");
        m_engine.addCopiedTask(item, where);
    }

    void changeTitle(JVItem &item, const QString &title) override
    {
        calls << QStringLiteral("changeTitle");
        m_engine.changeTitle(item, title);
    }
    // An empty `date` is forwarded as empty and not replaced by some default, and the log reads
    // "changeDueDate" either way. A test that cares whether a date was set or taken away has to
    // read the item or its file.
    void changeDueDate(JVItem &item, const std::optional<QDateTime> &date, bool moveAlert,
                       bool adjustStart) override
    {
        calls << QStringLiteral("changeDueDate");
        m_engine.changeDueDate(item, date, moveAlert, adjustStart);
    }
    void moveDueDate(JVItem &item, const QDateTime &date) override
    {
        calls << QStringLiteral("moveDueDate");
        m_engine.moveDueDate(item, date);
    }
    void removeDueTime(JVItem &item) override
    {
        calls << QStringLiteral("removeDueTime");
        m_engine.removeDueTime(item);
    }
    void changeStartDate(JVItem &item, const QDateTime &date) override
    {
        calls << QStringLiteral("changeStartDate");
        m_engine.changeStartDate(item, date);
    }
    void changeStartDateInt(JVItem &item, qint64 seconds) override
    {
        calls << QStringLiteral("changeStartDateInt");
        m_engine.changeStartDateInt(item, seconds);
    }
    void setStartDateToDueDate(JVItem &item) override
    {
        calls << QStringLiteral("setStartDateToDueDate");
        m_engine.setStartDateToDueDate(item);
    }
    void changeDateSimple(JVItem &item, const QDateTime &date) override
    {
        calls << QStringLiteral("changeDateSimple");
        m_engine.changeDateSimple(item, date);
    }
    // Noted apart from changeAlertDate, so the log tells which of the two forms an editor used to
    // set an alert.
    void changeAlertInt(JVItem &item, qint64 seconds, bool keepLeadTime) override
    {
        calls << QStringLiteral("changeAlertInt");
        m_engine.changeAlertInt(item, seconds, keepLeadTime);
    }
    void changeAlertDate(JVItem &item, const std::optional<QDateTime> &date,
                         bool keepLeadTime) override
    {
        calls << QStringLiteral("changeAlertDate");
        m_engine.changeAlertDate(item, date, keepLeadTime);
    }
    void changePriority(JVItem &item, int priority) override
    {
        calls << QStringLiteral("changePriority");
        m_engine.changePriority(item, priority);
    }
    void changeLocation(JVItem &item, const std::optional<calstore::Alarm> &alarm) override
    {
        calls << QStringLiteral("changeLocation");
        m_engine.changeLocation(item, alarm);
    }
    void changeSubtasks(JVItem &item, const QList<Subtask> &subtasks) override
    {
        calls << QStringLiteral("changeSubtasks");
        m_engine.changeSubtasks(item, subtasks);
    }
    void changeNotes(JVItem &item, const QString &realNotes) override
    {
        calls << QStringLiteral("changeNotes");
        m_engine.changeNotes(item, realNotes);
    }
    void clearCompletedSubtasks(JVItem &item) override
    {
        calls << QStringLiteral("clearCompletedSubtasks");
        m_engine.clearCompletedSubtasks(item);
    }
    void nextSubtaskToTitle(JVItem &item) override
    {
        calls << QStringLiteral("nextSubtaskToTitle");
        m_engine.nextSubtaskToTitle(item);
    }
    void changeList(JVItem &item, const calstore::Calendar &calendar) override
    {
        calls << QStringLiteral("changeList");
        m_engine.changeList(item, calendar);
    }
    void changeCompletionDate(JVItem &item, const QDateTime &date) override
    {
        calls << QStringLiteral("changeCompletionDate");
        m_engine.changeCompletionDate(item, date);
    }
    void changeRecurrenceRule(JVItem &item,
                              const std::optional<calstore::RecurrenceRule> &rule) override
    {
        calls << QStringLiteral("changeRecurrenceRule");
        m_engine.changeRecurrenceRule(item, rule);
    }

    void deleteTask(const JVItem &task) override
    {
        calls << QStringLiteral("deleteTask");
        m_engine.deleteTask(task);
    }
    // The engine's answer is returned as it is, so the editor reacts to a real success or failure.
    // As `thisEventOnly` is not in the log, both kinds of deletion read the same there.
    bool deleteEvent(const JVItem &event, bool thisEventOnly) override
    {
        calls << QStringLiteral("deleteEvent");
        return m_engine.deleteEvent(event, thisEventOnly);
    }

    void runActionForce(bool force) override
    {
        calls << QStringLiteral("runActionForce");
        m_engine.runActionForce(force);
    }
    // Fetching the manager is already noted, even if the caller only looks at it. What is then
    // done on the returned reference, such as an undo, goes directly to the engine's manager and
    // leaves no further name.
    UndoManager &undoManager() override
    {
        calls << QStringLiteral("undoManager");
        return m_engine.undoManager();
    }
    void removeAllUndoActions() override
    {
        calls << QStringLiteral("removeAllUndoActions");
        m_engine.removeAllUndoActions();
    }
    // Leaves no trace in `calls`: the method is const and the list is not mutable, so nothing
    // could be appended here.
    QStringList tempIdentifiersStorage() const override
    {
        return m_engine.tempIdentifiersStorage();
    }
    // Empties the engine's storage only; the names in `calls` stay.
    void clearTempIdentifiersStorage() override
    {
        calls << QStringLiteral("clearTempIdentifiersStorage");
        m_engine.clearTempIdentifiersStorage();
    }
    void setNonActionItemChanged(bool changed) override
    {
        calls << QStringLiteral("setNonActionItemChanged");
        m_engine.setNonActionItemChanged(changed);
    }
    // Reads only: not noted.
    QList<JVItem> overlayActionItems(QList<JVItem> items) const override
    {
        // The list came in by value, so it can be moved on to the engine without a second copy.
        return m_engine.overlayActionItems(std::move(items));
    }
    // Not const, yet left out of the log like the other reads, so a view that refreshes its list
    // does not disturb a test's expected sequence of edits.
    QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items, const List &list) override
    {
        return m_engine.itemsWithPendingEdits(items, list);
    }

private:
    // Owned by value: each recorder has an engine object of its own, which lives exactly as long
    // as the recorder does.
    EngineTaskEdits m_engine;
};

} // namespace jv::test
