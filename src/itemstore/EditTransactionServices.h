// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVActionItem.h"
#include "model/JVItem.h"
#include "model/List.h"
#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace jv {

// What the item store and the store writers ask of the edit transactions: the queue of
// snapshots, laying snapshots over fetched items, creating new tasks, starting the runner,
// and the change operations of a new task. The edit transactions install their engine at
// start; until then the default services keep the queue in memory, lay snapshots over items,
// change items in place without queueing anything, and create and run nothing.
// All on the main thread, except `overlayActionItems`, which any thread may call.
class EditTransactionServices
{
public:
    virtual ~EditTransactionServices() = default;

    static EditTransactionServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<EditTransactionServices> services);

    // The queue, oldest first; the snapshots are shared, so changing one changes the queued one.
    virtual ActionItemQueue actionItems() const = 0;
    virtual void setActionItems(const ActionItemQueue &items) = 0;

    // Moves the snapshots left over from an earlier run of the program into the queue; true
    // when one of them is a new task waiting for its reminder.
    virtual bool restoreLeftActionItems() = 0;
    // Creates the reminder of a new task (the item of an adding snapshot) with an immediate
    // commit and gives `item` the reminder's identifiers; the stable identifier, or an empty
    // text when nothing was created in this call (a failed creation is tried again later).
    virtual QString addNewTask(JVItem &item, const QString &title) = 0;
    // Schedules a run of the queue after the usual pause.
    virtual void runAction() = 0;
    // Runs the queue at once; `force` also writes again what a run wrote before.
    virtual void runActionForce(bool force) = 0;

    // See jv::overlayActionItem.
    virtual bool overlayActionItem(JVItem &item, const JVActionItem &snapshot) const;
    // The items with every queued snapshot laid over the items of the same identifier, later
    // snapshots over earlier ones. Any thread.
    virtual QList<JVItem> overlayActionItems(QList<JVItem> items) const;
    // The items a view of `list` shows: overlaid and, while edits are queued (or after a drag
    // stored a new order), sorted by the list's sort keys. Main thread.
    virtual QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items, const List &list);

    // --- the change operations a new task goes through before its reminder is created. Each
    // changes the item in place and, with the edit transactions installed, queues the change
    // under the item's identifier, so `addNewTask` writes it into the reminder.
    // Gives an item without a list the list for new tasks (and queues the adding snapshot).
    virtual void assignDefaultList(JVItem &item);
    // The due date; a time of 00:00 (seconds not counted) makes the task all-day. `moveAlert`:
    // the time alarm follows the due date; `adjustStart`: a start that was empty, on the old due
    // date or after the new one becomes the due date.
    virtual void changeDueDate(JVItem &item, const QDateTime &date, bool moveAlert,
                               bool adjustStart);
    // Start and due date both become the date.
    virtual void changeDateSimple(JVItem &item, const QDateTime &date);
    virtual void changeStartDateInt(JVItem &item, qint64 seconds);
    // A time alarm at the date; none removes it.
    virtual void changeAlertDate(JVItem &item, const std::optional<QDateTime> &date);
    // The user's own notes, keeping the subtasks as checklist lines after them.
    virtual void changeNotes(JVItem &item, const QString &realNotes);
    virtual void changePriority(JVItem &item, int priority);
    // The repeat rule; none removes it. In place, the rule's frequency and interval only.
    virtual void changeRecurrenceRule(JVItem &item,
                                      const std::optional<calstore::RecurrenceRule> &rule);
};

class DefaultEditTransactionServices : public EditTransactionServices
{
public:
    ActionItemQueue actionItems() const override { return m_queue; }
    void setActionItems(const ActionItemQueue &items) override { m_queue = items; }
    bool restoreLeftActionItems() override { return false; }
    QString addNewTask(JVItem &, const QString &) override { return {}; }
    void runAction() override {}
    void runActionForce(bool) override {}

private:
    ActionItemQueue m_queue;
};

// The date a repeating task with a repeat offset is shown on (1 Sunday .. 7 Saturday):
// type 1 moves a weekend day back to the Friday before, type 2 forward to the Monday after,
// type 3 moves a weekday back to the Sunday before, type 4 forward to the Saturday after,
// type 5 adds `number` days. Every other type, and a date the type does not move, stays.
QDateTime offsetDate(qint64 type, qint64 number, const QDateTime &date);

// The in-place parts of two change operations, shared by the default services and the edit
// transactions. Changing the due date (see `changeDueDate`) tells what else it changed.
struct DueDateChange
{
    bool startChanged = false;
    bool alertChanged = false; // `moveAlert` was given: `alertInt` and `hasTimeAlarm` were set
};
DueDateChange applyDueDate(JVItem &item, const QDateTime &date, bool moveAlert, bool adjustStart);
// Start and due date become the date; a task's all-day state follows the date and, with
// "dateTypeSimple" on, its alarm moves to the date (an all-day task's to "alertTimeString").
void applyDateSimple(JVItem &item, const QDateTime &date);

// The all-day rule of a task's due date: hour and minute both 0 in local time; the seconds
// are not looked at.
bool isAllDayTime(const QDateTime &date);

} // namespace jv
