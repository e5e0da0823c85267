// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TaskRows.h"

#include "model/ViewKind.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace jv {

class JVItem;

// Whether the task list takes a drag at a place, and where a drop between rows lands. "On" is a
// drop onto the proposed row, otherwise the drop goes between rows, before the proposed row (the
// row count: after the last row, which maps to section 0).
//
// Tasks and subtasks travel in private types that only this process may name: a drag of them
// from elsewhere is refused outright, so a foreign drag can never reach, copy or delete a task.
class TaskDropValidation
{
public:
    enum class Kind { Subtask, Task, Text, Other };
    enum class Operation { None, Link, Move };

    struct Settings
    {
        bool reorderOff = false;        // "dndTaskReorderOff"
        bool taskToTaskOff = false;     // "dndTaskToTaskOff"
        bool subtaskToTaskOff = false;  // "dndSubtaskToTaskOff"
        bool subtaskToListOff = false;  // "dndSubtaskToTasksListOff"
        bool separateEvents = false;    // "v3SeparateCalendarEvents"
        bool separateCompleted = false; // "separateCompleted"
        int currentView = 0;
        bool cancelLongPressMove = false; // the list was refreshed during the drag

        // The stored settings, for a drop on a list shown in `view`.
        static Settings current(ViewKind view);
    };

    struct Drag
    {
        Kind kind = Kind::Other;
        bool fromThisProcess = false;
        QString subtaskParent; // "identifier" of the first dragged subtask
        QList<int> taskRows;   // "row" of every dragged task
    };

    struct Table
    {
        TaskRows rows;
        QStringList sortedSections;
        std::function<const JVItem *(int row)> itemAt; // the item of an item row, else null
    };

    // The kind by the drag's MIME types: subtasks over tasks over plain text.
    static Kind kindOf(const QStringList &formats);

    static Operation validate(const Drag &drag, const Table &table, int proposedRow, bool on,
                              const Settings &settings);

    // Where a drop before `dropRow` lands: the section and the position (1: before the first
    // item). A header row or the row after the last lands at the end of the section before it.
    static RowPosition placeForDrop(const TaskRows &rows, int dropRow);

    // Whether a point at `y` within a row from `top` of `height` drops onto the row (in its
    // middle) or between rows; `before` tells on which side of the row the gap is.
    struct Placement
    {
        bool on = false;
        bool before = true;
    };
    static Placement placementInRow(int y, int top, int height);
};

} // namespace jv
