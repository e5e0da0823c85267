// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/SyncLog.h"

namespace jv {

Q_LOGGING_CATEGORY(lcSync, "jv.sync")

} // namespace jv
