// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QVariantMap>

namespace jv {

// The 103 shared settings with the values they have before anything was stored, localised
// texts resolved for the current language. `JVUser::registerDefaults()` registers them.
QVariantMap registeredSharedDefaults();

} // namespace jv
