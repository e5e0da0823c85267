// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CalendarMonthGrid.h"
#include "DateStripView.h"

#include <QDate>

#include <optional>

namespace jv {

// The month view of the date strip (the design's `TopMonthViewController`): the calendar month
// of the shown date, or with "next5Weeks" the five weeks from its week, as rows of seven day
// cells under a band of weekday names. A cell shows its number (days of the neighbouring months
// show none), its marks, the weekend fill and the selected day's circle. Rows share the grid's
// height, so a four-row month has taller rows than a six-row one.
class MonthView : public DateStripView
{
    Q_OBJECT

public:
    struct Cell
    {
        QDate date;
        QString number;
        bool numberShown = false;
        bool weekend = false;
        QColor numberColor;
        bool circle = false;
        QColor circleColor;
        QList<DayMarks::Mark> marks;
    };

    // `viewState`: the strip's view state; `edits`: what a drop on a cell changes through.
    MonthView(JVData &viewState, TaskEdits &edits, QWidget *parent = nullptr);

    const std::optional<CalendarMonthGrid> &grid() const { return m_grid; }
    const QList<Cell> &cells() const { return m_cells; }
    const QStringList &weekdayNames() const { return m_weekdayNames; }
    int cellAt(const QPoint &position) const override;
    QRect cellRect(int cell) const override;

protected:
    bool redraw() override;
    void paintCells(QPainter &painter) override;
    void cellClicked(int cell) override;

private:
    QRect weekdayBand() const;
    QRect gridArea() const;

    std::optional<CalendarMonthGrid> m_grid;
    QList<Cell> m_cells;
    QStringList m_weekdayNames;
};

} // namespace jv
