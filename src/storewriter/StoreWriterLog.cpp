// SPDX-License-Identifier: GPL-3.0-or-later

#include "storewriter/StoreWriterLog.h"

namespace jv {

Q_LOGGING_CATEGORY(lcStoreWriter, "jv.storewriter")

} // namespace jv
