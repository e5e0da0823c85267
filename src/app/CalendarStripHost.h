// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "views/CalendarTheme.h"

class QWidget;

namespace jv {

class DateStrip;
class JVData;
class TaskEdits;

// Hosts the date strip of the day, week and month views at the top of the task list page and
// answers its requests: the new-task window and the new-event sheet for a right-clicked date.
// The strip follows the application's theme.
class CalendarStripHost
{
public:
    // Puts a strip above the page's rows; nullptr when the page has no box layout to take it.
    // Drops on the strip change tasks through `edits`.
    static DateStrip *attach(QWidget *taskListPage, JVData &viewState, TaskEdits &edits);
    static CalendarTheme themeFromAppearance();
};

} // namespace jv
