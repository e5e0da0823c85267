// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A pane's edits that change nothing and write nothing: each call is kept as the operation's
// name, the item's title and the value asked for, so a test sees what a gesture asked of the
// edits the pane was handed.

#include "actions/TaskEdits.h"
#include "platform/UndoManager.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace jv::test {

// Stands in for the real edits without touching an item: an override either records its call,
// answers with a plain value, or does nothing. A test that needs the item changed afterwards has
// to change it itself.
class RecordingTaskEdits final : public TaskEdits
{
public:
    // The value is an invalid QVariant when the operation has no argument or its argument is not
    // kept, so a test can tell "no value" from false, 0 or an empty text.
    struct Call
    {
        QString operation;
        QString title;
        QVariant value;
    };

    // Calls of different operations share this one list in the order they came, so it also shows
    // which of two edits was asked for first.
    QList<Call> calls;

    // The calls of one operation, in order.
    QList<Call> callsOf(const QString &operation) const
    {
        // Returns copies; later calls do not show up in a list fetched earlier.
        QList<Call> found;
        for (const Call &call : calls) {
            if (call.operation == operation)
                found << call;
        }
        return found;
    }

    // The pointer is dereferenced for the title, so it must not be null. The same holds for the
    // other methods here that take an ItemPtr.
    void checkTask(const ItemPtr &task, bool completed) override
    {
        record("checkTask", *task, completed);
    }
    // The last flag is not kept; a test cannot see it in the recorded call.
    void pendingCompleteAfterAction(const ItemPtr &task, bool complete, bool) override
    {
        record("pendingCompleteAfterAction", *task, complete);
    }
    void skipRecurrenceTaskAction(JVItem &task) override
    {
        record("skipRecurrenceTaskAction", task);
    }

    QString addNewTask(JVItem &item, const QString &title) override
    {
        record("addNewTask", item, title);
        // The identifier is the one the item already carries; none is made up for it.
        return item.identifier;
    }
    ItemPtr duplicateTask(const JVItem &source, bool fromEvent) override
    {
        record("duplicateTask", source, fromEvent);
        // The caller gets an object of its own, so changing the duplicate leaves the source alone.
        // The call is recorded under the source's title.
        return std::make_shared<JVItem>(source);
    }
    void assignDefaultList(const ItemPtr &item) override { record("assignDefaultList", *item); }
    void addCopiedTask(JVItem &item, const PasteTarget &where) override
    {
        // Of the paste target only the column's title is kept.
        record("addCopiedTask", item, where.columnTitle);
    }

    void changeTitle(JVItem &item, const QString &title) override
    {
        record("changeTitle", item, title);
    }
    void changeDueDate(JVItem &item, const std::optional<QDateTime> &date, bool, bool) override
    {
        // A missing date is recorded as an invalid QVariant, which tells clearing the date from
        // setting one. Both branches are wrapped because the conditional needs one common type.
        // The two flags are dropped.
        record("changeDueDate", item, date ? QVariant(*date) : QVariant());
    }
    void moveDueDate(JVItem &item, const QDateTime &date) override
    {
        record("moveDueDate", item, date);
    }
    void removeDueTime(JVItem &item) override { record("removeDueTime", item); }
    void changeStartDate(JVItem &item, const QDateTime &date) override
    {
        record("changeStartDate", item, date);
    }
    void changeStartDateInt(JVItem &item, qint64 seconds) override
    {
        record("changeStartDateInt", item, seconds);
    }
    void setStartDateToDueDate(JVItem &item) override { record("setStartDateToDueDate", item); }
    void changeDateSimple(JVItem &item, const QDateTime &date) override
    {
        record("changeDateSimple", item, date);
    }
    void changeAlertInt(JVItem &item, qint64 seconds, bool) override
    {
        record("changeAlertInt", item, seconds);
    }
    void changeAlertDate(JVItem &item, const std::optional<QDateTime> &date, bool) override
    {
        // Records a cleared alert as an invalid value, in the same way as changeDueDate.
        record("changeAlertDate", item, date ? QVariant(*date) : QVariant());
    }
    void changePriority(JVItem &item, int priority) override
    {
        record("changePriority", item, priority);
    }
    void changeLocation(JVItem &item, const std::optional<calstore::Alarm> &) override
    {
        // The alarm itself is not kept, so setting a location and removing it leave equal records.
        record("changeLocation", item);
    }
    void changeSubtasks(JVItem &item, const QList<Subtask> &subtasks) override
    {
        // The subtasks are reduced to their titles in the given order. A change of another subtask
        // field alone is therefore not visible in the record.
        QStringList titles;
        for (const Subtask &subtask : subtasks)
            titles << subtask.title;
        record("changeSubtasks", item, titles);
    }
    void changeNotes(JVItem &item, const QString &realNotes) override
    {
        record("changeNotes", item, realNotes);
    }
    void clearCompletedSubtasks(JVItem &item) override { record("clearCompletedSubtasks", item); }
    void nextSubtaskToTitle(JVItem &item) override { record("nextSubtaskToTitle", item); }
    void changeList(JVItem &item, const calstore::Calendar &calendar) override
    {
        // The list is recorded by its title, not its identifier.
        record("changeList", item, calendar.title);
    }
    void changeCompletionDate(JVItem &item, const QDateTime &date) override
    {
        record("changeCompletionDate", item, date);
    }
    void changeRecurrenceRule(JVItem &item,
                              const std::optional<calstore::RecurrenceRule> &) override
    {
        // Shows that the rule was changed, not what it became; a removed rule looks the same as a
        // new one.
        record("changeRecurrenceRule", item);
    }

    void deleteTask(const JVItem &task) override { record("deleteTask", task); }
    bool deleteEvent(const JVItem &event, bool thisEventOnly) override
    {
        record("deleteEvent", event, thisEventOnly);
        // Answers true although nothing was deleted.
        return true;
    }

    void runActionForce(bool force) override
    {
        // There is no item here, so the call is appended directly with an empty title instead of
        // going through record().
        calls.append({QStringLiteral("runActionForce"), {}, force});
    }
    // A real undo manager owned by this object; what is done to it is not added to the calls.
    UndoManager &undoManager() override { return m_undo; }
    void removeAllUndoActions() override {}
    void clearTempIdentifiersStorage() override {}
    QStringList tempIdentifiersStorage() const override { return {}; }
    void setNonActionItemChanged(bool changed) override
    {
        calls.append({QStringLiteral("setNonActionItemChanged"), {}, changed});
    }
    // The items come back as they were given, as if no edit were pending; this and the next method
    // leave no record.
    QList<JVItem> overlayActionItems(QList<JVItem> items) const override { return items; }
    QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items, const List &) override
    {
        return items;
    }

private:
    void record(const char *operation, const JVItem &item, const QVariant &value = {})
    {
        // The title is copied at the time of the call, so changing the item later does not rewrite
        // the record.
        calls.append({QString::fromLatin1(operation), item.title, value});
    }

    UndoManager m_undo;
};

} // namespace jv::test
