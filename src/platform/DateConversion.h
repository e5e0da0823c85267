// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

namespace jv {

// Record dates are whole seconds since 2001-01-01 00:00 UTC; 0 means "no date".
inline constexpr qint64 kReferenceDateUnixSeconds = 978307200;

// Seconds since the reference date; an invalid date gives 0. Sub-second parts are dropped
// towards the earlier second.
qint64 toReferenceSeconds(const QDateTime &dateTime);
// The moment of a record date, in local time; 0 gives an invalid QDateTime.
QDateTime fromReferenceSeconds(qint64 seconds);

// A new random identifier as upper-case UUID text without braces.
QString newUuidString();

} // namespace jv
