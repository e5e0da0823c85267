// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QQuickImageProvider>
#include <QString>

namespace jv {

// The favourites widgets' icons for QML, "image://favouriteicon/IMAGENAME/RRGGBB": a list
// icon's image name (`listIconImageName`) drawn from the bundled symbols in the given colour
// (a symbol drawn in several colours keeps its own); the desktop theme's icon of that name,
// tinted, where the bundle has none.
class FavouriteIconProvider : public QQuickImageProvider
{
public:
    FavouriteIconProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    static constexpr const char *kName = "favouriteicon";
    // The source a QML Image takes for an image name in a colour.
    static QString source(const QString &imageName, const QColor &color);
    // The picture itself, for the view and for tests.
    static QImage image(const QString &imageName, const QColor &color, const QSize &size);
};

} // namespace jv
