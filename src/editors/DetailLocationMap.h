// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

namespace jv {

// The small map of a task's location alarm: a region four radii across around the place, the
// circle of the radius shaded inside (arriving) or from its edge outward (leaving), and a pin.
// It draws no map tiles; a click asks to open the place in a map.
class DetailLocationMap : public QWidget
{
    Q_OBJECT

public:
    explicit DetailLocationMap(QWidget *parent = nullptr);

    // A radius of 0 (or less) stands for 100 m.
    void setLocation(const QString &title, double latitude, double longitude, double radius,
                     bool leaving);
    static double effectiveRadius(double radius) { return radius > 0 ? radius : 100.0; }
    // The address a click opens: the place on the map site, zoomed in.
    static QString mapAddress(double latitude, double longitude);
    double radius() const { return m_radius; }
    bool leaving() const { return m_leaving; }

    QSize sizeHint() const override { return {260, 130}; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_title;
    double m_latitude = 0;
    double m_longitude = 0;
    double m_radius = 100;
    bool m_leaving = false;
};

} // namespace jv
