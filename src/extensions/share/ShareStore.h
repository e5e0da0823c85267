// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarStore.h"

namespace jv::ShareStore {

// The options of the share program's own store connection: the calendar folder the user chose
// in Jorvane (JORVANE_CALENDAR_ROOT first, then the saved choice, then the default folder),
// not watched (the sheet lives for one share).
calstore::CalendarStore::Options options();

} // namespace jv::ShareStore
