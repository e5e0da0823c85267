// SPDX-License-Identifier: GPL-3.0-or-later

#include "compute/ComputeLog.h"

namespace jv {

Q_LOGGING_CATEGORY(lcCompute, "jv.compute")

} // namespace jv
