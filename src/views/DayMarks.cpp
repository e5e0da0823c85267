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
    const QDateTime dayStart = day.startOfDay();
    for (const JVItem *item : sections.itemRefsForDay(dayStart)) {
        if (item->isTask)
            marks.append({markColor(*item), true});
    }
    // An event can touch the day only if it starts in it, ends in it (or a second after it,
    // the end counting as the second before), or starts before it and ends after its start:
    // whole seconds tell that, and only those events are looked at in local time.
    const qint64 first = toReferenceSeconds(dayStart);
    const qint64 next = toReferenceSeconds(day.addDays(1).startOfDay());
    const auto mayTouch = [first, next](const JVItem &event) {
        const qint64 start = event.startDateInt;
        const qint64 end = event.dueDateInt;
        return (first <= start && start < next) || (first <= end && end <= next) ||
               (start < first && end > first);
    };
    QSet<QString> marked;
    for (const JVItem *event : sections.eventRefs()) {
        if (!mayTouch(*event) || marked.contains(event->externalIdentifier) ||
            !eventTouchesDay(*event, day))
            continue;
        marks.append({markColor(*event), false});
        marked.insert(event->externalIdentifier);
    }
    return marks;
}

} // namespace jv
