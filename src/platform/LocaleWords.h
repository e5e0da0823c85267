// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QStringList>

#include <optional>

namespace jv::LocaleWords {

// Words of a locale that a person types for a day: the names of a weekday (Qt's numbering,
// 1 Monday .. 7 Sunday) as QLocale gives them, full and short, the short one also without its
// full stop ("Mo." and "Mo"), each once and in lower case.
QStringList weekdayNames(const QLocale &locale, int day);
// ICU's relative words, in lower case: the day `offset` days from today ("heute", "morgen"),
// the coming week ("nächste Woche") and the coming weekday ("nächsten Samstag"); nothing when
// ICU has no word for it (a text with digits, such as "in 2 days", counts as none).
std::optional<QString> relativeDay(const QLocale &locale, int offset);
std::optional<QString> nextWeek(const QLocale &locale);
std::optional<QString> nextWeekday(const QLocale &locale, int day);

} // namespace jv::LocaleWords
