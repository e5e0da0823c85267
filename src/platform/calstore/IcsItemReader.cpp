#include "platform/calstore/IcsItemReader.h"

#include "platform/calstore/AlarmIcal.h"
#include "platform/calstore/RecurrenceRuleIcal.h"

#include <libical/ical.h>

#include <QUrl>

#include <cmath>
#include <memory>

namespace jv::calstore::ics {

namespace {

struct ComponentDeleter
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

class Reader
{
public:
    Reader(const ZoneResolver &zones, ComponentRead &out)
        : m_zones(zones)
        , m_out(out)
    {}

    std::optional<TimeValue> time(icalproperty *property)
    {
        if (!property)
            return std::nullopt;
        const icalvalue *value = icalproperty_get_value(property);
        if (!value)
            return std::nullopt;
        icaltimetype t;
        switch (icalvalue_isa(value)) {
        case ICAL_DATE_VALUE:
            t = icalvalue_get_date(value);
            break;
        case ICAL_DATETIME_VALUE:
            t = icalvalue_get_datetime(value);
            break;
        case ICAL_DATETIMEPERIOD_VALUE: {
            const icaldatetimeperiodtype period = icalvalue_get_datetimeperiod(value);
            t = icaltime_is_null_time(period.time) ? period.period.start : period.time;
            break;
        }
        default:
            return std::nullopt;
        }
        if (icaltime_is_null_time(t))
            return std::nullopt;
        TimeValue result;
        result.date = QDate(t.year, t.month, t.day);
        result.dateOnly = t.is_date != 0;
        result.time =
            result.dateOnly ? QTime(0, 0) : QTime(t.hour, t.minute, std::min(t.second, 59));
        if (!result.isValid())
            return std::nullopt;
        if (result.dateOnly)
            return result;
        if (icaltime_is_utc(t)) {
            result.zone.kind = ZoneRef::Kind::Utc;
            return result;
        }
        if (icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
            const QString id = QString::fromUtf8(icalparameter_get_tzid(tzid));
            bool unknown = false;
            result.zone = m_zones.resolve(id, &unknown);
            if (unknown)
                problem(QStringLiteral("unknown time zone \"%1\"; read as local time").arg(id));
        }
        return result;
    }

    std::optional<QDateTime> moment(icalproperty *property)
    {
        const std::optional<TimeValue> value = time(property);
        if (!value)
            return std::nullopt;
        return value->moment();
    }

