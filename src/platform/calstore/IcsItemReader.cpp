// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/IcsItemReader_p.h"

#include "platform/calstore/AlarmIcal_p.h"
#include "platform/calstore/FileLimits.h"
#include "platform/calstore/RecurrenceRuleIcal.h"

#include <libical/ical.h>

#include <QSet>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// The component is read from its content lines alone. Values are taken the way the calendar
// library read them before (values trimmed, TEXT unescaped with its escapes, list values split
// on unescaped commas, a malformed typed value dropped and counted), so that records stay what
// they were for every file already on disk.

namespace jv::calstore::ics {

namespace {

// A date or date-time as the library reads it: the numbers it scanned, unchecked.
struct ScannedTime
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool dateOnly = false;
    bool utc = false;

    // A sum over all six fields, so that a value of zeros such as "00000000" counts as no time at
    // all; scanTime turns it down even though it has the length and digits of a date.
    bool isNull() const { return year + month + day + hour + minute + second == 0; }
};

// Does not look at the end of the text: the caller has to know from the size that `from + count`
// characters are there, as scanTime does before each call.
bool digitsAt(const char *text, int from, int count)
{
    for (int i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// Expects characters that digitsAt has accepted, since anything else would be summed up as if it
// were a digit. For "20260501", from 4 and count 2 read "05" and give 5.
int numberAt(const char *text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// "20260501", "20260501T103000", "20260501T103000Z" and the same with separators
// ("2026-05-01T10:30:00Z"); nullopt when the text has none of these forms.
std::optional<ScannedTime> scanTime(const QByteArray &value)
{
    const qsizetype size = value.size();
    const char *text = value.constData();
    ScannedTime t;
    // The length alone picks the form: 8 or 10 for a date, 15 or 19 for a local date-time, and one
    // more than those for the "Z". "20260501T103000Z" has 8 + 1 + 6 + 1 = 16 characters, so its
    // last one must be the Z.
    if (size == 16 || size == 20) {
        if (text[size - 1] != 'Z')
            return std::nullopt;
        t.utc = true;
    } else if (size == 8 || size == 10) {
        t.dateOnly = true;
    } else if (size != 15 && size != 19) {
        return std::nullopt;
    }
    // The common forms without separators, read directly.
    if (size == 8 && digitsAt(text, 0, 8)) {
        // No range is checked here: "20261399" gives month 13 and day 99. Reader::timeValue is
        // where such a date is turned down.
        t.year = numberAt(text, 0, 4);
        t.month = numberAt(text, 4, 2);
        t.day = numberAt(text, 6, 2);
    } else if ((size == 15 || size == 16) && digitsAt(text, 0, 8) && text[8] == 'T' &&
               digitsAt(text, 9, 6)) {
        t.year = numberAt(text, 0, 4);
        t.month = numberAt(text, 4, 2);
        t.day = numberAt(text, 6, 2);
        t.hour = numberAt(text, 9, 2);
        t.minute = numberAt(text, 11, 2);
        t.second = numberAt(text, 13, 2);
    } else if (t.dateOnly && size == 10) {
        char dsep1 = 0;
        char dsep2 = 0;
        // The separators are read as characters and compared afterwards, because sscanf would
        // otherwise accept any character in their place. All five conversions must succeed, so
        // "2026-05-01" passes and "2026/05/01" does not.
        if (std::sscanf(text, "%04d%c%02d%c%02d", &t.year, &dsep1, &t.month, &dsep2, &t.day) < 5 ||
            dsep1 != '-' || dsep2 != '-')
            return std::nullopt;
    } else if (t.dateOnly) {
        // Reached with eight characters that are not all digits. sscanf skips blanks before a
        // number, so "2026 5 1" is still read as year 2026, month 5, day 1.
        if (std::sscanf(text, "%04d%02d%02d", &t.year, &t.month, &t.day) < 3)
            return std::nullopt;
    } else if (size > 16) {
        char dsep1 = 0;
        char dsep2 = 0;
        char tsep = 0;
        char tsep1 = 0;
        char tsep2 = 0;
        // Here the text has 19 or 20 characters. A final Z is outside the format: it was checked
        // and noted in `utc` before, so eleven conversions are enough for both lengths.
        if (std::sscanf(text, "%04d%c%02d%c%02d%c%02d%c%02d%c%02d", &t.year, &dsep1, &t.month,
                        &dsep2, &t.day, &tsep, &t.hour, &tsep1, &t.minute, &tsep2,
                        &t.second) < 11 ||
            tsep != 'T' || dsep1 != '-' || dsep2 != '-' || tsep1 != ':' || tsep2 != ':')
            return std::nullopt;
    } else {
        // What is left is 15 or 16 characters that failed the direct digit test, for example with
        // a blank instead of a leading zero. The T is read as a character and compared, since
        // sscanf would take any other one.
        char tsep = 0;
        if (std::sscanf(text, "%04d%02d%02d%c%02d%02d%02d", &t.year, &t.month, &t.day, &tsep,
                        &t.hour, &t.minute, &t.second) < 7 ||
            tsep != 'T')
            return std::nullopt;
    }
    if (t.isNull())
        return std::nullopt;
    return t;
}

// A period "start/end" or "start/duration".
struct ScannedPeriod
{
    ScannedTime start;
    std::optional<ScannedTime> end;
    std::optional<qint64> durationSeconds;
};

// Both forms share the start; the part after the slash is tried as a time first and as a duration
// second. "20260501T100000Z/PT5H30M" has no second time, so it yields 5 * 3600 + 30 * 60 = 19800
// seconds. A duration of zero makes the whole period malformed.
std::optional<ScannedPeriod> scanPeriod(const QByteArray &value)
{
    const qsizetype slash = value.indexOf('/');
    if (slash < 0)
        return std::nullopt;
    const auto start = scanTime(value.left(slash));
    if (!start)
        return std::nullopt;
    ScannedPeriod period{*start, std::nullopt, std::nullopt};
    const QByteArray rest = value.mid(slash + 1);
    period.end = scanTime(rest);
    if (!period.end) {
        period.durationSeconds = parseDuration(rest);
        if (!period.durationSeconds || *period.durationSeconds == 0)
            return std::nullopt;
    }
    return period;
}

// The values of a list property (CATEGORIES, EXDATE, RDATE): split on commas that are not
// escaped or quoted; an empty value ends the list.
// Calls `visit(part)` for each value of a comma-separated list value, in order, until it
// returns false. No list of the parts is built: a line of a hundred thousand dates costs one
// value at a time.
template<typename Visit>
void forEachListValue(const QByteArray &value, Visit &&visit)
{
    // `line` and `length` describe the part of the value not yet visited; both move forward past
    // each comma. The parts handed to `visit` are copies, so a visitor may keep them.
    const char *line = value.constData();
    qsizetype length = value.size();
    while (length > 0) {
        // When the remaining text begins and ends with a quote it is taken as one value, commas
        // included, and the search for a comma is skipped.
        const bool quoted = line[0] == '"' && line[length - 1] == '"';
        const char *next = nullptr;
        const char *p = line;
        while (!quoted) {
            // The next comma outside quotes, never the first character and never escaped.
            next = nullptr;
            bool inQuotes = false;
            char previous = 0;
            for (const char *c = p; c < line + length; ++c) {
                // `previous` is 0 at the first character, so a comma there belongs to the value:
                // "A,,B" is visited as "A" and then ",B". After a backslash neither a quote nor a
                // comma has its special meaning.
                if (previous != 0 && previous != '\\') {
                    if (*c == '"')
                        inQuotes = !inQuotes;
                    else if (!inQuotes && *c == ',') {
                        next = c;
                        break;
                    }
                }
                previous = *c;
            }
            if (next && (next - 3 >= line && *(next - 3) == '\\'))
                p = next + 1;
            else
                break;
        }
        const char *stop = next ? next : line + length;
        if (stop == line)
            break;
        const QByteArray part = QByteArray(line, stop - line).trimmed();
        // A value of blanks ends the walk just as a visitor returning false does: "A, ,B" visits
        // "A" and stops, and "B" is not reached.
        if (part.isEmpty() || !visit(part))
            break;
        if (!next)
            break;
        // Takes off the value and its comma. After a final comma nothing is left, so "A," gives
        // the one value "A" and no empty one.
        length -= next + 1 - line;
        line = next + 1;
    }
}

QList<QByteArray> splitListValue(const QByteArray &value)
{
    QList<QByteArray> values;
    // The visitor returns true each time, so the list holds every value that forEachListValue
    // reaches, trimmed and still escaped; callers unescape after the split, or an escaped comma
    // would look like a separator.
    forEachListValue(value, [&values](const QByteArray &part) {
        values.append(part);
        return true;
    });
    return values;
}

// TEXT unescaping as the library did it: \t \r \b \f are control characters, an unknown escape
// is a space, a trailing backslash is dropped.
QString dequotedText(const QByteArray &value)
{
    if (!value.contains('\\'))
        return QString::fromUtf8(value);
    QByteArray out;
    // Each escape takes two bytes and yields one, so the result is no longer than the input and
    // the buffer does not have to grow.
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps onto the escaped character; the loop's own increment then passes it, so that in
        // "\\n" (two backslashes and an n) the second backslash is output and the n stays a
        // letter.
        if (++i >= value.size())
            break;
        switch (value.at(i)) {
        case 'n':
        case 'N':
            out += '\n';
            break;
        case 't':
        case 'T':
            out += '\t';
            break;
        case 'r':
        case 'R':
            out += '\r';
            break;
        case 'b':
        case 'B':
            out += '\b';
            break;
        case 'f':
        case 'F':
            out += '\f';
            break;
        case ';':
        case ',':
        case '"':
        case '\\':
            out += value.at(i);
            break;
        default:
            out += ' ';
        }
    }
    return QString::fromUtf8(out);
}

// Reads the number at the front and ignores what follows: "5 high" gives 5, and a text without a
// leading number gives 0. The clamp matters where long is wider than int, as a plain cast could
// turn a huge number into a small one.
int leadingInteger(const QByteArray &value)
{
    const long number = std::strtol(value.constData(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(number, INT_MIN, INT_MAX));
}

// "lat;lon" with optional blanks around the semicolon.
std::optional<GeoLocation> scanGeo(const QByteArray &value)
{
    const char *text = value.constData();
    char *cursor = nullptr;
    // strtod leaves `cursor` at the first character it did not use, so a cursor that has not moved
    // means there was no number. The same test is made for the longitude; text after the longitude
    // is ignored.
    const double latitude = std::strtod(text, &cursor);
    if (cursor == text)
        return std::nullopt;
    while (*cursor && std::isspace(static_cast<unsigned char>(*cursor)))
        ++cursor;
    if (*cursor != ';')
        return std::nullopt;
    ++cursor;
    while (*cursor && std::isspace(static_cast<unsigned char>(*cursor)))
        ++cursor;
    const char *longitudeText = cursor;
    const double longitude = std::strtod(longitudeText, &cursor);
    if (cursor == longitudeText)
        return std::nullopt;
    return GeoLocation{latitude, longitude};
}

bool ruleParses(const QByteArray &value)
{
    // The library returns the rule by value, but `rscale` inside it points to heap memory that
    // belongs to the caller. It is freed for a failed parse too, where it may be null, which free
    // accepts. A frequency of ICAL_NO_RECURRENCE marks a text that is not a rule.
    const icalrecurrencetype rule = icalrecurrencetype_from_string(value.constData());
    std::free(rule.rscale);
    return rule.freq != ICAL_NO_RECURRENCE;
}

// The properties read from a component (or checked for a malformed value); the rest are left
// as written without being split.
bool isRead(const QByteArray &name)
{
    // Built on the first call and shared afterwards. The lookup is exact, which works because node
    // names are in upper case. A name missing here is not found through Reader::first or
    // Reader::lines; such a property has to be read from the node itself, as the X- properties
    // are.
    static const QSet<QByteArray> names{
        "UID",        "SUMMARY",       "DESCRIPTION", "LOCATION", "URL",      "ATTACH", "CREATED",
        "DTSTAMP",    "DTSTART",       "DTEND",       "DUE",      "DURATION", "STATUS", "PRIORITY",
        "CATEGORIES", "LAST-MODIFIED", "COMPLETED",   "EXDATE",   "RDATE",    "TRANSP", "GEO",
        "ATTENDEE",   "RECURRENCE-ID", "ORGANIZER",   "RRULE",    "EXRULE"};
    return names.contains(name);
}

// One property line of the component, split once.
struct Line
{
    QByteArray name;
    IcsProperty property;
    QByteArray value; // trimmed; empty lines count as absent
};

class Reader
{
public:
    // Keeps references to the node, the zones and the result, so these must outlive the reader.
    // The lines are split once here and do not change afterwards, which keeps the pointers
    // returned by first and firstTime valid as long as the reader exists.
    Reader(const IcsNode &node, const ZoneResolver &zones, ComponentRead &out)
        : m_node(node)
        , m_zones(zones)
        , m_out(out)
    {
        m_lines.reserve(node.children.size());
        for (const IcsNode &child : node.children) {
            // A line over kLongProperty is left out unless it is a list of series dates, which has
            // its own limit by number of dates. Methods that go through the lines treat such a
            // property as absent; text and readRules go back to the node and can still see it.
            if (child.isComponent || !isRead(child.name) ||
                (child.raw.size() > kLongProperty && !isRecurrenceDateList(child.name)))
                continue;
            auto property = IcsProperty::parse(child.unfolded());
            if (!property)
                continue;
            QByteArray value = property->value.trimmed();
            if (value.isEmpty())
                continue;
            m_lines.push_back(Line{child.name, std::move(*property), std::move(value)});
        }
    }

    const std::vector<Line> &lines() const { return m_lines; }

    // Lines with an empty value were dropped by the constructor, so this finds the first line of
    // that name that says something. An empty STATUS followed by a filled one gives the second.
    const Line *first(const QByteArray &name) const
    {
        for (const Line &line : m_lines) {
            if (line.name == name)
                return &line;
        }
        return nullptr;
    }

    // The first line of that name whose date or date-time value is well-formed.
    const Line *firstTime(const QByteArray &name) const
    {
        for (const Line &line : m_lines) {
            if (line.name == name && scanTime(timeText(line).second))
                return &line;
        }
        return nullptr;
    }

    // A null line gives no value, so the result of first or firstTime can be passed in directly
    // without a test.
    std::optional<TimeValue> time(const Line *line)
    {
        if (!line)
            return std::nullopt;
        const auto [tzid, text] = timeText(*line);
        const auto scanned = scanTime(text);
        if (!scanned)
            return std::nullopt;
        return timeValue(*scanned, tzid);
    }

    std::optional<QDateTime> moment(const Line *line)
    {
        const std::optional<TimeValue> value = time(line);
        if (!value)
            return std::nullopt;
        return value->moment();
    }

    std::optional<TimeValue> timeValue(const ScannedTime &t, const QByteArray &tzid)
    {
        TimeValue result;
        // Range checks happen here and not in scanTime: "20260230" scans well, but QDate makes it
        // invalid and the result is nullopt. Such a value is dropped without being counted by
        // countValueErrors, which asks scanTime.
        result.date = QDate(t.year, t.month, t.day);
        result.dateOnly = t.dateOnly;
        // QTime has no second 60, so a leap second such as 23:59:60 is read as 23:59:59 instead of
        // making the whole time invalid.
        result.time =
            result.dateOnly ? QTime(0, 0) : QTime(t.hour, t.minute, std::min(t.second, 59));
        if (!result.isValid())
            return std::nullopt;
        if (result.dateOnly)
            return result;
        // The Z of the value wins over a TZID on the same line. A value with neither keeps the
        // zone that a new TimeValue starts with.
        if (t.utc) {
            result.zone.kind = ZoneRef::Kind::Utc;
            return result;
        }
        // Null means that the line has no TZID; an empty but non-null one is a TZID without a name
        // and still goes through the resolver. tzidOf keeps the two apart.
        if (!tzid.isNull()) {
            const QString id = decodeParamValue(tzid);
            bool unknown = false;
            result.zone = m_zones.resolve(id, &unknown);
            if (unknown)
                problem(QStringLiteral("unknown time zone \"%1\"; read as local time").arg(id));
        }
        return result;
    }

    // The TZID and the value of a time property. A TZID that is the last parameter runs to the
    // last colon of the line, so that "TZID=GMT+05:30:20120904T020000" names "GMT+05:30".
    static std::pair<QByteArray, QByteArray> timeText(const Line &line)
    {
        const IcsProperty &property = line.property;
        if (property.params.isEmpty() || property.params.last().first != "TZID")
            return {tzidOf(property), line.value};
        const QByteArray &raw = property.params.last().second;
        if (raw.startsWith('"'))
            return {tzidOf(property), line.value};
        // The line was split at its first colon, so for "TZID=GMT+05:30:20120904T020000" the
        // parameter is "GMT+05" and the value "30:20120904T020000". The text before the last colon
        // goes back to the zone name, which gives "GMT+05:30" and "20120904T020000".
        const qsizetype lastColon = property.value.lastIndexOf(':');
        if (lastColon < 0)
            return {tzidOf(property), line.value};
        const qsizetype semicolon = property.value.indexOf(';');
        // Here more parameters follow the zone name, as in "30;VALUE=DATE-TIME:20120904T020000".
        // The zone takes the text before the semicolon; the rest is parsed again under the dummy
        // name "X", which separates those parameters from the time.
        if (semicolon >= 0 && semicolon < lastColon) {
            const auto rest = IcsProperty::parse("X" + property.value.mid(semicolon));
            if (!rest)
                return {tzidOf(property), line.value};
            const QByteArray tzid = raw + ':' + property.value.left(semicolon);
            return {tzid, rest->value.trimmed()};
        }
        return {raw + ':' + property.value.left(lastColon),
                property.value.mid(lastColon + 1).trimmed()};
    }

    static QByteArray tzidOf(const IcsProperty &property)
    {
        if (!property.hasParam("TZID"))
            return {};
        QByteArray tzid = property.param("TZID");
        // Makes an empty parameter non-null, because a null result is kept for lines that have no
        // TZID.
        if (tzid.isNull())
            tzid = QByteArray("");
        return tzid;
    }

    // A TEXT property: the first non-empty one as the library read it; otherwise the first
    // line of that name as written (an empty value, or one too long for the library).
    std::optional<QString> text(const QByteArray &name) const
    {
        // The result has three cases: nullopt when there is no such property, an empty string when
        // it is there without text, and the text otherwise. The notes of an item keep that
        // difference; title and location turn the first case into an empty string.
        if (const Line *line = first(name))
            return dequotedText(line->value);
        if (const IcsNode *node = m_node.firstProperty(name)) {
            const auto property = IcsProperty::parse(node->unfolded());
            return property ? unescapeText(property->value) : QString();
        }
        return std::nullopt;
    }

    void problem(const QString &text)
    {
        // One text is reported once per component: an unknown zone used by DTSTART, DTEND and ten
        // EXDATEs gives a single entry.
        if (!m_out.problems.contains(text))
            m_out.problems.append(text);
    }

    // Typed values that do not parse, as the library counted them (and left them out).
    int countValueErrors() const
    {
        // Counts lines, not values: a date list stops at its first bad value and adds one. Only
        // the form is judged, with the same scan functions the readers use, so the number agrees
        // with what they could not scan.
        int count = 0;
        for (const Line &line : m_lines) {
            const QByteArray &name = line.name;
            if (name == "DTSTART" || name == "DTEND" || name == "DUE" || name == "DTSTAMP" ||
                name == "CREATED" || name == "LAST-MODIFIED" || name == "COMPLETED" ||
                name == "RECURRENCE-ID") {
                if (!scanTime(timeText(line).second))
                    ++count;
            } else if (name == "EXDATE" || name == "RDATE") {
                const bool period =
                    name == "RDATE" && line.property.param("VALUE").toUpper() == "PERIOD";
                for (const QByteArray &value : splitListValue(line.value)) {
                    const bool ok =
                        period ? scanPeriod(value).has_value() : scanTime(value).has_value();
                    if (!ok) {
                        ++count;
                        break;
                    }
                }
            } else if (name == "DURATION") {
                if (!parseDuration(line.value))
                    ++count;
            } else if (name == "GEO") {
                if (!scanGeo(line.value))
                    ++count;
            } else if (name == "RRULE" || name == "EXRULE") {
                if (!ruleParses(line.value))
                    ++count;
            }
        }
        return count;
    }

    const IcsNode &node() const { return m_node; }

private:
    const IcsNode &m_node;
    const ZoneResolver &m_zones;
    ComponentRead &m_out;
    std::vector<Line> m_lines;
};

bool sameEnum(const QByteArray &value, const char *name)
{
    return qstricmp(value.constData(), name) == 0;
}

ParticipantStatus participantStatusFrom(const QByteArray &status)
{
    // A status outside this table becomes Unknown, which differs from having no PARTSTAT:
    // attendeeFrom does not call this function then and leaves the default of Attendee.
    static const std::pair<const char *, ParticipantStatus> names[] = {
        {"NEEDS-ACTION", ParticipantStatus::Pending}, {"ACCEPTED", ParticipantStatus::Accepted},
        {"DECLINED", ParticipantStatus::Declined},    {"TENTATIVE", ParticipantStatus::Tentative},
        {"DELEGATED", ParticipantStatus::Delegated},  {"COMPLETED", ParticipantStatus::Completed},
        {"IN-PROCESS", ParticipantStatus::InProcess}};
    for (const auto &[name, value] : names) {
        if (sameEnum(status, name))
            return value;
    }
    return ParticipantStatus::Unknown;
}

ParticipantRole participantRoleFrom(const IcsProperty &property)
{
    // A missing ROLE means a required participant, which is the default of the standard. A role
    // that is written but not known becomes Unknown instead, so the two cases stay distinct.
    if (!property.hasParam("ROLE"))
        return ParticipantRole::Required;
    const QByteArray role = property.param("ROLE");
    if (sameEnum(role, "CHAIR"))
        return ParticipantRole::Chair;
    if (sameEnum(role, "REQ-PARTICIPANT"))
        return ParticipantRole::Required;
    if (sameEnum(role, "OPT-PARTICIPANT"))
        return ParticipantRole::Optional;
    if (sameEnum(role, "NON-PARTICIPANT"))
        return ParticipantRole::NonParticipant;
    return ParticipantRole::Unknown;
}

Attendee attendeeFrom(const Line &line, const ReadOptions &options)
{
    Attendee attendee;
    const QString address = QString::fromUtf8(line.value);
    // The address stays as written in `url`, whatever its scheme. The e-mail address is filled for
    // "mailto:" values only, by cutting those seven characters, so an attendee with another kind
    // of address is not matched with the user below.
    attendee.url = address;
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        attendee.emailAddress = address.mid(7).trimmed();
    if (line.property.hasParam("CN"))
        attendee.name = decodeParamValue(line.property.param("CN"));
    if (line.property.hasParam("PARTSTAT"))
        attendee.participantStatus = participantStatusFrom(line.property.param("PARTSTAT"));
    attendee.participantRole = participantRoleFrom(line.property);
    // The user's own addresses may come with or without "mailto:" and are compared without regard
    // to case. The test for an empty e-mail address keeps an empty entry in the options from
    // matching an attendee that has none.
    for (const QString &mine : options.currentUserAddresses) {
        QString candidate = mine.trimmed();
        if (candidate.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            candidate = candidate.mid(7);
        if (!attendee.emailAddress.isEmpty() &&
            candidate.compare(attendee.emailAddress, Qt::CaseInsensitive) == 0)
            attendee.isCurrentUser = true;
    }
    return attendee;
}

std::optional<StructuredLocation> appleStructuredLocation(const IcsNode &node)
{
    // This name is not among those of isRead, so the reader has no line for it and the node is
    // asked. A line without usable coordinates still gives a location with its title.
    const IcsNode *line = node.firstProperty("X-APPLE-STRUCTURED-LOCATION");
    if (!line)
        return std::nullopt;
    const auto property = IcsProperty::parse(line->unfolded());
    if (!property)
        return std::nullopt;
    StructuredLocation location;
    location.title = decodeParamValue(property->param("X-TITLE"));
    if (const auto geo = parseGeoUri(property->value))
        location.geoLocation = GeoLocation{geo->latitude, geo->longitude};
    bool ok = false;
    const double radius = property->param("X-APPLE-RADIUS").toDouble(&ok);
    if (ok && std::isfinite(radius))
        location.radius = radius;
    return location;
}

void readCommon(Reader &reader, CalendarItem &item)
{
    item.title = reader.text("SUMMARY").value_or(QString());
    item.notes = reader.text("DESCRIPTION");
    if (const Line *url = reader.first("URL"))
        item.url = QUrl(QString::fromUtf8(url->value).trimmed());
    for (const Line &line : reader.lines()) {
        // A BINARY attachment holds the data itself and has no address to show, so it is passed
        // over before any URL is built from it.
        if (line.name != "ATTACH" || line.property.param("VALUE").toUpper() == "BINARY")
            continue;
        const QUrl address(QString::fromUtf8(line.value).trimmed());
        if (address.isValid() && !address.isEmpty())
            item.attachments.append(address);
    }
    // The first well-formed line counts, so a malformed CREATED before a good one does not hide
    // it.
    item.creationDate = reader.moment(reader.firstTime("CREATED"));
    item.lastModifiedDate = reader.moment(reader.firstTime("LAST-MODIFIED"));
}

// The name of the first part of a rule with more values than a rule part may hold.
std::optional<QByteArray> rulePartOverLimit(const QByteArray &rule)
{
    // Values are one more than commas, so a part with as many commas as the limit has one value
    // too many. A rule with fewer commas in total cannot have such a part, which spares most rules
    // the split.
    if (rule.count(',') < limits::kMaxValuesPerRulePart)
        return std::nullopt;
    for (const QByteArray &part : rule.split(';')) {
        // The name ends up in a message for the user; the cut to 20 characters keeps a malformed
        // rule from filling it.
        if (part.count(',') >= limits::kMaxValuesPerRulePart)
            return part.left(part.indexOf('=')).trimmed().toUpper().left(20);
    }
    return std::nullopt;
}

void readRules(const IcsNode &node, const std::optional<TimeValue> &start, ComponentRead &out,
               CalendarItem &item)
{
    RecurrenceStart recurrenceStart;
    if (start) {
        recurrenceStart.dateOnly = start->dateOnly;
        recurrenceStart.zone = start->zone;
    }
    // The rules are taken from the node and not from the reader's lines, so a rule line over
    // kLongProperty is seen here and meets the limit on values per part.
    for (const IcsNode *line : node.properties("EXRULE")) {
        const auto property = IcsProperty::parse(line->unfolded());
        const QByteArray value = property ? property->value.trimmed() : QByteArray();
        if (value.isEmpty())
            continue;
        if (const auto part = rulePartOverLimit(value)) {
            out.overLimit = QStringLiteral("%1: more than %2 values in EXRULE %3")
                                .arg(out.uid)
                                .arg(limits::kMaxValuesPerRulePart)
                                .arg(QString::fromUtf8(*part));
            return;
        }
        // Tested before the rule is added, so a series may hold exactly the maximum and the next
        // one puts it over the limit. The return leaves the RRULEs unread, and readComponent then
        // drops the item.
        if (out.exrules.size() >= limits::kMaxExclusionRulesPerSeries) {
            out.overLimit = QStringLiteral("%1: more than %2 EXRULEs")
                                .arg(out.uid)
                                .arg(limits::kMaxExclusionRulesPerSeries);
            return;
        }
        out.exrules.append(value);
    }
    for (const IcsNode *line : node.properties("RRULE")) {
        const auto property = IcsProperty::parse(line->unfolded());
        if (!property)
            continue;
        // Some programs end the value with blanks: the rule is the value without them (the
        // line itself stays as written).
        const QByteArray value = property->value.trimmed();
        if (value.isEmpty())
            continue;
        if (const auto part = rulePartOverLimit(value)) {
            out.overLimit = QStringLiteral("%1: more than %2 values in %3")
                                .arg(out.uid)
                                .arg(limits::kMaxValuesPerRulePart)
                                .arg(QString::fromUtf8(*part));
            return;
        }
        // The text of the rule is kept even when it cannot be converted, so `rrules` may be longer
        // than the item's `recurrenceRules` and the two must not be matched by index.
        out.rrules.append(value);
        if (auto rule = recurrenceRuleFromRRule(value, recurrenceStart))
            item.recurrenceRules.append(*rule);
        else
            out.problems.append(QStringLiteral("RRULE \"%1\" has no frequency we can show")
                                    .arg(QString::fromUtf8(value.left(80))));
    }
}

void readAlarms(const IcsNode &node, const AlarmAnchor &anchor, CalendarItem &item)
{
    // An alarm that cannot be read is left out of the item without a report. The anchor has to be
    // complete before this call, as it is the time to which relative alarms refer.
    for (const IcsNode *valarm : node.components("VALARM")) {
        if (auto alarm = alarmFromValarm(*valarm, anchor))
            item.alarms.append(*alarm);
    }
}

std::optional<qint64> firstDuration(const Reader &reader)
{
    for (const Line &line : reader.lines()) {
        if (line.name != "DURATION")
            continue;
        // A malformed DURATION does not end the search; the next line of that name is tried.
        if (const auto seconds = parseDuration(line.value))
            return seconds;
    }
    return std::nullopt;
}

void readRecurrenceSets(Reader &reader, ComponentRead &out)
{
    // Room for every value at once (a line may hold many, split by commas), so that a series
    // with hundreds of thousands of EXDATEs does not copy its list again and again as it grows.
    qsizetype exdateValues = 0;
    // An upper bound: three dates have two commas, so commas plus one gives 3. Values that are
    // dropped later only leave some room unused.
    for (const Line &line : reader.lines())
        exdateValues += line.name == "EXDATE" ? line.value.count(',') + 1 : 0;
    // Nothing is reserved for a count over the limit, since a huge line would otherwise claim
    // memory just before it is refused below.
    if (exdateValues <= limits::kMaxRecurrenceDatesPerSeries)
        out.exdates.reserve(out.exdates.size() + exdateValues);
    for (const Line &line : reader.lines()) {
        if (line.name != "EXDATE" && line.name != "RDATE")
            continue;
        const bool isRdate = line.name == "RDATE";
        const bool periodOnly = isRdate && line.property.param("VALUE").toUpper() == "PERIOD";
        const QByteArray tzid = Reader::tzidOf(line.property);
        // Counted before the line's values are read, so that a line of millions is never read.
        if (out.exdates.size() + out.rdates.size() + line.value.count(',') + 1 >
            limits::kMaxRecurrenceDatesPerSeries) {
            out.overLimit = QStringLiteral("%1: more than %2 EXDATE and RDATE values")
                                .arg(out.uid)
                                .arg(limits::kMaxRecurrenceDatesPerSeries);
            return;
        }
        forEachListValue(line.value, [&](const QByteArray &value) {
            // The value type of the line decides: with VALUE=PERIOD a plain date-time is not
            // accepted, and without it a period is not. A value of the wrong kind ends the line,
            // while the values before it stay in the lists.
            const auto scanned = periodOnly ? std::nullopt : scanTime(value);
            if (scanned) {
                // A value that has the right form but names no real day, such as "20260230", is
                // passed over and the line goes on, unlike one that does not scan.
                if (const auto time = reader.timeValue(*scanned, tzid)) {
                    if (isRdate)
                        out.rdates.append(RecurrenceDate{*time, std::nullopt});
                    else
                        out.exdates.append(*time);
                }
                return true;
            }
            const auto period = periodOnly ? scanPeriod(value) : std::nullopt;
            if (!period)
                return false; // the rest of the line is not read
            const auto start = reader.timeValue(period->start, tzid);
            if (!start)
                return true;
            RecurrenceDate date{*start, std::nullopt};
            if (period->durationSeconds && *period->durationSeconds != 0) {
                date.durationSeconds = period->durationSeconds;
            } else if (period->end) {
                // The end starts as a copy of the start, so it has the same zone, and only its
                // numbers are replaced. The record keeps a length, not an end: 10:00 to 11:30 on
                // one day becomes 5400 seconds.
                TimeValue end = *start;
                end.date = QDate(period->end->year, period->end->month, period->end->day);
                end.time = QTime(period->end->hour, period->end->minute, period->end->second);
                if (end.isValid())
                    date.durationSeconds = start->moment().secsTo(end.moment());
            }
            out.rdates.append(date);
            return true;
        });
    }
    // Set last, so a series over its limit leaves this function without it. readEvent needs it for
    // its start and therefore calls this function first.
    out.recurrenceId = reader.time(reader.firstTime("RECURRENCE-ID"));
}

bool statusIs(const Reader &reader, const char *status)
{
    const Line *line = reader.first("STATUS");
    return line && sameEnum(line->value, status);
}

void readReminder(Reader &reader, ComponentRead &out)
{
    Reminder reminder;
    readCommon(reader, reminder);
    out.start = reader.time(reader.firstTime("DTSTART"));
    out.end = reader.time(reader.firstTime("DUE"));
    out.durationSeconds = firstDuration(reader);
    // A DUE that was read wins; the duration is used only without one and needs a start. A start
    // at 10:00 with PT1H gives a due time of 11:00, in the form of the start.
    if (!out.end && out.start && out.durationSeconds) {
        TimeValue due =
            TimeValue::sameFormAs(*out.start, out.start->moment().addSecs(*out.durationSeconds));
        out.end = due;
    }
    if (out.start)
        reminder.startDateComponents = dateComponentsFrom(*out.start);
    if (out.end)
        reminder.dueDateComponents = dateComponentsFrom(*out.end);
    if (out.start && out.end) {
        // With a plain date on either side only the days are compared. DUE on 20260501 with a
        // start at 10:30 that day is not reported, although midnight comes before 10:30. Both
        // values are kept even when the order is wrong.
        const bool before = (out.start->dateOnly || out.end->dateOnly)
                                ? out.end->date < out.start->date
                                : out.end->moment() < out.start->moment();
        if (before)
            reader.problem(QStringLiteral("DUE is before DTSTART"));
    }
    // The record has one zone for two times: that of the due time if it has a time of day, else
    // that of the start. Plain dates give none.
    if (out.end && !out.end->dateOnly)
        reminder.timeZone = out.end->zone.recordZone();
    else if (out.start && !out.start->dateOnly)
        reminder.timeZone = out.start->zone.recordZone();

    const Line *completed = reader.firstTime("COMPLETED");
    // Either sign is enough: the status or a well-formed COMPLETED time. A reminder marked by its
    // status alone is completed without a completion date.
    reminder.isCompleted = statusIs(reader, "COMPLETED") || completed;
    reminder.completionDate = reader.moment(completed);
    if (const Line *priority = reader.first("PRIORITY")) {
        const int value = leadingInteger(priority->value);
        // A number outside 0 to 9 counts as no priority: "12" gives 0 and not 9.
        reminder.priority = (value >= 0 && value <= 9) ? value : 0;
    }
    for (const Line &line : reader.lines()) {
        if (line.name != "CATEGORIES")
            continue;
        // Split first, unescape second: "Home\, garden,Work" gives the tags "Home, garden" and
        // "Work". A tag repeated on this or another CATEGORIES line is added once; the comparison
        // minds the case.
        for (const QByteArray &value : splitListValue(line.value)) {
            const QString tag = dequotedText(value).trimmed();
            if (!tag.isEmpty() && !reminder.tags.contains(tag))
                reminder.tags.append(tag);
        }
    }
    readRules(reader.node(), out.start, out, reminder);
    readRecurrenceSets(reader, out);

    AlarmAnchor anchor;
    anchor.isReminder = true;
    if (out.start)
        anchor.start = out.start->moment();
    if (out.end)
        anchor.end = out.end->moment();
    readAlarms(reader.node(), anchor, reminder);
    out.reminder = reminder;
}

void readEvent(Reader &reader, const ReadOptions &options, ComponentRead &out)
{
    const IcsNode &node = reader.node();
    Event event;
    readCommon(reader, event);
    out.start = reader.time(reader.firstTime("DTSTART"));
    out.end = reader.time(reader.firstTime("DTEND"));
    out.durationSeconds = firstDuration(reader);
    // Has to come before the start is tested, because it reads the RECURRENCE-ID that stands in
    // for a missing DTSTART.
    readRecurrenceSets(reader, out);
    if (!out.start && out.recurrenceId)
        out.start = out.recurrenceId;
    if (!out.start) {
        // `out.event` stays unset, and that is how the caller sees that nothing was read. The UID
        // and the problem are still in the result.
        reader.problem(QStringLiteral("event without a start (DTSTART) was skipped"));
        return;
    }
    if (out.end && out.end->dateOnly != out.start->dateOnly)
        out.end.reset(); // a DTEND of another value type than DTSTART is ignored
    // Without its end the event falls back to its DURATION, or to the default length when it has
    // none; eventSpan makes that choice. Unlike a reminder, an event does not keep a reversed
    // pair.
    if (out.end && out.end->moment() < out.start->moment()) {
        reader.problem(QStringLiteral("DTEND is before DTSTART"));
        out.end.reset();
    }
    const EventSpan span = eventSpan(*out.start, out.end, out.durationSeconds);
    event.startDate = span.start;
    event.endDate = span.end;
    event.isAllDay = out.start->dateOnly;
    if (!event.isAllDay)
        event.timeZone = out.start->zone.recordZone();

    if (const Line *transp = reader.first("TRANSP")) {
        if (sameEnum(transp->value, "TRANSPARENT") ||
            sameEnum(transp->value, "TRANSPARENT-NOCONFLICT"))
            event.availability = EventAvailability::Free;
    }
    // Read after TRANSP so that it has the last word: TRANSPARENT together with BUSY ends as Busy.
    // A value outside the four leaves what TRANSP gave.
    if (const IcsNode *busy = node.firstProperty("X-MICROSOFT-CDO-BUSYSTATUS")) {
        if (const auto property = IcsProperty::parse(busy->unfolded())) {
            const QByteArray value = property->value.trimmed().toUpper();
            if (value == "TENTATIVE")
                event.availability = EventAvailability::Tentative;
            else if (value == "OOF")
                event.availability = EventAvailability::Unavailable;
            else if (value == "FREE")
                event.availability = EventAvailability::Free;
            else if (value == "BUSY")
                event.availability = EventAvailability::Busy;
        }
    }
    if (statusIs(reader, "CONFIRMED"))
        event.status = EventStatus::Confirmed;
    else if (statusIs(reader, "TENTATIVE"))
        event.status = EventStatus::Tentative;
    else if (statusIs(reader, "CANCELLED"))
        event.status = EventStatus::Canceled;
    event.location = reader.text("LOCATION").value_or(QString());
    event.structuredLocation = appleStructuredLocation(node);
    // GEO is used only when the other property gave no location at all. It has no title of its own
    // and borrows the event's location text, so that must be set before. The first GEO that scans
    // ends the search, even when its numbers are not finite.
    if (!event.structuredLocation) {
        for (const Line &line : reader.lines()) {
            if (line.name != "GEO")
                continue;
            if (const auto geo = scanGeo(line.value)) {
                if (std::isfinite(geo->latitude) && std::isfinite(geo->longitude))
                    event.structuredLocation = StructuredLocation{event.location, *geo, 0};
                break;
            }
        }
    }
    for (const Line &line : reader.lines()) {
        if (line.name == "ATTENDEE")
            event.attendees.append(attendeeFrom(line, options));
    }
    if (const Line *organizer = reader.first("ORGANIZER"))
        event.organizer = attendeeFrom(*organizer, options);

    readRules(node, out.start, out, event);
    // An override stands for one occurrence of its series: the moment in RECURRENCE-ID says which
    // one, also when the event itself was moved to another time.
    if (out.recurrenceId) {
        event.occurrenceDate = out.recurrenceId->moment();
        event.isDetached = true;
    }
    AlarmAnchor anchor;
    anchor.start = event.startDate;
    anchor.end = span.end;
    // The end of an all-day span is the last second of its last day. An alarm relative to the end
    // counts from the midnight after it: for May 1 the span ends at 23:59:59 and the anchor is May
    // 2, 00:00:00.
    if (out.start->dateOnly)
        anchor.end = span.end.addSecs(1);
    readAlarms(node, anchor, event);
    out.event = event;
}

} // namespace

ComponentRead readComponent(const IcsNode &component, const ZoneResolver &zones,
                            const ReadOptions &options, const QString &uidIfMissing)
{
    ComponentRead out;
    out.isTodo = component.name == "VTODO";
    // The reader writes its problems into `out` through a reference, so `out` has to exist first
    // and stay in place while the reader is used.
    Reader reader(component, zones, out);
    if (const Line *uid = reader.first("UID"))
        out.uid = dequotedText(uid->value).trimmed();
    // A UID of blanks counts as missing as well. The substitute may be empty too, and then the
    // component is skipped, since there is nothing to identify it by.
    if (out.uid.isEmpty())
        out.uid = uidIfMissing;
    if (out.uid.isEmpty()) {
        out.problems.append(
            QStringLiteral("a %1 without UID was skipped").arg(QString::fromUtf8(component.name)));
        return out;
    }
    if (out.isTodo)
        readReminder(reader, out);
    else
        readEvent(reader, options, out);
    // An item over a limit was read in part only, so it is dropped as a whole and the reason is
    // left for the caller. Value errors are not counted for it.
    if (!out.overLimit.isEmpty()) {
        out.reminder.reset();
        out.event.reset();
        return out;
    }
    if (const int errors = reader.countValueErrors())
        reader.problem(QStringLiteral("%1 value(s) could not be read; kept in the file as written")
                           .arg(errors));
    if (out.reminder) {
        out.reminder->calendarItemIdentifier = out.uid;
        out.reminder->calendarItemExternalIdentifier = out.uid;
    }
    if (out.event) {
        out.event->calendarItemIdentifier = out.uid;
        out.event->calendarItemExternalIdentifier = out.uid;
    }
    return out;
}

// A given end goes before a duration. The result is meant for display: an all-day event ends one
// second before midnight, so that its last day is the last one shown. For a length to compute
// with, use eventLengthSeconds.
EventSpan eventSpan(const TimeValue &start, const std::optional<TimeValue> &end,
                    std::optional<qint64> durationSeconds)
{
    EventSpan span;
    span.start = start.moment();
    if (start.dateOnly) {
        qint64 days = 1;
        if (end)
            days = start.date.daysTo(end->date);
        else if (durationSeconds)
            days = *durationSeconds / 86400;
        // The end date is exclusive: May 1 to May 3 is two days and ends on May 2 at 23:59:59. An
        // end on the start day, or a duration under 86400 seconds, would give zero days and is
        // raised to one.
        days = std::max<qint64>(days, 1);
        span.end = QDateTime(start.date.addDays(days), QTime(0, 0)).addSecs(-1);
        return span;
    }
    if (end)
        span.end = end->moment();
    else if (durationSeconds)
        span.end = span.start.addSecs(*durationSeconds);
    else
        span.end = span.start;
    return span;
}

// Follows the same choice of end before duration as eventSpan, but counts full days: May 1 to May
// 3 is 172800 seconds here, while the two ends of the span are 172799 apart. Negative lengths
// become 0, or one day for an all-day event.
qint64 eventLengthSeconds(const TimeValue &start, const std::optional<TimeValue> &end,
                          std::optional<qint64> durationSeconds)
{
    if (start.dateOnly) {
        qint64 days = 1;
        if (end)
            days = start.date.daysTo(end->date);
        else if (durationSeconds)
            days = *durationSeconds / 86400;
        return std::max<qint64>(days, 1) * 86400;
    }
    if (end)
        return std::max<qint64>(0, start.moment().secsTo(end->moment()));
    return std::max<qint64>(0, durationSeconds.value_or(0));
}

DateComponents dateComponentsFrom(const TimeValue &value)
{
    if (value.dateOnly)
        return DateComponents::fromDate(value.date);
    // A zone of this kind is not handed on by name; the moment is converted and recorded in UTC.
    // The record keeps the instant but not the wall-clock time of the file, and timeValueFrom
    // gives it back as UTC.
    if (value.zone.kind == ZoneRef::Kind::Embedded)
        return DateComponents::zoned(value.moment(), QStringLiteral("UTC"));
    DateComponents components = DateComponents::fromDate(value.date);
    components.hour = value.time.hour();
    components.minute = value.time.minute();
    components.second = value.time.second();
    components.timeZone = value.zone.recordZone();
    return components;
}

TimeValue timeValueFrom(const DateComponents &components)
{
    TimeValue value;
    value.date = components.date();
    if (components.isDateOnly()) {
        value.dateOnly = true;
        value.time = QTime(0, 0);
        return value;
    }
    // Parts of the time that are not set count as zero, so components with an hour alone mean the
    // full hour.
    value.time = QTime(components.hour.value_or(0), components.minute.value_or(0),
                       components.second.value_or(0));
    if (components.timeZone) {
        if (*components.timeZone == QLatin1String("UTC")) {
            value.zone.kind = ZoneRef::Kind::Utc;
        } else if (const auto olson = olsonIdFor(*components.timeZone)) {
            value.zone.kind = ZoneRef::Kind::System;
            value.zone.zone = systemZone(*olson);
            value.zone.tzid = *olson;
        }
    }
    return value;
}

} // namespace jv::calstore::ics
