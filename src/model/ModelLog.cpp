// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/ModelLog.h"

namespace jv {

Q_LOGGING_CATEGORY(lcModel, "jv.model")

} // namespace jv
