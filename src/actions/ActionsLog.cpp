// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/ActionsLog.h"

namespace jv {

Q_LOGGING_CATEGORY(lcActions, "jv.actions")

} // namespace jv
