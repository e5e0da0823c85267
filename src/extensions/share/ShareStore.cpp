// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShareStore.h"

#include "platform/Defaults.h"

namespace jv::ShareStore {

namespace {

// Where the application keeps the calendar folder the user chose.
const QString kCalendarRoot = QStringLiteral("calendarRoot");

} // namespace

calstore::CalendarStore::Options options()
{
    calstore::CalendarStore::Options options;
    options.watch = false;
    if (qEnvironmentVariableIsEmpty("JORVANE_CALENDAR_ROOT"))
        options.root = Defaults::standard().stringForKey(kCalendarRoot);
    return options;
}

} // namespace jv::ShareStore
