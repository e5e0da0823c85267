// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/TimeZoneResolver.h"

#include "platform/calstore/CalstoreLog.h"
#include "platform/calstore/ZoneOffsetTable.h"

#include <libical/ical.h>

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace jv::calstore::ics {

namespace {

// libical's zone objects expand their transitions lazily and keep a process-wide cache of
// built-in zones; neither is safe to touch from two threads at once.
QMutex &libicalZoneMutex()
{
    static QMutex mutex;
    return mutex;
}

bool isPlausibleZoneId(const QString &id)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9_+\\-]+(/[A-Za-z0-9_+\\-]+)*$"));
    return !id.isEmpty() && id.size() < 64 && pattern.match(id).hasMatch();
}

} // namespace

class EmbeddedZone
{
public:
    explicit EmbeddedZone(icaltimezone *zone)
        : m_zone(zone)
    {}
    ~EmbeddedZone()
    {
        QMutexLocker lock(&libicalZoneMutex());
        icaltimezone_free(m_zone, 1);
    }
    EmbeddedZone(const EmbeddedZone &) = delete;
    EmbeddedZone &operator=(const EmbeddedZone &) = delete;

    QDateTime toUtc(const QDate &date, const QTime &time) const
    {
        icaltimetype t = icaltime_null_time();
        t.year = date.year();
        t.month = date.month();
        t.day = date.day();
        t.hour = time.hour();
        t.minute = time.minute();
        t.second = time.second();
        QMutexLocker lock(&libicalZoneMutex());
        const time_t seconds = icaltime_as_timet_with_zone(t, m_zone);
        return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds), Qt::UTC);
    }

    QDateTime wallTime(const QDateTime &moment) const
    {
        QMutexLocker lock(&libicalZoneMutex());
        const icaltimetype t = icaltime_from_timet_with_zone(
            static_cast<time_t>(moment.toSecsSinceEpoch()), 0, m_zone);
        lock.unlock();
        return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
    }

    // The offset from UTC at each moment (seconds since the epoch), in one lock.
    std::vector<int> offsetsAt(const std::vector<qint64> &moments) const
    {
        std::vector<int> offsets;
        offsets.reserve(moments.size());
        QMutexLocker lock(&libicalZoneMutex());
        for (const qint64 moment : moments) {
            icaltimetype utc = icaltime_from_timet_with_zone(static_cast<time_t>(moment), 0,
                                                             icaltimezone_get_utc_timezone());
            int daylight = 0;
            offsets.push_back(icaltimezone_get_utc_offset_of_utc_time(m_zone, &utc, &daylight));
        }
        return offsets;
    }

private:
    icaltimezone *m_zone;
};

void ensureLibicalReady()
{
    static std::once_flag once;
    std::call_once(once, [] {
        icalerror_set_errors_are_fatal(0);
        // Builds the built-in zone list that parsing a UTC time touches.
        icaltimezone_get_utc_timezone();
    });
}

namespace {

thread_local std::optional<QByteArray> scopedDeviceZoneId;

} // namespace

QByteArray deviceZoneId()
{
    return scopedDeviceZoneId ? *scopedDeviceZoneId : QTimeZone::systemTimeZoneId();
}

namespace {

// The device's zone, looked up again only when its id changes.
QTimeZone deviceZone()
{
    thread_local QByteArray id;
    thread_local QTimeZone zone;
    const QByteArray current = deviceZoneId();
    if (current != id || !zone.isValid()) {
        id = current;
        zone = QTimeZone::systemTimeZone();
    }
    return zone;
}

// The offset table of `zone` (invalid: the device's) for a span of more than a year either
// side of `wall`, kept per thread for the last few zones and spans asked for.
const ZoneOffsetTable *tableAround(const QTimeZone &zone, qint64 wall)
{
    constexpr int kBlockBits = 25; // about 388 days
    struct Held
    {
        QByteArray id;
        qint64 block;
        std::shared_ptr<const ZoneOffsetTable> table;
    };
    thread_local std::vector<Held> held;
    const QByteArray id = zone.isValid() ? zone.id() : deviceZoneId();
    const qint64 block = wall >> kBlockBits;
    for (const Held &one : held) {
        if (one.block == block && one.id == id)
            return one.table.get();
    }
    const qint64 from = (block - 1) * (qint64(1) << kBlockBits);
    const qint64 to = (block + 2) * (qint64(1) << kBlockBits);
    auto table = ZoneOffsetTable::shared(zone.isValid() ? id : QByteArray(), from, to);
    if (held.size() >= 8)
        held.erase(held.begin());
    held.push_back(Held{id, block, table});
    return table.get();
}

// The moment of a wall-clock time from the zone's offset table; nullopt where no table covers it.
std::optional<qint64> tableMoment(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    if (!date.isValid() || !time.isValid() || time.msec() != 0)
        return std::nullopt;
    const qint64 wall = wallSeconds(date, time);
    const ZoneOffsetTable *table = tableAround(zone, wall);
    return table ? table->toMoment(wall) : std::nullopt;
}

} // namespace

