// SPDX-License-Identifier: GPL-3.0-or-later

// The main window in its list and board modes, light and dark.

#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "app/AppWindowServices.h"
#include "app/WindowFactory.h"
#include "itemstore/JVData.h"
#include "platform/Defaults.h"
#include "window/MainWindow.h"

#include <QApplication>

namespace {

// Renders one main window per call: it stores the view number, sets the theme, then builds, sizes
// and saves the window. The caller runs it for two views in two themes, with the window services
// installed around all four calls.
bool shootMainWindow(screenshots::Shooter &shooter, int view, int theme, const QString &name)
{
    // Set ahead of the constructor, so the view is already stored when the window is built.
    jv::Defaults::standard().setInteger(QStringLiteral("currentView"), view);
    shooter.setTheme(theme);
    jv::MainWindow window(jv::JVData::shared(), jv::appTaskEdits(),
                          jv::WindowFactory::mainWindowPanes());
    window.resize(1100, 680);
    window.applyWindowAppearance();
    // Lets events queued by the resize and the appearance change run before the picture is taken.
    QApplication::processEvents();
    return shooter.save(window, name);
}

bool mainWindowScreens(screenshots::Shooter &shooter)
{
    // The window's colours come from the application's theme, as in the program.
    jv::MainWindowServices::install(std::make_shared<jv::AppWindowServices>());
    bool ok = true;
    ok &= shootMainWindow(shooter, 0, 0, QStringLiteral("main-window-list"));
    ok &= shootMainWindow(shooter, 0, 1, QStringLiteral("main-window-list-dark"));
    ok &= shootMainWindow(shooter, 12, 0, QStringLiteral("main-window-board"));
    ok &= shootMainWindow(shooter, 12, 1, QStringLiteral("main-window-board-dark"));
    jv::Defaults::standard().removeObjectForKey(QStringLiteral("currentView"));
    // Each window is local to shootMainWindow and already destroyed here, so none outlives the
    // services.
    jv::MainWindowServices::install(nullptr);
    return ok;
}

} // namespace

JV_SCREEN_SET(mainWindowScreens);
