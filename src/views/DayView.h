// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DateStripView.h"
#include "HourBars.h"

#include <QDate>
#include <QTimer>

#include <optional>

namespace jv {

// The day view of the date strip (the design's `TopDayViewController`): the shown day as 24
// hour cells shaded in bands of six hours, the day's tasks as bars stacked in the cells of their
// hours (the first task on top), the timed events as thin bars along the day, the all-day
// events as bullets after the weekday name, and a line at the current time on today, moved once
// a minute. The whole day area takes drops (a drop beside the hour cells goes to the day
// itself); a right-click adds on the hour under the pointer.
class DayView : public DateStripView
{
    Q_OBJECT

public:
    struct EventBar
    {
        HourBars::Span span;
        QColor color;
    };

    // `viewState`: the strip's view state; `edits`: what a drop on a cell changes through.
    DayView(JVData &viewState, TaskEdits &edits, QWidget *parent = nullptr);

    const HourBars::Hours &hours() const { return m_hours; }
    int barHeight() const { return m_barHeight; }
    const QList<EventBar> &eventBars() const { return m_eventBars; }
    const QList<QColor> &bullets() const { return m_bullets; }
    // Where the current-time line stands as a fraction of the day; none when the day shown is
    // not today.
    const std::optional<double> &timeLine() const { return m_timeLine; }
    bool timeLineScheduled() const { return m_timeTimer.isActive(); }

    int cellAt(const QPoint &position) const override;
    QRect cellRect(int cell) const override;
    // The strip of the event bars and the current-time line; its width stands for the day.
    QRect eventStrip() const;

    // Moves the current-time line (every minute while the day view shows today).
    void refreshTimeTipView();

protected:
    bool redraw() override;
    void paintCells(QPainter &painter) override;
    int dropCellAt(const QPoint &position) const override;

private:
    QRect hourArea() const;

    std::optional<QDate> m_day;
    HourBars::Hours m_hours;
    int m_barHeight = 0;
    QList<EventBar> m_eventBars;
    QList<QColor> m_bullets;
    std::optional<double> m_timeLine;
    QTimer m_timeTimer;
};

} // namespace jv
