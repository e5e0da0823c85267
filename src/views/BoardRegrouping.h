// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <optional>

namespace jv {

// Where tasks land when they are moved between the rows of a board column, and the manual
// order numbers a move gives the tasks that share the moved task's sort values. Plain rules on
// row indices and items; the column applies them.
class BoardRegrouping
{
public:
    // The row a task taken from row `from` lands on for a drop after row `r` (the row above
    // the drop; -1 for the top): a task coming from below lands just below row r, one coming
    // from above takes row r itself.
    static int moveTarget(int from, int r);

    // One move of `moveRows`: the task at `from` went to `to`.
    struct Step
    {
        int from = 0;
        int to = 0;
        friend bool operator==(const Step &, const Step &) = default;
    };
    // Moves the rows `dropped` (rows of `order` before the first move, in the order given) one
    // after the other to their target for `r`; `order` holds the original row of each place.
    // Rows that no longer exist are passed over.
    static QList<Step> moveRows(QList<int> &order, const QList<int> &dropped, int r);

    // The selected cards of a column moved one row up or down as one block: the rows in the
    // order the move takes them and the row after which they land. None when the first row
    // (up) or the last row (down) is selected: nothing moves and nothing is scheduled.
    struct CardMove
    {
        QList<int> rows;
        int position = 0;
    };
    static std::optional<CardMove> cardMoveUp(int count, const QList<int> &selectedTableRows,
                                              const QList<int> &selectedCardRows);
    static std::optional<CardMove> cardMoveDown(int count, const QList<int> &selectedTableRows,
                                                const QList<int> &selectedCardRows);

    // What the manual order compares tasks by.
    struct SortContext
    {
        QStringList keys;        // the list's sort keys
        bool hasList = false;    // a current list exists
        QStringList tags;        // its tags, or the user's tag order
        bool timedFirst = false; // "timedFirst"
        bool readRemindersTags = false;
    };
    // The date a task is grouped by: its completion date when completed, else its due date;
    // with "timedFirst" an open all-day task counts one day later (no date stays 0).
    static qint64 dateValue(const JVItem &item, bool timedFirst);
    // Both items carry the same tags of the context (a tag is carried by the notes or title as
    // a substring, or by the reminder's own tags when those are read).
    static bool hasSameTags(const JVItem &a, const JVItem &b, const SortContext &context);
    static bool sameGroup(const JVItem &a, const JVItem &b, const SortContext &context);

    // The new manual order of the group of the task at `taskRow` among `items` (whose stored
    // order values are `sorts`, `noSort` for none): consecutive numbers from the group's least
    // value (0 when none has one), 30 more wherever the list changes between neighbours. Empty
    // for a group of fewer than two tasks.
    static QList<QPair<int, qint64>> manualSortValues(const QList<JVItem> &items,
                                                      const QList<qint64> &sorts, int taskRow,
                                                      const SortContext &context, qint64 noSort);
};

} // namespace jv
