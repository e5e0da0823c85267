// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

namespace jv {

// The current list's items grouped by day for the date strip (the design's
// `buildTopViewSections` and `itemsForDay`): each item under its date section key, keys in the
// order they first appear, items of a key in list order. Open tasks fall under their due day,
// completed tasks under their completion day; undated and overdue tasks and the events have
// keys that name no day, and the events are reached through `events()`.
//
// The sections hold the list (shared, not copied) and the positions of its items: a month of a
// list of 10,000 tasks is sorted into days without copying a task.
class CalendarSections
{
public:
    CalendarSections() = default;
    CalendarSections(const QList<JVItem> &items, int currentView);

    const QStringList &sortedKeys() const { return m_sortedKeys; }
    // The items shown on the day of `day`; empty for a day without items.
    QList<JVItem> itemsForDay(const QDateTime &day) const;
    // The same as pointers into the sections, valid while they are.
    QList<const JVItem *> itemRefsForDay(const QDateTime &day) const;
    // The events of the "Calendar Events" section, in list order.
    QList<JVItem> events() const;
    QList<const JVItem *> eventRefs() const;

private:
    QList<const JVItem *> refsOf(const QString &key) const;

    QList<JVItem> m_items;
    QHash<QString, QList<qsizetype>> m_sections;
    QStringList m_sortedKeys;
};

} // namespace jv
