// SPDX-License-Identifier: GPL-3.0-or-later

#include "WeekView.h"

#include "DateStripActions.h"

#include "compute/ComputeServices.h"
#include "itemstore/JVData.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "model/SettingsLookups.h"
#include "model/Weekday.h"
#include "platform/DateFormatter.h"

#include <QLabel>
#include <QPainter>

namespace jv {

namespace {

// Shared by the loop in redraw(), the geometry in cellRect() and the hit test in cellAt(), so a
// cell index means the same day in all three.
constexpr int kDays = 7;
constexpr int kDiscSize = 32;

} // namespace

WeekView::WeekView(JVData &viewState, TaskEdits &edits, QWidget *parent)
    : DateStripView(ViewKind::Week, viewState, edits, parent)
{
    setObjectName(QStringLiteral("weekView"));
}

// Reads the view state afresh and rebuilds the header labels and m_days. On false nothing has been
// touched: the labels and cells keep what the last successful call gave them.
bool WeekView::redraw()
{
    const JVData &data = viewData();
    const std::optional<QDateTime> &anchor = data.startingDateWeekView();
    if (data.currentView() != ViewKind::Week || !anchor || !anchor->isValid())
        return false;
    // The date is taken after the change to local time, because a moment stored in another zone
    // can fall on the neighbouring day there.
    const QDate start = anchor->toLocalTime().date();
    const JVFormatter &formatter = JVFormatter::shared();
    const QDateTime startMoment = start.startOfDay();
    mainLabel()->setText(formatter.monthOnlyDateFormatter().string(startMoment) +
                         QStringLiteral(", "));
    yearLabel()->setText(formatter.yearDateFormatter().string(startMoment));
    const QString sub = ComputeServices::shared().relativeWeekText(startMoment) +
                        QStringLiteral(". ") + tr("CW") +
                        QString::number(SettingsLookups::weekOfYear(startMoment));
    subLabel()->setText(sub.toHtmlEscaped());
    // Has to come before the loop, which picks the marks of a day out of sections().
    rebuildSections();

    const bool highlightWeekend = JVUser::shared().boolValue(SettingsKey::highlightWeekend);
    // Null dates when there is no today or no selection: they equal no cell's day.
    const QDate today = data.today() ? data.today()->toLocalTime().date() : QDate();
    const std::optional<QDateTime> &selected = data.viewState().selectedDate();
    const QDate selectedDay = selected ? selected->toLocalTime().date() : QDate();
    const CalendarTheme &colors = theme();

    m_days.clear();
    for (int i = 0; i < kDays; ++i) {
        Day day;
        day.date = start.addDays(i);
        const QDateTime moment = day.date.startOfDay();
        const int weekday = weekdayCode(day.date);
        // The setting is folded into the flag here, so paintCells() tints by the flag alone.
        day.weekend = highlightWeekend && (weekday == kSunday || weekday == kSaturday);
        day.weekday = formatter.weekdayDateFormatter().string(moment);
        day.number = formatter.dayNumberFormatter().string(moment);
        day.marks = DayMarks::marksForDay(sections(), day.date);
        // Today's number has a colour of its own while unselected. Selection then adds the disc:
        // on another day the number stays in the text colour, on today both disc and number
        // change.
        day.numberColor = today == day.date ? colors.todayNumberNotSelectedColor : colors.textColor;
        if (selectedDay == day.date) {
            day.disc = true;
            day.discColor = colors.notTodayCircleColor;
            if (today == day.date) {
                day.discColor = colors.todayCircleColor;
                day.numberColor = colors.todayNumberColor;
            }
        }
        m_days.append(day);
    }
    return true;
}

QRect WeekView::cellRect(int cell) const
{
    const QRect body = bodyRect();
    if (cell < 0 || cell >= kDays)
        return {};
    // Both edges come from the same formula, so neighbours share an edge and the rounding spreads
    // over the row. A body 100 wide gives the edges 0, 14, 28, 42, 57, 71, 85 and 100: cells of 14
    // or 15 pixels without a gap.
    const int left = body.left() + body.width() * cell / kDays;
    const int right = body.left() + body.width() * (cell + 1) / kDays;
    return QRect(left, body.top(), right - left, body.height());
}

int WeekView::cellAt(const QPoint &position) const
{
    const QRect body = bodyRect();
    // QRect::bottom() is the last row inside the rectangle, so that row still counts as a hit.
    if (position.y() < body.top() || position.y() > body.bottom())
        return -1;
    // A position outside the columns comes back as -1, which cellClicked() ignores.
    return DateStripActions::column(position.x() - body.left(), body.width(), kDays).value_or(-1);
}

void WeekView::cellClicked(int cell)
{
    // Checked against m_days and not kDays: the list is empty until a redraw() has succeeded.
    if (cell < 0 || cell >= m_days.size())
        return;
    // Taken by value, since the refresh below may rebuild m_days before the day is posted.
    const QDate day = m_days.at(cell).date;
    DateStripActions::selectDay(viewData(), ViewKind::Week, day);
    refreshView();
    DateStripActions::postDateSelected(day);
}

void WeekView::paintCells(QPainter &painter)
{
    const CalendarTheme &colors = theme();
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    QFont number = font();
    number.setPointSizeF(number.pointSizeF() * 1.25);
    for (int i = 0; i < m_days.size(); ++i) {
        const Day &day = m_days.at(i);
        const QRect cell = cellRect(i);
        if (day.weekend)
            painter.fillRect(cell, colors.weekendHighlightColor);
        // A half-pixel pen centred a quarter pixel down covers the upper half of the cell's first
        // row. The +1 makes up for QRect::right() being one less than left plus width.
        painter.setPen(QPen(colors.subBackgroundBorderColor, 0.5));
        painter.drawLine(
            QLineF(cell.left(), cell.top() + 0.25, cell.right() + 1, cell.top() + 0.25));

        painter.setFont(small);
        painter.setPen(colors.subTextColor);
        painter.drawText(QRect(cell.left(), cell.top() + 6, cell.width(), 16), Qt::AlignCenter,
                         day.weekday);

        // Computed for days without a disc too, because the number is centred in it and must sit
        // at the same height in the whole row.
        const QRect disc(cell.center().x() - kDiscSize / 2, cell.top() + 24, kDiscSize, kDiscSize);
        if (day.disc) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(day.discColor);
            painter.drawEllipse(disc);
            painter.restore();
        }
        painter.setFont(number);
        painter.setPen(day.numberColor);
        painter.drawText(disc, Qt::AlignCenter, day.number);

        // The disc covers rows 24 to 55 of the cell, so the marks start at row 63. In a cell 200
        // high they get 199 - 55 - 10 = 134 rows, which leaves three free at the bottom.
        const QRect marks(cell.left() + 6, disc.bottom() + 8, cell.width() - 12,
                          cell.bottom() - disc.bottom() - 10);
        paintMarks(painter, marks, day.marks);
    }
}

} // namespace jv
