// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/FavoritesWidgetProvider.h"

#include "extensions/widgets/data/FavouriteHelpers.h"

namespace jv::FavoritesWidgetProvider {

// Builds the favourites widgets' timeline directly from the configuration, without callbacks or
// waiting. The kind gives the size, with small as the fallback, and the size decides whether one
// list option or eight numbered ones are read. The result is a single entry whose favourites list
// is filled in either case, which the layout relies on. The placeholder bypasses the configuration
// and uses the sample favourites.
std::optional<FavoritesWidgetSize> sizeForKind(const QString &kind)
{
    if (kind == QLatin1String("com.lumbrook.jorvane.JVWidget.favorites"))
        return FavoritesWidgetSize::small;
    if (kind == QLatin1String("com.lumbrook.jorvane.JVWidget.favorites.medium"))
        return FavoritesWidgetSize::medium;
    return std::nullopt;
}

int modeFromIdentifier(const std::optional<QString> &identifier)
{
    // The || binds tighter than the conditional, so an unset identifier gives 1 before anything is
    // dereferenced.
    return !identifier || *identifier == QLatin1String("a") ? 1 : 2;
}

int colorFromIdentifier(const std::optional<QString> &identifier)
{
    // The unset case is settled here, which makes the plain dereference in the last line valid.
    if (!identifier || *identifier == QLatin1String("a"))
        return 1;
    return *identifier == QLatin1String("b") ? 2 : 3;
}

FavoritesEntry placeholder(const QDateTime &now)
{
    FavoritesEntry entry;
    entry.date = now;
    entry.favsArray = FavouriteHelpers::defaultFavorites();
    return entry;
}

FavoritesEntry entry(FavoritesWidgetSize size, const WidgetConfig &config, const QDateTime &now)
{
    FavoritesEntry entry;
    entry.date = now;
    entry.mode = modeFromIdentifier(config.identifier(QStringLiteral("mode")));
    entry.color = colorFromIdentifier(config.identifier(QStringLiteral("color")));
    entry.theme = config.identifier(QStringLiteral("themeId")).value_or(QStringLiteral("z"));
    entry.themeDark =
        config.identifier(QStringLiteral("themeDarkId")).value_or(QStringLiteral("z"));
    // An unset option is passed on as an empty identifier, and the helper's answer is taken as it
    // is, so the list has exactly one element.
    if (size == FavoritesWidgetSize::small) {
        entry.favsArray = {FavouriteHelpers::favoriteForIdentifier(
            config.identifier(QStringLiteral("list")).value_or(QString()))};
        return entry;
    }
    // Option names count from 1, "list1" to "list8". Slots without a favourite are skipped and
    // later ones move up: with only slots 1 and 3 filled, the entry holds two neighbouring
    // favourites and no gap.
    for (int slot = 1; slot <= 8; ++slot) {
        const QVariantMap favourite = FavouriteHelpers::favoriteForOption(
            config.identifier(QStringLiteral("list") + QString::number(slot)));
        if (!favourite.isEmpty())
            entry.favsArray.append(favourite);
    }
    // Keeps the list from being empty when all eight slots were skipped, so the medium widget has
    // at least one button to draw.
    if (entry.favsArray.isEmpty())
        entry.favsArray.append(FavouriteHelpers::defaultFavorites().first());
    return entry;
}

Timeline<FavoritesEntry> timeline(const WidgetConfig &config, const QDateTime &now)
{
    Timeline<FavoritesEntry> timeline;
    // reloadAfter is left untouched, so this timeline names no time for its own renewal.
    timeline.entries.append(
        entry(sizeForKind(config.kind).value_or(FavoritesWidgetSize::small), config, now));
    return timeline;
}

} // namespace jv::FavoritesWidgetProvider
