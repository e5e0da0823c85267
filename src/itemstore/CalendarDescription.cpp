// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/CalendarDescription.h"

#include "model/ColorUtils.h"
#include "platform/calstore/CalendarTypes.h"

namespace jv::CalendarDescriptions {

// Turns a calendar into the three texts it is recognised by. of() builds on the other two
// functions and checks the colour hash first, so a description has all three entries or none.
QString colorHash(const calstore::Calendar &calendar)
{
    return hashString(calendarColor(&calendar));
}

QString typeString(const calstore::Calendar &calendar)
{
    return QString::number(int(calendar.type));
}

CalendarDescription of(const calstore::Calendar &calendar)
{
    const QString hash = colorHash(calendar);
    if (hash.isEmpty())
        return {};
    return {{kTitle, calendar.title}, {kTypeString, typeString(calendar)}, {kColorHash, hash}};
}

} // namespace jv::CalendarDescriptions