    void problem(const QString &text)
    {
        if (!m_out.problems.contains(text))
            m_out.problems.append(text);
    }

private:
    const ZoneResolver &m_zones;
    ComponentRead &m_out;
};

icalproperty *first(icalcomponent *component, icalproperty_kind kind)
{
    return icalcomponent_get_first_property(component, kind);
}

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

ParticipantStatus participantStatusFrom(icalparameter_partstat status)
{
    switch (status) {
    case ICAL_PARTSTAT_NEEDSACTION:
        return ParticipantStatus::Pending;
    case ICAL_PARTSTAT_ACCEPTED:
        return ParticipantStatus::Accepted;
    case ICAL_PARTSTAT_DECLINED:
        return ParticipantStatus::Declined;
    case ICAL_PARTSTAT_TENTATIVE:
        return ParticipantStatus::Tentative;
    case ICAL_PARTSTAT_DELEGATED:
        return ParticipantStatus::Delegated;
    case ICAL_PARTSTAT_COMPLETED:
        return ParticipantStatus::Completed;
    case ICAL_PARTSTAT_INPROCESS:
        return ParticipantStatus::InProcess;
    default:
        return ParticipantStatus::Unknown;
    }
}

ParticipantRole participantRoleFrom(icalproperty *property)
{
    icalparameter *role = icalproperty_get_first_parameter(property, ICAL_ROLE_PARAMETER);
    if (!role)
        return ParticipantRole::Required;
    switch (icalparameter_get_role(role)) {
    case ICAL_ROLE_CHAIR:
        return ParticipantRole::Chair;
    case ICAL_ROLE_REQPARTICIPANT:
        return ParticipantRole::Required;
    case ICAL_ROLE_OPTPARTICIPANT:
        return ParticipantRole::Optional;
    case ICAL_ROLE_NONPARTICIPANT:
        return ParticipantRole::NonParticipant;
    default:
        return ParticipantRole::Unknown;
    }
}

Attendee attendeeFrom(icalproperty *property, const QString &address, const ReadOptions &options)
{
    Attendee attendee;
    attendee.url = address;
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        attendee.emailAddress = address.mid(7).trimmed();
    if (icalparameter *cn = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER))
        attendee.name = text(icalparameter_get_cn(cn));
    if (icalparameter *status = icalproperty_get_first_parameter(property, ICAL_PARTSTAT_PARAMETER))
        attendee.participantStatus = participantStatusFrom(icalparameter_get_partstat(status));
    attendee.participantRole = participantRoleFrom(property);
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

// Properties longer than this are not handed to libical, whose line reader is quadratic in the
// length of a line (a 10 MB DESCRIPTION on one line takes a minute); the codec reads them.
constexpr qsizetype kLongProperty = 64 * 1024;

QByteArray libicalInput(const IcsNode &node)
{
    if (!node.isComponent)
        return node.raw.size() > kLongProperty ? QByteArray() : node.raw;
    QByteArray out = node.raw;
    for (const IcsNode &child : node.children)
        out += libicalInput(child);
    return out + node.endRaw;
}

// A TEXT property libical did not give us (left out for its length, or dropped by libical
// because its value is empty), read from the content line.
std::optional<QString> textOf(icalcomponent *c, icalproperty_kind kind, const IcsNode &node,
                              const QByteArray &name)
{
    if (icalproperty *property = first(c, kind))
        return text(icalvalue_get_text(icalproperty_get_value(property)));
    if (const IcsNode *line = node.firstProperty(name)) {
        const auto property = IcsProperty::parse(line->unfolded());
        return property ? unescapeText(property->value) : QString();
    }
    return std::nullopt;
}

void readCommon(icalcomponent *c, const IcsNode &node, Reader &reader, CalendarItem &item)
{
    item.calendarItemIdentifier = text(icalcomponent_get_uid(c));
    item.calendarItemExternalIdentifier = item.calendarItemIdentifier;
    item.title = textOf(c, ICAL_SUMMARY_PROPERTY, node, "SUMMARY").value_or(QString());
    item.notes = textOf(c, ICAL_DESCRIPTION_PROPERTY, node, "DESCRIPTION");
    if (icalproperty *url = first(c, ICAL_URL_PROPERTY))
        item.url = QUrl(text(icalproperty_get_url(url)).trimmed());
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_ATTACH_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_ATTACH_PROPERTY)) {
        icalattach *attach = icalproperty_get_attach(p);
        if (!attach || !icalattach_get_is_url(attach))
            continue;
        const QUrl address(text(icalattach_get_url(attach)).trimmed());
        if (address.isValid() && !address.isEmpty())
            item.attachments.append(address);
    }
    item.creationDate = reader.moment(first(c, ICAL_CREATED_PROPERTY));
    item.lastModifiedDate = reader.moment(first(c, ICAL_LASTMODIFIED_PROPERTY));
}

void readRules(const IcsNode &node, const std::optional<TimeValue> &start, ComponentRead &out,
               CalendarItem &item)
{
    RecurrenceStart recurrenceStart;
    if (start) {
        recurrenceStart.dateOnly = start->dateOnly;
        recurrenceStart.zone = start->zone;
    }
    for (const IcsNode *line : node.properties("RRULE")) {
        const auto property = IcsProperty::parse(line->unfolded());
        if (!property)
            continue;
        out.rrules.append(property->value);
        if (auto rule = recurrenceRuleFromRRule(property->value, recurrenceStart))
            item.recurrenceRules.append(*rule);
        else
            out.problems.append(QStringLiteral("RRULE \"%1\" has no frequency we can show")
                                    .arg(QString::fromUtf8(property->value.left(80))));
    }
}

void readAlarms(const IcsNode &node, const AlarmAnchor &anchor, CalendarItem &item)
{
    for (const IcsNode *valarm : node.components("VALARM")) {
        if (auto alarm = alarmFromValarm(*valarm, anchor))
            item.alarms.append(*alarm);
    }
}

