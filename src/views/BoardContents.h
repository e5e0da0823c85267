// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "compute/BoardColumns.h"
#include "model/JVItem.h"
#include "model/List.h"

#include <QList>
#include <QString>

#include <optional>

namespace jv {

// One column of the board as the board shows it: a column of the list computations, or the
// list's memo standing first.
struct BoardColumnData
{
    QString title;
    QString subtitle;
    BoardItems items;            // positions into the list's tasks and the board's events
    std::optional<QString> memo; // set only in the memo column
    bool isMemo() const { return memo.has_value(); }
};

// Open tasks, completed tasks and everything else (events) among the board's items.
struct BoardCounts
{
    int tasks = 0;
    int completed = 0;
    int events = 0;
    friend bool operator==(const BoardCounts &, const BoardCounts &) = default;
};

// The board's column model: the memo column first when the list has a memo and
// "boardHideListMemo" is off, then the list computations' columns; the counts of the bottom
// bar and its popover text; the remembered table offsets of the columns.
class BoardContents
{
public:
    // Whether the list gets a memo column.
    static bool hasMemoColumn(const std::optional<List> &list, bool hideListMemo);
    static QList<BoardColumnData> boards(const QList<BoardColumn> &columns,
                                         const std::optional<List> &list, bool hideListMemo);
    // Every item of the columns, column after column (positions into the same arrays).
    static BoardItems allItems(const QList<BoardColumnData> &boards);
    static BoardCounts counts(const BoardItems &items);
    // "Tasks: 3", "Completed: 1", "Calendar Events: 2", one line each, only counts of 1 or more.
    static QString countsText(const BoardCounts &counts);

    // The offsets a column's table scrolls through to reach a remembered offset `y`: the top,
    // then steps of 1,000 from 1,800 below y, then y itself (long columns lay their rows out on
    // the way).
    static QList<double> restoreSequence(double y);
};

} // namespace jv
