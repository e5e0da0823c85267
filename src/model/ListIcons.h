// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace jv {

// A list's icon number names the image the sidebar draws. Numbers 0-20 are the basic set,
// 100-169 filled symbols in a circle, 200-426 plain symbols; every other number gives
// "ListIconBasic". The names are the design's own: asset names ("CheckOn", "ListIconHigh" ...)
// or, with `symbols`, symbol names ("flag.circle.fill" ...). "CheckOn", "ListIconBasic",
// "ListIconAll" and "ListIconAll2" are asset names in both modes.
QString listIconImageName(int icon, bool symbols);
// Whether the icon is drawn as a circle (the basic set, the circled symbols and every number
// below 200 that shows the basic icon), for the point size its symbol is drawn at.
inline bool listIconIsCircle(int icon)
{
    return icon < 200;
}

// On the desktop the images are icons of a freedesktop icon theme (Debian's breeze-icon-theme),
// bundled with the program under their theme names (resources/symbols). Every image name above
// maps to an icon of that theme; a name without one gives the fallback, so every number shows
// something sensible.
inline constexpr const char *kListIconTheme = "breeze";
inline constexpr const char *kListIconFallback = "view-list-details";

// The theme icon for an image name of `listIconImageName`.
QString listIconThemeName(const QString &imageName);
// The theme icon of an icon number (by its symbol name).
QString listIconThemeName(int icon);

// Every image name that has a theme icon of its own, for checks against the installed theme.
QStringList listIconMappedImageNames();

} // namespace jv