QDateTime wallClockMoment(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    const auto at = [&](qint64 seconds) {
        return zone.isValid() ? QDateTime::fromSecsSinceEpoch(seconds, zone)
                              : QDateTime::fromSecsSinceEpoch(seconds);
    };
    if (const std::optional<qint64> moment = tableMoment(date, time, zone))
        return at(*moment);
    // The same rules through QDateTime, for a zone without a table.
    const QDateTime moment = zone.isValid() ? QDateTime(date, time, zone) : QDateTime(date, time);
    if (!date.isValid() || !time.isValid())
        return moment;
    const QTimeZone effective = zone.isValid() ? zone : deviceZone();
    if (!effective.isValid())
        return moment;
    const QDateTime asUtc(date, time, Qt::UTC);
    const int offsetBefore = effective.offsetFromUtc(asUtc.addSecs(-86400));
    const qint64 earlier = asUtc.toSecsSinceEpoch() - offsetBefore;
    if (!moment.isValid())
        return at(earlier);
    // When the clocks go back, Qt takes the second of the two moments a wall-clock time has;
    // the time was meant (and is written by us) as the first.
    if (offsetBefore != effective.offsetFromUtc(asUtc.addSecs(86400)) &&
        effective.offsetFromUtc(QDateTime::fromSecsSinceEpoch(earlier, Qt::UTC)) == offsetBefore &&
        earlier < moment.toSecsSinceEpoch())
        return at(earlier);
    return moment;
}

std::optional<qint64> wallClockSeconds(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    if (const std::optional<qint64> moment = tableMoment(date, time, zone))
        return moment;
    const QDateTime moment = wallClockMoment(date, time, zone);
    return moment.isValid() ? std::optional<qint64>(moment.toSecsSinceEpoch()) : std::nullopt;
}

std::optional<qint64> deviceWallSeconds(qint64 moment)
{
    const ZoneOffsetTable *table = tableAround(QTimeZone(), moment);
    const std::optional<int> offset = table ? table->offsetAt(moment) : std::nullopt;
    return offset ? std::optional<qint64>(moment + *offset) : std::nullopt;
}

} // namespace jv::calstore::ics

namespace jv::calstore {

DeviceZoneScope::DeviceZoneScope()
    : m_outermost(!ics::scopedDeviceZoneId)
{
    if (m_outermost)
        ics::scopedDeviceZoneId = QTimeZone::systemTimeZoneId();
}

DeviceZoneScope::~DeviceZoneScope()
{
    if (m_outermost)
        ics::scopedDeviceZoneId.reset();
}

bool isStartOfDeviceDay(qint64 moment)
{
    constexpr qint64 kDay = 86400;
    // With no change of the clocks within a day either side, the day starts at 00:00; near a
    // change QDateTime answers (a day whose midnight is skipped starts later).
    const ics::ZoneOffsetTable *table = ics::tableAround(QTimeZone(), moment);
    if (table && table->isSteady(moment - kDay, moment + kDay)) {
        const qint64 wall = moment + *table->offsetAt(moment);
        return (wall - ics::dayOf(wall) * kDay) / 60 == 0;
    }
    const QDateTime local = QDateTime::fromSecsSinceEpoch(moment);
    const QTime start = local.date().startOfDay().time();
    return local.time().hour() == start.hour() && local.time().minute() == start.minute();
}

} // namespace jv::calstore

