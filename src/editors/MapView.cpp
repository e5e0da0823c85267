// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/MapView.h"

#include "editors/LocationGeometry.h"
#include "editors/MapTileSource.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QWheelEvent>

#include <cmath>

namespace jv {

// Keeps a centre coordinate and a fractional zoom and paints the whole map from them: tiles or
// grid first, then the circle, then the pin, the last two at the widget's middle. setRegion and
// resizeEvent derive the zoom from a span in metres, while panBy and zoomBy change the centre or
// the zoom directly, drop that span and report the new region by signal. The mouse and wheel
// handlers turn events into panBy and zoomBy calls.
QColor MapView::pinColor()
{
    return QColor(39, 69, 95);
}

MapView::MapView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mapView"));
    setMinimumSize(200, 150);
    setCursor(Qt::OpenHandCursor);
    // Qt then skips erasing the background, so paintEvent must cover the whole widget; the fill in
    // paintTilesOrGrid does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapView::setTileSource(MapTileSource *source)
{
    // Cutting the old source first also keeps a repeated call with the same source from connecting
    // it twice.
    if (m_tiles)
        disconnect(m_tiles, nullptr, this, nullptr);
    m_tiles = source;
    // The repaint asks the source for its tiles again and now finds the one that arrived.
    if (source)
        connect(source, &MapTileSource::tileArrived, this, qOverload<>(&QWidget::update));
    update();
}

void MapView::setRegion(double latitude, double longitude, double spanMeters)
{
    // The Mercator projection runs to infinity at the poles, so the centre is kept within 85
    // degrees.
    m_latitude = std::clamp(latitude, -85.0, 85.0);
    m_longitude = longitude;
    // The height may still change in the first layout, so the span is kept for resizeEvent to work
    // out the zoom again.
    m_spanOnResize = spanMeters;
    m_zoom = LocationGeometry::zoomForSpan(m_latitude, spanMeters, height());
    update();
}

void MapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Zero means the user has moved the map, or no span was set: the zoom then stays and a resize
    // shows more or less ground.
    if (m_spanOnResize > 0)
        m_zoom = LocationGeometry::zoomForSpan(m_latitude, m_spanOnResize, height());
}

double MapView::latitudeSpanMeters() const
{
    return LocationGeometry::spanMetersForLatitudeDelta(m_latitude, latitudeDelta());
}

double MapView::latitudeDelta() const
{
    // The projection stretches with latitude, so both edges are turned back into coordinates
    // instead of multiplying the height by a fixed factor.
    const QPointF centre = LocationGeometry::worldPixel(m_latitude, m_longitude, m_zoom);
    double north = 0;
    double south = 0;
    LocationGeometry::coordinateAt(centre - QPointF(0, height() / 2.0), m_zoom, &north, nullptr);
    LocationGeometry::coordinateAt(centre + QPointF(0, height() / 2.0), m_zoom, &south, nullptr);
    return north - south;
}

double MapView::longitudeDelta() const
{
    // Longitude is linear across the world's width: at zoom 2 the world is four tiles wide, so a
    // widget one tile wide shows 90 degrees.
    return width() / (LocationGeometry::tileSize * std::pow(2.0, m_zoom)) * 360.0;
}

void MapView::setPinVisible(bool visible)
{
    m_pinVisible = visible;
    update();
}

void MapView::setCircle(double radiusMeters, bool inverse)
{
    m_radius = radiusMeters;
    m_inverse = inverse;
    update();
}

void MapView::clearCircle()
{
    m_radius = 0;
    update();
}

void MapView::panBy(const QPoint &offset)
{
    // The centre moves against the drag, so the ground follows the cursor. World pixels at m_zoom
    // are screen pixels, so the offset needs no scaling.
    const QPointF centre = LocationGeometry::worldPixel(m_latitude, m_longitude, m_zoom);
    LocationGeometry::coordinateAt(centre - QPointF(offset), m_zoom, &m_latitude, &m_longitude);
    // Otherwise the next resize would jump back to the zoom of the editor's span.
    m_spanOnResize = 0;
    update();
    emit regionChangedByUser(m_latitude, m_longitude, latitudeSpanMeters());
}

void MapView::zoomBy(double steps)
{
    const double zoom =
        std::clamp(m_zoom + steps, LocationGeometry::minimumZoom, LocationGeometry::maximumZoom);
    // At either limit nothing changes, so there is no repaint and no signal.
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    m_spanOnResize = 0;
    update();
    emit regionChangedByUser(m_latitude, m_longitude, latitudeSpanMeters());
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_lastDrag = event->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint now = event->position().toPoint();
    const QPoint offset = now - m_lastDrag;
    // Each offset counts from the previous event's rounded position, so rounding errors do not add
    // up over a long drag.
    m_lastDrag = now;
    if (!offset.isNull())
        panBy(offset);
}

void MapView::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
}

void MapView::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    // Only the direction counts: each event zooms half a level, however large its delta.
    if (delta != 0)
        zoomBy(delta > 0 ? 0.5 : -0.5);
    event->accept();
}

void MapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTilesOrGrid(painter);
    paintCircle(painter);
    paintPin(painter);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    // The outline's right and bottom lines fall one pixel outside the rectangle given, hence the
    // smaller one.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void MapView::paintTilesOrGrid(QPainter &painter)
{
    // Tiles exist for whole zooms only, so the nearest is drawn scaled: zoom 14.4 shows the tiles
    // of 14 at about 1.32 times their size.
    const int tileZoom = int(std::round(m_zoom));
    const double scale = std::pow(2.0, m_zoom - tileZoom);
    const double shown = LocationGeometry::tileSize * scale;
    const QPointF centre = LocationGeometry::worldPixel(m_latitude, m_longitude, tileZoom) * 1.0;
    // The world pixel (at the tile zoom) of the widget's top-left corner.
    const QPointF origin = centre - QPointF(width() / 2.0, height() / 2.0) / scale;
    const int tilesPerSide = 1 << tileZoom;

    painter.fillRect(rect(), QColor(236, 234, 228));
    // Left of or above the world the origin is negative; floor gives tile -1 for half a tile
    // outside, where a plain cast would give 0.
    const int firstX = int(std::floor(origin.x() / LocationGeometry::tileSize));
    const int firstY = int(std::floor(origin.y() / LocationGeometry::tileSize));
    const int countX = int(std::ceil(width() / shown)) + 2;
    const int countY = int(std::ceil(height() / shown)) + 2;
    for (int ty = firstY; ty < firstY + countY; ++ty) {
        for (int tx = firstX; tx < firstX + countX; ++tx) {
            const QRectF target((tx * LocationGeometry::tileSize - origin.x()) * scale,
                                (ty * LocationGeometry::tileSize - origin.y()) * scale, shown,
                                shown);
            // The world ends at north and south, so these rows get a plain colour and no tile is
            // requested.
            if (ty < 0 || ty >= tilesPerSide) {
                painter.fillRect(target, QColor(200, 214, 226));
                continue;
            }
            // East and west wrap round. The remainder of a negative number is negative in C++,
            // hence the addition: with 4 tiles, -1 becomes 3.
            const int wrappedX = ((tx % tilesPerSide) + tilesPerSide) % tilesPerSide;
            const QImage image = m_tiles ? m_tiles->tile(tileZoom, wrappedX, ty) : QImage();
            if (!image.isNull()) {
                painter.drawImage(target, image);
                continue;
            }
            // The grid: every tile's edges, and finer lines inside.
            painter.setPen(QPen(QColor(214, 211, 203), 1));
            for (int i = 1; i < 4; ++i) {
                const double step = shown * i / 4.0;
                painter.drawLine(QPointF(target.left() + step, target.top()),
                                 QPointF(target.left() + step, target.bottom()));
                painter.drawLine(QPointF(target.left(), target.top() + step),
                                 QPointF(target.right(), target.top() + step));
            }
            painter.setPen(QPen(QColor(190, 186, 176), 1));
            painter.drawRect(target);
        }
    }
}

void MapView::paintCircle(QPainter &painter)
{
    if (m_radius <= 0)
        return;
    // The scale at the centre's latitude serves for the whole circle: 500 m at 5 m per pixel gives
    // a radius of 100 pixels.
    const double pixels = m_radius / LocationGeometry::metersPerPixel(m_latitude, m_zoom);
    const QPointF centre(width() / 2.0, height() / 2.0);
    QColor fill = pinColor();
    fill.setAlphaF(0.25);
    QPainterPath circle;
    circle.addEllipse(centre, pixels, pixels);
    if (m_inverse) {
        // Leaving: shade the outside, strongest at the circle and fading outwards.
        QPainterPath outside;
        outside.addRect(rect());
        outside = outside.subtracted(circle);
        // The gradient reaches at least the corners. In a 320 by 220 widget a 40-pixel circle gets
        // a reach of about 194, with the strongest shade at 0.21 of it.
        const double reach = std::max(pixels * 3.0, std::hypot(width(), height()) / 2.0);
        QRadialGradient gradient(centre, reach);
        QColor strong = fill;
        strong.setAlphaF(0.35);
        QColor faint = fill;
        faint.setAlphaF(0.08);
        gradient.setColorAt(std::clamp(pixels / reach, 0.0, 1.0), strong);
        gradient.setColorAt(1.0, faint);
        painter.fillPath(outside, gradient);
    } else {
        painter.fillPath(circle, fill);
    }
    painter.setPen(QPen(pinColor(), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(circle);
}

void MapView::paintPin(QPainter &painter)
{
    if (!m_pinVisible)
        return;
    // The tip marks the coordinate, not the head 22 pixels above it.
    const QPointF tip(width() / 2.0, height() / 2.0);
    const QPointF head = tip - QPointF(0, 22);
    painter.setPen(QPen(pinColor().darker(130), 2));
    painter.drawLine(tip, head);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(pinColor());
    painter.drawEllipse(head, 7, 7);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(tip, 3, 1.5);
}

} // namespace jv
