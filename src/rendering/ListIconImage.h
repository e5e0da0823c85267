// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

namespace jv {

// The image of a list icon number: the icon theme's symbol for its name (with the bundled copy
// as the theme's fallback), or the program's own image for "CheckOn", "ListIconBasic",
// "ListIconAll" and "ListIconAll2". A name the theme lacks shows the basic list icon.
struct ListIconImage
{
    QIcon image;
    bool isSymbol = false;     // a one-colour symbol the caller tints
    bool isCircleIcon = false; // numbers below 200: the basic set and the circled symbols

    static ListIconImage forIcon(int icon);
};

} // namespace jv
