// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace jv {

// The new-task context of a section or board column: what a task added from there is given
// (its day, priority, list or tag), left in "URLOpenAddDict" of the standard defaults for the
// new-task window, which reads it once and removes it.
namespace NewTaskContext {

// Replaces the stored context with the one of a section or column titled `title` in `view`
// (10 board by date, 11 by priority, 12 by list, 13 by tag; any other view stores an empty one).
void setNewTaskContextForSection(int view, const QString &title);
// Adds the default due date of new tasks ("jvNewTaskDefault") to the stored context.
void addDefaultDueDateToNewTaskContext();

} // namespace NewTaskContext
} // namespace jv
