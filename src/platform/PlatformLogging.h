// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// The logging categories of the platform layer: "jv.platform" for the layer as a whole and
// "jv.platform.defaults" for the settings suites and their database, which log more often and
// are switched on and off on their own ("QT_LOGGING_RULES=jv.platform*=false" silences both).
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcDefaults)
