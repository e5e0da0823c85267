// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetColorSchemeSource.h"

#include "theme/ApplicationPalette.h"

#include <QGuiApplication>
#include <QPalette>

namespace jv {

// Combines the portal's value and the desktop palette into one light or dark answer. The portal's
// change signal is passed on as this object's own and carries no value; scheme() works the answer
// out anew at each call, so a listener has to ask again.
WidgetColorSchemeSource::WidgetColorSchemeSource(QObject *parent)
    : QObject(parent)
{
    connect(&m_portal, &PortalColorScheme::changed, this, &WidgetColorSchemeSource::changed);
}

WidgetColorScheme WidgetColorSchemeSource::schemeFor(uint portalValue, bool darkPalette)
{
    if (portalValue == PortalColorScheme::PrefersDark)
        return WidgetColorScheme::dark;
    if (portalValue == PortalColorScheme::PrefersLight)
        return WidgetColorScheme::light;
    // Any other value, such as 0, leaves the choice to the palette.
    return darkPalette ? WidgetColorScheme::dark : WidgetColorScheme::light;
}

WidgetColorScheme WidgetColorSchemeSource::scheme() const
{
    // The desktop's own palette, not the one the host set for the scheme.
    const bool darkPalette = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
                             ApplicationPalette::isDark(ApplicationPalette::system());
    return schemeFor(m_portal.value(), darkPalette);
}

} // namespace jv
