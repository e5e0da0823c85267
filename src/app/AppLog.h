// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// The application's logging categories: "jv.app" for its lifecycle and windows, and
// "jv.app.launch" for the steps of the launch sequence, one line each, in the order they ran.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcLaunch)
