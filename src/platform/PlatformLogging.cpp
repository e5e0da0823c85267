// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/PlatformLogging.h"

// Defines the platform categories, every severity on unless filter rules differ.
Q_LOGGING_CATEGORY(lcPlatform, "jv.platform")
Q_LOGGING_CATEGORY(lcDefaults, "jv.platform.defaults")
