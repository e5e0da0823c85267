// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace jv {

// What the favourites widgets need of a stored favourite ("jvFavs", written by the favourites
// editor and only read here): finding it by its "favID", the address its button opens, and
// the title, icon and colour it shows.
namespace FavouriteHelpers {

// The stored favourite whose "favID" is `identifier` (the first in stored order); otherwise
// the "New Task" favourite (icon 200, type 1, no colour). A "jvFavs" that is not an array of
// dictionaries holds none.
QVariantMap favoriteForIdentifier(const QString &identifier);
// One slot of the medium widget: the stored favourite of the chosen option's identifier, or
// an empty dictionary for no choice, an empty identifier, the None choice "00" or a favourite
// that no longer exists.
QVariantMap favoriteForOption(const std::optional<QString> &identifier);

// The address the favourite's button opens (`FavouriteUrls::url`).
QUrl favoriteURL(const QVariantMap &favourite);

struct DisplayValues
{
    QString title;          // "title", or empty
    QString iconName;       // the list icon's image name of "icon" (0 when absent), symbols on
    QColor color;           // "colorHash"; grey when not six characters; orange without one
    bool assetIcon = false; // one of the four asset images, drawn larger than a symbol
};
DisplayValues favoriteDisplayValues(const QVariantMap &favourite);

// The four image names that are the widget's own pictures rather than symbols.
bool isAssetIconName(const QString &imageName);

// The eight sample favourites of placeholders and snapshots, all new-task favourites; the
// first, "New Task" (icon 200, no colour), is the one a widget without a favourite shows.
const QList<QVariantMap> &defaultFavorites();

} // namespace FavouriteHelpers
} // namespace jv
