// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace jv {

namespace calstore {
struct Calendar;
struct CalendarItem;
} // namespace calstore

// The identifier under which the system keeps everything it stores about a reminder or event
// beside the calendar store (per-item data, attachments, notifications). The store offers two
// identifiers per item; in a vdir both are the UID, but the store may give a second copy of a
// UID its own item identifier, so the rule still picks one:
//   1. the device-local setting "catalinaIdentifierBug" on: the external identifier;
//   2. both identifiers equal: that identifier;
//   3. the item's calendar belongs to an Exchange account: the external identifier;
//   4. otherwise the item identifier.
// Where 1 or 3 apply but the item has no external identifier yet, the item identifier.
//
// A `JVItem` carries this value as its `externalIdentifier`; per-item data of store objects
// and of items must both be keyed through it (PerItemData::entryKey for items).
QString stableIdentifier(const calstore::CalendarItem &item, const calstore::Calendar *calendar);

// The rule with its inputs given.
QString stableIdentifier(const QString &itemIdentifier, const QString &externalIdentifier,
                         bool isExchangeCalendar, bool identifierBugSetting);

inline constexpr const char *kCatalinaIdentifierBugKey = "catalinaIdentifierBug";

} // namespace jv
