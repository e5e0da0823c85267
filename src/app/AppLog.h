// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// The application's logging categories: "jv.app" for its lifecycle and windows, and
// "jv.app.launch" for the steps of the launch sequence, one line each, in the order they ran.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcLaunch)

namespace jv::AppLog {

// Quiet by default: unless the user asked for them (the "--verbose" argument, which this takes
// out of argv, or rules of their own in QT_LOGGING_RULES or QT_LOGGING_CONF), the program's
// own debug and informational lines are off, so what it prints is what a user can act on.
// Runs before the application object is made.
void applyQuietRules(int &argc, char **argv);

} // namespace jv::AppLog
