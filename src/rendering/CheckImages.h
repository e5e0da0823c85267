// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QColor;
class QPainter;
class QRectF;
class QString;

namespace jv::CheckImages {

// Draws a check image of the task rows centred in `rect`: "CheckOff"/"CheckOn" (a ring, or a
// filled disc with a tick in `background`), their "Box" forms (rounded squares) and "Thick"
// forms (a wider ring), and the event marks "CalEvent" (a bar) and "CalEvent2" (a dot), all in
// `color`. The task list, the reports, the Today widget and the icons made from them share it.
void draw(QPainter *painter, const QRectF &rect, const QString &name, const QColor &color,
          const QColor &background);

} // namespace jv::CheckImages
