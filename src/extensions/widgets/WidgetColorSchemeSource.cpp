// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetColorSchemeSource.h"

#include <QGuiApplication>
#include <QPalette>

namespace jv {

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
    return darkPalette ? WidgetColorScheme::dark : WidgetColorScheme::light;
}

WidgetColorScheme WidgetColorSchemeSource::scheme() const
{
    const bool darkPalette = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
                             QGuiApplication::palette().window().color().lightness() < 128;
    return schemeFor(m_portal.value(), darkPalette);
}

} // namespace jv
