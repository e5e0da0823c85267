// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreLog.h"

// Defines the logging category that filter rules address as "jv.itemstore".
Q_LOGGING_CATEGORY(lcItemStore, "jv.itemstore")
