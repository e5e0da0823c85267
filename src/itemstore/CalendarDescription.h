// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMap>
#include <QString>

namespace jv {

namespace calstore {
struct Calendar;
}

// What the system records of a reminder list or event calendar to recognise it again: its
// "title", "typeString" (the calendar type's raw value as decimal text) and "colorHash" (six
// upper-case hex digits). Written as a whole.
using CalendarDescription = QMap<QString, QString>;

namespace CalendarDescriptions {

inline const QString kTitle = QStringLiteral("title");
inline const QString kTypeString = QStringLiteral("typeString");
inline const QString kColorHash = QStringLiteral("colorHash");

// The calendar's colour as six hex digits (the default colour when it has none); empty when
// no text can be made.
QString colorHash(const calstore::Calendar &calendar);
QString typeString(const calstore::Calendar &calendar);
// The description of the calendar as it is now; empty when its colour yields no hash.
CalendarDescription of(const calstore::Calendar &calendar);

} // namespace CalendarDescriptions
} // namespace jv
