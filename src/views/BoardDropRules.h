// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "compute/BoardColumns.h"
#include "model/JVItem.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;

namespace jv {

// What a board column accepts when tasks or subtasks are dragged over it, and what a drop
// does. Drags carry the program's private types, taken only from a drag of this process:
// tasks ("application/x-jorvane.task", a CBOR array of maps {"identifier"}, to which a column's
// own row drag adds "row", the source row as decimal text) and subtasks
// ("application/x-jorvane.subtask", a CBOR array of maps {"title", "identifier" of the task
// that holds the subtask}).
class BoardDropRules
{
public:
    struct DraggedTask
    {
        QString identifier;
        QString row; // the source row of a column's own drag, else empty
    };
    struct DraggedSubtask
    {
        QString title;
        QString parentIdentifier;
    };
    struct Payload
    {
        bool hasTasks = false;    // the task type is present
        bool hasSubtasks = false; // the subtask type is present
        QList<DraggedTask> tasks;
        QList<DraggedSubtask> subtasks;
    };

    static QByteArray encodeTasks(const QList<DraggedTask> &tasks);
    // A new drag payload of tasks (with their plain text).
    static QMimeData *taskMimeData(const QList<DraggedTask> &tasks, const QString &text);
    // Reads both private types; entries without the expected strings are left out.
    static Payload read(const QMimeData &data);

    // The drag-and-drop switches of the standard defaults (none is registered: absent is off).
    struct Flags
    {
        bool taskReorderOff = false;        // "dndTaskReorderOff"
        bool taskToTaskOff = false;         // "dndTaskToTaskOff"
        bool subtaskToTaskOff = false;      // "dndSubtaskToTaskOff"
        bool subtaskToTasksListOff = false; // "dndSubtaskToTasksListOff"
        static Flags fromDefaults();
    };

    // A drop on row `row`, or between rows above `row` (`row` = the row count: after the last).
    struct Place
    {
        int row = 0;
        bool onRow = false;
    };

    // The drop operation a drag would get: Qt::IgnoreAction (refused), Qt::LinkAction (onto a
    // task), Qt::MoveAction (between rows) or Qt::CopyAction (tasks from elsewhere).
    // `storeTasks`: the identifiers of the fetched tasks.
    enum class Answer { None, Copy, Link, Move };
    // Where a drag is over: the column (the memo column, or one showing `items`), the place in
    // it, whether the drag comes from this process and whether a long press cancelled it.
    struct Target
    {
        bool memoColumn = false;
        bool fromThisProcess = false;
        Place place{};
        BoardItems items{};
        QSet<QString> storeTasks{};
        bool cancelLongPressMove = false;
    };
    static Answer validate(const Payload &payload, const Target &over, const Flags &flags);
    static int dropAction(Answer answer); // as Qt::DropAction

    // What an accepted drop does.
    struct Plan
    {
        enum class Kind {
            Nothing,
            TasksOnTask,
            MoveWithin,
            FromElsewhere,
            SubtasksInList,
            SubtasksOnTask
        };
        Kind kind = Kind::Nothing;
        QList<int> rows;         // MoveWithin, TasksOnTask: the column's rows, in move order
        QStringList identifiers; // FromElsewhere: the tasks of other columns
        int targetRow = -1;      // TasksOnTask, SubtasksOnTask: the row dropped on
        QList<DraggedSubtask> subtasks;
    };
    static Plan plan(const Payload &payload, Place place, const BoardItems &items,
                     const QSet<QString> &storeTasks);

    // The column's row of a dragged task: its "row" when that row holds the task, else the
    // first row with its identifier; none when the column does not show it.
    static std::optional<int> rowOf(const DraggedTask &task, const BoardItems &items);
};

} // namespace jv
