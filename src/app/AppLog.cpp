// SPDX-License-Identifier: GPL-3.0-or-later

#include "AppLog.h"

// Defines both categories; by default, launch messages below warning stay silent.
Q_LOGGING_CATEGORY(lcApp, "jv.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLaunch, "jv.app.launch", QtWarningMsg)
