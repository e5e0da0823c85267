// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/WidgetTimeline.h"

#include "platform/DateConversion.h"

#include <QHash>

#include <algorithm>

namespace jv {

namespace ListWidgetTimeline {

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

Timeline<ListWidgetEntry> build(const ListWidgetEntry &first, const QDateTime &now,
                                KeptItems *kept)
{
    Timeline<ListWidgetEntry> timeline;
    ListWidgetEntry entry = first;
    entry.date = now;
    timeline.entries.append(entry);

    const QDate today = now.toLocalTime().date();
    const qint64 n = toReferenceSeconds(now);
    const qint64 e = toReferenceSeconds(today.startOfDay()) + 86400;
    // Entries that leave out the same events share one copy of their items: a list of
    // thousands of tasks due today would otherwise hold a copy of them per due time.
    KeptItems ownKept;
    KeptItems &keptByEnded = kept ? *kept : ownKept;
    QList<qint64> eventEnds;
    for (const JVItem &item : first.itemsArray) {
        if (!item.isTask)
            eventEnds.append(item.dueDateInt);
    }
    std::sort(eventEnds.begin(), eventEnds.end());
    for (const JVItem &item : first.itemsArray) {
        if (item.dueDateInt <= n || item.dueDateInt >= e)
            continue;
        ListWidgetEntry change = first;
        change.date = fromReferenceSeconds(item.dueDateInt).toLocalTime();
        // The events that ended by then; the same number is the same events.
        const qsizetype ended =
            std::upper_bound(eventEnds.cbegin(), eventEnds.cend(), item.dueDateInt) -
            eventEnds.cbegin();
        if (ended > 0) {
            auto found = keptByEnded.constFind(ended);
            if (found == keptByEnded.cend()) {
                // All but the events that ended.
                QList<JVItem> kept;
                kept.reserve(first.itemsArray.size() - ended);
                for (const JVItem &candidate : first.itemsArray) {
                    if (candidate.isTask || candidate.dueDateInt > item.dueDateInt)
                        kept.append(candidate);
                }
                found = keptByEnded.insert(ended, kept);
            }
            change.itemsArray = *found;
        }
        timeline.entries.append(change);
    }

    const QDateTime midnight = today.addDays(1).startOfDay();
    if (!midnight.isValid())
        return timeline;
    ListWidgetEntry last = first;
    last.date = midnight;
    last.itemsArray.clear();
    timeline.entries.append(last);
    timeline.reloadAfter = midnight;
    return timeline;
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
