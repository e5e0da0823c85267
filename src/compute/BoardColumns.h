// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QList>
#include <QString>

#include <optional>

namespace jv {

class List;

// One column of a board. The board's drop handling recognises a column by its title, so the
// fixed titles ("Today", "Later", "High Priority", "No Tags", ...) are exact.
struct BoardColumn
{
    QString title;
    std::optional<QString> subtitle; // the day of a date board's day column
    QList<JVItem> items;
    friend bool operator==(const BoardColumn &, const BoardColumn &) = default;
};

// A list shown as columns: 10 by due day ("Today", "Tomorrow", the following days up to
// "boardDateDays", "Later", "No Due Date"), 11 by priority band, 12 by reminder list, 13 by
// tag. The edits still queued are laid over the tasks first. Reads the settings and the item
// store at each call; any other view, or no today yet, gives no columns.
class BoardColumns
{
public:
    static QList<BoardColumn> boardColumns(const QList<JVItem> &items, const List &list, int view,
                                           bool showCompleted);
};

} // namespace jv
