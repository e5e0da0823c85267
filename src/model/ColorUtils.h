// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QString>

namespace jv {

namespace calstore {
struct Calendar;
}

// List and calendar colours are stored and compared as six hex digits, red, green, blue
// ("27455F"); the form carries no alpha.

// The colour of an item or calendar that has none: 39, 69, 95.
QColor defaultItemColor();

// The six-digit form: each channel times 255, cut toward zero (0.5 gives 7F), upper case.
QString hashString(const QColor &color);

// The red, green and blue channels of a colour (converted to RGB) as 0-255, cut toward zero.
struct Rgb255
{
    int red = 0;
    int green = 0;
    int blue = 0;
};
Rgb255 rgb255(const QColor &color);

// The colour of a six-digit text, either case; an optional "0x" and leading white space are
// accepted and the scan stops at the first character that is no hex digit. A text of another
// length gives grey, one without leading digits black.
QColor colorFromHex(const QString &text);

// True when both texts have six characters and every channel differs by 0 or 1.
bool hexColorsSimilar(const QString &a, const QString &b);

// The colour of a calendar, or the default item colour when it has none; an item without a
// calendar (nullptr) has the default colour too.
QColor calendarColor(const calstore::Calendar *calendar);

// The contrast of two colours as the accessibility guidelines measure it: (L1 + 0.05) /
// (L2 + 0.05) of their relative luminances, from 1 (the same) to 21 (black on white). Text wants
// 4.5 against its background, the state of a control (a selected segment, a box's frame) 3.
double contrastRatio(const QColor &a, const QColor &b);
// `colour` with its hue and saturation kept, made lighter or darker (away from `background`)
// just enough to reach `ratio` against it; as it is when it reaches it already. Every text and
// icon drawn in a colour of its own (a list's colour, the overdue red, a date's blue) goes
// through it against what it is drawn on, in the light and in the dark theme. A translucent
// colour is taken as it shows on the background, and given back opaque.
QColor withContrast(const QColor &colour, const QColor &background, double ratio);

// The contrast body text needs against its background, and what icons, marks and large text
// need.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kIconContrast = 3.0;

// What is seen of `over` (with its alpha) painted on the opaque `under`.
QColor blended(const QColor &over, const QColor &under);

} // namespace jv
