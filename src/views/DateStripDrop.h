// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/ViewKind.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

class QMimeData;

namespace jv {

class JVData;
class TaskEdits;

// Tasks dropped on an hour of the day view or a day of the week and month views take that hour
// or day as their due date. A drag carries only "application/x-jorvane.task" (a CBOR array of
// maps {"identifier"}), from this process; the callers check the source. Each cell is known by
// its tag: the hour (0 .. 23) in the day view, the day of the week (0 .. 6) from the week's
// first day, or the cell (0 .. 41) of the month grid. The view state (shown dates, the
// new-task default due date) is the calling view's.
class DateStripDrop
{
public:
    static constexpr const char *kTaskMimeType = "application/x-jorvane.task";

    // A drag that carries task references (with or without their text) and no subtasks.
    static bool accepts(const QMimeData &data);
    // The identifiers in the drag, in order; entries that are not maps with a text identifier
    // are passed over.
    static QStringList taskIdentifiers(const QMimeData &data);

    // The cell's moment from the view state's anchors: the shown day at the full hour, or the
    // start of the cell's day; none without an anchor or for a tag outside the view.
    static std::optional<QDateTime> targetMoment(const JVData &data, ViewKind view, int tag);
    // The new due date of a task due `oldDue` dropped on the cell: the cell's hour in the day
    // view; the cell's day at the old time of day in the week and month views.
    static std::optional<QDateTime> newDueDate(const JVData &data, ViewKind view, int tag,
                                               const QDateTime &oldDue);

    // Moves every open task of the drag that the item store holds, through the view's edits,
    // and asks the view state to refresh the shown items after each. An undated task starts
    // from the default due date of new tasks. Returns how many tasks moved.
    static int drop(TaskEdits &edits, JVData &viewState, ViewKind view, int tag,
                    const QMimeData &data);
};

} // namespace jv
