// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "actions/TaskEdits.h"
#include "platform/UndoManager.h"

#include <QDateTime>
#include <QStringList>

namespace jv::test {

// Edits that change nothing and write nothing: each call is kept as one line of text, "the
// operation, the task's identifier, its values" (dates in local time), so a page's test can
// see which edits its gestures asked for. `added` is what the engine would have kept as the
// tasks added since the last clear.
class RecordingTaskEdits final : public TaskEdits
{
public:
    // The calls in the order they were made, with parts separated by one space and not quoted:
    // changing the title of task a to "Buy milk" gives "changeTitle a Buy milk". A test therefore
    // compares whole entries rather than splitting them at spaces.
    QStringList calls;
    // Filled by the test itself: addNewTask and duplicateTask do not append to it.
    QStringList added;

    // An absent date reads "none", so removing a date can be told from setting one. The ISO form
    // stops at seconds, for example "2026-03-09T10:00:00", and milliseconds are lost.
    static QString date(const std::optional<QDateTime> &value)
    {
        return value ? value->toLocalTime().toString(Qt::ISODate) : QStringLiteral("none");
    }
    static QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
    // A completed Milk and an open Eggs give "[x] Milk,[ ] Eggs". An empty list gives an empty
    // text, so its entry ends in a space.
    static QString subtasks(const QList<Subtask> &list)
    {
        QStringList texts;
        for (const Subtask &subtask : list)
            texts << (subtask.completed ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) +
                         subtask.title;
        return texts.join(QLatin1Char(','));
    }

    // The task itself is not marked completed, so a page that reads it again afterwards still sees
    // the old state.
    void checkTask(const ItemPtr &task, bool completed) override
    {
        record({QStringLiteral("checkTask"), task->externalIdentifier, flag(completed)});
    }
    // The flags stand in the order complete, delay: completing without delay ends in "1 0".
    void pendingCompleteAfterAction(const ItemPtr &task, bool complete, bool delay) override
    {
        record({QStringLiteral("pendingCompleteAfterAction"), task->externalIdentifier,
                flag(complete), flag(delay)});
    }
    void skipRecurrenceTaskAction(JVItem &task) override
    {
        record({QStringLiteral("skipRecurrenceTaskAction"), task.externalIdentifier});
    }

    // The result is always empty and the title is not put into the item; it appears only in the
    // entry.
    QString addNewTask(JVItem &item, const QString &title) override
    {
        record({QStringLiteral("addNewTask"), item.externalIdentifier, title});
        return {};
    }
    // Returns a separate object copied from the source, never null, so the caller has an item to
    // go on with.
    ItemPtr duplicateTask(const JVItem &source, bool fromEvent) override
    {
        record({QStringLiteral("duplicateTask"), source.externalIdentifier, flag(fromEvent)});
        return std::make_shared<JVItem>(source);
    }
    void assignDefaultList(const ItemPtr &item) override
    {
        record({QStringLiteral("assignDefaultList"), item->externalIdentifier});
    }
    // The paste target is left out of the entry, so a test cannot see from it where the task was
    // to go.
    void addCopiedTask(JVItem &item, const PasteTarget &) override
    {
        record({QStringLiteral("addCopiedTask"), item.externalIdentifier});
    }

