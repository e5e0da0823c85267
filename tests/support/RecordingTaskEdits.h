// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A pane's edits that only write down what the pane asked for: which operation, on which items
// (by identifier) and with which flag. A pane test hands it in where the program hands the edit
// engine, and reads `calls` after a gesture: no store, no queue, no pause. Items are left as
// they are; the queued edits it lays over items are none.

#include "actions/TaskEdits.h"
#include "platform/UndoManager.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv::test {

class RecordingTaskEdits : public TaskEdits
{
public:
    struct Call
    {
        QString operation;          // the name of the `TaskEdits` function
        QStringList identifiers;    // the items it was handed, by identifier
        std::optional<bool> flag{}; // its one yes-or-no argument, when it has one

        friend bool operator==(const Call &, const Call &) = default;
    };

    QList<Call> calls;

    // A call as a test names it: "checkTask(A, true)", "deleteTask(B)".
    static QString text(const Call &call)
    {
        QString result =
            call.operation + QLatin1Char('(') + call.identifiers.join(QLatin1Char(','));
        if (call.flag)
            result += *call.flag ? QStringLiteral(", true") : QStringLiteral(", false");
        return result + QLatin1Char(')');
    }
    // Every call so far, as `text` names them.
    QStringList texts() const
    {
        QStringList result;
        for (const Call &call : calls)
            result.append(text(call));
        return result;
    }

    // The calls of one operation, in the order they came.
    QList<Call> callsOf(const QString &operation) const
    {
        QList<Call> found;
        for (const Call &call : calls) {
            if (call.operation == operation)
                found.append(call);
        }
        return found;
    }

    // --- completing
    void checkTask(const ItemPtr &task, bool completed) override
    {
        record(QStringLiteral("checkTask"), {task ? task->identifier : QString()}, completed);
    }
    void pendingCompleteAfterAction(const ItemPtr &task, bool complete, bool) override
    {
        record(QStringLiteral("pendingCompleteAfterAction"), {task ? task->identifier : QString()},
               complete);
    }
    void skipRecurrenceTaskAction(JVItem &task) override
    {
        record(QStringLiteral("skipRecurrenceTaskAction"), {task.identifier});
    }

    // --- new tasks and copies
    QString addNewTask(JVItem &item, const QString &) override
    {
        record(QStringLiteral("addNewTask"), {item.identifier});
        return item.identifier;
    }
    ItemPtr duplicateTask(const JVItem &source, bool fromEvent) override
    {
        record(QStringLiteral("duplicateTask"), {source.identifier}, fromEvent);
        return nullptr;
    }
    void assignDefaultList(const ItemPtr &item) override
    {
        record(QStringLiteral("assignDefaultList"), {item ? item->identifier : QString()});
    }
    void addCopiedTask(JVItem &item, const PasteTarget &) override
    {
        record(QStringLiteral("addCopiedTask"), {item.identifier});
    }

    // --- changes of one field
    void changeTitle(JVItem &item, const QString &) override { one("changeTitle", item); }
    void changeDueDate(JVItem &item, const std::optional<QDateTime> &, bool moveAlert,
                       bool) override
    {
        record(QStringLiteral("changeDueDate"), {item.identifier}, moveAlert);
    }
    void moveDueDate(JVItem &item, const QDateTime &) override { one("moveDueDate", item); }
    void removeDueTime(JVItem &item) override { one("removeDueTime", item); }
    void changeStartDate(JVItem &item, const QDateTime &) override { one("changeStartDate", item); }
    void changeStartDateInt(JVItem &item, qint64) override { one("changeStartDateInt", item); }
    void setStartDateToDueDate(JVItem &item) override { one("setStartDateToDueDate", item); }
    void changeDateSimple(JVItem &item, const QDateTime &) override
    {
        one("changeDateSimple", item);
    }
    void changeAlertInt(JVItem &item, qint64, bool keepLeadTime) override
    {
        record(QStringLiteral("changeAlertInt"), {item.identifier}, keepLeadTime);
    }
    void changeAlertDate(JVItem &item, const std::optional<QDateTime> &, bool keepLeadTime) override
    {
        record(QStringLiteral("changeAlertDate"), {item.identifier}, keepLeadTime);
    }
    void changePriority(JVItem &item, int) override { one("changePriority", item); }
    void changeLocation(JVItem &item, const std::optional<calstore::Alarm> &) override
    {
        one("changeLocation", item);
    }
    void changeSubtasks(JVItem &item, const QList<Subtask> &) override
    {
        one("changeSubtasks", item);
    }
    void changeNotes(JVItem &item, const QString &) override { one("changeNotes", item); }
    void clearCompletedSubtasks(JVItem &item) override { one("clearCompletedSubtasks", item); }
    void nextSubtaskToTitle(JVItem &item) override { one("nextSubtaskToTitle", item); }
    void changeList(JVItem &item, const calstore::Calendar &) override { one("changeList", item); }
    void changeCompletionDate(JVItem &item, const QDateTime &) override
    {
        one("changeCompletionDate", item);
    }
    void changeRecurrenceRule(JVItem &item,
                              const std::optional<calstore::RecurrenceRule> &) override
    {
        one("changeRecurrenceRule", item);
    }

    // --- deleting
    void deleteTask(const JVItem &task) override
    {
        record(QStringLiteral("deleteTask"), {task.identifier});
    }
    bool deleteEvent(const JVItem &event, bool thisEventOnly) override
    {
        record(QStringLiteral("deleteEvent"), {event.identifier}, thisEventOnly);
        return true;
    }

    // --- the queue
    void runActionForce(bool force) override
    {
        record(QStringLiteral("runActionForce"), {}, force);
    }
    UndoManager &undoManager() override { return m_undoManager; }
    void removeAllUndoActions() override { record(QStringLiteral("removeAllUndoActions"), {}); }
    QStringList tempIdentifiersStorage() const override { return {}; }
    void clearTempIdentifiersStorage() override
    {
        record(QStringLiteral("clearTempIdentifiersStorage"), {});
    }
    void setNonActionItemChanged(bool changed) override
    {
        record(QStringLiteral("setNonActionItemChanged"), {}, changed);
    }
    QList<JVItem> overlayActionItems(QList<JVItem> items) const override { return items; }
    QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items, const List &) override
    {
        return items;
    }

private:
    void record(const QString &operation, const QStringList &identifiers,
                std::optional<bool> flag = std::nullopt)
    {
        calls.append({operation, identifiers, flag});
    }
    void one(const char *operation, const JVItem &item)
    {
        record(QLatin1String(operation), {item.identifier});
    }

    UndoManager m_undoManager;
};

} // namespace jv::test
