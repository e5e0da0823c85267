// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QVariantList>
#include <QVariantMap>

namespace jv {

// The Smart Add snippet rules a new user starts with ("v3SmartAddRules"): dictionaries of
// strings. The 22 English rules come first; for a locale of another language the locale's own
// words follow: ICU's words for today, tomorrow (and the day after, where the language has one),
// the coming week and each coming weekday ("nächsten Samstag"), the weekday names full and short
// (QLocale), and, where the locale's clock has 24 hours, the "h:m" time code. Built again at
// every launch, so the words follow the user's locale.
QVariantList defaultSmartAddRules(const QLocale &locale = QLocale());

// The two tag rules, for "#" and then "@" (also rules 10 and 11 of the default list).
QVariantMap hashTagSmartAddRule();
QVariantMap atTagSmartAddRule();

} // namespace jv
