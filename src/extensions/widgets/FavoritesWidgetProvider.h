// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/WidgetConfig.h"
#include "extensions/widgets/data/WidgetTimeline.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include <optional>

namespace jv {

// One entry of the small and medium favourites widgets: the favourites shown (never empty;
// the small widget shows the first), the look of the buttons and the two theme identifiers.
struct FavoritesEntry
{
    QDateTime date;
    int mode = 1;  // 1 icon and title, 2 icon only
    int color = 1; // 1 Default, 2 Mono, 3 Fill
    QString theme;
    QString themeDark;
    QList<QVariantMap> favsArray;
};

enum class FavoritesWidgetSize { small, medium };

// The timeline provider of the favourites widgets: it reads the widget's configured intent and
// "jvFavs" afresh each time and waits for nothing; the timeline holds one entry and is never
// asked for again on its own (a configuration change, a reload stamp or Refresh asks again).
namespace FavoritesWidgetProvider {

std::optional<FavoritesWidgetSize> sizeForKind(const QString &kind);

// "a" gives 1; any other identifier, the empty one included, 2; no choice 1.
int modeFromIdentifier(const std::optional<QString> &identifier);
// "a" gives 1, "b" 2, any other identifier 3; no choice 1.
int colorFromIdentifier(const std::optional<QString> &identifier);

// The placeholder and the gallery's snapshot: the eight sample favourites, mode and colour 1,
// no theme.
FavoritesEntry placeholder(const QDateTime &now);
// The entry of a configured widget. Small: the favourite of "list" (the "New Task" favourite
// when it names none). Medium: the favourites of "list1" to "list8" in order, without the
// empty, None and deleted ones; the "New Task" sample when none is left.
FavoritesEntry entry(FavoritesWidgetSize size, const WidgetConfig &config, const QDateTime &now);
Timeline<FavoritesEntry> timeline(const WidgetConfig &config, const QDateTime &now);

} // namespace FavoritesWidgetProvider
} // namespace jv