namespace jv::calstore::ics {

QDateTime ZoneRef::toDateTime(const QDate &date, const QTime &time) const
{
    switch (kind) {
    case Kind::Utc:
        return QDateTime(date, time, Qt::UTC);
    case Kind::System:
        return wallClockMoment(date, time, zone);
    case Kind::Embedded:
        return embedded->toUtc(date, time);
    case Kind::Floating:
        break;
    }
    return wallClockMoment(date, time, QTimeZone());
}

QDateTime ZoneRef::wallTime(const QDateTime &moment) const
{
    QDateTime local;
    switch (kind) {
    case Kind::Utc:
        local = moment.toUTC();
        break;
    case Kind::System:
        local = moment.toTimeZone(zone);
        break;
    case Kind::Embedded:
        return embedded->wallTime(moment);
    case Kind::Floating:
        local = moment.toLocalTime();
        break;
    }
    return QDateTime(local.date(), local.time());
}

std::optional<QString> ZoneRef::recordZone() const
{
    switch (kind) {
    case Kind::Utc:
        return QStringLiteral("UTC");
    case Kind::System:
        return tzid;
    case Kind::Embedded:
    case Kind::Floating:
        break;
    }
    return std::nullopt;
}

QTimeZone systemZone(const QString &olsonId)
{
    thread_local QHash<QString, QTimeZone> cache;
    const auto found = cache.constFind(olsonId);
    if (found != cache.constEnd())
        return *found;
    // Qt takes any unknown id for a POSIX rule ("Foo" is a valid zone at UTC+0): only ids with
    // a zoneinfo file count.
    static const QString zoneinfo =
        qEnvironmentVariable("TZDIR", QStringLiteral("/usr/share/zoneinfo"));
    QTimeZone zone;
    if (isPlausibleZoneId(olsonId) && QFileInfo(zoneinfo + QLatin1Char('/') + olsonId).isFile())
        zone = QTimeZone(olsonId.toUtf8());
    if (cache.size() > 512)
        cache.clear();
    cache.insert(olsonId, zone);
    return zone;
}

std::optional<QString> olsonIdFor(const QString &tzid)
{
    const QString id = tzid.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    if (systemZone(id).isValid())
        return id;
    // Vendor prefixes ("/freeassociation.sourceforge.net/Europe/Berlin",
    // "/mozilla.org/20050126_1/Europe/Berlin"): try the trailing one and two segments.
    const QStringList parts = id.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int take = std::min<qsizetype>(3, parts.size()); take >= 1; --take) {
        const QString candidate = parts.mid(parts.size() - take).join(QLatin1Char('/'));
        if (candidate != id && systemZone(candidate).isValid())
            return candidate;
    }
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id.toUtf8());
    if (!iana.isEmpty() && systemZone(QString::fromUtf8(iana)).isValid())
        return QString::fromUtf8(iana);
    return std::nullopt;
}

ZoneResolver::ZoneResolver(const IcsNode *root)
{
    if (!root)
        return;
    for (const IcsNode *calendar : root->components("VCALENDAR")) {
        for (const IcsNode *vtimezone : calendar->components("VTIMEZONE")) {
            const IcsNode *tzidNode = vtimezone->firstProperty("TZID");
            if (!tzidNode)
                continue;
            const auto property = IcsProperty::parse(tzidNode->unfolded());
            if (!property)
                continue;
            const QString tzid = unescapeText(property->value).trimmed();
            if (!m_definitions.contains(tzid))
                m_definitions.insert(tzid, vtimezone->serialize());
        }
    }
}

namespace {

// Whether an observance of the zone repeats by a rule finer than monthly.
bool repeatsTooOften(icalcomponent *vtimezone)
{
    for (icalcomponent *c = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (rule.freq != ICAL_MONTHLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE)
                return true;
        }
    }
    return false;
}

// The days a VTIMEZONE's observances speak for: from its first onset to its last one (a rule
// without UNTIL goes on for ever, as does a zone of one offset: an invalid `last`). Outside them
// libical carries the nearest observance on, which for a definition of summer and winter time
// cut to a year or two is no rule at all.
struct CoveredDays
{
    QDate first;
    QDate last;
    // About how many onsets libical steps through to know the zone up to 2038: it expands
    // every rule from the observance's own start.
    qint64 onsetsTo2038 = 0;
};

