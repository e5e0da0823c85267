// SPDX-License-Identifier: GPL-3.0-or-later

#include "DayView.h"

#include "DateStripActions.h"

#include "itemstore/JVData.h"
#include "model/DateTexts.h"
#include "model/JVFormatter.h"
#include "platform/Clock.h"
#include "platform/DateFormatter.h"

#include <QLabel>
#include <QPainter>

#include <utility>

namespace jv {

namespace {

// Builds one day of the strip and paints it from stored results. A redraw turns the view state and
// the rebuilt sections into hour colours, event spans, bullets and label texts; painting reads
// only those, so changed data shows after the next redraw. Painting and hit testing share
// rectangles worked out from the body area on each call, so they follow a resize without a
// rebuild. The current-time line has its own shorter path: a one-shot timer moves it each minute
// and leaves the rest as it is.
constexpr int kSideMargin = 18;
constexpr int kStripHeight = 12;
constexpr int kEventBarHeight = 4;
constexpr int kCaptionHeight = 17;
constexpr int kTimeLineMs = 60 * 1000;

// Hours 0-5 and 12-17 use the dark band colour.
bool isDarkHour(int hour)
{
    // Bit h of the mask stands for hour h: 0x3F fills bits 0 to 5 and 0x3F000 bits 12 to 17. Hour
    // 13 shifts the mask to an odd number and gives 1; hour 6 shifts it to an even one and gives
    // 0.
    return (0x3F03F >> hour) & 1;
}

QString colouredText(const QString &text, const QColor &color)
{
    // The text is escaped because the label reads the result as markup. HexRgb carries no alpha,
    // so a half-transparent colour comes out solid here.
    return QStringLiteral("<span style=\"color:%1\">%2</span>")
        .arg(color.name(QColor::HexRgb), text.toHtmlEscaped());
}

} // namespace

DayView::DayView(JVData &viewState, TaskEdits &edits, QWidget *parent)
    : DateStripView(ViewKind::Day, viewState, edits, parent)
{
    setObjectName(QStringLiteral("dayView"));
    m_timeTimer.setSingleShot(true);
    m_timeTimer.setInterval(kTimeLineMs);
    connect(&m_timeTimer, &QTimer::timeout, this, &DayView::refreshTimeTipView);
}

bool DayView::redraw()
{
    const JVData &data = viewData();
    const std::optional<QDateTime> &current = data.currentDate();
    if (data.currentView() != ViewKind::Day || !current || !current->isValid())
        return false;
    const QDate day = current->toLocalTime().date();
    m_day = day;
    const QDateTime start = day.startOfDay();
    const JVFormatter &formatter = JVFormatter::shared();
    mainLabel()->setText(formatter.dayDateFormatter().string(start) + QStringLiteral(", "));
    yearLabel()->setText(formatter.yearDateFormatter().string(start));
    // Has to run before the first use of sections() below, or the bars and bullets would come from
    // the previous rebuild.
    rebuildSections();

    m_hours = HourBars::hourColors(sections().itemsForDay(start));
    // One height serves the whole day, so stacks can be compared between hours. With 7 tasks in
    // the busiest hour it is 30 / 7 = 4 pixels, and that stack is 28 high.
    m_barHeight = HourBars::barHeight(HourBars::busiest(m_hours));
    m_eventBars.clear();
    m_bullets.clear();
    const HourBars bars(day);
    for (const JVItem *shown : sections().eventRefs()) {
        const JVItem &event = *shown;
        if (event.isAllDay) {
            if (DayMarks::eventTouchesDay(event, day)) {
                QColor color = DayMarks::markColor(event);
                // markColor gives half opacity, meant for marks and bars; the bullets are kept
                // solid.
                color.setAlphaF(1);
                m_bullets.append(color);
            }
        } else if (const std::optional<HourBars::Span> span = bars.eventSpan(event)) {
            m_eventBars.append({*span, DayMarks::markColor(event)});
        }
    }

    QString sub = colouredText(relativeDateText(start) + QStringLiteral(". ") +
                                   formatter.weekdayLongFormatter().string(start),
                               theme().textColor);
    for (const QColor &bullet : std::as_const(m_bullets))
        sub += colouredText(QStringLiteral(" \u2022"), bullet);
    subLabel()->setText(sub);
    refreshTimeTipView();
    return true;
}

void DayView::refreshTimeTipView()
{
    // Stopped first, so that every early return leaves no timer running and a call from redraw
    // restarts the full minute.
    m_timeTimer.stop();
    const JVData &data = viewData();
    // The two dates are compared as exact moments, not as calendar days. m_day is empty until the
    // first successful redraw, which is why it is tested before it is used below.
    const bool showsToday =
        data.currentDate() && data.today() && m_day && *data.currentDate() == *data.today();
    if (!showsToday) {
        if (m_timeLine) {
            m_timeLine.reset();
            update();
        }
        return;
    }
    m_timeLine = HourBars(*m_day).fraction(Clock::currentDateTime());
    update();
    // The timer is single-shot and is armed again only here. Once the view state moves to another
    // view the chain ends, and the next redraw of this view starts it anew.
    if (data.currentView() == ViewKind::Day)
        m_timeTimer.start();
}

QRect DayView::hourArea() const
{
    const QRect body = bodyRect();
    return QRect(body.left() + kSideMargin, body.top() + 4,
                 std::max(0, body.width() - 2 * kSideMargin), HourBars::kAreaHeight);
}

QRect DayView::eventStrip() const
{
    const QRect hours = hourArea();
    return QRect(hours.left(), hours.top(), hours.width(), hours.height() + kStripHeight);
}

QRect DayView::cellRect(int cell) const
{
    if (cell < 0 || cell >= HourBars::kHours)
        return {};
    const QRect area = hourArea();
    // Multiplying before dividing puts each cell's right edge on the next cell's left edge, so
    // rounding leaves no gaps. At a width of 250 the first edges are 0, 10, 20 and 31, and the
    // last is exactly 250.
    const int left = area.left() + area.width() * cell / HourBars::kHours;
    const int right = area.left() + area.width() * (cell + 1) / HourBars::kHours;
    return QRect(left, area.top(), right - left, area.height());
}

int DayView::cellAt(const QPoint &position) const
{
    const QRect body = bodyRect();
    if (position.y() < body.top() || position.y() > body.bottom())
        return -1;
    // Only the height was tested above. The full body height counts, so a point over the captions
    // still names the hour above it.
    const QRect strip = eventStrip();
    return DateStripActions::column(position.x() - strip.left(), strip.width(), HourBars::kHours)
        .value_or(-1);
}

int DayView::dropCellAt(const QPoint &position) const
{
    const QRect body = bodyRect();
    if (!body.contains(position))
        return -1;
    // Unlike cellAt, this needs a real hit on a 30 pixel high hour cell. A drop on the event strip
    // below the 15:00 cell therefore gives 0, where cellAt gives an hour by the horizontal
    // position.
    for (int hour = 0; hour < HourBars::kHours; ++hour) {
        if (cellRect(hour).contains(position))
            return hour;
    }
    // The day area around the hour cells stands for the day itself.
    return 0;
}

void DayView::paintCells(QPainter &painter)
{
    const CalendarTheme &colors = theme();
    for (int hour = 0; hour < HourBars::kHours; ++hour) {
        const QRect cell = cellRect(hour);
        painter.fillRect(cell, isDarkHour(hour) ? colors.subBackgroundDarkColor
                                                : colors.subBackgroundLiteColor);
        const QList<QColor> &bars = m_hours[hour];
        // The last task rests on the cell's bottom; the first is the topmost bar.
        for (qsizetype i = 0; i < bars.size(); ++i) {
            // bottom() is the last pixel row inside the cell, hence the + 1. With three tasks and
            // a height of 4 the bars start 12, 8 and 4 pixels above the lower edge.
            const int top = cell.bottom() + 1 - int(bars.size() - i) * m_barHeight;
            painter.fillRect(QRect(cell.left(), top, cell.width(), m_barHeight), bars.at(i));
        }
        painter.setPen(QPen(colors.subBackgroundBorderColor, 0.5));
        painter.setBrush(Qt::NoBrush);
        // Half the pen width on each side keeps the 0.5 pixel outline inside the cell.
        painter.drawRect(QRectF(cell).adjusted(0.25, 0.25, -0.25, -0.25));
    }

    const QRect strip = eventStrip();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // Centres the bar in the 12 pixels under the hour cells: it starts (12 + 4) / 2 = 8 pixels
    // above the strip's lower edge and leaves 4 free on either side.
    const double barTop = strip.bottom() + 1 - (kStripHeight + kEventBarHeight) / 2.0;
    for (const EventBar &bar : std::as_const(m_eventBars)) {
        painter.setBrush(bar.color);
        const double left = strip.left() + bar.span.start * strip.width();
        // An event without length has equal start and end fractions; the minimum of 2 pixels keeps
        // it visible.
        const double width = std::max(2.0, (bar.span.end - bar.span.start) * strip.width());
        painter.drawRoundedRect(QRectF(left, barTop, width, kEventBarHeight), 2, 2);
    }
    if (m_timeLine) {
        QColor red(Qt::red);
        red.setAlphaF(0.6f);
        const double x = strip.left() + *m_timeLine * strip.width() - 1;
        painter.fillRect(QRectF(x, strip.top(), 1, strip.height()), red);
    }
    painter.restore();

    QFont caption = font();
    caption.setPixelSize(11);
    painter.setFont(caption);
    painter.setPen(colors.subTextColor);
    const QStringList captions{QStringLiteral("6"), QStringLiteral("12"), QStringLiteral("6")};
    for (int i = 0; i < captions.size(); ++i) {
        // The captions sit at the quarters of the strip. At a width of 240 the centres are 60, 120
        // and 180, the left edges of hour cells 6, 12 and 18.
        const int centre = strip.left() + strip.width() * (i + 1) / 4;
        painter.drawText(QRect(centre - 18, strip.bottom() + 2, 36, kCaptionHeight),
                         Qt::AlignCenter, captions.at(i));
    }
}

} // namespace jv
