// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/IcsValues_p.h"

#include "platform/calstore/IcsContentLines_p.h"

#include <cmath>

namespace jv::calstore::ics {

// Turns calendar property text into typed values and back: dates and times with their zone,
// durations in seconds, geo URIs and caret-encoded parameter text. parseTimeText() yields the wall
// clock as written, moment() resolves it through its zone to a point in time, sameFormAs() goes
// the other way, and timeLine() puts timeText() behind the parameters that fit the form. The time,
// duration and geo parsers trim their input and return nullopt when it is malformed. Nothing is
// kept between calls, and an invalid TimeValue gives a null moment.
QDateTime TimeValue::moment() const
{
    if (!isValid())
        return {};
    if (dateOnly)
        return QDateTime(date, QTime(0, 0));
    return zone.toDateTime(date, time);
}

TimeValue TimeValue::sameFormAs(const TimeValue &like, const QDateTime &moment)
{
    TimeValue value;
    value.dateOnly = like.dateOnly;
    value.zone = like.zone;
    // A date has no zone of its own: the day is the one the device's clock shows at that moment,
    // matching moment(), which starts a date at local midnight.
    if (like.dateOnly) {
        value.date = moment.toLocalTime().date();
        value.time = QTime(0, 0);
        value.zone = ZoneRef{};
        return value;
    }
    const QDateTime wall = like.zone.wallTime(moment);
    value.date = wall.date();
    value.time = wall.time();
    return value;
}

namespace {

// The bound is checked first, so a short text is simply false. parseTimeText() needs this before
// number(), because toInt() would also take a sign: "+1" reads as 1.
bool allDigits(const QByteArray &text, qsizetype from, qsizetype count)
{
    if (from + count > text.size())
        return false;
    for (qsizetype i = from; i < from + count; ++i) {
        if (text.at(i) < '0' || text.at(i) > '9')
            return false;
    }
    return true;
}

int number(const QByteArray &text, qsizetype from, qsizetype count)
{
    return text.mid(from, count).toInt();
}

} // namespace

std::optional<TimeValue> parseTimeText(const QByteArray &raw)
{
    const QByteArray text = raw.trimmed();
    if (!allDigits(text, 0, 8))
        return std::nullopt;
    TimeValue value;
    value.date = QDate(number(text, 0, 4), number(text, 4, 2), number(text, 6, 2));
    // Eight digits and nothing more make a date. QDate refuses an impossible one, so "20260230"
    // gives nullopt.
    if (text.size() == 8) {
        value.dateOnly = true;
        value.time = QTime(0, 0);
        return value.date.isValid() ? std::optional(value) : std::nullopt;
    }
    // Positions are fixed: the T at 8, then hour, minute and second in 9 to 14. A lower-case t is
    // refused, while the closing Z may be in either case.
    if (text.size() < 15 || text.at(8) != 'T' || !allDigits(text, 9, 6))
        return std::nullopt;
    int second = number(text, 13, 2);
    if (second == 60) // a leap second reads as the last second of the minute
        second = 59;
    value.time = QTime(number(text, 9, 2), number(text, 11, 2), second);
    // Fifteen characters leave the zone at its default, since a TZID stands in the parameters and
    // not in this text.
    if (text.size() == 16 && (text.at(15) == 'Z' || text.at(15) == 'z'))
        value.zone.kind = ZoneRef::Kind::Utc;
    else if (text.size() != 15)
        return std::nullopt;
    if (!value.isValid())
        return std::nullopt;
    return value;
}

QByteArray timeText(const TimeValue &value)
{
    if (value.dateOnly)
        return value.date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    QByteArray text = (value.date.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('T') +
                       value.time.toString(QStringLiteral("HHmmss")))
                          .toLatin1();
    if (value.zone.kind == ZoneRef::Kind::Utc)
        text += 'Z';
    return text;
}

QByteArray timeLine(const QByteArray &name, const TimeValue &value, const QByteArray &lineEnd)
{
    IcsProperty property;
    property.name = name;
    // UTC and floating times get no parameter: the Z from timeText() marks the one, its absence
    // the other.
    if (value.dateOnly)
        property.addParam("VALUE", "DATE");
    else if (value.zone.kind == ZoneRef::Kind::System || value.zone.kind == ZoneRef::Kind::Embedded)
        property.addParam("TZID", quoteParamValue(value.zone.tzid));
    property.value = timeText(value);
    return property.toLine(lineEnd);
}

// Adds up pairs of number and unit behind the P. M means minutes and needs a T before it, while W
// and D must stand before the T: "P1DT2H" gives 86400 + 7200 = 93600.
std::optional<qint64> parseDuration(const QByteArray &raw)
{
    const QByteArray text = raw.trimmed().toUpper();
    qsizetype i = 0;
    qint64 sign = 1;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-')) {
        sign = text.at(i) == '-' ? -1 : 1;
        ++i;
    }
    if (i >= text.size() || text.at(i) != 'P')
        return std::nullopt;
    ++i;
    qint64 total = 0;
    bool inTime = false;
    bool any = false;
    while (i < text.size()) {
        if (text.at(i) == 'T') {
            inTime = true;
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && text.at(i) >= '0' && text.at(i) <= '9')
            ++i;
        // Nine digits at most keep the largest term, 999999999 weeks or about 6.05e14 seconds,
        // well inside qint64.
        if (i == start || i >= text.size() || i - start > 9)
            return std::nullopt;
        const qint64 n = text.mid(start, i - start).toLongLong();
        const char unit = text.at(i++);
        if (!inTime && unit == 'W')
            total += n * 7 * 86400;
        else if (!inTime && unit == 'D')
            total += n * 86400;
        else if (inTime && unit == 'H')
            total += n * 3600;
        else if (inTime && unit == 'M')
            total += n * 60;
        else if (inTime && unit == 'S')
            total += n;
        else
            return std::nullopt;
        any = true;
    }
    // "P" or "PT" alone names no length.
    if (!any)
        return std::nullopt;
    return sign * total;
}

