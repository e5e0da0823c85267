// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "compute/BoardColumns.h"
#include "extensions/widgets/data/WidgetTimeline.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace jv {

// One column of the board widget: its header and its items in column order.
struct BoardWidgetColumn
{
    QString title;
    QString subtitle;
    QList<JVItem> items;
};

// One timeline entry of the board widget: the first three columns of a list's board.
struct BoardWidgetEntry
{
    QDateTime date;
    int mode = 1; // row mode 1 to 4
    QString theme;
    QString themeDark;
    QString listTitle;
    QString currentListIdentifier;
    int currentView = 10; // 10 by date, 11 by priority, 12 by list, 13 by tag
    int totalItemsCount = 0;
    // The columns of the board. A later entry of the day holds the first entry's columns here
    // (shared, not copied) and leaves out the events that ended by its time when it is shown:
    // read what an entry shows through BoardWidgetTimeline::shownEntry.
    BoardWidgetColumn columns[3];
    // Events due at or before this (reference seconds) are not shown; tasks always are.
    std::optional<qint64> eventsEndedBy;
    int openView = 10;
    // The caches were not there: the widget shows its empty state and asks again.
    bool emptyState = false;
};

// What the board widget's configured intent says.
struct BoardWidgetConfiguration
{
    QString list;
    int boardView = 10;
    int mode = 1;
    QString theme = QStringLiteral("z");
    QString themeDark = QStringLiteral("z");
};

namespace BoardWidgetTimeline {

// Raw "view" 1 to 4 are the boards 10 to 13; any other value (0 is unset) the board by date.
int boardViewFromRaw(qint64 raw);
// Raw "mode" 1 to 4 stand; 0 (unset) and any other value are the default mode 1.
int modeFromRaw(qint64 raw);

// The first three columns of a board; missing ones are empty.
void setColumns(BoardWidgetEntry &entry, const QList<BoardColumn> &columns);

// The day's timeline from the first entry: the entry now, one at each due time strictly
// between now and the end of today in the order the columns hold the items (without the
// events that ended by then; tasks stay), and one at the next midnight: the board by date
// moves its columns one day on (the old second column's header over the first and second
// columns' items, the old third second, an empty third), the other boards stay as they are.
// The next timeline is asked for after midnight.
// Its entries share the first entry's columns; each says by when events ended.
Timeline<BoardWidgetEntry> build(const BoardWidgetEntry &first, const QDateTime &now);

// What an entry shows: its columns without the events that ended by its time (none left out
// when nothing ended: the shared columns as they are).
BoardWidgetEntry shownEntry(const BoardWidgetEntry &entry);

// The placeholder and snapshot entry: "Reminders" with the sample tasks under "Today" and the
// empty columns "Tomorrow" and "Later".
BoardWidgetEntry sample(const QDateTime &now);

} // namespace BoardWidgetTimeline
} // namespace jv
