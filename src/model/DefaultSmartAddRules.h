// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QVariantList>
#include <QVariantMap>

namespace jv {

// The 22 Smart Add snippet rules a new user starts with ("v3SmartAddRules"): dictionaries of
// strings. The words of the day rules are localised for the current language when the list is
// built.
QVariantList defaultSmartAddRules();

// The two tag rules, for "#" and then "@" (also rules 10 and 11 of the default list).
QVariantMap hashTagSmartAddRule();
QVariantMap atTagSmartAddRule();

} // namespace jv
