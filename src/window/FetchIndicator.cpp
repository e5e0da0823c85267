// SPDX-License-Identifier: GPL-3.0-or-later

#include "FetchIndicator.h"

#include <QPainter>
#include <QTimer>

namespace jv {

FetchIndicator::FetchIndicator(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("fetchIndicator"));
    setToolTip(tr("Loading..."));
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees make a turn, just under a second at 80 ms a step; 330 wraps
        // to 0.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void FetchIndicator::start()
{
    m_timer->start();
}

void FetchIndicator::stop()
{
    m_timer->stop();
}

bool FetchIndicator::isAnimating() const
{
    return m_timer->isActive();
}

void FetchIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::WindowText), 2.0);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
    // Qt measures arcs in sixteenths of a degree, anticlockwise. The minus sign therefore turns
    // the spinner clockwise, and a span of 270 leaves a quarter open.
    painter.drawArc(box, -m_angle * 16, 270 * 16);
}

} // namespace jv