// Beyond this a definition of a system zone's name is not compared (its file is read with the
// system zone): a real one has a few observances, and a hostile one of two thousand rules from
// the year 1000 would cost millions of onsets.
constexpr qint64 kMaxOnsetsCompared = 20000;

QDate dateOf(const icaltimetype &t)
{
    return icaltime_is_null_time(t) ? QDate() : QDate(t.year, t.month, t.day);
}

CoveredDays coveredDays(icalcomponent *vtimezone)
{
    CoveredDays days;
    bool endless = false;
    const auto widen = [&days](const QDate &date) {
        if (!date.isValid())
            return;
        if (!days.first.isValid() || date < days.first)
            days.first = date;
        if (!days.last.isValid() || date > days.last)
            days.last = date;
    };
    std::optional<int> oneOffset;
    bool severalOffsets = false;
    for (icalcomponent *c = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        if (icalproperty *to = icalcomponent_get_first_property(c, ICAL_TZOFFSETTO_PROPERTY)) {
            const int offset = icalproperty_get_tzoffsetto(to);
            severalOffsets = severalOffsets || (oneOffset && *oneOffset != offset);
            oneOffset = offset;
        }
        // Read before the loops below: reading a property restarts the component's walk.
        const int from = icalcomponent_get_dtstart(c).year;
        widen(dateOf(icalcomponent_get_dtstart(c)));
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY))
            widen(dateOf(icalproperty_get_rdate(p).time));
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (icaltime_is_null_time(rule.until))
                endless = true;
            else
                widen(dateOf(rule.until));
            const int to =
                icaltime_is_null_time(rule.until) ? 2038 : std::min(rule.until.year, 2038);
            const qint64 perYear = rule.freq == ICAL_MONTHLY_RECURRENCE ? 12 : 1;
            days.onsetsTo2038 += std::max(0, to - from + 1) * perYear;
        }
    }
    if (endless || !severalOffsets)
        days.last = QDate();
    return days;
}

// The zone a VTIMEZONE text defines; null when it defines none, or when an observance repeats
// more often than monthly (*tooOften: converting a time would step through every onset since
// the observance began).
std::shared_ptr<EmbeddedZone> embeddedZoneFrom(const QByteArray &definition, bool *tooOften,
                                               CoveredDays *covered = nullptr)
{
    *tooOften = false;
    icalcomponent *component = icalparser_parse_string(definition.constData());
    if (!component)
        return nullptr;
    if (icalcomponent_isa(component) != ICAL_VTIMEZONE_COMPONENT) {
        icalcomponent_free(component);
        return nullptr;
    }
    if (repeatsTooOften(component)) {
        *tooOften = true;
        icalcomponent_free(component);
        return nullptr;
    }
    if (covered)
        *covered = coveredDays(component);
    QMutexLocker lock(&libicalZoneMutex());
    icaltimezone *zone = icaltimezone_new();
    if (!icaltimezone_set_component(zone, component)) {
        icaltimezone_free(zone, 1);
        icalcomponent_free(component);
        return nullptr;
    }
    lock.unlock();
    return std::make_shared<EmbeddedZone>(zone); // the component is the zone's now
}

// Whether a file's definition of the system zone `olsonId` gives the system's offset to every
// moment it speaks for (`covered`) from 2010 to 2038: the rules in force this century, compared
// at noon UTC of every day and on either side of each of the system zone's transitions.
// Differences before 2010 (a definition whose rules start in 1970 or 1601) say nothing of which
// zone a file means, nor does a definition cut short (after its last onset). The answer is kept
// for each definition, so that a store of thousands of files that embed the same one compares
// it once.
struct ZoneVerdicts
{
    QMutex mutex;
    QHash<QByteArray, bool> agrees; // by the Olson id and the definition
};

ZoneVerdicts &zoneVerdicts()
{
    static ZoneVerdicts verdicts;
    return verdicts;
}

