// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace jv {

// The new-task context of a section or board column: what a task added from there is given
// (its day, priority, list or tag), left in "URLOpenAddDict" of the standard defaults for the
// new-task window, which reads it once and removes it.
namespace NewTaskContext {

// Replaces the stored context with the one of a section or column titled `title` in `view`
// (10 board by date, 11 by priority, 12 by list, 13 by tag; any other view stores an empty one).
// The board's day columns are counted from `today` (none: no day is given).
void setNewTaskContextForSection(int view, const QString &title,
                                 const std::optional<QDateTime> &today);
// Adds the default due date of new tasks ("jvNewTaskDefault"), counted from `today`, to the
// stored context; nothing without a today.
void addDefaultDueDateToNewTaskContext(const std::optional<QDateTime> &today);

} // namespace NewTaskContext
} // namespace jv
