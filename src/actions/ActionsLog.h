// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

namespace jv {

// The messages of the edit transactions ("jv.actions"; QT_LOGGING_RULES selects them).
Q_DECLARE_LOGGING_CATEGORY(lcActions)

} // namespace jv
