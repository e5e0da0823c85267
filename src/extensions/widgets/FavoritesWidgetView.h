// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/FavoritesWidgetProvider.h"
#include "extensions/widgets/WidgetConfig.h"
#include "extensions/widgets/data/WidgetThemes.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace jv {

// The grid of the medium favourites widget: one row of n buttons up to four favourites, else
// two rows of n/2 rounded up; a cell past the last favourite stays empty.
struct FavoritesGrid
{
    int columns = 1;
    int rows = 1;
    bool operator==(const FavoritesGrid &) const = default;
};

// One favourites entry laid out for FavoritesWidget.qml: the background, the buttons (title,
// icon, colours, address) and for the medium widget their grid. Display-free.
namespace FavoritesWidgetView {

FavoritesGrid grid(qsizetype count);

struct Input
{
    FavoritesEntry entry;
    FavoritesWidgetSize size = FavoritesWidgetSize::small;
    QSizeF widgetSize;
    WidgetColorScheme scheme = WidgetColorScheme::light;
};
// The theme in force for the entry: from the stored themes ("widgetThemes"), which the widget
// reads itself rather than waiting for a list widget to load them.
WidgetTheme theme(const FavoritesEntry &entry, WidgetColorScheme scheme);
Input input(const WidgetConfig &config, const FavoritesEntry &entry, WidgetColorScheme scheme);
QVariantMap layout(const Input &input);

// The entry drawn offscreen as its window shows it.
QImage render(const WidgetConfig &config, const FavoritesEntry &entry, WidgetColorScheme scheme);

// What a run dumps or draws: its `mode` ("--dump-timeline", "--dump-links" or "--render"), the
// widget, the colour scheme and the PNG a render writes.
struct DumpRequest
{
    QString mode;
    WidgetConfig config;
    WidgetColorScheme scheme = WidgetColorScheme::light;
    QString outPath;
};
// `jorvane-widgets --dump-timeline|--dump-links|--render` of a favourites widget: the one
// entry ("entry DATE COUNT FAVIDS…", "policy never"), each button's address ("button URL"),
// or the PNG.
void runView(const DumpRequest &request, const std::function<void(const QByteArray &)> &out,
             const std::function<void(int)> &finished);

} // namespace FavoritesWidgetView
} // namespace jv
