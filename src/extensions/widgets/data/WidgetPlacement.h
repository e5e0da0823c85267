// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QRect>

namespace jv::WidgetPlacement {

// Where a new widget of WANTED's size goes: at WANTED when that is free, else at the free place
// nearest to it beside, below or above a widget already there (GAP pixels apart), inside SCREEN
// (the available geometry). A new widget is never put over one that is already placed; where the
// screen has no free place left, it goes at WANTED kept on the screen.
QRect freePlace(const QRect &wanted, const QList<QRect> &taken, const QRect &screen, int gap = 12);

} // namespace jv::WidgetPlacement
