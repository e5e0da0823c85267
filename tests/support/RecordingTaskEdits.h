// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A pane's edits that write down what the pane asked for: which operation, on which item and
// with which values. A pane test hands it in where the program hands the edit engine and reads
// `calls` after a gesture. Made over other edits (the engine's, for a test that reads the files
// the gesture writes), it also hands every operation on to them; made alone it changes nothing
// and writes nothing: no store, no queue, no pause, items left as they are.

#include "actions/TaskEdits.h"
#include "platform/UndoManager.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace jv::test {

class RecordingTaskEdits final : public TaskEdits
{
public:
    struct Call
    {
        QString operation;          // the name of the `TaskEdits` function
        QString identifier;         // the item it was handed; empty for the queue's operations
        QString externalIdentifier; // that item's identifier in its file
        QString title;              // that item's title
        QVariantList values;        // its other arguments, in order (no value: an absent date)

        QVariant value() const { return values.value(0); }
    };

    explicit RecordingTaskEdits(TaskEdits *alsoDoneBy = nullptr)
        : m_next(alsoDoneBy)
    {}

    QList<Call> calls;
    // The tasks added since the last clear, as the engine would keep them (when made alone).
    QStringList added;

    // The operations' names, in order.
    QStringList operations() const
    {
        QStringList names;
        for (const Call &call : calls)
            names << call.operation;
        return names;
    }
    // The calls of one operation, in the order they came.
    QList<Call> callsOf(const QString &operation) const
    {
        QList<Call> found;
        for (const Call &call : calls) {
            if (call.operation == operation)
                found << call;
        }
        return found;
    }

