// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/FavouriteHelpers.h"

#include "model/FavouriteUrls.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/ListIcons.h"
#include "model/SettingsKeys.h"

#include <QCoreApplication>

#include <climits>

namespace jv::FavouriteHelpers {

namespace {

// Looks up stored favourites and turns them into what a widget button needs: an address, a title,
// an icon and a colour. The two lookups share `stored` and differ in their answer to a miss: one
// gives a usable "New Task" favourite, the other an empty dictionary. Favourites stay plain
// dictionaries throughout, so each value's type is checked where it is read.
const QString kFavID = QStringLiteral("favID");

QList<QVariantMap> storedFavourites()
{
    return SettingsValue::mapList(JVUser::shared().object(SettingsKey::jvFavs))
        .value_or(QList<QVariantMap>());
}

// A "favID" that is not text is passed over, even if its value would convert to the same
// characters. The settings are read on each call, so an edited favourite is found without any
// reset.
std::optional<QVariantMap> stored(const QString &identifier)
{
    for (const QVariantMap &favourite : storedFavourites()) {
        const QVariant favID = favourite.value(kFavID);
        if (SettingsValue::isText(favID) && favID.toString() == identifier)
            return favourite;
    }
    return std::nullopt;
}

QVariantMap newTaskFavourite(const QString &title, int icon, const char *colorHash)
{
    QVariantMap favourite{{QStringLiteral("identifier"), QString()},
                          {QStringLiteral("icon"), qint64(icon)},
                          {QStringLiteral("type"), qint64(1)},
                          {QStringLiteral("title"), title}};
    // Without a hash the key is left out rather than stored empty, because the colour lookup
    // treats a missing colour and a malformed one differently.
    if (colorHash)
        favourite.insert(QStringLiteral("colorHash"), QString::fromLatin1(colorHash));
    return favourite;
}

} // namespace

QVariantMap favoriteForIdentifier(const QString &identifier)
{
    if (std::optional<QVariantMap> found = stored(identifier))
        return *found;
    return newTaskFavourite(QCoreApplication::translate("FavouriteHelpers", "New Task"), 200,
                            nullptr);
}

QVariantMap favoriteForOption(const std::optional<QString> &identifier)
{
    // Checked before the search, as an empty identifier would otherwise match a stored favourite
    // whose "favID" is empty text. The None choice needs no case of its own: it is simply not
    // found.
    if (!identifier || identifier->isEmpty())
        return {};
    return stored(*identifier).value_or(QVariantMap());
}

QUrl favoriteURL(const QVariantMap &favourite)
{
    return FavouriteUrls::url(favourite);
}

bool isAssetIconName(const QString &imageName)
{
    static const QStringList assets{QStringLiteral("CheckOn"), QStringLiteral("ListIconBasic"),
                                    QStringLiteral("ListIconAll"), QStringLiteral("ListIconAll2")};
    return assets.contains(imageName);
}

DisplayValues favoriteDisplayValues(const QVariantMap &favourite)
{
    DisplayValues values;
    const QVariant title = favourite.value(QStringLiteral("title"));
    values.title = SettingsValue::isText(title) ? title.toString() : QString();
    const std::optional<qint64> icon =
        SettingsValue::integer(favourite.value(QStringLiteral("icon")));
    // The range is checked before narrowing to int: 4294967496 could otherwise wrap to 200 and
    // show that icon. Out of range, absent or not an integer, the number becomes 0.
    const int number = icon && *icon >= INT_MIN && *icon <= INT_MAX ? int(*icon) : 0;
    values.iconName = listIconImageName(number, true);
    // Judged from the final image name, so it has to follow the icon lookup.
    values.assetIcon = isAssetIconName(values.iconName);
    values.color = FavouriteUrls::color(favourite);
    return values;
}

// Built on the first call and kept for the rest of the process, so the returned reference stays
// valid.
const QList<QVariantMap> &defaultFavorites()
{
    // The titles are the samples' own, not translated.
    static const QList<QVariantMap> favourites{
        newTaskFavourite(QStringLiteral("New Task"), 200, nullptr),
        newTaskFavourite(QStringLiteral("Shopping"), 210, "FF0000"),
        newTaskFavourite(QStringLiteral("New Errand"), 203, "FFCCCC"),
        newTaskFavourite(QStringLiteral("New Doc"), 205, "003300"),
        newTaskFavourite(QStringLiteral("Clipboard"), 232, "3300CC"),
        newTaskFavourite(QStringLiteral("Today"), 238, "33FFCC"),
        newTaskFavourite(QStringLiteral("Goals"), 295, "FFFF00"),
        newTaskFavourite(QStringLiteral("Reports"), 235, "3366FF"),
    };
    return favourites;
}

} // namespace jv::FavouriteHelpers
