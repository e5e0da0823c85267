// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/CalstoreLog.h"

namespace jv::calstore {

Q_LOGGING_CATEGORY(lcCalstore, "jv.calstore")

} // namespace jv::calstore
