// SPDX-License-Identifier: GPL-3.0-or-later

// Moving rows of the task list page by hand (TaskListPage): up, down and to a row. The
// move rearranges a copy of the shown sections, gives each moved task the fields of its new
// place (TaskDropRules) and, among equal neighbours, a manual order (TaskManualOrder); the
// refresh that follows shows the tasks where their new fields sort them.

#include "TaskListPage.h"

#include "TaskDropRules.h"
#include "TaskDropValidation.h"
#include "TaskManualOrder.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/PerformNames.h"

namespace jv {

// Turns a move by hand into new task fields, working on a private copy of the shown sections. The
// up and down commands collect the selected items and a target row, and moveItemsToRow passes the
// items one by one with a single shared state, so each move sees the order the previous one left.
// moveItemToRow looks up the item's present row, turns rows into section places, reorders the copy
// and has the drop rules compare the task with its new neighbours. The model is only read here; a
// delayed refresh brings the result on screen.
int TaskListPage::MoveSections::rowOf(const JVItem &item) const
{
    int before = 0;
    for (int section = 0; section < sortedSections.size(); ++section) {
        const auto it = sections.constFind(sortedSections.at(section));
        if (it == sections.cend())
            continue;
        for (int index = 0; index < it->size(); ++index) {
            const JVItem &candidate = it->at(index);
            // Each section up to and including this one adds a header row. With a memo row, two
            // items in section 0 and a match at index 0 of section 1, the row is 2 + 0 + 1 + 1 + 1
            // = 5. Future occurrences are passed over, since matching the identifier alone could
            // hit one of them instead of the task.
            if (candidate.identifier == item.identifier && !candidate.isFutureRecurring)
                return before + index + hasListMemo + section + 1;
        }
        before += int(it->size());
    }
    return -1;
}

RowPosition TaskListPage::MoveSections::positionOf(int row) const
{
    // Counts are taken afresh on each call because moves change the section sizes.
    QHash<QString, int> counts;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        counts.insert(it.key(), int(it->size()));
    return TaskRows(hasListMemo != 0, sortedSections, counts).sectionAndRowForRow(row);
}

std::optional<QDateTime> TaskListPage::MoveSections::dateOf(const QString &key) const
{
    for (const SectionDate &entry : sortedSectionsWithDate) {
        if (entry.key == key)
            return entry.date;
    }
    // A section without an entry has no date, which is distinct from an invalid one.
    return std::nullopt;
}

TaskListPage::MoveSections TaskListPage::moveSections() const
{
    MoveSections state;
    const TaskListModel::Contents &contents = m_model->contents();
    state.hasListMemo = contents.hasListMemo ? 1 : 0;
    state.sortedSections = contents.sections.sortedSections;
    state.sortedSectionsWithDate = contents.sections.sortedSectionsWithDate;
    // The items with the edits still waiting laid over them, as the rows show them.
    QHash<QString, const JVItem *> latest;
    // The pointers lead into m_itemsArray, which must not change before the copies below are made.
    for (const JVItem &item : m_itemsArray) {
        if (!item.isFutureRecurring)
            latest.insert(item.identifier, &item);
    }
    for (auto it = contents.sections.sections.cbegin(); it != contents.sections.sections.cend();
         ++it) {
        QList<JVItem> items;
        items.reserve(it->size());
        for (const JVItem *ref : *it) {
            // A future occurrence keeps its own values; a lookup by identifier could lay the
            // current task's values over it.
            const JVItem *shown = ref->isFutureRecurring ? nullptr : latest.value(ref->identifier);
            items.append(shown ? *shown : *ref);
        }
        state.sections.insert(it.key(), items);
    }
    return state;
}

bool TaskListPage::moveItemToRow(MoveSections &state, const JVItem &item, int targetRow)
{
    if (!item.isTask)
        return false;
    // The row comes from the state, not the model, because earlier moves of the same batch may
    // have shifted it.
    const int sourceRow = state.rowOf(item);
    if (sourceRow < 0)
        return false;
    const RowPosition source = state.positionOf(sourceRow);
    QHash<QString, int> counts;
    for (auto it = state.sections.cbegin(); it != state.sections.cend(); ++it)
        counts.insert(it.key(), int(it->size()));
    const RowPosition target = TaskDropValidation::placeForDrop(
        TaskRows(state.hasListMemo != 0, state.sortedSections, counts), targetRow);
    const QString sourceKey = state.sortedSections.value(source.section);
    const QString targetKey = state.sortedSections.value(target.section);
    // Both keys must exist before the references below are taken: operator[] would insert a
    // missing section, and a growing hash can invalidate a reference already held.
    if (!state.sections.contains(sourceKey) || !state.sections.contains(targetKey))
        return false;

    const int sourceIndex = std::max(0, source.rowInSection - 1);
    int targetIndex = target.rowInSection - 1;
    // Taking the task out shifts the later ones up by one. Moving index 0 to before index 3 in a,
    // b, c, d therefore inserts at 2 and gives b, c, a, d.
    if (source.section == target.section && sourceIndex < targetIndex)
        --targetIndex;
    // A place on the header row gives -1 and is clamped to the first item; either way there is no
    // neighbour above.
    const bool atTop = targetIndex < 1;
    targetIndex = std::max(0, targetIndex);

    QList<JVItem> &from = state.sections[sourceKey];
    if (sourceIndex >= from.size())
        return false;
    JVItem moving = from.takeAt(sourceIndex);
    QList<JVItem> &to = state.sections[targetKey];
    targetIndex = std::min<int>(targetIndex, int(to.size()));
    to.insert(targetIndex, std::move(moving));

    const std::optional<List> &list = viewData().currentList();
    if (!list)
        return false;
    // This refers to the element inside the section's list, and the manual sort callback captures
    // that same list, so both work on one copy of the task.
    JVItem &moved = to[targetIndex];
    const JVItem *above = atTop || targetIndex == 0 ? nullptr : &to.at(targetIndex - 1);
    const JVItem *below = targetIndex + 1 < to.size() ? &to.at(targetIndex + 1) : nullptr;
    const TaskDropRules::WalkResult result = TaskDropRules::applySortKeys(
        m_edits, *list, moved,
        {.above = above,
         .below = below,
         .sectionKey = targetKey,
         .sectionDate = state.dateOf(targetKey),
         .manualSort = [this, &to, targetIndex, &list] {
             TaskManualOrder::saveManualSort(m_edits, to, targetIndex, *list);
         }});
    // No report from the rules leaves the flag as it was.
    if (result.listChanged)
        m_calendarChangedDuringMove = *result.listChanged;
    return result.taken;
}

void TaskListPage::moveItemsToRow(const QList<JVItem> &items, int targetRow)
{
    MoveSections state = moveSections();
    for (const JVItem &item : items)
        moveItemToRow(state, item, targetRow);
    // The list cache is reset once, after the last move, rather than for each task.
    if (m_calendarChangedDuringMove)
        JVDB::shared().resetListCacheAndNotify();
}

void TaskListPage::moveCurrentItemUp()
{
    const QList<int> rows = selectedRows();
    if (m_itemsArray.isEmpty() || rows.isEmpty())
        return;
    // The drop goes before the row above the first selected one. The items are prepended below, so
    // the last goes first and each following one lands in front of it, which keeps their order.
    const int target = rows.first() - 1;
    if (target < 0 || target >= m_model->rowCount())
        return;
    QList<JVItem> items;
    for (const int row : rows) {
        if (const JVItem *item = m_model->item(row))
            items.prepend(*item);
    }
    moveItemsToRow(items, target);
    PerformScheduler::shared().perform(this, PerformNames::refreshItemDelay, 0.3,
                                       [this] { refreshItemDelay(); });
    PerformScheduler::shared().perform(this, PerformNames::scrollToSelected, 0.3,
                                       [this] { scrollToSelected(); });
}

void TaskListPage::moveCurrentItemDown()
{
    const QList<int> rows = selectedRows();
    if (m_itemsArray.isEmpty() || rows.isEmpty())
        return;
    // A target names the row to insert before, so passing one row takes + 2: from row 3 the task
    // goes before row 5, behind row 4. A target equal to the row count is allowed and means the
    // very end.
    const int target = rows.last() + 2;
    if (target < 0 || target > m_model->rowCount())
        return;
    QList<JVItem> items;
    for (const int row : rows) {
        if (const JVItem *item = m_model->item(row))
            items.append(*item);
    }
    moveItemsToRow(items, target);
    PerformScheduler::shared().perform(this, PerformNames::refreshItemDelay, 0.3,
                                       [this] { refreshItemDelay(); });
    PerformScheduler::shared().perform(this, PerformNames::scrollToSelected, 0.3,
                                       [this] { scrollToSelected(); });
}

// Schedules a refresh under its own perform name, apart from the delayed refresh the move commands
// use.
void TaskListPage::refreshSoon(double seconds)
{
    PerformScheduler::shared().perform(this, PerformNames::refreshItems, seconds,
                                       [this] { refreshItems(); });
}

} // namespace jv
