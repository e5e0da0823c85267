// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardContents.h"

#include <QCoreApplication>

namespace jv {

// Builds the board's columns and the totals shown with them. boards() asks hasMemoColumn() whether
// the memo stands first, allItems() joins the columns' items into one sequence, and counts() sorts
// such a sequence into the numbers that countsText() words. No state is kept between calls.
bool BoardContents::hasMemoColumn(const std::optional<List> &list, bool hideListMemo)
{
    return list && !hideListMemo && !list->memo.isEmpty();
}

QList<BoardColumnData> BoardContents::boards(const QList<BoardColumn> &columns,
                                             const std::optional<List> &list, bool hideListMemo)
{
    QList<BoardColumnData> boards;
    boards.reserve(columns.size() + 1);
    if (hasMemoColumn(list, hideListMemo)) {
        BoardColumnData memo;
        memo.title = QCoreApplication::translate("BoardView", "List Memo");
        memo.memo = list->memo;
        boards.append(memo);
    }
    for (const BoardColumn &column : columns)
        boards.append({column.title, column.subtitle.value_or(QString()), column.items, {}});
    return boards;
}

// Collects pointers into `boards` instead of copying the items, so `boards` must stay unchanged
// until joined() has read them.
BoardItems BoardContents::allItems(const QList<BoardColumnData> &boards)
{
    QList<const BoardItems *> columns;
    columns.reserve(boards.size());
    for (const BoardColumnData &column : boards)
        columns.append(&column.items);
    return BoardItems::joined(columns);
}

BoardCounts BoardContents::counts(const BoardItems &items)
{
    BoardCounts counts;
    for (const JVItem &item : items) {
        // Tested before completion, so an event never reaches the completed count, whatever its
        // isCompleted says.
        if (!item.isTask)
            ++counts.events;
        else if (item.isCompleted)
            ++counts.completed;
        else
            ++counts.tasks;
    }
    return counts;
}

QString BoardContents::countsText(const BoardCounts &counts)
{
    QStringList lines;
    const auto add = [&lines](const char *word, int count) {
        if (count >= 1)
            lines << QStringLiteral("%1: %2")
                         .arg(QCoreApplication::translate("BoardView", word))
                         .arg(count);
    };
    add("Tasks", counts.tasks);
    add("Completed", counts.completed);
    add("Calendar Events", counts.events);
    return lines.join(QLatin1Char('\n'));
}

QList<double> BoardContents::restoreSequence(double y)
{
    QList<double> offsets{-10.0};
    for (int i = 0; i <= 9; ++i) {
        const double step = 1800.0 + 1000.0 * i;
        // The strict comparison keeps y from appearing twice: y = 3000 gives -10, 1800, 2800,
        // 3000, and y = 1800 gives -10, 1800. The steps end at 10800, from where a larger y is
        // reached in one jump.
        if (step < y)
            offsets << step;
    }
    offsets << y;
    return offsets;
}

} // namespace jv
