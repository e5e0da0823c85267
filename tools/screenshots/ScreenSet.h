// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QWidget;

namespace screenshots {

// What a set of screens gets: a way to save a window as OUTDIR/NAME.png. The store is loaded
// and published before any set runs; the theme is light.
class Shooter
{
public:
    virtual ~Shooter() = default;
    // Shows the widget, lets it lay out and paint, and saves it; false when it cannot be written.
    virtual bool save(QWidget &widget, const QString &name) = 0;
    // Switches the application's theme: 0 light, 1 dark.
    virtual void setTheme(int theme) = 0;
};

using ScreenSetFunction = bool (*)(Shooter &);

// Adds a set of screens; the sets run in the order of their names. Each screen file registers
// its own set with JV_SCREEN_SET, so adding screens touches no shared file.
bool registerScreenSet(const char *name, ScreenSetFunction render);

} // namespace screenshots

#define JV_SCREEN_SET(function)                                                                    \
    static const bool function##Registered = ::screenshots::registerScreenSet(#function, function)