QByteArray verdictKey(const QString &olsonId, const QByteArray &definition)
{
    return olsonId.toUtf8() + '\n' + definition;
}

// What agreesWithSystem found for this definition before, if it did.
std::optional<bool> knownVerdict(const QString &olsonId, const QByteArray &definition)
{
    ZoneVerdicts &verdicts = zoneVerdicts();
    QMutexLocker lock(&verdicts.mutex);
    const auto found = verdicts.agrees.constFind(verdictKey(olsonId, definition));
    if (found == verdicts.agrees.constEnd())
        return std::nullopt;
    return *found;
}

bool agreesWithSystem(const EmbeddedZone &own, const QString &olsonId, const QByteArray &definition,
                      const CoveredDays &covered)
{
    if (const std::optional<bool> known = knownVerdict(olsonId, definition))
        return *known;
    const QTimeZone system = systemZone(olsonId);
    if (!system.isValid())
        return true;
    QDate first(2010, 1, 1);
    QDate last(2038, 1, 1);
    // A day's margin on either side: the onsets are wall-clock times.
    if (covered.first.isValid())
        first = std::max(first, covered.first.addDays(1));
    if (covered.last.isValid())
        last = std::min(last, covered.last.addDays(-1));
    const QDateTime from(first, QTime(12, 0), Qt::UTC);
    const QDateTime to(last, QTime(0, 0), Qt::UTC);
    std::vector<qint64> moments;
    for (QDateTime day = from; day < to; day = day.addDays(1))
        moments.push_back(day.toSecsSinceEpoch());
    for (const QTimeZone::OffsetData &transition : system.transitions(from, to)) {
        moments.push_back(transition.atUtc.toSecsSinceEpoch() - 1);
        moments.push_back(transition.atUtc.toSecsSinceEpoch());
    }
    const std::vector<int> offsets = own.offsetsAt(moments);
    bool agrees = true;
    for (std::size_t i = 0; agrees && i < moments.size(); ++i)
        agrees =
            offsets[i] == system.offsetFromUtc(QDateTime::fromSecsSinceEpoch(moments[i], Qt::UTC));
    ZoneVerdicts &verdicts = zoneVerdicts();
    QMutexLocker lock(&verdicts.mutex);
    if (verdicts.agrees.size() > 256)
        verdicts.agrees.clear();
    verdicts.agrees.insert(verdictKey(olsonId, definition), agrees);
    return agrees;
}

} // namespace

ZoneRef ZoneResolver::resolve(const QString &tzid, bool *unknown) const
{
    if (unknown)
        *unknown = false;
    const auto cached = m_cache.constFind(tzid);
    if (cached != m_cache.constEnd()) {
        if (unknown)
            *unknown = cached->kind == ZoneRef::Kind::Floating;
        return *cached;
    }

    ZoneRef ref;
    std::optional<QString> olson = olsonIdFor(tzid);
    const auto definition = m_definitions.constFind(tzid);
    if (!olson && definition != m_definitions.constEnd()) {
        // X-LIC-LOCATION names the Olson zone a libical-made definition came from.
        const qsizetype at = definition->indexOf("X-LIC-LOCATION:");
        if (at >= 0) {
            const qsizetype end = definition->indexOf('\n', at);
            olson = olsonIdFor(QString::fromUtf8(
                definition->mid(at + 15, end < 0 ? -1 : end - at - 15).trimmed()));
        }
    }
    const bool utc =
        olson && (*olson == QLatin1String("UTC") || *olson == QLatin1String("Etc/UTC"));
    // A definition known to agree is not parsed again: most files of a store embed the same.
    if (olson && !utc && definition != m_definitions.constEnd() &&
        knownVerdict(*olson, *definition) != std::optional<bool>(true)) {
        // A file that defines a zone of a system name with rules of its own (an older or a
        // made-up definition) has its times read by those rules, as the program that wrote it
        // meant them; one that agrees with the system zone is read with the system's, whose
        // history reaches further than a definition cut to a few years.
        bool tooOften = false;
        CoveredDays covered;
        const std::shared_ptr<EmbeddedZone> own =
            embeddedZoneFrom(*definition, &tooOften, &covered);
        if (own && covered.onsetsTo2038 <= kMaxOnsetsCompared &&
            !agreesWithSystem(*own, *olson, *definition, covered)) {
            ref.kind = ZoneRef::Kind::Embedded;
            ref.tzid = tzid;
            ref.embedded = own;
        }
    }
    if (ref.kind == ZoneRef::Kind::Embedded) {
        // the file's own rules, set above
    } else if (utc) {
        ref.kind = ZoneRef::Kind::Utc;
    } else if (olson) {
        ref.kind = ZoneRef::Kind::System;
        ref.zone = systemZone(*olson);
        ref.tzid = *olson;
    } else if (definition != m_definitions.constEnd()) {
        bool tooOften = false;
        if (std::shared_ptr<EmbeddedZone> own = embeddedZoneFrom(*definition, &tooOften)) {
            ref.kind = ZoneRef::Kind::Embedded;
            ref.tzid = tzid;
            ref.embedded = std::move(own);
        } else if (tooOften) {
            qCWarning(lcCalstore,
                      "the time zone %s changes more often than monthly; UTC is "
                      "used in its place",
                      qPrintable(tzid));
            ref.kind = ZoneRef::Kind::Utc;
        }
    }
    if (unknown)
        *unknown = ref.kind == ZoneRef::Kind::Floating;
    m_cache.insert(tzid, ref);
    return ref;
}

