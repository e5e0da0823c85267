// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemIdentity.h"

#include "platform/Defaults.h"
#include "platform/calstore/CalendarTypes.h"

namespace jv {

// Picks one of an item's two identifiers as the key for data kept beside the calendar store. The
// second overload gathers the inputs from the item, its calendar and the standard defaults; the
// first applies the rule and reads no state of its own.
QString stableIdentifier(const QString &itemIdentifier, const QString &externalIdentifier,
                         bool isExchangeCalendar, bool identifierBugSetting)
{
    const bool hasExternal = !externalIdentifier.isEmpty();
    if (identifierBugSetting && hasExternal)
        return externalIdentifier;
    if (hasExternal && externalIdentifier == itemIdentifier)
        return itemIdentifier;
    if (isExchangeCalendar && hasExternal)
        return externalIdentifier;
    return itemIdentifier;
}

QString stableIdentifier(const calstore::CalendarItem &item, const calstore::Calendar *calendar)
{
    // A null calendar counts as not Exchange.
    const bool exchange = calendar && calendar->source.sourceType == calstore::SourceType::Exchange;
    return stableIdentifier(
        item.calendarItemIdentifier, item.calendarItemExternalIdentifier, exchange,
        Defaults::standard().boolForKey(QLatin1String(kCatalinaIdentifierBugKey)));
}

} // namespace jv
