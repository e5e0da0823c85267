// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QDate>
#include <QList>

namespace jv {

class CalendarSections;
class JVItem;

// The small marks a day of the week and month views shows: one square per task of that day
// (open tasks due then, tasks completed then), then one rounded mark per calendar event that
// touches the day, each event once however often the list holds it. Every mark is the colour of
// its list or calendar at half opacity.
class DayMarks
{
public:
    static constexpr int kTaskMarkSize = 5;
    static constexpr int kEventMarkSize = 4;
    static constexpr int kEventMarkRadius = 2;
    static constexpr double kAlpha = 0.5;

    struct Mark
    {
        QColor color; // already at half opacity
        bool isTask = true;
        friend bool operator==(const Mark &, const Mark &) = default;
    };

    static QList<Mark> marksForDay(const CalendarSections &sections, QDate day);

    // Whether an event lies on the day: its start or its end falls on it, or it runs across it.
    // An all-day event's end (the next midnight) and a timed event ending exactly at a midnight
    // count as the second before, so neither marks the following day.
    static bool eventTouchesDay(const JVItem &event, QDate day);

    // The item's list or calendar colour at half opacity.
    static QColor markColor(const JVItem &item);
};

} // namespace jv
