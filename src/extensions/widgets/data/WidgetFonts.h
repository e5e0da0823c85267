// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <array>

namespace jv {

// The theme's font and the heat-map shades of the month calendar.
namespace WidgetFonts {

// The named family a theme's font name stands for at a weight ("Gill Sans" at bold is
// "GillSans-Bold"); empty for the system's own fonts ("System", "", "Rounded") and the
// generic "monospace" and "serif" for "Mono" and "New York". Exact, case-sensitive names.
QString namedFont(const QString &family, QFont::Weight weight);
// The font of that size and weight: the named family when fontconfig has it, else the
// system font.
QFont themeFont(const QString &family, qreal pointSize, QFont::Weight weight);
// Whether fontconfig knows a font of that family (or PostScript name).
bool fontconfigHas(const QString &family);

// Four shades from the one nearest `second` to the one nearest `first`, k fifths of the way
// from `second` towards `first` for k = 1..4, opaque; with an invalid colour, `first` at the
// opacities 0.4, 0.55, 0.7, 0.85.
std::array<QColor, 4> heatmapColors(const QColor &first, const QColor &second);

} // namespace WidgetFonts
} // namespace jv
