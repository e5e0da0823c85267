// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DateStripView.h"

#include <QDate>

namespace jv {

// The week view of the date strip (the design's `TopWeekViewController`): the seven days of
// the week from `JVData.startingDateWeekView`, each with its short weekday name, its number,
// the selected day's disc and one mark per task and event of that day; Saturdays and Sundays
// tinted while "highlightWeekend" is on. A click on a day selects it and the task list scrolls
// to it.
class WeekView : public DateStripView
{
    Q_OBJECT

public:
    struct Day
    {
        QDate date;
        QString weekday;
        QString number;
        bool weekend = false;
        QColor numberColor;
        bool disc = false;
        QColor discColor;
        QList<DayMarks::Mark> marks;
    };

    // `viewState`: the strip's view state; `edits`: what a drop on a cell changes through.
    WeekView(JVData &viewState, TaskEdits &edits, QWidget *parent = nullptr);

    const QList<Day> &days() const { return m_days; }
    int cellAt(const QPoint &position) const override;
    QRect cellRect(int cell) const override;

protected:
    bool redraw() override;
    void paintCells(QPainter &painter) override;
    void cellClicked(int cell) override;

private:
    QList<Day> m_days;
};

} // namespace jv
