// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

namespace jv {

// The messages of the list computations ("jv.compute"; QT_LOGGING_RULES selects them).
Q_DECLARE_LOGGING_CATEGORY(lcCompute)

} // namespace jv
