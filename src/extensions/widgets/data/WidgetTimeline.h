// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QDateTime>
#include <QList>

#include <algorithm>
#include <optional>

namespace jv {

// A widget's timeline: its entries, each shown from its date on, and when to ask for the next
// timeline (never, or after a date).
template<typename Entry>
struct Timeline
{
    QList<Entry> entries;
    std::optional<QDateTime> reloadAfter; // none: the policy "never"

    // The entries in the order of their dates; entries of the same date keep their order.
    void sort()
    {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry &a, const Entry &b) { return a.date < b.date; });
    }
    // The entry to show at `now` (sorted entries): the last whose date is not after it, or the
    // first when all lie ahead; -1 without entries.
    qsizetype currentIndex(const QDateTime &now) const
    {
        qsizetype index = entries.isEmpty() ? -1 : 0;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries.at(i).date <= now)
                index = i;
        }
        return index;
    }
    // The next moment after `now` at which the widget changes: the next entry's date or the
    // policy's date, whichever comes first.
    std::optional<QDateTime> nextChange(const QDateTime &now) const
    {
        std::optional<QDateTime> next;
        for (const Entry &entry : entries) {
            if (entry.date > now && (!next || entry.date < *next))
                next = entry.date;
        }
        if (reloadAfter && *reloadAfter > now && (!next || *reloadAfter < *next))
            next = *reloadAfter;
        return next;
    }
};

// One timeline entry of the small, medium and large list widgets.
struct ListWidgetEntry
{
    QDateTime date;
    bool showCalendar = true;
    bool oneColumn = false;
    int calendarType = 0;           // 1 the day header, 0 the month calendar
    int calendarBackgroundType = 1; // 1 none, 2 band, 3 box
    int mode = 1;                   // 1 standard, 2 compact, 3 full, 4 compact 2
    QString theme;
    QString themeDark;
    QString listTitle;
    QString currentListIdentifier;
    int currentView = 1;
    // The items of the list. A later entry of the day holds the first entry's list here (one
    // shared copy) and leaves out the events that ended by its time when it is shown: read what
    // an entry shows through ListWidgetTimeline::shownItems.
    QList<JVItem> itemsArray;
    // Events due at or before this (reference seconds) are not shown; tasks always are.
    std::optional<qint64> eventsEndedBy;
    QList<JVItem> holidayItemsArray;
    QList<JVItem> specialItemsArray;
    bool showHeatmap = false;
    int openView = 1;
    // The caches were not there: the widget shows its empty state and asks again.
    bool emptyState = false;
};

enum class ListWidgetSize { small, medium, large };

// What a list widget's configured intent says, decoded as the providers do.
struct ListWidgetConfiguration
{
    ListWidgetSize size = ListWidgetSize::small;
    QString list;
    int view = 1;
    int openView = 1;
    int calendarType = 0;
    QString holiday;
    QString special;
    QString theme = QStringLiteral("z");
    QString themeDark = QStringLiteral("z");
    bool showCalendar = true;
    bool oneColumn = false;
    bool showHeatmap = false;
    int mode = 1;
    int calendarBackgroundType = 1;
};

namespace ListWidgetTimeline {

// The first entry, before the list's items are in.
ListWidgetEntry baseEntry(const ListWidgetConfiguration &configuration, const QDateTime &now);
// The day's timeline: the entry now with all items, one at each due date strictly between now
// and the end of today (without the events that ended by then), and an empty entry at the
// next midnight, after which the next timeline is asked for. The entries between share the
// first entry's items.
Timeline<ListWidgetEntry> build(const ListWidgetEntry &first, const QDateTime &now);
// The items an entry shows: its items without the events that ended by its time.
QList<JVItem> shownItems(const ListWidgetEntry &entry);
// The placeholder entry of a size (the two sample tasks).
ListWidgetEntry placeholder(ListWidgetSize size, const QDateTime &now);

} // namespace ListWidgetTimeline

// The two sample tasks of placeholders and snapshots.
const QList<JVItem> &widgetPlaceholderItems();

} // namespace jv
