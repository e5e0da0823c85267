// SPDX-License-Identifier: GPL-3.0-or-later

#include "DayMarks.h"

#include "CalendarSections.h"

#include "model/ItemTags.h"
#include "model/JVItem.h"
#include "platform/DateConversion.h"

#include <QSet>

namespace jv {

QColor DayMarks::markColor(const JVItem &item)
{
    QColor color = calendarColor(item);
    color.setAlphaF(float(kAlpha));
    return color;
}

bool DayMarks::eventTouchesDay(const JVItem &event, QDate day)
{
    if (!day.isValid())
        return false;
    const QDateTime start = fromReferenceSeconds(event.startDateInt).toLocalTime();
    QDateTime end = fromReferenceSeconds(event.dueDateInt).toLocalTime();
    if (event.isAllDay || (end > start && end.time() == QTime(0, 0)))
        end = end.addSecs(-1);
    const QDateTime dayStart = day.startOfDay();
    return start.date() == day || end.date() == day || (start < dayStart && dayStart < end);
}

QList<DayMarks::Mark> DayMarks::marksForDay(const CalendarSections &sections, QDate day)
{
    QList<Mark> marks;
    if (!day.isValid())
        return marks;
    for (const JVItem &item : sections.itemsForDay(day.startOfDay())) {
        if (item.isTask)
            marks.append({markColor(item), true});
    }
    QSet<QString> marked;
    for (const JVItem &event : sections.events()) {
        if (marked.contains(event.externalIdentifier) || !eventTouchesDay(event, day))
            continue;
        marks.append({markColor(event), false});
        marked.insert(event.externalIdentifier);
    }
    return marks;
}

} // namespace jv
