// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/BoardWidgetTimeline.h"

#include "platform/DateConversion.h"

#include <algorithm>

namespace jv::BoardWidgetTimeline {

// Prepares what the board widget shows over a day. Raw intent values are mapped to board kinds and
// row modes, `setColumns` fills the first entry, and `build` derives the later entries from it.
// Those entries share the first one's item lists and carry just a time by which events have ended,
// so an entry has to go through `shownEntry` before it is drawn.
int boardViewFromRaw(qint64 raw)
{
    return raw >= 1 && raw <= 4 ? int(raw) + 9 : 10;
}

int modeFromRaw(qint64 raw)
{
    return raw >= 1 && raw <= 4 ? int(raw) : 1;
}

void setColumns(BoardWidgetEntry &entry, const QList<BoardColumn> &columns)
{
    for (qsizetype i = 0; i < 3; ++i) {
        BoardWidgetColumn &column = entry.columns[i];
        // Cleared before the size check, so columns of an earlier board do not survive when the
        // new one has fewer. Columns from the fourth on are dropped.
        column = {};
        if (i >= columns.size())
            continue;
        column.title = columns.at(i).title;
        column.subtitle = columns.at(i).subtitle.value_or(QString());
        column.items = columns.at(i).items;
    }
}

Timeline<BoardWidgetEntry> build(const BoardWidgetEntry &first, const QDateTime &now)
{
    Timeline<BoardWidgetEntry> timeline;
    BoardWidgetEntry entry = first;
    entry.date = now;
    timeline.entries.append(entry);

    const QDate today = now.toLocalTime().date();
    const qint64 start = toReferenceSeconds(now);
    const qint64 end = toReferenceSeconds(today.startOfDay()) + 86400;
    // Every entry holds the first entry's columns, shared: a board of thousands of tasks would
    // otherwise hold a copy of them per due time today. What an entry shows without the events
    // that ended by then is worked out when it is drawn (`shownEntry`).
    for (const BoardWidgetColumn &column : first.columns) {
        for (const JVItem &item : column.items) {
            const qint64 t = item.dueDateInt;
            // Both ends are excluded: an item due exactly now is covered by the first entry, one
            // due at the end of the day by the midnight entry.
            if (t <= start || t >= end)
                continue;
            // Copying `first` is cheap, as its QLists are implicitly shared. Two items due at the
            // same time give two entries with the same date.
            BoardWidgetEntry change = first;
            change.date = fromReferenceSeconds(t).toLocalTime();
            change.eventsEndedBy = t;
            timeline.entries.append(change);
        }
    }

    const QDateTime midnight = today.addDays(1).startOfDay();
    if (!midnight.isValid())
        return timeline;
    BoardWidgetEntry last = first;
    last.date = midnight;
    last.eventsEndedBy.reset();
    // With Today [a], Tomorrow [b] and Later [c], the midnight entry has Tomorrow [a, b], Later
    // [c] and an empty third column. The values are read from `first`, so overwriting one column
    // of `last` does not disturb the next.
    if (first.currentView == 10) {
        last.columns[0].title = first.columns[1].title;
        last.columns[0].subtitle = first.columns[1].subtitle;
        last.columns[0].items = first.columns[0].items + first.columns[1].items;
        last.columns[1] = first.columns[2];
        last.columns[2] = {};
        last.currentView = 10;
        last.openView = 10;
    }
    timeline.entries.append(last);
    timeline.reloadAfter = midnight;
    return timeline;
}

// Works on a copy and clears its mark, so passing the result in again changes nothing.
BoardWidgetEntry shownEntry(const BoardWidgetEntry &entry)
{
    BoardWidgetEntry shown = entry;
    shown.eventsEndedBy.reset();
    if (!entry.eventsEndedBy)
        return shown;
    const qint64 endedBy = *entry.eventsEndedBy;
    const auto kept = [endedBy](const JVItem &item) {
        // With an end time of 1000, an event due at 1000 is left out and one due at 1001 stays.
        return item.isTask || item.dueDateInt > endedBy;
    };
    for (BoardWidgetColumn &column : shown.columns) {
        // A column in which nothing ended stays the shared list.
        if (std::all_of(column.items.cbegin(), column.items.cend(), kept))
            continue;
        QList<JVItem> items;
        items.reserve(column.items.size());
        for (const JVItem &item : column.items) {
            if (kept(item))
                items.append(item);
        }
        column.items = std::move(items);
    }
    return shown;
}

// The total is the length of the same placeholder list that fills the first column, so the two
// agree.
BoardWidgetEntry sample(const QDateTime &now)
{
    BoardWidgetEntry entry;
    entry.date = now;
    entry.mode = 1;
    entry.listTitle = QStringLiteral("Reminders");
    entry.currentView = 1;
    entry.openView = 1;
    entry.totalItemsCount = int(widgetPlaceholderItems().size());
    entry.columns[0].title = QStringLiteral("Today");
    entry.columns[0].items = widgetPlaceholderItems();
    entry.columns[1].title = QStringLiteral("Tomorrow");
    entry.columns[2].title = QStringLiteral("Later");
    return entry;
}

} // namespace jv::BoardWidgetTimeline