    // A call by its item's identifier, as "checkTask(A, true)".
    static QString text(const Call &call)
    {
        QStringList parts{call.identifier};
        for (const QVariant &value : call.values)
            parts << (value.typeId() == QMetaType::Bool
                          ? (value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                          : value.toString());
        return call.operation + QLatin1Char('(') + parts.join(QStringLiteral(", ")) +
               QLatin1Char(')');
    }
    QStringList texts() const
    {
        QStringList result;
        for (const Call &call : calls)
            result << text(call);
        return result;
    }

    // A call by its item's identifier in the file, as one line: "changeDueDate plants
    // 2026-03-01T10:00:00 1 1" (dates in local time, an absent one "none", yes and no 1 and 0).
    static QString line(const Call &call)
    {
        QStringList parts{call.operation};
        if (!call.externalIdentifier.isEmpty())
            parts << call.externalIdentifier;
        for (const QVariant &value : call.values) {
            if (!value.isValid())
                parts << QStringLiteral("none");
            else if (value.typeId() == QMetaType::Bool)
                parts << (value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            else if (value.typeId() == QMetaType::QDateTime)
                parts << value.toDateTime().toLocalTime().toString(Qt::ISODate);
            else
                parts << value.toString();
        }
        return parts.join(QLatin1Char(' '));
    }
    QStringList lines() const
    {
        QStringList result;
        for (const Call &call : calls)
            result << line(call);
        return result;
    }

    // --- completing
    void checkTask(const ItemPtr &task, bool completed) override
    {
        note("checkTask", *task, {completed});
        if (m_next)
            m_next->checkTask(task, completed);
    }
    void pendingCompleteAfterAction(const ItemPtr &task, bool complete, bool delay) override
    {
        note("pendingCompleteAfterAction", *task, {complete, delay});
        if (m_next)
            m_next->pendingCompleteAfterAction(task, complete, delay);
    }
    void skipRecurrenceTaskAction(JVItem &task) override
    {
        note("skipRecurrenceTaskAction", task);
        if (m_next)
            m_next->skipRecurrenceTaskAction(task);
    }

    // --- new tasks and copies
    QString addNewTask(JVItem &item, const QString &title) override
    {
        note("addNewTask", item, {title});
        return m_next ? m_next->addNewTask(item, title) : item.identifier;
    }
    ItemPtr duplicateTask(const JVItem &source, bool fromEvent) override
    {
        note("duplicateTask", source, {fromEvent});
        return m_next ? m_next->duplicateTask(source, fromEvent) : std::make_shared<JVItem>(source);
    }
    void assignDefaultList(const ItemPtr &item) override
    {
        note("assignDefaultList", *item);
        if (m_next)
            m_next->assignDefaultList(item);
    }
    void addCopiedTask(JVItem &item, const PasteTarget &where) override
    {
        note("addCopiedTask", item, {where.columnTitle});
        if (m_next)
            m_next->addCopiedTask(item, where);
    }

    // --- changes of one field
    void changeTitle(JVItem &item, const QString &title) override
    {
        note("changeTitle", item, {title});
        if (m_next)
            m_next->changeTitle(item, title);
    }
    void changeDueDate(JVItem &item, const std::optional<QDateTime> &date, bool moveAlert,
                       bool adjustStart) override
    {
        note("changeDueDate", item, {orNone(date), moveAlert, adjustStart});
        if (m_next)
            m_next->changeDueDate(item, date, moveAlert, adjustStart);
    }
    void moveDueDate(JVItem &item, const QDateTime &date) override
    {
        note("moveDueDate", item, {date});
        if (m_next)
            m_next->moveDueDate(item, date);
    }
    void removeDueTime(JVItem &item) override
    {
        note("removeDueTime", item);
        if (m_next)
            m_next->removeDueTime(item);
    }
    void changeStartDate(JVItem &item, const QDateTime &date) override
    {
        note("changeStartDate", item, {date});
        if (m_next)
            m_next->changeStartDate(item, date);
    }
    void changeStartDateInt(JVItem &item, qint64 seconds) override
    {
        note("changeStartDateInt", item, {seconds});
        if (m_next)
            m_next->changeStartDateInt(item, seconds);
    }
    void setStartDateToDueDate(JVItem &item) override
    {
        note("setStartDateToDueDate", item);
        if (m_next)
            m_next->setStartDateToDueDate(item);
    }
    void changeDateSimple(JVItem &item, const QDateTime &date) override
    {
        note("changeDateSimple", item, {date});
        if (m_next)
            m_next->changeDateSimple(item, date);
    }
    void changeAlertInt(JVItem &item, qint64 seconds, bool keepLeadTime) override
    {
        note("changeAlertInt", item, {seconds, keepLeadTime});
        if (m_next)
            m_next->changeAlertInt(item, seconds, keepLeadTime);
    }
    void changeAlertDate(JVItem &item, const std::optional<QDateTime> &date,
                         bool keepLeadTime) override
    {
        note("changeAlertDate", item, {orNone(date), keepLeadTime});
        if (m_next)
            m_next->changeAlertDate(item, date, keepLeadTime);
    }
    void changePriority(JVItem &item, int priority) override
    {
        note("changePriority", item, {priority});
        if (m_next)
            m_next->changePriority(item, priority);
    }
    void changeLocation(JVItem &item, const std::optional<calstore::Alarm> &alarm) override
    {
        note("changeLocation", item);
        if (m_next)
            m_next->changeLocation(item, alarm);
    }
    void changeSubtasks(JVItem &item, const QList<Subtask> &subtasks) override
    {
        QStringList texts;
        for (const Subtask &subtask : subtasks)
            texts << (subtask.completed ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) +
                         subtask.title;
        note("changeSubtasks", item, {texts.join(QLatin1Char(','))});
        if (m_next)
            m_next->changeSubtasks(item, subtasks);
    }
    void changeNotes(JVItem &item, const QString &realNotes) override
    {
        note("changeNotes", item, {realNotes});
        if (m_next)
            m_next->changeNotes(item, realNotes);
    }
    void clearCompletedSubtasks(JVItem &item) override
    {
        note("clearCompletedSubtasks", item);
        if (m_next)
            m_next->clearCompletedSubtasks(item);
    }
    void nextSubtaskToTitle(JVItem &item) override
    {
        note("nextSubtaskToTitle", item);
        if (m_next)
            m_next->nextSubtaskToTitle(item);
    }
    void changeList(JVItem &item, const calstore::Calendar &calendar) override
    {
        note("changeList", item, {calendar.title});
        if (m_next)
            m_next->changeList(item, calendar);
    }
    void changeCompletionDate(JVItem &item, const QDateTime &date) override
    {
        note("changeCompletionDate", item, {date});
        if (m_next)
            m_next->changeCompletionDate(item, date);
    }
    void changeRecurrenceRule(JVItem &item,
                              const std::optional<calstore::RecurrenceRule> &rule) override
    {
        note("changeRecurrenceRule", item);
        if (m_next)
            m_next->changeRecurrenceRule(item, rule);
    }

    // --- deleting
    void deleteTask(const JVItem &task) override
    {
        note("deleteTask", task);
        if (m_next)
            m_next->deleteTask(task);
    }
    bool deleteEvent(const JVItem &event, bool thisEventOnly) override
    {
        note("deleteEvent", event, {thisEventOnly});
        return m_next ? m_next->deleteEvent(event, thisEventOnly) : true;
    }

    // --- the queue
    void runActionForce(bool force) override
    {
        noteQueue("runActionForce", {force});
        if (m_next)
            m_next->runActionForce(force);
    }
    // Asked for when a pane undoes or redoes in its own window.
    UndoManager &undoManager() override
    {
        noteQueue("undoManager");
        return m_next ? m_next->undoManager() : m_undo;
    }
    void removeAllUndoActions() override
    {
        noteQueue("removeAllUndoActions");
        if (m_next)
            m_next->removeAllUndoActions();
    }
    QStringList tempIdentifiersStorage() const override
    {
        return m_next ? m_next->tempIdentifiersStorage() : added;
    }
    // Not noted: what it clears is seen in `added` (or in the other edits' record).
    void clearTempIdentifiersStorage() override
    {
        if (m_next)
            m_next->clearTempIdentifiersStorage();
        else
            added.clear();
    }
    void setNonActionItemChanged(bool changed) override
    {
        noteQueue("setNonActionItemChanged", {changed});
        if (m_next)
            m_next->setNonActionItemChanged(changed);
    }
    // Reads only: not noted.
    QList<JVItem> overlayActionItems(QList<JVItem> items) const override
    {
        return m_next ? m_next->overlayActionItems(std::move(items)) : items;
    }
    QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items, const List &list) override
    {
        return m_next ? m_next->itemsWithPendingEdits(items, list) : items;
    }

private:
    static QVariant orNone(const std::optional<QDateTime> &date)
    {
        return date ? QVariant(*date) : QVariant();
    }
    void note(const char *operation, const JVItem &item, const QVariantList &values = {})
    {
        calls.append({QString::fromLatin1(operation), item.identifier, item.externalIdentifier,
                      item.title, values});
    }
    void noteQueue(const char *operation, const QVariantList &values = {})
    {
        calls.append({QString::fromLatin1(operation), {}, {}, {}, values});
    }

    TaskEdits *m_next = nullptr;
    UndoManager m_undo;
};

} // namespace jv::test
