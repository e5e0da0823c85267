// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QQuickImageProvider>

namespace jv {

// The widgets' images for QML, "image://widgeticon/NAME/AARRGGBB": our own SVGs (the checks,
// the event glyphs, "IconRepeat") drawn in the given colour, and "symbol-NAME" for a symbol
// of the icon theme (a drawn glyph where the theme has none).
class WidgetIconProvider : public QQuickImageProvider
{
public:
    WidgetIconProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    static constexpr const char *kName = "widgeticon";
};

} // namespace jv
