// SPDX-License-Identifier: GPL-3.0-or-later

// The Next page's card commands: the tick (a subtask, then the task), the More menu (subtask
// moves, Set to, Move to Tomorrow, Clear Date, Set Priority), the link and the attachments, each
// recorded in a running focus period.

#include "NextPage.h"
#include "NextPageParts.h"

#include "TaskCards.h"
#include "TodayGroups.h"

#include "actions/TaskCheckAnimation.h"
#include "actions/TaskEdits.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/ItemTags.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QMenu>

namespace jv {

using namespace nextpage;

// --- the card's commands

void NextPage::recordAction(const QString &type, const JVItem &item, const QString &subtaskTitle)
{
    // Outside a focus period this returns before doing anything, so the card commands can call it
    // without checking for a running period first.
    if (!isOnFocus())
        return;
    m_focus.addAction(
        NextEntries::actionRecord(type, item, Clock::currentDateTime(), subtaskTitle));
    // Saved after each single action, so the stored record already holds the action before the
    // caller goes on.
    m_data.saveActiveFocus();
}

// The tick runs in two steps: startTick begins the animation here, and finishCheck makes the edit
// once the animation's time has passed. Nothing is edited in between.
void NextPage::checkCard(int row)
{
    const NextEntry *entry = entryOfRow(row);
    if (!entry || !entry->item)
        return;
    const std::optional<TaskCards::Tick> tick = TaskCards::startTick(*m_check, *entry->item);
    if (!tick)
        return;
    // Copied out now because the entry pointer may no longer be valid when the delayed call runs.
    // finishCheck looks the row up again and compares this identifier.
    const QString identifier = entry->item->identifier;
    // The perform takes seconds while the duration is in milliseconds; dividing by 1000.0 rather
    // than 1000 keeps the fraction.
    PerformScheduler::shared().perform(this, kFinishCheck, TaskCheckAnimation::durationMs / 1000.0,
                                       [this, row, tick = *tick, identifier] {
                                           finishCheck(row, tick.ticked, identifier, tick.subtasks);
                                       });
}

// With ticked set, a subtask was ticked and `subtasks` is the list after the tick; otherwise the
// task itself is completed.
void NextPage::finishCheck(int row, bool ticked, const QString &identifier,
                           const QList<Subtask> &subtasks)
{
    NextEntry *entry = mutableEntryOfRow(row);
    // The rows may have changed while the animation ran. If the row now holds another task or
    // none, the tick is dropped instead of completing the wrong task.
    if (!entry || !entry->item || entry->item->identifier != identifier)
        return;
    // A row number is not used as an index into m_entries, since during a focus period the page
    // shows a single entry that can sit anywhere in that list.
    const int index = entryIndexOfRow(row);
    JVItem item = *entry->item;
    // Captures item by reference, so the pendingComplete mark set here is still on the copy that
    // updateItem gets below. The edits receive their own copy, made before the mark is set.
    const auto complete = [&] {
        m_edits.pendingCompleteAfterAction(std::make_shared<JVItem>(item), true, false);
        item.pendingComplete = true;
    };
    if (ticked) {
        QString tickedTitle;
        // The first position where the two lists differ is the subtask just ticked. With done,
        // open, open before and done, done, open after, index 1 gives the title. This has to run
        // before item.subtasks is overwritten, or no difference is left to find.
        for (int i = 0; i < subtasks.size() && i < item.subtasks.size(); ++i) {
            if (subtasks.at(i).completed != item.subtasks.at(i).completed) {
                tickedTitle = subtasks.at(i).title;
                break;
            }
        }
        m_edits.changeSubtasks(item, subtasks);
        item.subtasks = subtasks;
        const bool allDone = std::all_of(subtasks.cbegin(), subtasks.cend(),
                                         [](const Subtask &subtask) { return subtask.completed; });
        // With the setting off, ticking the last subtask leaves the task itself open, and the
        // branch below handles it like any other subtask.
        if (allDone && user().boolValue(SettingsKey::v3SubtasksCompleteTask)) {
            complete();
            // One tick ends both a subtask and its task here, so it makes two records, the first
            // with the subtask's title and the second without, and raises both counts by one.
            recordAction(QStringLiteral("complete"), item, tickedTitle);
            recordAction(QStringLiteral("complete"), item);
            m_focus.countSubtask();
            m_focus.countTask();
            // A recurring task's identifier goes through the temporary variant, while a task
            // without recurrence goes on the ordinary list of completed identifiers.
            if (item.hasRecurrenceRules)
                addCompletedIdentifierTemp(identifier);
            else
                addCompletedIdentifier(identifier);
            updateItem(index, item);
        } else {
            recordAction(QStringLiteral("complete"), item, tickedTitle);
            m_focus.countSubtask();
            updateItemDeferred(index, item);
        }
    } else {
        complete();
        recordAction(QStringLiteral("complete"), item);
        addCompletedIdentifier(identifier);
        m_focus.countTask();
        updateItem(index, item);
    }
    // recordAction saved before the counts were raised, so the record is saved once more here to
    // include them.
    m_data.saveActiveFocus();
    updateFocusSummary();
}

// Returns null for a row without a task. The target times and the priority are worked out when the
// menu is built and captured by value, so a command does what its label says even if the menu
// stays open past the hour.
QMenu *NextPage::moreMenu(int row)
{
    const NextEntry *entry = entryOfRow(row);
    if (!entry || !entry->item)
        return nullptr;
    const JVItem &item = *entry->item;
    QList<TaskCards::MenuEntry> entries;
    const int open = int(std::count_if(item.subtasks.cbegin(), item.subtasks.cend(),
                                       [](const Subtask &subtask) { return !subtask.completed; }));
    // With fewer than two open subtasks there is no order among them to change, so the move
    // commands and their separator are left out.
    if (open >= 2) {
        entries.append({tr("Move Subtask to Next"), [this, row] { moveSubtask(row, false); }});
        entries.append({tr("Move Subtask to Last"), [this, row] { moveSubtask(row, true); }});
        entries.append(TaskCards::separator());
    }
    const QDateTime now = Clock::currentDateTime();
    // A dueDateInt of zero means the task has no date; Clear Date is then not offered either.
    const std::optional<QDateTime> due =
        item.dueDateInt ? std::optional(fromReferenceSeconds(item.dueDateInt)) : std::nullopt;
    const QDateTime hour = NextEntries::nextHourTarget(now, due);
    entries.append({tr("Set to %1").arg(JVFormatter::shared().timeFormatter().string(hour)),
                    [this, row, hour] { setDueDate(row, hour); }});
    const QDateTime tomorrow = TodayGroups::tomorrowTarget(item, now);
    entries.append({tr("Move to Tomorrow"), [this, row, tomorrow] { setDueDate(row, tomorrow); }});
    if (due)
        entries.append({tr("Clear Date"), [this, row] { setDueDate(row, std::nullopt); }});
    if (const auto step = NextEntries::priorityStep(item.priority, isExchange(item))) {
        const int target = step->target;
        entries.append({tr("Set Priority") + QStringLiteral(": ") + step->mark,
                        [this, row, target] { setPriority(row, target); }});
    }
    return TaskCards::moreMenu(this, QStringLiteral("nextMoreMenu"), entries);
}

// Serves Set to, Move to Tomorrow and Clear Date alike; an empty date clears. All three count as
// "defer" in the focus record.
void NextPage::setDueDate(int row, const std::optional<QDateTime> &date)
{
    NextEntry *entry = mutableEntryOfRow(row);
    if (!entry || !entry->item)
        return;
    JVItem item = *entry->item;
    // This method does not write the date into item itself, unlike moveSubtask with its list, so
    // the copy given to updateItem relies on what changeDueDate leaves in it.
    m_edits.changeDueDate(item, date, true, true);
    m_edits.runActionForce(false);
    recordAction(QStringLiteral("defer"), item);
    updateItem(entryIndexOfRow(row), item);
}

void NextPage::setPriority(int row, int priority)
{
    NextEntry *entry = mutableEntryOfRow(row);
    // Negative priorities are refused before any edit or record is made.
    if (!entry || !entry->item || priority < 0)
        return;
    JVItem item = *entry->item;
    m_edits.changePriority(item, priority);
    m_edits.runActionForce(false);
    recordAction(QStringLiteral("defer"), item);
    updateItem(entryIndexOfRow(row), item);
}

void NextPage::moveSubtask(int row, bool toLast)
{
    NextEntry *entry = mutableEntryOfRow(row);
    if (!entry || !entry->item)
        return;
    JVItem item = *entry->item;
    QString moved;
    // Both helpers return the reordered list and put the moved subtask's title in `moved` for the
    // record. An empty result means there is nothing to move, and then nothing is edited or
    // recorded.
    const auto subtasks = toLast ? NextEntries::moveSubtaskToLast(item.subtasks, &moved)
                                 : NextEntries::moveSubtaskToNext(item.subtasks, &moved);
    if (!subtasks)
        return;
    // The edit is given the item with its old subtasks and the new list beside it; the copy takes
    // the new list only afterwards, as in finishCheck.
    m_edits.changeSubtasks(item, *subtasks);
    item.subtasks = *subtasks;
    m_edits.runActionForce(false);
    recordAction(QStringLiteral("defer"), item, moved);
    updateItem(entryIndexOfRow(row), item);
}

void NextPage::openLinkOfCard(int row)
{
    const NextEntry *entry = entryOfRow(row);
    if (!entry || !entry->item)
        return;
    // The page opens nothing itself; whoever is connected to the signal does.
    if (const std::optional<ItemLink> link = TaskCards::linkToOpen(*entry->item))
        emit openLinkRequested(*link);
}

void NextPage::showAttachmentsOfCard(int row)
{
    const NextEntry *entry = entryOfRow(row);
    if (entry && entry->item)
        TaskCards::previewAttachments(*entry->item, m_data);
}

} // namespace jv
