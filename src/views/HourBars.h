// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>

#include <array>
#include <optional>

namespace jv {

class JVItem;

// The day view's rules. Hours are wall-clock hours of the shown day: hour cell h is that day at
// h:00 local time, also on the days the clocks change (an hour the clocks skip gives the moment
// after the gap). Positions along the day are fractions of the day's real length, which is 23 or
// 25 hours on those days.
class HourBars
{
public:
    static constexpr int kHours = 24;
    static constexpr int kMaxBars = 30;
    static constexpr int kAreaHeight = 30;

    explicit HourBars(QDate day);

    QDate day() const { return m_day; }
    // The moment of hour cell `hour`, clamped to 0 .. 23.
    QDateTime hourCell(int hour) const;
    // Seconds from the day's start to the next day's start.
    qint64 dayLength() const;
    // Where a moment lies in the day, 0 at its start and 1 at its end; outside the day the
    // nearer end.
    double fraction(const QDateTime &moment) const;

    // The task colours of each hour: a completed task at its completion hour, an open one at
    // its due hour, at most 30 an hour, the first task first. Tasks without that date and the
    // events are left out.
    using Hours = std::array<QList<QColor>, kHours>;
    static Hours hourColors(const QList<JVItem> &tasks);
    // The height of every bar of a day whose busiest hour holds `busiest` tasks:
    // floor(30 / busiest), at most 30; 0 for an empty day.
    static int barHeight(int busiest);
    static int busiest(const Hours &hours);

    // A timed event's bar along the day, as fractions of the strip's width; none for an event
    // that does not touch the day.
    struct Span
    {
        double start = 0;
        double end = 1;
    };
    std::optional<Span> eventSpan(const JVItem &event) const;

private:
    QDate m_day;
};

} // namespace jv
