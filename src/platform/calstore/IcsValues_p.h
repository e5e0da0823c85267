// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Private to the codec (not installed; the store and the tools use IcsCodec.h).
//
// Value forms of iCalendar properties that the codec reads and writes itself: date and
// date-time values with their zone, durations, geo URIs and caret-encoded parameter values.

#include "platform/calstore/TimeZoneResolver.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace jv::calstore::ics {

// A DATE or DATE-TIME value: the wall-clock date and time as written, and its zone.
struct TimeValue
{
    QDate date;
    QTime time; // 00:00 for a date
    bool dateOnly = false;
    ZoneRef zone; // Floating for a date

    bool isValid() const { return date.isValid() && time.isValid(); }
    // The moment; a date is the start of that day in the device's zone.
    QDateTime moment() const;

    // A value for `moment` in the form of `like` (date only, UTC, floating or in its zone).
    static TimeValue sameFormAs(const TimeValue &like, const QDateTime &moment);
};

// "20260501", "20260501T103000", "20260501T083000Z"; nullopt when malformed.
std::optional<TimeValue> parseTimeText(const QByteArray &text);

// The property line NAME[;VALUE=DATE|;TZID=..]:VALUE for a value (folded, with line end).
QByteArray timeLine(const QByteArray &name, const TimeValue &value, const QByteArray &lineEnd);
// Only the value part: "20260501" / "20260501T103000" / "20260501T083000Z".
QByteArray timeText(const TimeValue &value);

// RFC 5545 durations, in seconds ("-PT15M" = -900); nullopt when malformed.
std::optional<qint64> parseDuration(const QByteArray &text);
QByteArray formatDuration(qint64 seconds);

// "geo:52.52,13.405[,alt][;u=25]" -> latitude, longitude and the uncertainty (u) if present.
struct GeoUri
{
    double latitude = 0;
    double longitude = 0;
    std::optional<double> uncertainty;
};
std::optional<GeoUri> parseGeoUri(const QByteArray &text);
QByteArray formatGeoUri(double latitude, double longitude);
// A decimal number without trailing zeros ("13.405", "150").
QByteArray formatNumber(double value);

// RFC 6868 caret encoding of parameter values (^n, ^', ^^).
QString decodeParamValue(const QByteArray &value);
QByteArray encodeParamValue(const QString &value);

} // namespace jv::calstore::ics
