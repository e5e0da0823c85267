// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QTime>
#include <QVariantMap>

#include <optional>
#include <utility>

// Calendar arithmetic of the list computations, in the user's calendar (local time): days,
// weeks and months keep the wall-clock time, so a day start stays a day start across DST.
namespace jv::ComputeDates {

// Whole seconds since 2001-01-01 UTC, as the items keep their dates.
qint64 seconds(const QDateTime &date);
QDateTime dateOf(qint64 seconds);
qint64 nowSeconds();

QDateTime startOfDay(const QDateTime &date);
QDateTime addDays(const QDateTime &date, qint64 days);
QDateTime addMonths(const QDateTime &date, int months);
bool sameDay(const QDateTime &a, const QDateTime &b);
// The day of `day` at a wall-clock time.
QDateTime atTime(const QDateTime &day, const QTime &time);

// The rule's "startTime" and "endTime" when both are texts of the form "HH:mm".
std::optional<std::pair<QTime, QTime>> timeWindow(const QVariantMap &rule);

// Whether an event (its start up to one second before its end) overlaps the half-open window
// [start, end): it starts inside, its last second lies inside, or it covers the whole window.
bool overlaps(qint64 eventStart, qint64 eventEnd, qint64 windowStart, qint64 windowEnd);

} // namespace jv::ComputeDates
