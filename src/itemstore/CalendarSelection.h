// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QList>

namespace jv {

// The calendars of one kind (reminder lists or event calendars) that take part: every one of
// them, when the user hid none, or exactly the listed ones, which are none when the user hid
// them all. The two must not be confused: "every calendar" fetches everything, "none" fetches
// nothing.
class CalendarSelection
{
public:
    static CalendarSelection all() { return CalendarSelection(true, {}); }
    static CalendarSelection only(QList<calstore::Calendar> calendars)
    {
        return CalendarSelection(false, std::move(calendars));
    }

    bool isAll() const { return m_all; }
    bool isNone() const { return !m_all && m_calendars.isEmpty(); }
    // The listed calendars; empty for `all()`.
    const QList<calstore::Calendar> &calendars() const { return m_calendars; }
    // The calendars taking part, `every` standing for all of them.
    QList<calstore::Calendar> resolve(const QList<calstore::Calendar> &every) const
    {
        return m_all ? every : m_calendars;
    }

    friend bool operator==(const CalendarSelection &, const CalendarSelection &) = default;

private:
    CalendarSelection(bool all, QList<calstore::Calendar> calendars)
        : m_all(all)
        , m_calendars(std::move(calendars))
    {}

    bool m_all;
    QList<calstore::Calendar> m_calendars;
};

} // namespace jv
