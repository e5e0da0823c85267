// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace jv {

// The icons of the program's own bars, rows and buttons and of the lists: symbols bundled with
// the program (resources/symbols, under their freedesktop icon names), so they look the same
// under every desktop icon theme, and drawn at paint time in the text colour of the
// application's palette, so they stay readable on a light or a dark palette. A symbol drawn in
// several colours keeps its own. Main thread.
namespace SymbolIcons {

// The bundled symbol NAME; a name that is not bundled gives the desktop theme's icon of that
// name, or a null icon.
QIcon icon(const QString &name);
// NAME is bundled.
bool has(const QString &name);
// Every bundled name.
QStringList names();
// The symbol at SIZE device-independent pixels; drawn in TINT when it is valid, else in the
// palette's text colour.
QPixmap pixmap(const QString &name, int size, const QColor &tint = {});

// A list's icon by its number (`listIconThemeName`), the basic list icon where the number has
// none.
QString listIconName(int icon);

// Makes names asked of the desktop theme elsewhere (`QIcon::fromTheme`) resolve under any theme:
// the bundled symbols, in a dark or a light ink after the palette's text, become the fallback
// search path. Called again after the palette changed (`app/Appearance` does); every function
// here calls it.
void install();

} // namespace SymbolIcons

} // namespace jv
