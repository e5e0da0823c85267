// SPDX-License-Identifier: GPL-3.0-or-later

#include "CalendarSections.h"

#include "model/DateTexts.h"
#include "model/SectionKeys.h"
#include "platform/DateConversion.h"

#include <map>
#include <optional>

namespace jv {

namespace {

QString eventsKey()
{
    JVItem event;
    event.isTask = false;
    return dateSectionKey(event, 0);
}

// The date section keys of tasks, worked out once per local day instead of once per task: a
// task's key follows from its due (or completion) instant alone, and the keys of the first and
// the last second of a day are compared before the day's key stands for all of it, so a day
// cut by the overdue line or the year-later line (or any key that is not the same all day)
// still has each task's key worked out on its own.
class TaskDayKeys
{
public:
    explicit TaskDayKeys(int currentView)
        : m_view(currentView)
    {}

    QString keyOf(const JVItem &item)
    {
        const qint64 seconds = item.isCompleted ? item.completionDateInt : item.dueDateInt;
        std::optional<QString> &undated = item.isCompleted ? m_undatedCompleted : m_undatedOpen;
        if (seconds == 0) {
            if (!undated)
                undated = dateSectionKey(item, m_view);
            return *undated;
        }
        Day *day = dayOf(seconds);
        if (!day)
            return dateSectionKey(item, m_view);
        std::optional<QString> &key = item.isCompleted ? day->completed : day->open;
        if (!key) {
            const QString first = probeKey(item.isCompleted, day->start);
            key = first == probeKey(item.isCompleted, day->end - 1) ? first : QString();
        }
        return key->isNull() ? dateSectionKey(item, m_view) : *key;
    }

private:
    struct Day
    {
        qint64 start = 0; // the local day's first second and the next day's, reference seconds
        qint64 end = 0;
        std::optional<QString> open; // null string: not the same all day
        std::optional<QString> completed;
    };

    QString probeKey(bool completed, qint64 seconds) const
    {
        JVItem probe;
        probe.isTask = true;
        probe.isCompleted = completed;
        (completed ? probe.completionDateInt : probe.dueDateInt) = seconds;
        return dateSectionKey(probe, m_view);
    }

    Day *dayOf(qint64 seconds)
    {
        if (m_last && m_last->start <= seconds && seconds < m_last->end)
            return m_last;
        auto it = m_days.upper_bound(seconds);
        if (it != m_days.begin()) {
            Day &day = std::prev(it)->second;
            if (seconds < day.end)
                return m_last = &day;
        }
        const QDate date = fromReferenceSeconds(seconds).toLocalTime().date();
        const qint64 start = toReferenceSeconds(date.startOfDay());
        const qint64 end = toReferenceSeconds(date.addDays(1).startOfDay());
        if (!(start <= seconds && seconds < end))
            return nullptr;
        Day &day = m_days[start];
        day.start = start;
        day.end = end;
        return m_last = &day;
    }

    int m_view;
    std::map<qint64, Day> m_days; // by first second
    Day *m_last = nullptr;
    std::optional<QString> m_undatedOpen;
    std::optional<QString> m_undatedCompleted;
};

} // namespace

CalendarSections::CalendarSections(const QList<JVItem> &items, int currentView)
    : m_items(items)
{
    TaskDayKeys taskKeys(currentView);
    const QString events = eventsKey();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const JVItem &item = m_items.at(i);
        const QString key = item.isTask ? taskKeys.keyOf(item) : events;
        if (key.isEmpty())
            continue;
        auto it = m_sections.find(key);
        if (it != m_sections.end()) {
            it->append(i);
        } else {
            m_sections.insert(key, {i});
            m_sortedKeys.append(key);
        }
    }
}

QList<const JVItem *> CalendarSections::refsOf(const QString &key) const
{
    QList<const JVItem *> refs;
    const auto it = m_sections.constFind(key);
    if (it == m_sections.cend())
        return refs;
    refs.reserve(it->size());
    for (const qsizetype i : *it)
        refs.append(&m_items.at(i));
    return refs;
}

QList<const JVItem *> CalendarSections::itemRefsForDay(const QDateTime &day) const
{
    if (!day.isValid())
        return {};
    return refsOf(oneLineDateString(day));
}

QList<JVItem> CalendarSections::itemsForDay(const QDateTime &day) const
{
    QList<JVItem> items;
    for (const JVItem *item : itemRefsForDay(day))
        items.append(*item);
    return items;
}

QList<const JVItem *> CalendarSections::eventRefs() const
{
    QList<const JVItem *> result;
    for (const JVItem *item : refsOf(eventsKey())) {
        if (!item->isTask)
            result.append(item);
    }
    return result;
}

QList<JVItem> CalendarSections::events() const
{
    QList<JVItem> result;
    for (const JVItem *item : eventRefs())
        result.append(*item);
    return result;
}

} // namespace jv
