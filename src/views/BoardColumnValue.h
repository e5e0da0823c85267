// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/List.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

class JVData;
class TaskEdits;

// What a board column stands for, read from its title: the day of a date board's column, the
// priority of a priority column, the list of a list column, the tags of a tag column. Tasks
// dropped or moved into a column, and tasks made there, take that value through the pane's
// edits.
class BoardColumnValue
{
public:
    enum class Kind { None, Day, NoDueDate, Priority, List, Tags, NoTags };

    Kind kind = Kind::None;
    std::optional<QDateTime> day; // Day: the start of the column's day
    int priority = 0;             // Priority: 1 high, 5 mid, 9 low, 0 none
    QString listTitle;            // List
    QStringList tags;             // Tags

    // The value of the column titled `title` on board `view` (10 date, 11 priority, 12 list,
    // 13 tag). `boardDateDays` places "Later" (at least one day after today).
    static BoardColumnValue of(int view, const QString &title,
                               const std::optional<QDateTime> &today, qint64 boardDateDays);
    // The same with today and "boardDateDays" from the view state and the settings.
    static BoardColumnValue current(const JVData &data, int view, const QString &title);

    // The column's day on the date board (the add menu's day); none for any other column.
    static std::optional<QDateTime>
    dayOfColumn(const QString &title, const std::optional<QDateTime> &today, qint64 boardDateDays);

    // Gives the item the column's value: a new due day (a timed task keeps its time of day),
    // none, a priority, a list, or the tags. The list's tag order decides which tags "No Tags"
    // removes. Nothing for events and for a column without a value.
    void applyTo(TaskEdits &edits, JVItem &item, const std::optional<List> &list) const;
    // The subtask-to-task form: a new task only takes a day, a priority, a list, or a tag as
    // its notes.
    void applyToNewTask(TaskEdits &edits, JVItem &item) const;
};

} // namespace jv