    void changeTitle(JVItem &item, const QString &title) override
    {
        record({QStringLiteral("changeTitle"), item.externalIdentifier, title});
    }
    // The last two flags are moveAlert and adjustStart. Removing the date of task a while moving
    // the alert gives "changeDueDate a none 1 0".
    void changeDueDate(JVItem &item, const std::optional<QDateTime> &value, bool moveAlert,
                       bool adjustStart) override
    {
        record({QStringLiteral("changeDueDate"), item.externalIdentifier, date(value),
                flag(moveAlert), flag(adjustStart)});
    }
    void moveDueDate(JVItem &item, const QDateTime &value) override
    {
        record({QStringLiteral("moveDueDate"), item.externalIdentifier, date(value)});
    }
    void removeDueTime(JVItem &item) override
    {
        record({QStringLiteral("removeDueTime"), item.externalIdentifier});
    }
    void changeStartDate(JVItem &item, const QDateTime &value) override
    {
        record({QStringLiteral("changeStartDate"), item.externalIdentifier, date(value)});
    }
    // The seconds are written as the number passed in, not turned into a date, so the entry
    // differs from that of changeStartDate in form as well as in name.
    void changeStartDateInt(JVItem &item, qint64 seconds) override
    {
        record({QStringLiteral("changeStartDateInt"), item.externalIdentifier,
                QString::number(seconds)});
    }
    void setStartDateToDueDate(JVItem &item) override
    {
        record({QStringLiteral("setStartDateToDueDate"), item.externalIdentifier});
    }
    void changeDateSimple(JVItem &item, const QDateTime &value) override
    {
        record({QStringLiteral("changeDateSimple"), item.externalIdentifier, date(value)});
    }
    void changeAlertInt(JVItem &item, qint64 seconds, bool keepLeadTime) override
    {
        record({QStringLiteral("changeAlertInt"), item.externalIdentifier, QString::number(seconds),
                flag(keepLeadTime)});
    }
    // A removed alert reads "none" before the keepLeadTime flag.
    void changeAlertDate(JVItem &item, const std::optional<QDateTime> &value,
                         bool keepLeadTime) override
    {
        record({QStringLiteral("changeAlertDate"), item.externalIdentifier, date(value),
                flag(keepLeadTime)});
    }
    void changePriority(JVItem &item, int priority) override
    {
        record(
            {QStringLiteral("changePriority"), item.externalIdentifier, QString::number(priority)});
    }
    // Only the task is recorded: setting a location and clearing it leave the same entry.
    void changeLocation(JVItem &item, const std::optional<calstore::Alarm> &) override
    {
        record({QStringLiteral("changeLocation"), item.externalIdentifier});
    }
    void changeSubtasks(JVItem &item, const QList<Subtask> &list) override
    {
        record({QStringLiteral("changeSubtasks"), item.externalIdentifier, subtasks(list)});
    }
    // Notes go in unchanged, so line breaks in them end up inside the entry.
    void changeNotes(JVItem &item, const QString &realNotes) override
    {
        record({QStringLiteral("changeNotes"), item.externalIdentifier, realNotes});
    }
    void clearCompletedSubtasks(JVItem &item) override
    {
        record({QStringLiteral("clearCompletedSubtasks"), item.externalIdentifier});
    }
    void nextSubtaskToTitle(JVItem &item) override
    {
        record({QStringLiteral("nextSubtaskToTitle"), item.externalIdentifier});
    }
    // The chosen calendar is not part of the entry, only the fact that a change was asked for.
    void changeList(JVItem &item, const calstore::Calendar &) override
    {
        record({QStringLiteral("changeList"), item.externalIdentifier});
    }
    void changeCompletionDate(JVItem &item, const QDateTime &value) override
    {
        record({QStringLiteral("changeCompletionDate"), item.externalIdentifier, date(value)});
    }
    // Setting a rule and removing it leave the same entry, as the rule is not written out.
    void changeRecurrenceRule(JVItem &item,
                              const std::optional<calstore::RecurrenceRule> &) override
    {
        record({QStringLiteral("changeRecurrenceRule"), item.externalIdentifier});
    }

    void deleteTask(const JVItem &task) override
    {
        record({QStringLiteral("deleteTask"), task.externalIdentifier});
    }
    // Always answers false, so a page under test only ever takes its path for an event that was
    // not deleted.
    bool deleteEvent(const JVItem &event, bool thisEventOnly) override
    {
        record({QStringLiteral("deleteEvent"), event.externalIdentifier, flag(thisEventOnly)});
        return false;
    }

    void runActionForce(bool force) override
    {
        record({QStringLiteral("runActionForce"), flag(force)});
    }
    // Handing out the manager leaves no entry. It is one real object for the life of this
    // recorder, and removeAllUndoActions only records the call without emptying it.
    UndoManager &undoManager() override { return m_undo; }
    void removeAllUndoActions() override { record({QStringLiteral("removeAllUndoActions")}); }
    QStringList tempIdentifiersStorage() const override { return added; }
    // Empties the list a test has filled and leaves no entry in calls; a test sees the clearing by
    // looking at added.
    void clearTempIdentifiersStorage() override { added.clear(); }
    void setNonActionItemChanged(bool changed) override
    {
        record({QStringLiteral("setNonActionItemChanged"), flag(changed)});
    }
    // Gives the items back as they came, so a page shows exactly what its test supplied, with no
    // pending edits laid over it.
    QList<JVItem> overlayActionItems(QList<JVItem> items) const override { return items; }
    QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items, const List &) override
    {
        return items;
    }

private:
    // The one place that appends to calls. The first part is the name of the operation, followed
    // by its values in the order of the arguments.
    void record(const QStringList &parts) { calls << parts.join(QLatin1Char(' ')); }

    UndoManager m_undo;
};

} // namespace jv::test
