// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/data/WidgetThemes.h"

#include "platform/portal/PortalColorScheme.h"

#include <QObject>

namespace jv {

// Light or dark for the widgets: the desktop portal's "org.freedesktop.appearance"
// "color-scheme" (1 dark, 2 light), asked without waiting and followed while it changes; the
// palette's lightness until the portal answers or where there is none.
class WidgetColorSchemeSource : public QObject
{
    Q_OBJECT

public:
    explicit WidgetColorSchemeSource(QObject *parent = nullptr);

    WidgetColorScheme scheme() const;
    // The portal's value: 0 no preference, 1 dark, 2 light.
    static WidgetColorScheme schemeFor(uint portalValue, bool darkPalette);

signals:
    void changed();

private:
    PortalColorScheme m_portal;
};

} // namespace jv