void readRecurrenceSets(icalcomponent *c, Reader &reader, ComponentRead &out)
{
    for (icalproperty *p = first(c, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
        if (const auto value = reader.time(p))
            out.exdates.append(*value);
    }
    for (icalproperty *p = first(c, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
        const icalvalue *value = icalproperty_get_value(p);
        const auto start = reader.time(p);
        if (!start || !value)
            continue;
        RecurrenceDate date{*start, std::nullopt};
        if (icalvalue_isa(value) == ICAL_DATETIMEPERIOD_VALUE) {
            const icalperiodtype period = icalvalue_get_datetimeperiod(value).period;
            if (!icaltime_is_null_time(period.start)) {
                if (!icaldurationtype_is_null_duration(period.duration)) {
                    date.durationSeconds = icaldurationtype_as_int(period.duration);
                } else if (!icaltime_is_null_time(period.end)) {
                    TimeValue end = *start;
                    end.date = QDate(period.end.year, period.end.month, period.end.day);
                    end.time = QTime(period.end.hour, period.end.minute, period.end.second);
                    if (end.isValid())
                        date.durationSeconds = start->moment().secsTo(end.moment());
                }
            }
        }
        out.rdates.append(date);
    }
    out.recurrenceId = reader.time(first(c, ICAL_RECURRENCEID_PROPERTY));
}

int countValueErrors(icalcomponent *c)
{
    int count = 0;
    for (icalproperty *p = first(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        icalparameter *type = icalproperty_get_first_parameter(p, ICAL_XLICERRORTYPE_PARAMETER);
        const char *message = icalproperty_get_xlicerror(p);
        // An empty value is no damage worth a message.
        if (type && icalparameter_get_xlicerrortype(type) == ICAL_XLICERRORTYPE_VALUEPARSEERROR &&
            !(message && QByteArray(message).startsWith("No value for")))
            ++count;
    }
    return count;
}

void readReminder(icalcomponent *c, const IcsNode &node, Reader &reader, ComponentRead &out)
{
    Reminder reminder;
    readCommon(c, node, reader, reminder);
    out.start = reader.time(first(c, ICAL_DTSTART_PROPERTY));
    out.end = reader.time(first(c, ICAL_DUE_PROPERTY));
    if (icalproperty *duration = first(c, ICAL_DURATION_PROPERTY))
        out.durationSeconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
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
        const bool before = (out.start->dateOnly || out.end->dateOnly)
                                ? out.end->date < out.start->date
                                : out.end->moment() < out.start->moment();
        if (before)
            reader.problem(QStringLiteral("DUE is before DTSTART"));
    }
    if (out.end && !out.end->dateOnly)
        reminder.timeZone = out.end->zone.recordZone();
    else if (out.start && !out.start->dateOnly)
        reminder.timeZone = out.start->zone.recordZone();

    const icalproperty *status = first(c, ICAL_STATUS_PROPERTY);
    icalproperty *completed = first(c, ICAL_COMPLETED_PROPERTY);
    reminder.isCompleted =
        (status && icalproperty_get_status(status) == ICAL_STATUS_COMPLETED) || completed;
    reminder.completionDate = reader.moment(completed);
    if (icalproperty *priority = first(c, ICAL_PRIORITY_PROPERTY)) {
        const int value = icalproperty_get_priority(priority);
        reminder.priority = (value >= 0 && value <= 9) ? value : 0;
    }
    for (icalproperty *p = first(c, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_CATEGORIES_PROPERTY)) {
        const QString tag = text(icalproperty_get_categories(p)).trimmed();
        if (!tag.isEmpty() && !reminder.tags.contains(tag))
            reminder.tags.append(tag);
    }
    readRules(node, out.start, out, reminder);
    readRecurrenceSets(c, reader, out);

    AlarmAnchor anchor;
    anchor.isReminder = true;
    if (out.start)
        anchor.start = out.start->moment();
    if (out.end)
        anchor.end = out.end->moment();
    readAlarms(node, anchor, reminder);
    out.reminder = reminder;
}

void readEvent(icalcomponent *c, const IcsNode &node, Reader &reader, const ReadOptions &options,
               ComponentRead &out)
{
    Event event;
    readCommon(c, node, reader, event);
    out.start = reader.time(first(c, ICAL_DTSTART_PROPERTY));
    out.end = reader.time(first(c, ICAL_DTEND_PROPERTY));
    if (icalproperty *duration = first(c, ICAL_DURATION_PROPERTY))
        out.durationSeconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
    readRecurrenceSets(c, reader, out);
    if (!out.start && out.recurrenceId)
        out.start = out.recurrenceId;
    if (!out.start) {
        reader.problem(QStringLiteral("event without a start (DTSTART) was skipped"));
        return;
    }
    if (out.end && out.end->dateOnly != out.start->dateOnly)
        out.end.reset(); // a DTEND of another value type than DTSTART is ignored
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

    if (icalproperty *transp = first(c, ICAL_TRANSP_PROPERTY)) {
        const icalproperty_transp value = icalproperty_get_transp(transp);
        if (value == ICAL_TRANSP_TRANSPARENT || value == ICAL_TRANSP_TRANSPARENTNOCONFLICT)
            event.availability = EventAvailability::Free;
    }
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
    if (const icalproperty *status = first(c, ICAL_STATUS_PROPERTY)) {
        switch (icalproperty_get_status(status)) {
        case ICAL_STATUS_CONFIRMED:
            event.status = EventStatus::Confirmed;
            break;
        case ICAL_STATUS_TENTATIVE:
            event.status = EventStatus::Tentative;
            break;
        case ICAL_STATUS_CANCELLED:
            event.status = EventStatus::Canceled;
            break;
        default:
            break;
        }
    }
    event.location = textOf(c, ICAL_LOCATION_PROPERTY, node, "LOCATION").value_or(QString());
    event.structuredLocation = appleStructuredLocation(node);
    if (!event.structuredLocation) {
        if (icalproperty *geo = first(c, ICAL_GEO_PROPERTY)) {
            const icalgeotype value = icalproperty_get_geo(geo);
            if (std::isfinite(value.lat) && std::isfinite(value.lon))
                event.structuredLocation =
                    StructuredLocation{event.location, GeoLocation{value.lat, value.lon}, 0};
        }
    }
    for (icalproperty *p = first(c, ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_ATTENDEE_PROPERTY))
        event.attendees.append(attendeeFrom(p, text(icalproperty_get_attendee(p)), options));
    if (icalproperty *organizer = first(c, ICAL_ORGANIZER_PROPERTY))
        event.organizer =
            attendeeFrom(organizer, text(icalproperty_get_organizer(organizer)), options);

    readRules(node, out.start, out, event);
    if (out.recurrenceId) {
        event.occurrenceDate = out.recurrenceId->moment();
        event.isDetached = true;
    }
    AlarmAnchor anchor;
    anchor.start = event.startDate;
    anchor.end = span.end;
    if (out.start->dateOnly)
        anchor.end = span.end.addSecs(1);
    readAlarms(node, anchor, event);
    out.event = event;
}

} // namespace

ComponentRead readComponent(const IcsNode &component, const ZoneResolver &zones,
                            const ReadOptions &options)
{
    ensureLibicalReady();
    ComponentRead out;
    out.isTodo = component.name == "VTODO";
    ComponentPtr c(icalparser_parse_string(libicalInput(component).constData()));
    if (!c || (icalcomponent_isa(c.get()) != ICAL_VTODO_COMPONENT &&
               icalcomponent_isa(c.get()) != ICAL_VEVENT_COMPONENT)) {
        out.problems.append(
            QStringLiteral("a %1 could not be read").arg(QString::fromUtf8(component.name)));
        return out;
    }
    out.uid = QString::fromUtf8(icalcomponent_get_uid(c.get())).trimmed();
    if (out.uid.isEmpty()) {
        out.problems.append(
            QStringLiteral("a %1 without UID was skipped").arg(QString::fromUtf8(component.name)));
        return out;
    }
    Reader reader(zones, out);
    if (out.isTodo)
        readReminder(c.get(), component, reader, out);
    else
        readEvent(c.get(), component, reader, options, out);
    if (const int errors = countValueErrors(c.get()))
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
