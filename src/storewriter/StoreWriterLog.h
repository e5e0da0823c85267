// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

namespace jv {

// The messages of the store writers ("jv.storewriter"; QT_LOGGING_RULES selects them).
Q_DECLARE_LOGGING_CATEGORY(lcStoreWriter)

} // namespace jv
