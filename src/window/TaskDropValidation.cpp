// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskDropValidation.h"

#include "PaneState.h"
#include "SidebarDropRules.h"

#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "model/ViewKind.h"
#include "platform/Defaults.h"

#include <QCoreApplication>

#include <algorithm>

namespace jv {

namespace {

// Decides what a drag over the task list would do and where a drop between rows lands. The drag's
// MIME types become a kind, the stored preferences become a settings snapshot, and validation
// turns these, the table's rows and a proposed row into None, Link or Move. No item is changed
// here. Special sections are recognised by their translated titles, so the table's section names
// must come in the same translation or the checks for them never match.
QString sectionText(const char *text)
{
    return QCoreApplication::translate("SectionKeys", text);
}

} // namespace

// The drag switches come from Defaults, the two separation settings from JVUser. The result is a
// copy, so a refresh of the list during a drag shows only in a snapshot taken after it.
TaskDropValidation::Settings TaskDropValidation::Settings::current(ViewKind view)
{
    const Defaults &standard = Defaults::standard();
    Settings settings;
    settings.reorderOff = standard.boolForKey(settingsKeyName(SettingsKey::dndTaskReorderOff));
    settings.taskToTaskOff = standard.boolForKey(settingsKeyName(SettingsKey::dndTaskToTaskOff));
    settings.subtaskToTaskOff =
        standard.boolForKey(settingsKeyName(SettingsKey::dndSubtaskToTaskOff));
    settings.subtaskToListOff =
        standard.boolForKey(settingsKeyName(SettingsKey::dndSubtaskToTasksListOff));
    settings.separateEvents = JVUser::shared().boolValue(SettingsKey::v3SeparateCalendarEvents);
    settings.separateCompleted = JVUser::shared().boolValue(SettingsKey::separateCompleted);
    settings.currentView = viewCode(view);
    settings.cancelLongPressMove = PaneState::shared().cancelLongPressMove();
    return settings;
}

TaskDropValidation::Kind TaskDropValidation::kindOf(const QStringList &formats)
{
    if (formats.contains(QLatin1String(SidebarDropRules::kSubtaskMimeType)))
        return Kind::Subtask;
    if (formats.contains(QLatin1String(SidebarDropRules::kTaskMimeType)))
        return Kind::Task;
    if (formats.contains(QLatin1String("text/plain")))
        return Kind::Text;
    return Kind::Other;
}

TaskDropValidation::Operation TaskDropValidation::validate(const Drag &drag, const Table &table,
                                                           int proposedRow, bool on,
                                                           const Settings &settings)
{
    if (table.rows.hasListMemo() && proposedRow == 0)
        return Operation::None;
    if ((drag.kind == Kind::Subtask || drag.kind == Kind::Task) && !drag.fromThisProcess)
        return Operation::None;
    const RowPosition position = table.rows.sectionAndRowForRow(proposedRow);
    const QString section = table.sortedSections.value(position.section);
    const bool afterLast = proposedRow == table.rows.rowCount();
    // A header row and the place after the last row have position 0, so they leave the target null
    // and cannot take a drop onto an item.
    const JVItem *target =
        position.rowInSection > 0 && table.itemAt ? table.itemAt(proposedRow) : nullptr;

    // Subtasks are settled here, so the refresh, events and completed checks further down never
    // apply to them.
    if (drag.kind == Kind::Subtask) {
        if (!on)
            return settings.subtaskToListOff ? Operation::None : Operation::Move;
        if (!target || !target->isTask || drag.subtaskParent == target->identifier)
            return Operation::None;
        return settings.subtaskToTaskOff ? Operation::None : Operation::Link;
    }

    if (settings.cancelLongPressMove)
        return Operation::None;
    const QString events = sectionText("Calendar Events");
    if (drag.kind == Kind::Other) {
        if (settings.separateEvents && section == events)
            return Operation::None;
        return on ? Operation::None : Operation::Move;
    }
    if (settings.separateEvents) {
        if (section == events)
            return Operation::None;
        // The place after the last row maps to section 0, so the check above sees the first
        // section's name. With 12 rows and the events section last, row 12 is caught only here.
        if (afterLast && !table.sortedSections.isEmpty() && table.sortedSections.last() == events)
            return Operation::None;
    }
    if (isViewCode(settings.currentView, ViewKind::List) && settings.separateCompleted) {
        const QString completed = sectionText("Completed");
        if (section == completed)
            return Operation::None;
        // The completed section need not be the last one: if it is present at all, the place after
        // the last row is refused.
        if (afterLast && table.sortedSections.contains(completed))
            return Operation::None;
    }
    if (drag.kind == Kind::Text)
        return on ? Operation::Link : Operation::None;
    if (!on)
        return settings.reorderOff ? Operation::None : Operation::Move;
    if (settings.taskToTaskOff)
        return Operation::None;
    if (!target || !target->isTask || target->isFutureRecurring)
        return Operation::None;
    // A task cannot be dropped onto itself or another dragged task: with rows 3 and 5 dragged, row
    // 5 is refused while row 4 can still link.
    if (drag.taskRows.contains(proposedRow))
        return Operation::None;
    return Operation::Link;
}

RowPosition TaskDropValidation::placeForDrop(const TaskRows &rows, int dropRow)
{
    RowPosition place = rows.sectionAndRowForRow(dropRow);
    if (place.rowInSection == 0) {
        // Stepping back one row finds the section above. If row 4 is a header and row 3 is the
        // third item before it, the place becomes position 4 of that item's section.
        place = rows.sectionAndRowForRow(dropRow - 1);
        place.rowInSection += 1;
    }
    return place;
}

// The margin is kept between 2 and 12 pixels. A 40 pixel row has 10 at each edge and 20 in the
// middle; a 100 pixel row has 12, not 25. A row of 4 pixels has no middle left, so it takes only
// drops between rows.
TaskDropValidation::Placement TaskDropValidation::placementInRow(int y, int top, int height)
{
    // A quarter of the row at either edge is the gap; the middle is the row itself.
    const int margin = std::clamp(height / 4, 2, 12);
    if (y < top + margin)
        return {false, true};
    if (y >= top + height - margin)
        return {false, false};
    return {true, true};
}

} // namespace jv
