// SPDX-License-Identifier: GPL-3.0-or-later

#include "rendering/CheckImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <algorithm>

namespace jv::CheckImages {

// Picks a shape from the parts of `name` and paints it in proportion to the largest square centred
// in `rect`, so one routine serves every size. Event marks are finished in an early branch; the
// other names go on to a ring or rounded square, with a tick last when on. Both ways out restore
// the painter's state. A name that matches no part gives a plain ring.
void draw(QPainter *painter, const QRectF &rect, const QString &name, const QColor &color,
          const QColor &background)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The shorter side keeps the shape undistorted: a 40 by 20 `rect` gives a 20 by 20 box
    // starting 10 from the left.
    const qreal d = std::min(rect.width(), rect.height());
    const QRectF box(rect.center().x() - d / 2, rect.center().y() - d / 2, d, d);
    if (name.startsWith(QLatin1String("CalEvent"))) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        // Insets of 0.3 leave a dot 0.4 of the side wide, 8 for a side of 20.
        if (name == QLatin1String("CalEvent2"))
            painter->drawEllipse(box.adjusted(d * 0.3, d * 0.3, -d * 0.3, -d * 0.3));
        else
            painter->drawRoundedRect(
                QRectF(box.center().x() - d * 0.09, box.top() + d * 0.1, d * 0.18, d * 0.8),
                d * 0.09, d * 0.09);
        painter->restore();
        return;
    }
    const bool on = name.startsWith(QLatin1String("CheckOn"));
    const bool boxed = name.endsWith(QLatin1String("Box"));
    const bool thick = name.endsWith(QLatin1String("Thick"));
    QPen pen(color, thick ? d * 0.14 : d * 0.08);
    painter->setPen(pen);
    painter->setBrush(on ? QBrush(color) : QBrush(Qt::NoBrush));
    // A pen paints half its width outside the outline, so the shape shrinks by that half to stay
    // within the box: for a side of 20 the thin pen is 1.6 and the inset 0.8.
    const QRectF shape =
        box.adjusted(pen.widthF() / 2, pen.widthF() / 2, -pen.widthF() / 2, -pen.widthF() / 2);
    if (boxed)
        painter->drawRoundedRect(shape, d * 0.2, d * 0.2);
    else
        painter->drawEllipse(shape);
    if (on) {
        QPainterPath tick;
        tick.moveTo(box.left() + d * 0.28, box.top() + d * 0.52);
        tick.lineTo(box.left() + d * 0.44, box.top() + d * 0.68);
        tick.lineTo(box.left() + d * 0.73, box.top() + d * 0.35);
        // The tick comes after the fill and in `background`, so it stands out from the disc.
        painter->setPen(QPen(background, d * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    }
    painter->restore();
}

} // namespace jv::CheckImages
