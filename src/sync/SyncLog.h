// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

namespace jv {

// The settings sync's messages: failed reads and writes of the sync folder, refused values of
// fetched files, and the change trigger.
Q_DECLARE_LOGGING_CATEGORY(lcSync)

} // namespace jv
