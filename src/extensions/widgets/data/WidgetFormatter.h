// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/data/WidgetThemes.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace jv {

// The widgets' date texts, each in the locale of the theme in force (its "locale"; the user's
// locale when it has none), through ICU's patterns for the templates.
namespace WidgetFormatter {

// A theme's locale name when it is a plausible locale identifier ("de_DE", "sr_Latn_RS"),
// else the user's current locale.
QString effectiveLocale(const QString &themeLocale);

// "MMMd, EEE": the one-line header date of the medium, large and board widgets.
QString widgetHeaderDateText(const WidgetTheme &theme, const QDateTime &date);
// The day calendar header: the weekday ("EEE") and the month ("MMMM") upper-cased in the
// locale, and the day number in Western digits without a leading zero (POSIX "d").
std::array<QString, 3> dayCalendarDateTexts(const WidgetTheme &theme, const QDateTime &date);
// "yyyyMMMd".
QString fullDayText(const WidgetTheme &theme, const QDateTime &date);

} // namespace WidgetFormatter
} // namespace jv
