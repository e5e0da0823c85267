// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/EngineTaskEdits.h"

#include "itemstore/JVDB.h"
#include "storewriter/StoreWriter.h"

namespace jv {

// Carries the panes' edits to the edit engine, which is fetched again for each call, so the class
// holds no state and its instances are interchangeable. Most methods hand their arguments and the
// result through unchanged. The two deletions do more: each prepares the undo before anything is
// removed, then a task leaves through the engine and the published items, while an event must pass
// checks on its calendar and occurrence before the store writer deletes it.
void EngineTaskEdits::checkTask(const ItemPtr &task, bool completed)
{
    engine().checkTask(task, completed);
}

void EngineTaskEdits::pendingCompleteAfterAction(const ItemPtr &task, bool complete, bool delay)
{
    engine().pendingCompleteAfterAction(task, complete, delay);
}

void EngineTaskEdits::skipRecurrenceTaskAction(JVItem &task)
{
    engine().skipRecurrenceTaskAction(task);
}

QString EngineTaskEdits::addNewTask(JVItem &item, const QString &title)
{
    return engine().addNewTask(item, title);
}

ItemPtr EngineTaskEdits::duplicateTask(const JVItem &source, bool fromEvent)
{
    return engine().duplicateTask(source, fromEvent);
}

void EngineTaskEdits::assignDefaultList(const ItemPtr &item)
{
    engine().assignDefaultList(item);
}

void EngineTaskEdits::addCopiedTask(JVItem &item, const PasteTarget &where)
{
    engine().addCopiedTask(item, where);
}

void EngineTaskEdits::changeTitle(JVItem &item, const QString &title)
{
    engine().changeTitle(item, title);
}

void EngineTaskEdits::changeDueDate(JVItem &item, const std::optional<QDateTime> &date,
                                    bool moveAlert, bool adjustStart)
{
    engine().changeDueDate(item, date, moveAlert, adjustStart);
}

void EngineTaskEdits::moveDueDate(JVItem &item, const QDateTime &date)
{
    engine().moveDueDate(item, date);
}

void EngineTaskEdits::removeDueTime(JVItem &item)
{
    engine().removeDueTime(item);
}

void EngineTaskEdits::changeStartDate(JVItem &item, const QDateTime &date)
{
    engine().changeStartDate(item, date);
}

void EngineTaskEdits::changeStartDateInt(JVItem &item, qint64 seconds)
{
    engine().changeStartDateInt(item, seconds);
}

void EngineTaskEdits::setStartDateToDueDate(JVItem &item)
{
    engine().setStartDateToDueDate(item);
}

void EngineTaskEdits::changeDateSimple(JVItem &item, const QDateTime &date)
{
    engine().changeDateSimple(item, date);
}

void EngineTaskEdits::changeAlertInt(JVItem &item, qint64 seconds, bool keepLeadTime)
{
    engine().changeAlertInt(item, seconds, keepLeadTime);
}

void EngineTaskEdits::changeAlertDate(JVItem &item, const std::optional<QDateTime> &date,
                                      bool keepLeadTime)
{
    engine().changeAlertDate(item, date, keepLeadTime);
}

void EngineTaskEdits::changePriority(JVItem &item, int priority)
{
    engine().changePriority(item, priority);
}

void EngineTaskEdits::changeLocation(JVItem &item, const std::optional<calstore::Alarm> &alarm)
{
    engine().changeLocation(item, alarm);
}

void EngineTaskEdits::changeSubtasks(JVItem &item, const QList<Subtask> &subtasks)
{
    engine().changeSubtasks(item, subtasks);
}

void EngineTaskEdits::changeNotes(JVItem &item, const QString &realNotes)
{
    engine().changeNotes(item, realNotes);
}

void EngineTaskEdits::clearCompletedSubtasks(JVItem &item)
{
    engine().clearCompletedSubtasks(item);
}

void EngineTaskEdits::nextSubtaskToTitle(JVItem &item)
{
    engine().nextSubtaskToTitle(item);
}

void EngineTaskEdits::changeList(JVItem &item, const calstore::Calendar &calendar)
{
    engine().changeList(item, calendar);
}

void EngineTaskEdits::changeCompletionDate(JVItem &item, const QDateTime &date)
{
    engine().changeCompletionDate(item, date);
}

void EngineTaskEdits::changeRecurrenceRule(JVItem &item,
                                           const std::optional<calstore::RecurrenceRule> &rule)
{
    engine().changeRecurrenceRule(item, rule);
}

void EngineTaskEdits::deleteTask(const JVItem &task)
{
    // Runs ahead of both removals, so the undo is prepared while the published items still hold
    // the task.
    engine().prepareUndoDelete(task);
    engine().deleteItem(task);
    JVDB::shared().removeItem(task);
}

// False means that nothing was deleted and no undo was prepared. True means that the deletion was
// handed to the store writer; it does not report how the write went.
bool EngineTaskEdits::deleteEvent(const JVItem &event, bool thisEventOnly)
{
    JVDB &store = JVDB::shared();
    const std::optional<calstore::Calendar> calendar =
        store.eventCalendarForIdentifier(event.calendarJVIdentifier);
    // One reason is enough to refuse. The test for a missing calendar must stay first, because the
    // others read through the optional.
    if (!calendar || calendar->isSubscribed || !calendar->allowsContentModifications ||
        calendar->immutable)
        return false;
    // The writer deletes a store event, not a pane's item, so the item is first matched to its
    // occurrence.
    const std::optional<calstore::Event> occurrence =
        store.eventOccurrenceForItem(event.identifier, &event);
    if (!occurrence)
        return false;
    // Placed after both refusals, so a deletion that does not happen leaves no undo behind.
    engine().prepareUndoDelete(event);
    // The last argument is false only for a repeating event with thisEventOnly false. For an event
    // without recurrence rules it is true whatever the caller passed, as there is no series to
    // choose.
    StoreWriter::shared().deleteEvent(*occurrence, true,
                                      thisEventOnly || !event.hasRecurrenceRules);
    return true;
}

void EngineTaskEdits::runActionForce(bool force)
{
    engine().runActionForce(force);
}

// The reference belongs to the engine of this moment. Ask again rather than keep it, since the
// engine can be replaced between test cases.
UndoManager &EngineTaskEdits::undoManager()
{
    return engine().undoManager();
}

void EngineTaskEdits::removeAllUndoActions()
{
    engine().removeAllUndoActions();
}

QStringList EngineTaskEdits::tempIdentifiersStorage() const
{
    return engine().tempIdentifiersStorage();
}

void EngineTaskEdits::clearTempIdentifiersStorage()
{
    engine().clearTempIdentifiersStorage();
}

void EngineTaskEdits::setNonActionItemChanged(bool changed)
{
    engine().setNonActionItemChanged(changed);
}

bool EngineTaskEdits::hasQueuedEdits() const
{
    return !engine().actionItems().isEmpty();
}

QList<JVItem> EngineTaskEdits::overlayActionItems(QList<JVItem> items) const
{
    // The list came in by value, so moving it on saves a second copy and leaves the caller's own
    // list untouched.
    return engine().overlayActionItems(std::move(items));
}

QList<JVItem> EngineTaskEdits::itemsWithPendingEdits(const QList<JVItem> &items, const List &list)
{
    return engine().itemsWithPendingEdits(items, list);
}

} // namespace jv
