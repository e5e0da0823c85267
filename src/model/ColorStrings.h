// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QString>

namespace jv::ColorStrings {

// The colour as "{r, g, b, a}" with three decimals each ("{1.000, 0.500, 0.250, 1.000}"), in
// the RGB colour space.
QString colorString(const QColor &color);

// The colour of such a text. Text without the braces or without exactly four pieces separated
// by ", " gives white; a piece that is no number counts as 0. Never fails.
QColor colorFromString(const QString &text);

} // namespace jv::ColorStrings
