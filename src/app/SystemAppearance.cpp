// SPDX-License-Identifier: GPL-3.0-or-later

#include "SystemAppearance.h"

#include "Appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace jv {

namespace {

// Returns a reference to the pointer, so install can assign through it. Null means that no other
// source is installed and the portal is used.
SystemAppearance *&installed()
{
    static SystemAppearance *appearance = nullptr;
    return appearance;
}

} // namespace

SystemAppearance &SystemAppearance::shared()
{
    // Checked at each call, so an installed source takes over at once. The portal object is made
    // at the first call that needs it and is never deleted.
    if (installed())
        return *installed();
    static PortalAppearance *portal = new PortalAppearance;
    return *portal;
}

// Only the pointer is kept: the former source is not deleted, and connections made to its
// changed() stay with it.
void SystemAppearance::install(SystemAppearance *appearance)
{
    installed() = appearance;
}

PortalAppearance::PortalAppearance()
{
    connect(&m_portal, &PortalColorScheme::changed, this, &SystemAppearance::changed);
}

// A stated portal preference decides; any other portal value falls through to the palette.
bool PortalAppearance::isDark() const
{
    if (m_portal.value() == PortalColorScheme::PrefersDark)
        return true;
    if (m_portal.value() == PortalColorScheme::PrefersLight)
        return false;
    // A palette needs a GUI application. Under a plain core application, or none, the answer is
    // light.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    // The desktop's palette, not the one a chosen theme set.
    return Appearance::isDarkPalette(Appearance::systemPalette());
}

} // namespace jv
