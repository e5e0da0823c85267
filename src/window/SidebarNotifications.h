// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/NotificationNames.h"

// The notifications the sidebar and the search panel post to each other, under the name this
// folder has long used for them; the names themselves live with every other one.
namespace jv {
namespace SidebarNotifications = NotificationNames;
} // namespace jv
