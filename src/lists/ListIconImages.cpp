// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListIconImages.h"

#include "PickerResults.h"
#include "model/ListIcons.h"
#include "window/SymbolIcons.h"

#include <QPainter>

namespace jv {

QPixmap ListIconImages::pixmap(int icon, const std::optional<QColor> &tint, int size)
{
    // The list icons are symbols bundled with the program, the same under every desktop theme;
    // untinted they take the palette's text colour.
    const QPixmap plain = SymbolIcons::pixmap(SymbolIcons::listIconName(icon), size);
    if (!tint || !tint->isValid() || !IconGrid::isTinted(icon))
        return plain;
    return tinted(plain, *tint);
}

QPixmap ListIconImages::tinted(const QPixmap &image, const QColor &color)
{
    if (image.isNull())
        return image;
    QPixmap copy = image;
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(copy.rect(), color);
    return copy;
}

} // namespace jv
