// SPDX-License-Identifier: GPL-3.0-or-later

#include "DetailLocationMap.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace jv {

DetailLocationMap::DetailLocationMap(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("locationMap"));
    setMinimumHeight(110);
    setCursor(Qt::PointingHandCursor);
}

void DetailLocationMap::setLocation(const QString &title, double latitude, double longitude,
                                    double radius, bool leaving)
{
    m_title = title;
    m_latitude = latitude;
    m_longitude = longitude;
    // Stored already resolved, so radius() returns 100 for a task saved with 0.
    m_radius = effectiveRadius(radius);
    m_leaving = leaving;
    update();
}

QString DetailLocationMap::mapAddress(double latitude, double longitude)
{
    // 17 significant digits are enough to give back the same double, and QString::number writes a
    // decimal point whatever the user's locale.
    const QString lat = QString::number(latitude, 'g', 17);
    const QString lon = QString::number(longitude, 'g', 17);
    // Each placeholder appears twice, for the marker and for the map's centre, and arg fills both.
    return QStringLiteral("https://www.openstreetmap.org/?mlat=%1&mlon=%2#map=18/%1/%2")
        .arg(lat, lon);
}

void DetailLocationMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset lines the frame up with pixel centres. The clip below keeps the grid
    // inside the rounded corners.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(area, 8, 8);
    painter.setClipPath(frame);
    painter.fillRect(area, QColor(238, 236, 229));
    painter.setPen(QPen(QColor(222, 219, 210), 1));
    for (int x = 0; x < width(); x += 20)
        painter.drawLine(x, 0, x, height());
    for (int y = 0; y < height(); y += 20)
        painter.drawLine(0, y, width(), y);

    // The region is four radii across its smaller side.
    const QPointF centre = area.center();
    // The circle's size follows the widget and not m_radius: at 260 by 130 the area is 259 by 129
    // and r is 32.25, for 50 m as for 500 m.
    const double r = std::min(area.width(), area.height()) / 4.0;
    const QColor blue(115, 178, 215);
    if (m_leaving) {
        // The gradient reaches 1.5 r, so its stop at 1 / 1.5 lies on the circle's edge; from there
        // the blue fades out and is gone at 1.5 r.
        QRadialGradient gradient(centre, r * 1.5);
        gradient.setColorAt(0, QColor(115, 178, 215, 128));
        gradient.setColorAt(1.0 / 1.5, QColor(115, 178, 215, 128));
        gradient.setColorAt(1, QColor(255, 255, 255, 0));
        QPainterPath outside;
        outside.addRect(area);
        outside.addEllipse(centre, r, r);
        // With the odd-even rule the ellipse inside the rectangle becomes a hole, which leaves the
        // inside of the circle unshaded.
        outside.setFillRule(Qt::OddEvenFill);
        painter.fillPath(outside, gradient);
    } else {
        QRadialGradient gradient(centre, r);
        gradient.setColorAt(0, QColor(255, 255, 255, 64));
        gradient.setColorAt(1, QColor(115, 178, 215, 128));
        painter.setBrush(gradient);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre, r, r);
    }
    // Without this reset the outline would fill the circle a second time with the arriving
    // gradient.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(39, 69, 95), 1.0));
    painter.drawEllipse(centre, r, r);

    // The pin.
    painter.setPen(QPen(QColor(39, 69, 95), 2));
    // The stem's foot is the place itself; the head, of radius 5 around a point 17 up, spans 12 to
    // 22 above it.
    painter.drawLine(centre, centre - QPointF(0, 14));
    painter.setBrush(QColor(39, 69, 95));
    painter.drawEllipse(centre - QPointF(0, 17), 5, 5);

    if (!m_title.isEmpty()) {
        // The title is drawn without the clip so that the rounded corner cannot cut its first
        // letters.
        painter.setClipping(false);
        const QRect label = rect().adjusted(8, 0, -8, -6);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(label, Qt::AlignBottom | Qt::AlignLeft,
                         fontMetrics().elidedText(m_title, Qt::ElideRight, label.width()));
    }
}

void DetailLocationMap::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed, even with the pointer elsewhere, so
    // dragging off the map before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace jv
