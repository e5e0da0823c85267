// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QVariantMap>

namespace jv {

// The settings that stay on this computer (standard defaults) and the two settings repairs of
// an upgrade. Only the application runs these.
namespace DeviceDefaults {

// The 17 device-local settings with their values before anything was stored.
QVariantMap localDefaults();

// Registers `localDefaults()` on the standard defaults.
void registerLocalDefaults();

// Copies the board options older versions kept in the standard defaults into the shared
// suite, each only when it converts exactly to its type.
void copyBoardSettingsToSharedDefaults();

// Appends the "#" and "@" tag rules to the stored Smart Add rules when they are missing, and
// writes the rules back.
void ensureTagSmartAddRules();

} // namespace DeviceDefaults
} // namespace jv
