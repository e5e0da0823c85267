// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPixmap>

#include <optional>

namespace jv {

// The image of a list icon number from the icon theme, tinted with a list colour (icons 19 and
// 20 keep their own colours).
class ListIconImages
{
public:
    static QPixmap pixmap(int icon, const std::optional<QColor> &tint, int size);
    // A copy whose opaque pixels take the colour; transparent pixels stay transparent.
    static QPixmap tinted(const QPixmap &image, const QColor &color);
};

} // namespace jv