// Splits the seconds into days and a time part and leaves out units that are zero: 90061 becomes
// "P1DT1H1M1S".
QByteArray formatDuration(qint64 seconds)
{
    if (seconds == 0)
        return "PT0S";
    QByteArray out = seconds < 0 ? "-P" : "P";
    qint64 rest = seconds < 0 ? -seconds : seconds;
    const qint64 days = rest / 86400;
    rest %= 86400;
    // Weeks are used for whole multiples of seven days with no rest: 1209600 gives "P2W", while
    // eight days give "P8D".
    if (days > 0 && days % 7 == 0 && rest == 0)
        return out + QByteArray::number(days / 7) + 'W';
    if (days > 0)
        out += QByteArray::number(days) + 'D';
    if (rest > 0) {
        out += 'T';
        if (rest / 3600)
            out += QByteArray::number(rest / 3600) + 'H';
        if (rest % 3600 / 60)
            out += QByteArray::number(rest % 3600 / 60) + 'M';
        if (rest % 60)
            out += QByteArray::number(rest % 60) + 'S';
    }
    return out;
}

std::optional<GeoUri> parseGeoUri(const QByteArray &raw)
{
    QByteArray text = raw.trimmed();
    if (!text.toLower().startsWith("geo:"))
        return std::nullopt;
    text = text.mid(4);
    const QList<QByteArray> sections = text.split(';');
    const QList<QByteArray> coordinates = sections.value(0).split(',');
    if (coordinates.size() < 2)
        return std::nullopt;
    bool okLat = false;
    bool okLon = false;
    GeoUri geo;
    geo.latitude = coordinates.at(0).trimmed().toDouble(&okLat);
    geo.longitude = coordinates.at(1).trimmed().toDouble(&okLon);
    if (!okLat || !okLon || !std::isfinite(geo.latitude) || !std::isfinite(geo.longitude))
        return std::nullopt;
    for (qsizetype i = 1; i < sections.size(); ++i) {
        const QByteArray section = sections.at(i).trimmed();
        // A malformed uncertainty is passed over; the coordinates still count.
        if (section.toLower().startsWith("u=")) {
            bool ok = false;
            const double u = section.mid(2).toDouble(&ok);
            if (ok && std::isfinite(u))
                geo.uncertainty = u;
        }
    }
    return geo;
}

QByteArray formatNumber(double value)
{
    if (!std::isfinite(value))
        return "0";
    // Fixed notation, so no exponent appears. 150 starts as "150.000000", loses its zeros and then
    // the bare point.
    QByteArray text = QByteArray::number(value, 'f', 6);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and arrives here as "-0".
    if (text == "-0")
        text = "0";
    return text;
}

QByteArray formatGeoUri(double latitude, double longitude)
{
    return "geo:" + formatNumber(latitude) + ',' + formatNumber(longitude);
}

QString decodeParamValue(const QByteArray &value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        // A caret before any other character, or at the end, is kept as it stands: "a^b" stays
        // "a^b".
        if (c == '^' && i + 1 < value.size()) {
            const char next = value.at(i + 1);
            if (next == 'n' || next == 'N') {
                out += '\n';
                ++i;
                continue;
            }
            if (next == '\'') {
                out += '"';
                ++i;
                continue;
            }
            if (next == '^') {
                out += '^';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return QString::fromUtf8(out);
}

QByteArray encodeParamValue(const QString &value)
{
    QByteArray bytes = value.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() + 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        // The caret itself is doubled, so a literal "^n" becomes "^^n" and does not decode to a
        // line break. Carriage returns are dropped.
        if (c == '^')
            out += "^^";
        else if (c == '"')
            out += "^'";
        else if (c == '\n')
            out += "^n";
        else if (c == '\r')
            continue;
        else
            out += c;
    }
    // These characters would end or split a bare value. Quoting needs no further escaping, since
    // inner quotes are already written as ^'.
    if (out.contains(':') || out.contains(';') || out.contains(','))
        return '"' + out + '"';
    return out;
}

} // namespace jv::calstore::ics
