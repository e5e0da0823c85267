// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// The item store's logging category, "jv.itemstore".
Q_DECLARE_LOGGING_CATEGORY(lcItemStore)