namespace {

// The year of the last onset of an observance (DTSTART, its RDATEs, its RRULE's UNTIL);
// a rule without UNTIL runs forever.
int lastOnsetYear(icalcomponent *observance)
{
    int year = icalcomponent_get_dtstart(observance).year;
    for (icalproperty *p = icalcomponent_get_first_property(observance, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(observance, ICAL_RDATE_PROPERTY))
        year = std::max(year, icalproperty_get_rdate(p).time.year);
    for (icalproperty *p = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(observance, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        year = icaltime_is_null_time(rule.until) ? 9999 : std::max(year, rule.until.year);
    }
    return year;
}

} // namespace

QByteArray vtimezoneFor(const QString &olsonId, const QByteArray &lineEnd)
{
    if (!isPlausibleZoneId(olsonId) || !systemZone(olsonId).isValid())
        return {};
    static QHash<QString, QByteArray> cache;
    QMutexLocker lock(&libicalZoneMutex());
    auto found = cache.constFind(olsonId);
    if (found == cache.constEnd()) {
        QByteArray text;
        icaltimezone *builtin = icaltimezone_get_builtin_timezone(olsonId.toUtf8().constData());
        icalcomponent *source = builtin ? icaltimezone_get_component(builtin) : nullptr;
        if (source) {
            icalcomponent *copy = icalcomponent_new_clone(source);
            // Keep the observances in force since 1970, and the last one before it.
            std::vector<icalcomponent *> observances;
            for (icalcomponent *c = icalcomponent_get_first_component(copy, ICAL_ANY_COMPONENT); c;
                 c = icalcomponent_get_next_component(copy, ICAL_ANY_COMPONENT))
                observances.push_back(c);
            icalcomponent *latestBefore = nullptr;
            int latestBeforeYear = -1;
            for (icalcomponent *c : observances) {
                const int year = lastOnsetYear(c);
                if (year < 1970 && year >= latestBeforeYear) {
                    latestBefore = c;
                    latestBeforeYear = year;
                }
            }
            for (icalcomponent *c : observances) {
                if (c != latestBefore && lastOnsetYear(c) < 1970) {
                    icalcomponent_remove_component(copy, c);
                    icalcomponent_free(c);
                }
            }
            icalproperty *tzid = icalcomponent_get_first_property(copy, ICAL_TZID_PROPERTY);
            if (tzid)
                icalproperty_set_tzid(tzid, olsonId.toUtf8().constData());
            char *serialized = icalcomponent_as_ical_string_r(copy);
            text = QByteArray(serialized);
            std::free(serialized);
            icalcomponent_free(copy);
        }
        found = cache.insert(olsonId, text);
    }
    QByteArray text = *found;
    lock.unlock();
    if (lineEnd != "\r\n")
        text.replace("\r\n", lineEnd);
    return text;
}

} // namespace jv::calstore::ics
