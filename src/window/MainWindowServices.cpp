// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainWindowServices.h"

#include <QGuiApplication>
#include <QPalette>

namespace jv {

namespace {

// Keeps the process-wide services in one shared pointer; while it is null, shared() falls back to
// a static default object.
std::shared_ptr<MainWindowServices> &installed()
{
    static std::shared_ptr<MainWindowServices> services;
    return services;
}

} // namespace

MainWindowServices &MainWindowServices::shared()
{
    static MainWindowServices defaults;
    const std::shared_ptr<MainWindowServices> &services = installed();
    // A later install() may free the object behind this reference, so callers should not keep it.
    return services ? *services : defaults;
}

void MainWindowServices::install(std::shared_ptr<MainWindowServices> services)
{
    installed() = std::move(services);
}

bool MainWindowServices::isDarkTheme() const
{
    // Lightness runs from 0 to 255: #202020 (32) is dark, #808080 (128) is not.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace jv

namespace jv {

QPalette MainWindowServices::windowPalette() const
{
    return QGuiApplication::palette();
}

} // namespace jv
