// SPDX-License-Identifier: GPL-3.0-or-later

// The favourites widgets as `jorvane-widgets --render` draws them: the small widget in its
// three looks (Default, Icon Only, Fill) and the medium widget with five favourites (three
// columns, the second row ending in an empty cell).

#include "ScreenSet.h"
#include "extensions/widgets/FavoritesWidgetView.h"
#include "extensions/widgets/WidgetWindow.h"
#include "platform/Clock.h"

namespace {

// Turns each row of a table into a widget configuration and a favourites entry, has the view
// compute a layout from both, and hands that layout to a fresh window which the shooter saves. The
// outer loop walks the five rows and the inner one the light and dark schemes, so a run asks for
// ten images. Results are gathered in one flag, and a failed save does not stop the rest.
QVariantMap screenFavourite(const char *title, qint64 icon, const char *colorHash, qint64 type)
{
    // The title also serves as favID, so two favourites with the same title would share an ID.
    QVariantMap favourite{{QStringLiteral("favID"), QString::fromLatin1(title)},
                          {QStringLiteral("title"), QString::fromLatin1(title)},
                          {QStringLiteral("icon"), icon},
                          {QStringLiteral("type"), type},
                          {QStringLiteral("identifier"), QStringLiteral("L-inbox")},
                          {QStringLiteral("view"), qint64(0)}};
    // A null hash leaves the key out of the map instead of storing an empty string; "New Task"
    // takes this path.
    if (colorHash)
        favourite.insert(QStringLiteral("colorHash"), QString::fromLatin1(colorHash));
    return favourite;
}

bool renderFavoritesWidgetScreens(screenshots::Shooter &shooter)
{
    const QList<QVariantMap> favourites{
        screenFavourite("Inbox", 210, "27455F", 0),
        screenFavourite("Groceries", 203, "E0533A", 1),
        screenFavourite("Today", 238, "2E9E6A", 4),
        screenFavourite("Goals", 295, "D9A400", 2),
        screenFavourite("New Task", 200, nullptr, 1),
    };
    struct Screen
    {
        const char *name;
        bool medium;
        int mode;
        int color;
    };
    // Each name is the stem for two images, so it must stay unique within the table.
    const Screen screens[] = {
        {"widget-favorites-small", false, 1, 1},
        {"widget-favorites-small-icon-only", false, 2, 1},
        {"widget-favorites-small-fill", false, 1, 3},
        {"widget-favorites-medium", true, 1, 1},
        {"widget-favorites-medium-fill", true, 1, 3},
    };
    bool ok = true;
    for (const Screen &screen : screens) {
        jv::WidgetConfig config;
        config.id = QStringLiteral("screens");
        config.kind = screen.medium
                          ? QStringLiteral("com.lumbrook.jorvane.JVWidget.favorites.medium")
                          : QStringLiteral("com.lumbrook.jorvane.JVWidget.favorites");
        config.family = screen.medium ? jv::WidgetFamily::medium : jv::WidgetFamily::small;
        jv::FavoritesEntry entry;
        entry.date = jv::Clock::currentDateTime();
        entry.mode = screen.mode;
        entry.color = screen.color;
        entry.theme = entry.themeDark = QStringLiteral("z");
        // mid(0, 1) yields a one-element list holding just "Inbox" for the small widget; the
        // medium one receives all five in order.
        entry.favsArray = screen.medium ? favourites : favourites.mid(0, 1);
        for (const auto scheme : {jv::WidgetColorScheme::light, jv::WidgetColorScheme::dark}) {
            jv::WidgetWindow window(config);
            window.showLayout(jv::FavoritesWidgetView::layout(
                jv::FavoritesWidgetView::input(config, entry, scheme)));
            // "widget-favorites-small" is saved under that name for light and as
            // "widget-favorites-small-dark" for dark.
            const QString suffix =
                scheme == jv::WidgetColorScheme::dark ? QStringLiteral("-dark") : QString();
            ok &= shooter.save(window, QString::fromLatin1(screen.name) + suffix);
        }
    }
    return ok;
}

} // namespace

JV_SCREEN_SET(renderFavoritesWidgetScreens);
