// SPDX-License-Identifier: GPL-3.0-or-later

#include "MonthView.h"

#include "DateStripActions.h"

#include "compute/ComputeServices.h"
#include "itemstore/JVData.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "model/Weekday.h"
#include "platform/DateFormatter.h"

#include <QLabel>
#include <QPainter>

namespace jv {

namespace {

// Lays out the month grid and paints it from prepared cells. A redraw builds the grid from the
// view state's anchor date and the user's settings, then fixes each cell's number, colours,
// selection circle and marks; painting adds only the geometry. The grid stays empty until the
// first successful redraw, and the geometry, click and paint code checks for that. A click writes
// the selection to the view state and then refreshes, so the circle is derived from that state and
// not set directly.
constexpr int kBandHeight = 20;
constexpr int kCircleSize = 24;

} // namespace

MonthView::MonthView(JVData &viewState, TaskEdits &edits, QWidget *parent)
    : DateStripView(ViewKind::Month, viewState, edits, parent)
{
    setObjectName(QStringLiteral("monthView"));
}

bool MonthView::redraw()
{
    const JVData &data = viewData();
    const std::optional<QDateTime> &anchor = data.startingDateMonthViewNextConsidered();
    if (data.currentView() != ViewKind::Month || !anchor || !anchor->isValid())
        return false;
    const JVUser &user = JVUser::shared();
    const bool next5Weeks = user.boolValue(SettingsKey::next5Weeks);
    const CalendarMonthGrid grid(anchor->toLocalTime().date(),
                                 int(user.integer(SettingsKey::v3StartWeek)), next5Weeks);
    m_grid = grid;

    const ComputeServices &texts = ComputeServices::shared();
    mainLabel()->setText(grid.mainText());
    yearLabel()->setText(grid.yearText());
    // The relative text normally counts from the grid's anchor. In the five-week mode, while the
    // view stands on the current month's starting date, it counts from that stored moment instead.
    QDateTime relativeTo = grid.anchor().startOfDay();
    if (next5Weeks && data.startingDateMonthView() && data.startingDateThisMonth() &&
        *data.startingDateMonthView() == *data.startingDateThisMonth())
        relativeTo = *data.startingDateMonthView();
    subLabel()->setText(texts.relativeMonthText(relativeTo).toHtmlEscaped());
    rebuildSections();

    const JVFormatter &formatter = JVFormatter::shared();
    m_weekdayNames.clear();
    // The names come from the first row's own dates, so they follow the configured start of the
    // week without a separate table.
    for (int column = 0; column < CalendarMonthGrid::kColumns; ++column)
        m_weekdayNames.append(
            formatter.weekdayDateFormatter().string(grid.dayAt(column).startOfDay()));

    const bool highlightWeekend = user.boolValue(SettingsKey::highlightWeekend);
    // Null dates when there is no today or no selection: they equal no cell's day.
    const QDate today = data.today() ? data.today()->toLocalTime().date() : QDate();
    const std::optional<QDateTime> &selected = data.viewState().selectedDate();
    const QDate selectedDay = selected ? selected->toLocalTime().date() : QDate();
    const CalendarTheme &colors = theme();

    m_cells.clear();
    for (int index = 0; index < CalendarMonthGrid::kCells; ++index) {
        Cell cell;
        cell.date = grid.dayAt(index);
        const int weekday = weekdayCode(cell.date);
        // With the setting off no cell counts as a weekend, so painting needs to look only at this
        // flag.
        cell.weekend = highlightWeekend && (weekday == kSunday || weekday == kSaturday);
        cell.number = formatter.dayNumberFormatter().string(cell.date.startOfDay());
        cell.numberShown = grid.numberShown(index);
        cell.numberColor =
            today == cell.date ? colors.todayNumberNotSelectedColor : colors.textColor;
        // Days without a shown number keep an empty mark list, which also saves the search through
        // the items for them.
        if (cell.numberShown)
            cell.marks = DayMarks::marksForDay(sections(), cell.date);
        // The selected day gets a circle only inside the shown period, so a leading or trailing
        // day of a neighbouring month stays plain. If it is also today, both the circle and the
        // number colour set above are replaced.
        if (grid.inPeriod(cell.date) && selectedDay == cell.date) {
            cell.circle = true;
            cell.circleColor = colors.notTodayCircleColor;
            if (today == cell.date) {
                cell.circleColor = colors.todayCircleColor;
                cell.numberColor = colors.todayNumberColor;
            }
        }
        m_cells.append(cell);
    }
    return true;
}

QRect MonthView::weekdayBand() const
{
    const QRect body = bodyRect();
    return QRect(body.left(), body.top(), body.width(), kBandHeight);
}

QRect MonthView::gridArea() const
{
    const QRect body = bodyRect();
    // A body lower than the weekday band gives a height of 0, not a negative one.
    return QRect(body.left(), body.top() + kBandHeight, body.width(),
                 std::max(0, body.height() - kBandHeight));
}

QRect MonthView::cellRect(int cell) const
{
    if (!m_grid || cell < 0 || cell >= CalendarMonthGrid::kCells)
        return {};
    const int row = cell / CalendarMonthGrid::kColumns;
    const int column = cell % CalendarMonthGrid::kColumns;
    // At least one row, because the height is divided by this number below.
    const int rows = std::max(1, m_grid->shownRows());
    // The grid always holds kCells cells, but only the shown rows get space; a cell in a later row
    // has an empty rectangle, which painting skips.
    if (row >= rows)
        return {};
    const QRect area = gridArea();
    const int left = area.left() + area.width() * column / CalendarMonthGrid::kColumns;
    const int right = area.left() + area.width() * (column + 1) / CalendarMonthGrid::kColumns;
    // Neighbouring rows share their edge, and the rows fill the area exactly. A height of 182 over
    // 5 rows gives edges at 0, 36, 72, 109, 145 and 182.
    const int top = area.top() + area.height() * row / rows;
    const int bottom = area.top() + area.height() * (row + 1) / rows;
    return QRect(left, top, right - left, bottom - top);
}

int MonthView::cellAt(const QPoint &position) const
{
    const QRect area = gridArea();
    // The weekday band lies above the grid area, so a point on it names no cell.
    if (!m_grid || position.y() < area.top() || position.y() > area.bottom())
        return -1;
    // Rows come from the layout as drawn: the shown rows share the grid's height.
    const int rows = std::max(1, m_grid->shownRows());
    const std::optional<int> row =
        DateStripActions::column(position.y() - area.top(), area.height(), rows);
    const std::optional<int> column = DateStripActions::column(
        position.x() - area.left(), area.width(), CalendarMonthGrid::kColumns);
    if (!row || !column)
        return -1;
    return CalendarMonthGrid::cellIndex(*row, *column);
}

void MonthView::cellClicked(int cell)
{
    if (!m_grid)
        return;
    const QDate day = m_grid->dayAt(cell);
    // Days beside the shown period can lie under the pointer, but they are not selectable and the
    // click changes nothing.
    if (!m_grid->inPeriod(day))
        return;
    // The order matters: the refresh reads the selected date back from the view state, so it has
    // to be stored first. The notice goes out last, when this view already shows the new
    // selection.
    DateStripActions::selectDay(viewData(), ViewKind::Month, day);
    refreshView();
    DateStripActions::postDateSelected(day);
}

void MonthView::paintCells(QPainter &painter)
{
    if (!m_grid)
        return;
    const CalendarTheme &colors = theme();
    const QRect band = weekdayBand();
    painter.fillRect(band, colors.subBackgroundLiteColor);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter.setFont(small);
    painter.setPen(colors.subTextColor);
    for (int column = 0; column < m_weekdayNames.size(); ++column) {
        // The same edge formula as in cellRect, so each name stands exactly over its column.
        const int left = band.left() + band.width() * column / CalendarMonthGrid::kColumns;
        const int right = band.left() + band.width() * (column + 1) / CalendarMonthGrid::kColumns;
        painter.drawText(QRect(left, band.top(), right - left, band.height()), Qt::AlignCenter,
                         m_weekdayNames.at(column));
    }

    painter.setFont(font());
    for (int index = 0; index < m_cells.size(); ++index) {
        const QRect rect = cellRect(index);
        // m_cells holds the whole grid, so rows that are not shown are left out here.
        if (rect.isEmpty() || !m_grid->rowShown(index / CalendarMonthGrid::kColumns))
            continue;
        const Cell &cell = m_cells.at(index);
        // Filled first, since the line, circle, number and marks are drawn on top of it.
        if (cell.weekend)
            painter.fillRect(rect, colors.weekendHighlightColor);
        painter.setPen(QPen(colors.subBackgroundBorderColor, 0.5));
        // A 0.5 pixel pen centred at bottom + 0.75 covers the lower half of the cell's last pixel
        // row, so the next row's weekend fill can't paint over it.
        painter.drawLine(
            QLineF(rect.left(), rect.bottom() + 0.75, rect.right() + 1, rect.bottom() + 0.75));
        // The number is centred in this square whether or not a circle is drawn, so selecting a
        // day doesn't move its number.
        const QRect circle(rect.center().x() - kCircleSize / 2, rect.top() + 3, kCircleSize,
                           kCircleSize);
        if (cell.circle) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(cell.circleColor);
            painter.drawEllipse(circle);
            painter.restore();
        }
        // Such a day still has its weekend fill and its line, which keeps the grid unbroken.
        if (!cell.numberShown)
            continue;
        painter.setPen(cell.numberColor);
        painter.drawText(circle, Qt::AlignCenter, cell.number);
        // The marks get what is left under the circle. In a cell 60 pixels high the circle covers
        // rows 3 to 26 and the marks rows 30 to 57, with 4 pixels free at each side.
        paintMarks(painter,
                   QRect(rect.left() + 4, circle.bottom() + 4, rect.width() - 8,
                         rect.bottom() - circle.bottom() - 5),
                   cell.marks);
    }
}

} // namespace jv
