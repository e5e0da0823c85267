// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/WidgetTimeline.h"

#include "platform/DateConversion.h"

#include <algorithm>

namespace jv {

namespace ListWidgetTimeline {

// Turns a list widget's configuration into the entries it shows through the day. baseEntry copies
// the settings, forcing one column on the small size, and leaves the items to be filled in; build
// then spreads that entry over the rest of the day. The later entries hold the same items with a
// cut-off time, so what an entry shows must be read through shownItems, which applies the cut-off.
// placeholder stands apart and makes a sample entry from fixed items.
ListWidgetEntry baseEntry(const ListWidgetConfiguration &configuration, const QDateTime &now)
{
    ListWidgetEntry entry;
    entry.date = now;
    entry.showCalendar = configuration.showCalendar;
    entry.oneColumn = configuration.size == ListWidgetSize::small ? true : configuration.oneColumn;
    entry.calendarType = configuration.calendarType;
    entry.calendarBackgroundType = configuration.calendarBackgroundType;
    entry.mode = configuration.mode;
    entry.theme = configuration.theme;
    entry.themeDark = configuration.themeDark;
    entry.currentListIdentifier = configuration.list;
    entry.currentView = configuration.view;
    entry.showHeatmap = configuration.showHeatmap;
    entry.openView = configuration.openView;
    return entry;
}

Timeline<ListWidgetEntry> build(const ListWidgetEntry &first, const QDateTime &now)
{
    Timeline<ListWidgetEntry> timeline;
    ListWidgetEntry entry = first;
    entry.date = now;
    // The entry for now shows everything, even when the one passed in carries a cut-off. This
    // cleared entry is also the pattern for the later ones.
    entry.eventsEndedBy.reset();
    timeline.entries.append(entry);

    const QDate today = now.toLocalTime().date();
    const qint64 n = toReferenceSeconds(now);
    const qint64 e = toReferenceSeconds(today.startOfDay()) + 86400;
    // A list of thousands of tasks due today has an entry per due time: each holds the first
    // entry's list and what to leave out of it, not a copy of what it shows.
    for (const JVItem &item : first.itemsArray) {
        // Both ends are excluded. At 10:00, items due at 9:00 or 10:00 add nothing and one due at
        // 15:00 adds an entry; two due at 15:00 add two entries of the same date. Entries follow
        // the order of the items, not of time.
        if (item.dueDateInt <= n || item.dueDateInt >= e)
            continue;
        // The copy shares its item list with the first entry through Qt's implicit sharing.
        // Writing to itemsArray here would detach a full copy for each due time.
        ListWidgetEntry change = entry;
        change.date = fromReferenceSeconds(item.dueDateInt).toLocalTime();
        change.eventsEndedBy = item.dueDateInt;
        timeline.entries.append(change);
    }

    const QDateTime midnight = today.addDays(1).startOfDay();
    // Without a valid midnight there is no closing entry, and reloadAfter stays empty, which means
    // "never".
    if (!midnight.isValid())
        return timeline;
    ListWidgetEntry last = first;
    last.date = midnight;
    last.itemsArray.clear();
    last.eventsEndedBy.reset();
    timeline.entries.append(last);
    timeline.reloadAfter = midnight;
    return timeline;
}

QList<JVItem> shownItems(const ListWidgetEntry &entry)
{
    if (!entry.eventsEndedBy)
        return entry.itemsArray;
    const qint64 endedBy = *entry.eventsEndedBy;
    const auto shown = [endedBy](const JVItem &item) {
        // An event due exactly at the cut-off is left out: with a cut-off of 15:00, one due at
        // 15:00 goes and one due a second later stays.
        return item.isTask || item.dueDateInt > endedBy;
    };
    // Nothing ended yet: the shared list as it is.
    if (std::all_of(entry.itemsArray.cbegin(), entry.itemsArray.cend(), shown))
        return entry.itemsArray;
    QList<JVItem> kept;
    kept.reserve(entry.itemsArray.size());
    for (const JVItem &item : entry.itemsArray) {
        if (shown(item))
            kept.append(item);
    }
    return kept;
}

ListWidgetEntry placeholder(ListWidgetSize size, const QDateTime &now)
{
    ListWidgetEntry entry;
    entry.date = now;
    entry.showCalendar = true;
    entry.oneColumn = false;
    entry.calendarType = size == ListWidgetSize::medium ? 0 : 1;
    entry.listTitle = QStringLiteral("Reminders");
    entry.currentView = 1;
    entry.itemsArray = widgetPlaceholderItems();
    entry.openView = 1;
    return entry;
}

} // namespace ListWidgetTimeline

const QList<JVItem> &widgetPlaceholderItems()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const QList<JVItem> items = [] {
        JVItem first;
        first.identifier = QStringLiteral("A");
        first.title = QStringLiteral("Go Shopping");
        first.notes = QStringLiteral("JV Store");
        first.calendarTitle = QStringLiteral("Calendar Title");
        first.isTask = true;
        first.priority = 2;
        Subtask milk;
        milk.title = QStringLiteral("Milk");
        first.subtasks.append(milk);
        JVItem second;
        second.identifier = QStringLiteral("B");
        second.title = QStringLiteral("Something special");
        second.calendarTitle = QStringLiteral("Calendar Title");
        second.isTask = true;
        second.isAllDay = true;
        second.priority = 9;
        return QList<JVItem>{first, second};
    }();
    return items;
}

} // namespace jv
