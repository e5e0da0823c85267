// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PrefSheet.h"

#include "model/List.h"

namespace jv {

class ViewState;

// The option sheets the General pane opens, as rows and what follows Done. Each definition is plain
// data (its value maps are tested without widgets); `PrefSheet` shows it.
namespace PrefSheets {

// "Board View": the board settings; Done asks for a refresh of the shown items and announces
// the selection, changed or not; never uploaded.
PrefSheetDefinition boardView(ViewState &viewState);
// "List View": three options of the task list; with a change, uploads "others" and posts the
// same two notifications.
PrefSheetDefinition listView(ViewState &viewState);
// "Recurring Tasks" and "Subtasks": check boxes; a change uploads "others".
PrefSheetDefinition recurringTasks();
PrefSheetDefinition subtasks();
// "Sound Effects": "sound1" to "sound3"; a change uploads "others" and runs `refresh` (the
// General pane's check box).
PrefSheetDefinition soundEffects(std::function<void()> refresh = {});
// "Today Widget": the list, view and colour of the widget ("v3Widget") over `lists` (those
// without an identifier are left out); a change uploads "others"; Done and Cancel run
// `refresh` (the General pane's summary).
PrefSheetDefinition todayWidget(const QList<List> &lists, std::function<void()> refresh = {});

// "Today Widget" segment of the stored view and extra days: "currentView", replaced by 4 for
// "moreDays" 1 and by 5 for "moreDays" 2.
int widgetSegment(const QVariant &currentView, const QVariant &moreDays);

} // namespace PrefSheets

} // namespace jv
