// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/todaywidget/TodayWidgetItems.h"

#include "compute/JVDBCalculate.h"
#include "itemstore/JVData.h"
#include "model/List.h"

namespace jv {

// Turns the tasks into the flat row list of the widget: the shared section computation groups
// them, and the sections are then joined in key order. The view number picks the anchor date
// first, since the computation needs one. Without a today or that anchor the result is none rather
// than an empty list, so that a caller can tell "not known yet" from "no rows".
std::optional<QList<JVItem>> todayWidgetItems(const QList<JVItem> &tasks, const List &list,
                                              int view, int moreDays)
{
    const JVData &data = JVData::shared();
    if (!data.today())
        return std::nullopt;
    // Any number other than 3 or 2 anchors on today, so an unknown view still gets a date.
    const std::optional<QDateTime> anchor = view == 3   ? data.startingDateMonthViewNextConsidered()
                                            : view == 2 ? data.startingDateWeekView()
                                                        : data.today();
    if (!anchor)
        return std::nullopt;
    // Completed tasks are never asked for, whatever the list's own setting.
    const ViewSections sections =
        JVDBCalculate::shared().sectionsForCurrentView(tasks, list,
                                                       {.view = view,
                                                        .currentDate = data.currentDate(),
                                                        .date = *anchor,
                                                        .showCompleted = false,
                                                        .moreDays = moreDays});
    QList<JVItem> items;
    for (const QString &key : sections.sortedSections) {
        // A sorted key without an entry in the map adds no rows. The items are copied, so the
        // result does not point into the sections.
        const auto it = sections.sections.constFind(key);
        if (it == sections.sections.cend())
            continue;
        for (const JVItem *item : *it)
            items.append(*item);
    }
    return items;
}

} // namespace jv
