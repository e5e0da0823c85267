// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/portal/PortalColorScheme.h"

#include <QObject>

namespace jv {

// Whether the desktop asks for dark windows: the desktop portal's
// org.freedesktop.appearance "color-scheme" (1 prefers dark, 2 prefers light), and without a
// portal answer the palette's lightness. `changed()` follows the portal's setting.
class SystemAppearance : public QObject
{
    Q_OBJECT

public:
    static SystemAppearance &shared();
    // Installs another source (tests); nullptr restores the portal.
    static void install(SystemAppearance *appearance);

    virtual bool isDark() const = 0;

signals:
    void changed();
};

class PortalAppearance : public SystemAppearance
{
    Q_OBJECT

public:
    PortalAppearance();
    bool isDark() const override;

private:
    PortalColorScheme m_portal;
};

} // namespace jv
