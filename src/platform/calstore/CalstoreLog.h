// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

namespace jv::calstore {

// The calendar store's log: problems in files, refused writes, what the store left out.
Q_DECLARE_LOGGING_CATEGORY(lcCalstore)

} // namespace jv::calstore
