// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/BoardWidgetTimeline.h"

#include "platform/DateConversion.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace jv::BoardWidgetTimeline {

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
    // Entries that leave out the same events share one copy of the columns' items (the same
    // number of ended events is the same events): a board of thousands of tasks due today
    // would otherwise hold a copy of them per due time.
    QList<qint64> eventEnds;
    for (const BoardWidgetColumn &column : first.columns) {
        for (const JVItem &item : column.items) {
            if (!item.isTask)
                eventEnds.append(item.dueDateInt);
        }
    }
    std::sort(eventEnds.begin(), eventEnds.end());
    QHash<qsizetype, std::array<QList<JVItem>, 3>> keptByEnded;
    for (const BoardWidgetColumn &column : first.columns) {
        for (const JVItem &item : column.items) {
            const qint64 t = item.dueDateInt;
            if (t <= start || t >= end)
                continue;
            BoardWidgetEntry change = first;
            change.date = fromReferenceSeconds(t).toLocalTime();
            const qsizetype ended =
                std::upper_bound(eventEnds.cbegin(), eventEnds.cend(), t) - eventEnds.cbegin();
            if (ended > 0) {
                auto found = keptByEnded.constFind(ended);
                if (found == keptByEnded.cend()) {
                    std::array<QList<JVItem>, 3> kept;
                    for (qsizetype c = 0; c < 3; ++c) {
                        for (const JVItem &shown : first.columns[c].items) {
                            if (shown.isTask || shown.dueDateInt > t)
                                kept[size_t(c)].append(shown);
                        }
                    }
                    found = keptByEnded.insert(ended, kept);
                }
                for (qsizetype c = 0; c < 3; ++c)
                    change.columns[c].items = (*found)[size_t(c)];
            }
            timeline.entries.append(change);
        }
    }

    const QDateTime midnight = today.addDays(1).startOfDay();
    if (!midnight.isValid())
        return timeline;
    BoardWidgetEntry last = first;
    last.date = midnight;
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
