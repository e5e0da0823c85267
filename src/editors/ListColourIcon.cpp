// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListColourIcon.h"

#include <QPainter>
#include <QPixmap>

namespace jv {

// Draws a smooth, filled ten-pixel circle on a transparent pixmap with a one-pixel margin on each
// side; an invalid colour gives grey.
QIcon ListColourIcon::dot(const QColor &colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour.isValid() ? colour : QColor(Qt::gray));
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return QIcon(pixmap);
}

} // namespace jv
