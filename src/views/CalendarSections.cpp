// SPDX-License-Identifier: GPL-3.0-or-later

#include "CalendarSections.h"

#include "model/DateTexts.h"
#include "model/SectionKeys.h"

namespace jv {

CalendarSections::CalendarSections(const QList<JVItem> &items, int currentView)
{
    for (const JVItem &item : items) {
        const QString key = dateSectionKey(item, currentView);
        if (key.isEmpty())
            continue;
        auto it = m_sections.find(key);
        if (it != m_sections.end()) {
            it->append(item);
        } else {
            m_sections.insert(key, {item});
            m_sortedKeys.append(key);
        }
    }
}

QList<JVItem> CalendarSections::itemsForDay(const QDateTime &day) const
{
    if (!day.isValid())
        return {};
    return m_sections.value(oneLineDateString(day));
}

QList<JVItem> CalendarSections::events() const
{
    JVItem event;
    event.isTask = false;
    QList<JVItem> result;
    for (const JVItem &item : m_sections.value(dateSectionKey(event, 0))) {
        if (!item.isTask)
            result.append(item);
    }
    return result;
}

} // namespace jv
