// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>
#include <QWidget>

namespace jv {

class MapTileSource;

// The location alarm's map, drawn by us: tiles from a `MapTileSource` or, without one (or
// before its tiles arrive), a plain grid; the pin at the centre, and the alarm's circle, shaded
// inside for arriving and outside (a gradient fading away from the circle) for leaving. The
// user drags to move and scrolls to zoom; the map then reports its new centre and its
// north-south span.
class MapView : public QWidget
{
    Q_OBJECT

public:
    static QColor pinColor();

    explicit MapView(QWidget *parent = nullptr);

    void setTileSource(MapTileSource *source);

    // Centres the map at the coordinate so that `spanMeters` fill its height (the editor's own
    // move; no signal).
    void setRegion(double latitude, double longitude, double spanMeters);
    double centerLatitude() const { return m_latitude; }
    double centerLongitude() const { return m_longitude; }
    double zoom() const { return m_zoom; }
    // The ground distance the map shows from its top to its bottom edge through the centre.
    double latitudeSpanMeters() const;
    // The degrees of latitude and longitude the map shows.
    double latitudeDelta() const;
    double longitudeDelta() const;

    void setPinVisible(bool visible);
    bool isPinVisible() const { return m_pinVisible; }
    void setCircle(double radiusMeters, bool inverse);
    void clearCircle();
    double circleRadius() const { return m_radius; }
    bool isInverse() const { return m_inverse; }

    // Moves the map by a screen offset or zooms by a step, as the user's drag or wheel does.
    void panBy(const QPoint &offset);
    void zoomBy(double steps);

    QSize sizeHint() const override { return {320, 220}; }

signals:
    void regionChangedByUser(double latitude, double longitude, double spanMeters);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintTilesOrGrid(QPainter &painter);
    void paintCircle(QPainter &painter);
    void paintPin(QPainter &painter);

    QPointer<MapTileSource> m_tiles;
    double m_latitude = 0;
    double m_longitude = 0;
    double m_zoom = 14;
    double m_spanOnResize = 0; // keeps the span the editor asked for across the first layout
    bool m_pinVisible = false;
    double m_radius = 0;
    bool m_inverse = false;
    bool m_dragging = false;
    QPoint m_lastDrag;
};

} // namespace jv
