// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/IcsItemWriter_p.h"

#include "platform/Clock.h"
#include "platform/calstore/AlarmIcal_p.h"
#include "platform/calstore/IcsItemReader_p.h"
#include "platform/calstore/RecurrenceRuleIcal.h"

#include <cmath>

namespace jv::calstore::ics {

namespace {

// A new text keeps the parameters of the old one (LANGUAGE) except ALTREP, which points at a
// rendering of the old text.
void setText(IcsNode &component, const QByteArray &name, const std::optional<QString> &value,
             const QByteArray &lineEnd)
{
    // No value takes the property out altogether. A present but empty string is still written, as
    // a line with an empty value; callers that want it gone, such as those for SUMMARY and
    // LOCATION, pass nullopt instead.
    if (!value) {
        component.removeProperties(name);
        return;
    }
    IcsProperty property;
    // The first old line supplies the parameters. Where there is none, or it does not parse, the
    // property starts blank, so the new text goes out without parameters.
    if (const IcsNode *old = component.firstProperty(name)) {
        if (const auto parsed = IcsProperty::parse(old->unfolded()))
            property = *parsed;
    }
    property.name = name;
    property.removeParam("ALTREP");
    property.value = escapeText(*value);
    component.setProperties(name, {property.toLine(lineEnd)});
}

// Records the zone id a written line refers to through TZID. Dates, UTC times and floating times
// name no zone and add nothing. As the target is a set, a start and an end in one zone count once.
void noteZone(const TimeValue &value, WriteContext &context)
{
    if (!value.dateOnly && value.zone.kind == ZoneRef::Kind::System)
        context.zonesUsed.insert(value.zone.tzid);
}

// True means the field was handled, not that something changed: removing an absent date also
// returns true. False comes with context.error set, and the property is left as it was because the
// check runs before the write.
bool setDateComponents(IcsNode &component, const QByteArray &name,
                       const std::optional<DateComponents> &components, WriteContext &context)
{
    if (!components) {
        component.removeProperties(name);
        return true;
    }
    const TimeValue value = timeValueFrom(*components);
    if (!value.isValid()) {
        // The text depends on the property name: DUE gives "the due date", any other name "the
        // start date".
        context.error = QStringLiteral("%1 is not a valid date")
                            .arg(name == "DUE" ? QStringLiteral("the due date")
                                               : QStringLiteral("the start date"));
        return false;
    }
    component.setProperties(name, {timeLine(name, value, context.lineEnd)});
    noteZone(value, context);
    return true;
}

// A rule that rruleFromRecurrenceRule cannot express as text is skipped without an error, so fewer
// lines than rules may come out. `start` decides the form of UNTIL and has to describe the start
// already in the component.
void writeRules(IcsNode &component, const QList<RecurrenceRule> &rules,
                const RecurrenceStart &start, const QByteArray &lineEnd)
{
    QList<QByteArray> lines;
    for (const RecurrenceRule &rule : rules) {
        if (const auto value = rruleFromRecurrenceRule(rule, start)) {
            IcsProperty property;
            property.name = "RRULE";
            property.value = *value;
            lines.append(property.toLine(lineEnd));
        }
    }
    component.setProperties("RRULE", lines);
}

// The start as the component has it written now (DTSTART, or DUE for a task without a start):
// the form an UNTIL must take.
RecurrenceStart writtenStart(const IcsNode &component)
{
    RecurrenceStart result;
    const IcsNode *line = component.firstProperty("DTSTART");
    if (!line)
        line = component.firstProperty("DUE");
    const auto property = line ? IcsProperty::parse(line->unfolded()) : std::nullopt;
    const auto value = property ? parseTimeText(property->value.trimmed()) : std::nullopt;
    // No start line, or one that cannot be read, gives a default RecurrenceStart rather than an
    // error.
    if (!value)
        return result;
    result.dateOnly = value->dateOnly;
    result.zone.kind = value->zone.kind;
    const QString tzid = QString::fromUtf8(property->param("TZID"));
    // parseTimeText sees the value without its parameters, so
    // DTSTART;TZID=Europe/Berlin:20260501T083000 first comes back as floating. The TZID turns it
    // into a zoned time. A value ending in Z is already UTC and keeps that kind whatever TZID
    // says.
    if (!value->dateOnly && result.zone.kind == ZoneRef::Kind::Floating && !tzid.isEmpty()) {
        result.zone.kind = ZoneRef::Kind::System;
        result.zone.tzid = tzid;
        // An id without a known Olson zone still counts as zoned, just without zone data. That is
        // enough for sameUntilForm, which looks at the kind alone.
        if (const auto olson = olsonIdFor(tzid))
            result.zone.zone = systemZone(*olson);
    }
    return result;
}

// There are three forms: a date, a floating time, and a time tied to a zone. UTC and a named zone
// count as the same, since UNTIL is written in UTC for both. Moving from Europe/Berlin to UTC
// therefore keeps the rules as they are, while moving from floating to Europe/Berlin does not.
bool sameUntilForm(const RecurrenceStart &a, const RecurrenceStart &b)
{
    if (a.dateOnly || b.dateOnly)
        return a.dateOnly == b.dateOnly;
    return (a.zone.kind == ZoneRef::Kind::Floating) == (b.zone.kind == ZoneRef::Kind::Floating);
}

// A start that changed its form (all-day to a time, floating to a zone) takes the UNTIL of the
// rules it keeps along. A date's UNTIL includes the whole day.
void rewriteUntilForm(IcsNode &component, const RecurrenceStart &start, const QByteArray &lineEnd)
{
    for (IcsNode &child : component.children) {
        if (child.isComponent || child.name != "RRULE")
            continue;
        auto property = IcsProperty::parse(child.unfolded());
        if (!property)
            continue;
        // The rule is edited as text, part by part, rather than read into a RecurrenceRule and
        // written back, so parts we do not model survive. A rule without UNTIL, such as one with
        // COUNT, passes through untouched.
        QList<QByteArray> parts = property->value.split(';');
        bool changed = false;
        for (QByteArray &part : parts) {
            const qsizetype equals = part.indexOf('=');
            if (equals < 0 || part.left(equals).trimmed().toUpper() != "UNTIL")
                continue;
            const auto until = parseTimeText(part.mid(equals + 1).trimmed());
            if (!until || !until->isValid())
                continue;
            // UNTIL=20260510 on a series that now has times becomes 10 May 23:59:59 local time, so
            // an occurrence at 18:00 that day still belongs to the series. Midnight at the start
            // of the day would cut it off.
            const QDateTime end = until->dateOnly && !start.dateOnly
                                      ? QDateTime(until->date, QTime(23, 59, 59))
                                      : until->moment();
            const QByteArray text = untilText(end, start);
            // Compared as text so that a line whose UNTIL comes out the same keeps its original
            // spelling and folding.
            if (text != part.mid(equals + 1).trimmed()) {
                part = "UNTIL=" + text;
                changed = true;
            }
        }
        if (changed) {
            property->value = parts.join(';');
            child.raw = property->toLine(lineEnd);
        }
    }
}

// Rules written anew take the form of the start as written; rules kept follow a start that
// changed its form.
void writeRulesFor(IcsNode &component, const QList<RecurrenceRule> *changedRules,
                   const RecurrenceStart &startBefore, const QByteArray &lineEnd)
{
    // Reads the start back from the component, so the caller must have written DTSTART and DUE
    // first. `startBefore` has to be taken with writtenStart before those writes, or a change of
    // form goes unnoticed. A null `changedRules` means the rules were not edited.
    const RecurrenceStart start = writtenStart(component);
    if (changedRules)
        writeRules(component, *changedRules, start, lineEnd);
    else if (!sameUntilForm(startBefore, start))
        rewriteUntilForm(component, start, lineEnd);
}

// Other clients and the alarm daemons read a trigger before 1971 as none at all (location
// alarms carry a placeholder date of their own, written by valarmFor).
bool checkAlarmDates(const QList<Alarm> &alarms, WriteContext &context)
{
    static const QDateTime earliest(QDate(1971, 1, 1), QTime(0, 0), Qt::UTC);
    for (const Alarm &alarm : alarms) {
        // Alarms without an absolute date pass unchecked. The limit itself, 1971-01-01 00:00 UTC,
        // is accepted.
        if (alarm.absoluteDate &&
            (!alarm.absoluteDate->isValid() || *alarm.absoluteDate < earliest)) {
            context.error = QStringLiteral("an alarm's date is not valid");
            return false;
        }
    }
    return true;
}

// Replaces the VALARMs we model by `alarms`, where the first of them stood; VALARMs we don't
// model stay where they are.
void writeAlarms(IcsNode &component, const QList<Alarm> &alarms, const AlarmAnchor &anchor,
                 const QByteArray &lineEnd)
{
    // An index into `kept`, not into the old children. With SUMMARY, alarm A, X-FOO, alarm B,
    // `kept` ends up as SUMMARY, X-FOO and insertAt is 1, so the new alarms go between the two.
    qsizetype insertAt = -1;
    std::vector<IcsNode> kept;
    for (IcsNode &child : component.children) {
        // alarmFromValarm serves as the test for "modelled": an alarm it can read is dropped here
        // and comes back from `alarms`, so the list must be the complete one, not just the new
        // entries.
        if (child.isComponent && child.name == "VALARM" && alarmFromValarm(child, anchor)) {
            if (insertAt < 0)
                insertAt = static_cast<qsizetype>(kept.size());
            continue;
        }
        // The children are moved out one by one, so component.children holds emptied nodes until
        // `kept` is assigned back at the end.
        kept.push_back(std::move(child));
    }
    // Without an earlier modelled alarm the new ones go after all other children.
    if (insertAt < 0)
        insertAt = static_cast<qsizetype>(kept.size());
    std::vector<IcsNode> added;
    for (const Alarm &alarm : alarms)
        added.push_back(valarmFor(alarm, anchor, lineEnd));
    kept.insert(kept.begin() + insertAt, added.begin(), added.end());
    component.children = std::move(kept);
}

// Writes the fields events and reminders share and tells whether one of them differed. The title
// is a plain string, so an empty one stands for "no SUMMARY". The notes are optional and go
// through as they are, which keeps empty notes apart from absent ones.
bool writeCommon(IcsNode &component, const CalendarItem &original, const CalendarItem &changed,
                 const QByteArray &lineEnd)
{
    bool any = false;
    if (changed.title != original.title) {
        setText(component, "SUMMARY",
                changed.title.isEmpty() ? std::nullopt : std::optional(changed.title), lineEnd);
        any = true;
    }
    if (changed.notes != original.notes) {
        setText(component, "DESCRIPTION", changed.notes, lineEnd);
        any = true;
    }
    if (changed.url != original.url) {
        if (changed.url.isEmpty()) {
            component.removeProperties("URL");
        } else {
            IcsProperty property;
            property.name = "URL";
            // A URL is a URI value, not text: it is percent-encoded and gets no backslash escapes.
            // The property is built fresh, so parameters of the old line are not carried over.
            property.value = changed.url.toEncoded();
            component.setProperties("URL", {property.toLine(lineEnd)});
        }
        any = true;
    }
    return any;
}

// Unknown gives an empty array, which each caller has to handle: writeParticipantStatuses removes
// PARTSTAT, answerOverride leaves the line alone. The switch has no default, so compilers can warn
// when a new status is added.
QByteArray partstatText(ParticipantStatus status)
{
    switch (status) {
    case ParticipantStatus::Pending:
        return "NEEDS-ACTION";
    case ParticipantStatus::Accepted:
        return "ACCEPTED";
    case ParticipantStatus::Declined:
        return "DECLINED";
    case ParticipantStatus::Tentative:
        return "TENTATIVE";
    case ParticipantStatus::Delegated:
        return "DELEGATED";
    case ParticipantStatus::Completed:
        return "COMPLETED";
    case ParticipantStatus::InProcess:
        return "IN-PROCESS";
    case ParticipantStatus::Unknown:
        break;
    }
    return {};
}

// Only the current user's answer is written: PARTSTAT of the attendee at the same place.
bool writeParticipantStatuses(IcsNode &component, const Event &original, const Event &changed,
                              const QByteArray &lineEnd)
{
    bool any = false;
    qsizetype index = 0;
    for (IcsNode &child : component.children) {
        if (child.isComponent || child.name != "ATTENDEE")
            continue;
        // The index advances for each ATTENDEE line, before the checks below can skip it. This
        // keeps line n paired with attendees[n], and it relies on the records listing attendees in
        // the order of the lines.
        const qsizetype at = index++;
        if (at >= original.attendees.size() || at >= changed.attendees.size())
            continue;
        const Attendee &before = original.attendees.at(at);
        const Attendee &after = changed.attendees.at(at);
        // A different address at the same position means the two lists do not line up there, so no
        // status is written for it.
        if (before.url != after.url || before.participantStatus == after.participantStatus)
            continue;
        auto property = IcsProperty::parse(child.unfolded());
        if (!property)
            continue;
        const QByteArray status = partstatText(after.participantStatus);
        if (status.isEmpty())
            property->removeParam("PARTSTAT");
        else
            property->setParam("PARTSTAT", status);
        // RSVP asks for a reply. Once the status has been changed here, the request is taken off
        // the line.
        property->removeParam("RSVP");
        child.raw = property->toLine(lineEnd);
        any = true;
    }
    return any;
}

QList<QByteArray> structuredLocationLines(const std::optional<StructuredLocation> &location,
                                          const QByteArray &lineEnd)
{
    QList<QByteArray> lines;
    if (!location)
        return lines;
    IcsProperty structured;
    structured.name = "X-APPLE-STRUCTURED-LOCATION";
    structured.addParam("VALUE", "URI");
    // The comparison already rejects zero, negative numbers and NaN; isfinite is there for
    // infinity, which is greater than 0 but has no valid written form.
    if (location->radius > 0 && std::isfinite(location->radius))
        structured.addParam("X-APPLE-RADIUS", formatNumber(location->radius));
    structured.addParam("X-TITLE", encodeParamValue(location->title));
    // A place without coordinates still gets a line: the title stays in X-TITLE and the value is
    // left empty.
    if (location->geoLocation)
        structured.value =
            formatGeoUri(location->geoLocation->latitude, location->geoLocation->longitude);
    lines.append(structured.toLine(lineEnd));
    return lines;
}

} // namespace

bool answerOverride(IcsNode &override, const Event &before, const Event &after,
                    const QByteArray &lineEnd)
{
    // Attendees are paired by position in the two series records, so lists of different length
    // cannot be compared, and the override stays as it is.
    if (before.attendees.size() != after.attendees.size())
        return false;
    bool any = false;
    for (qsizetype at = 0; at < after.attendees.size(); ++at) {
        const Attendee &was = before.attendees.at(at);
        const Attendee &now = after.attendees.at(at);
        if (was.url != now.url || was.participantStatus == now.participantStatus)
            continue;
        const QByteArray oldStatus = partstatText(was.participantStatus);
        const QByteArray newStatus = partstatText(now.participantStatus);
        if (newStatus.isEmpty())
            continue;
        // Inside the override the search goes by address, not position, because an occurrence may
        // have its own attendee list or order. Upper and lower case are treated alike.
        for (IcsNode &child : override.children) {
            if (child.isComponent || child.name != "ATTENDEE")
                continue;
            auto property = IcsProperty::parse(child.unfolded());
            if (!property ||
                QString::fromUtf8(property->value).compare(was.url, Qt::CaseInsensitive) != 0)
                continue;
            // No PARTSTAT is NEEDS-ACTION.
            const QByteArray status = property->hasParam("PARTSTAT")
                                          ? property->param("PARTSTAT").toUpper()
                                          : QByteArray("NEEDS-ACTION");
            // Say the series goes from Pending to Accepted. An override line with
            // PARTSTAT=DECLINED was answered separately and stays; one with NEEDS-ACTION, or
            // without PARTSTAT, becomes ACCEPTED.
            if (status != oldStatus)
                continue;
            property->setParam("PARTSTAT", newStatus);
            property->removeParam("RSVP");
            child.raw = property->toLine(lineEnd);
            any = true;
        }
    }
    return any;
}

QByteArray utcStamp(const QDateTime &moment)
{
    const QDateTime utc = moment.toUTC();
    TimeValue value;
    value.date = utc.date();
    // Rebuilt from hour, minute and second to drop the milliseconds, which the written form cannot
    // hold.
    value.time = QTime(utc.time().hour(), utc.time().minute(), utc.time().second());
    value.zone.kind = ZoneRef::Kind::Utc;
    return timeText(value);
}

void stampModified(IcsNode &component, const QByteArray &lineEnd)
{
    // A new version for sync peers and invitation clients, as other clients count it.
    int sequence = 0;
    if (const IcsNode *old = component.firstProperty("SEQUENCE")) {
        // toInt gives 0 for text that is not a number, and max lifts negative numbers to 0. A
        // missing, unreadable or negative SEQUENCE is thus written as 1, and 4 becomes 5.
        if (const auto property = IcsProperty::parse(old->unfolded()))
            sequence = std::max(0, property->value.trimmed().toInt());
    }
    component.setProperties("SEQUENCE",
                            {foldLine("SEQUENCE:" + QByteArray::number(sequence + 1), lineEnd)});
    // Taken once, so both stamps carry the same second.
    const QByteArray now = utcStamp(Clock::currentDateTime());
    component.setProperties("LAST-MODIFIED", {foldLine("LAST-MODIFIED:" + now, lineEnd)});
    component.setProperties("DTSTAMP", {foldLine("DTSTAMP:" + now, lineEnd)});
}

TimeValue eventTimeValue(const QDateTime &moment, bool allDay, const std::optional<QString> &zone)
{
    TimeValue value;
    if (allDay) {
        value.dateOnly = true;
        // An all-day event belongs to a calendar day on the device's clock, so the date is the
        // local one and `zone` plays no part.
        value.date = moment.toLocalTime().date();
        value.time = QTime(0, 0);
        return value;
    }
    if (zone && *zone == QLatin1String("UTC")) {
        value.zone.kind = ZoneRef::Kind::Utc;
    } else if (zone) {
        // A name olsonIdFor does not know leaves the value as if no zone had been given. A known
        // one is written under the Olson id found, which may differ from the name passed in.
        if (const auto olson = olsonIdFor(*zone)) {
            value.zone.kind = ZoneRef::Kind::System;
            value.zone.zone = systemZone(*olson);
            value.zone.tzid = *olson;
        }
    }
    // The moment is turned into the clock time of the chosen zone: 08:30 UTC on 1 May 2026 becomes
    // 10:30 with Europe/Berlin. The zone must therefore be settled before date and time are filled
    // in.
    const QDateTime wall = value.zone.wallTime(moment);
    value.date = wall.date();
    value.time = QTime(wall.time().hour(), wall.time().minute(), wall.time().second());
    return value;
}

void mapTimeValues(IcsNode &component, const QByteArray &name, const ZoneResolver &zones,
                   const QByteArray &lineEnd, const TimeValueMap &map)
{
    // The children are rebuilt in their old order. Lines that do not parse are kept, and a line
    // that loses all its values is left out.
    std::vector<IcsNode> kept;
    for (IcsNode &child : component.children) {
        if (child.isComponent || child.name != name) {
            kept.push_back(std::move(child));
            continue;
        }
        auto property = IcsProperty::parse(child.unfolded());
        if (!property) {
            kept.push_back(std::move(child));
            continue;
        }
        const QString tzid = QString::fromUtf8(property->param("TZID"));
        const ZoneRef zone = tzid.isEmpty() ? ZoneRef{} : zones.resolve(tzid);
        QList<QByteArray> values;
        bool changed = false;
        for (const QByteArray &entry : property->value.split(',')) {
            // A PERIOD keeps its end or duration after the start.
            const qsizetype slash = entry.indexOf('/');
            const QByteArray startText = slash < 0 ? entry : entry.left(slash);
            std::optional<TimeValue> value = parseTimeText(startText);
            // An entry that is not a readable time is kept as written and is not shown to `map`.
            if (!value) {
                values.append(entry);
                continue;
            }
            // Dates and UTC times carry their own form; other times take the zone of the line's
            // TZID, so that `map` can work with real moments.
            if (!value->dateOnly && value->zone.kind != ZoneRef::Kind::Utc)
                value->zone = zone;
            const std::optional<TimeValue> mapped = map(*value);
            if (!mapped) {
                changed = true;
                continue;
            }
            const QByteArray text = timeText(*mapped);
            if (text != startText)
                changed = true;
            // mid(slash) includes the slash, so 20260501T080000Z/PT1H moved by one hour becomes
            // 20260501T090000Z/PT1H.
            values.append(slash < 0 ? text : text + entry.mid(slash));
        }
        if (!changed) {
            kept.push_back(std::move(child));
            continue;
        }
        if (values.isEmpty())
            continue;
        // Parameters such as TZID and VALUE stay on the line. `map` must therefore return values
        // of the same form and zone as it was given; a date turned into a time would contradict
        // VALUE=DATE.
        property->value = values.join(',');
        child.raw = property->toLine(lineEnd);
        kept.push_back(std::move(child));
    }
    component.children = std::move(kept);
}

bool applyReminderChanges(IcsNode &component, const Reminder &original, const Reminder &changed,
                          WriteContext &context)
{
    const QByteArray &lineEnd = context.lineEnd;
    bool any = writeCommon(component, original, changed, lineEnd);

    // Must be read before DTSTART and DUE are replaced below, as writeRulesFor compares it with
    // the start written afterwards.
    const RecurrenceStart startBefore = writtenStart(component);
    const bool datesChanged = changed.startDateComponents != original.startDateComponents ||
                              changed.dueDateComponents != original.dueDateComponents;
    if (changed.startDateComponents != original.startDateComponents) {
        if (!setDateComponents(component, "DTSTART", changed.startDateComponents, context))
            return false;
        any = true;
    }
    if (changed.dueDateComponents != original.dueDateComponents) {
        if (!setDateComponents(component, "DUE", changed.dueDateComponents, context))
            return false;
        any = true;
    }
    if (datesChanged) // DUE and DURATION never go together
        component.removeProperties("DURATION");

    // The completion date matters just while the reminder is completed; a difference in it on an
    // open one is ignored.
    const bool completionChanged =
        changed.isCompleted != original.isCompleted ||
        (changed.isCompleted && changed.completionDate != original.completionDate);
    if (completionChanged) {
        if (changed.isCompleted) {
            const QDateTime when = changed.completionDate && changed.completionDate->isValid()
                                       ? *changed.completionDate
                                       : Clock::currentDateTime();
            component.setProperties("STATUS", {foldLine("STATUS:COMPLETED", lineEnd)});
            component.setProperties("COMPLETED",
                                    {foldLine("COMPLETED:" + utcStamp(when), lineEnd)});
            component.setProperties("PERCENT-COMPLETE",
                                    {foldLine("PERCENT-COMPLETE:100", lineEnd)});
        } else {
            component.setProperties("STATUS", {foldLine("STATUS:NEEDS-ACTION", lineEnd)});
            component.removeProperties("COMPLETED");
            // Reopening removes a percentage of 100 or more, or one that cannot be read, since it
            // would contradict the open status. Partial progress such as 40 stays.
            if (const IcsNode *percent = component.firstProperty("PERCENT-COMPLETE")) {
                const auto property = IcsProperty::parse(percent->unfolded());
                if (!property || property->value.trimmed().toInt() >= 100)
                    component.removeProperties("PERCENT-COMPLETE");
            }
        }
        any = true;
    }
    if (changed.priority != original.priority) {
        // iCalendar priorities run from 1 to 9, with 0 for undefined. Zero and values out of range
        // remove the line.
        if (changed.priority > 0 && changed.priority <= 9)
            component.setProperties(
                "PRIORITY",
                {foldLine("PRIORITY:" + QByteArray::number(changed.priority), lineEnd)});
        else
            component.removeProperties("PRIORITY");
        any = true;
    }
    if (changed.tags != original.tags) {
        QList<QByteArray> escaped;
        for (const QString &tag : changed.tags) {
            // Tags are trimmed and blank ones dropped. Each is escaped before joining, so a comma
            // inside a tag stays apart from the commas that separate tags. If none remain,
            // CATEGORIES goes.
            if (!tag.trimmed().isEmpty())
                escaped.append(escapeText(tag.trimmed()));
        }
        if (escaped.isEmpty())
            component.removeProperties("CATEGORIES");
        else
            component.setProperties("CATEGORIES",
                                    {foldLine("CATEGORIES:" + escaped.join(','), lineEnd)});
        any = true;
    }

    const bool rulesChanged = changed.recurrenceRules != original.recurrenceRules;
    // New dates alone are reason enough to come here: kept rules may need another form of UNTIL.
    // This has to follow the date writes, because the start is read back from the component.
    if (rulesChanged || datesChanged) {
        const QByteArray before = component.serialize();
        writeRulesFor(component, rulesChanged ? &changed.recurrenceRules : nullptr, startBefore,
                      lineEnd);
        // writeRulesFor reports nothing, so the serialized text before and after shows whether
        // kept rules were touched. Edited rules count as a change even if the text comes out
        // equal.
        any = any || rulesChanged || component.serialize() != before;
    }

    // An unchanged alarm list is not checked, so an early date already in the file does not stop
    // the reminder from being moved.
    if (changed.alarms != original.alarms && !checkAlarmDates(changed.alarms, context))
        return false;
    // A date change rewrites the alarms too, as the anchor they are read and written against has
    // moved. The anchor takes the new dates, and the text comparison below keeps an unchanged
    // result from counting as a change.
    if (changed.alarms != original.alarms || datesChanged) {
        AlarmAnchor anchor;
        anchor.isReminder = true;
        if (changed.startDateComponents)
            anchor.start = changed.startDateComponents->toDateTime();
        if (changed.dueDateComponents)
            anchor.end = changed.dueDateComponents->toDateTime();
        const QByteArray before = component.serialize();
        writeAlarms(component, changed.alarms, anchor, lineEnd);
        any = any || component.serialize() != before;
    }
    return any;
}

bool applyEventChanges(IcsNode &component, const Event &original, const Event &changed,
                       const EventWriteOptions &options, WriteContext &context)
{
    const QByteArray &lineEnd = context.lineEnd;
    bool any = writeCommon(component, original, changed, lineEnd);

    const RecurrenceStart startBefore = writtenStart(component);
    const bool datesChanged =
        changed.startDate != original.startDate || changed.endDate != original.endDate ||
        changed.isAllDay != original.isAllDay || changed.timeZone != original.timeZone;
    if (datesChanged) {
        if (!changed.startDate.isValid()) {
            context.error = QStringLiteral("the event has no start date");
            return false;
        }
        // An end equal to the start is allowed. An invalid end is no error either: the start is
        // used in its place further down.
        if (changed.endDate.isValid() && changed.endDate < changed.startDate) {
            context.error = QStringLiteral("the event ends before it starts");
            return false;
        }
        // The zone is chosen in this order: the event's own, the device's for a new timed event,
        // UTC when the old start used an embedded zone, and otherwise none, which gives a floating
        // time.
        std::optional<QString> zone = changed.timeZone;
        if (!zone && options.newEvent && !changed.isAllDay)
            zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        if (!zone && options.originalStart && !options.originalStart->dateOnly &&
            options.originalStart->zone.kind == ZoneRef::Kind::Embedded)
            zone = QStringLiteral("UTC"); // a zone we can't name: keep the moment exact
        const TimeValue start = eventTimeValue(changed.startDate, changed.isAllDay, zone);
        TimeValue end;
        const QDateTime endMoment = changed.endDate.isValid() ? changed.endDate : changed.startDate;
        if (changed.isAllDay) {
            // DTEND is the day after the last day; an end at 00:00 is already exclusive.
            const QDateTime localEnd = endMoment.toLocalTime();
            QDate endDate =
                localEnd.time() == QTime(0, 0) ? localEnd.date() : localEnd.date().addDays(1);
            // DTEND is at least the day after DTSTART. An all-day event that starts and ends on 1
            // May at 00:00 would get 1 May as its end and cover no day; this makes it 2 May. An
            // end at 23:59:59 on 1 May gives 2 May already.
            endDate = std::max(endDate, start.date.addDays(1));
            end.dateOnly = true;
            end.date = endDate;
            end.time = QTime(0, 0);
        } else {
            end = eventTimeValue(endMoment, false, zone);
        }
        component.setProperties("DTSTART", {timeLine("DTSTART", start, lineEnd)});
        // iCalendar allows DTEND or DURATION in an event, not both, and DTEND is written next.
        component.removeProperties("DURATION");
        component.setProperties("DTEND", {timeLine("DTEND", end, lineEnd)});
        noteZone(start, context);
        noteZone(end, context);

        // A repeating series that moves takes its exceptions along.
        const bool repeats = component.firstProperty("RRULE") || component.firstProperty("RDATE");
        // Overrides (writeRules false) have no exceptions of their own to move. A switch between
        // all-day and timed is left out because the shift below keeps each value's form.
        if (repeats && options.writeRules && options.zones && original.startDate.isValid() &&
            changed.isAllDay == original.isAllDay) {
            // In seconds: a start moved from 09:00 to 10:30 on the same day gives 5400, and an
            // EXDATE at 09:00 becomes 10:30. Without this the exclusions would no longer hit an
            // occurrence, and deleted ones would reappear.
            const qint64 delta = original.startDate.secsTo(changed.startDate);
            if (delta != 0) {
                mapTimeValues(component, "EXDATE", *options.zones, lineEnd,
                              [delta](const TimeValue &value) -> std::optional<TimeValue> {
                                  return TimeValue::sameFormAs(value,
                                                               value.moment().addSecs(delta));
                              });
            }
        }
        any = true;
    }

    if (changed.availability != original.availability) {
        // TRANSP knows just free and busy, so Tentative and Unavailable are written as OPAQUE. The
        // X-MICROSOFT property carries the finer state and is removed for the other values, so
        // that no old one lingers.
        const bool free = changed.availability == EventAvailability::Free;
        component.setProperties("TRANSP",
                                {foldLine(free ? "TRANSP:TRANSPARENT" : "TRANSP:OPAQUE", lineEnd)});
        if (changed.availability == EventAvailability::Tentative)
            component.setProperties("X-MICROSOFT-CDO-BUSYSTATUS",
                                    {foldLine("X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE", lineEnd)});
        else if (changed.availability == EventAvailability::Unavailable)
            component.setProperties("X-MICROSOFT-CDO-BUSYSTATUS",
                                    {foldLine("X-MICROSOFT-CDO-BUSYSTATUS:OOF", lineEnd)});
        else
            component.removeProperties("X-MICROSOFT-CDO-BUSYSTATUS");
        any = true;
    }
    if (changed.status != original.status) {
        switch (changed.status) {
        case EventStatus::Confirmed:
            component.setProperties("STATUS", {foldLine("STATUS:CONFIRMED", lineEnd)});
            break;
        case EventStatus::Tentative:
            component.setProperties("STATUS", {foldLine("STATUS:TENTATIVE", lineEnd)});
            break;
        case EventStatus::Canceled:
            component.setProperties("STATUS", {foldLine("STATUS:CANCELLED", lineEnd)});
            break;
        case EventStatus::None:
            component.removeProperties("STATUS");
            break;
        }
        any = true;
    }
    if (changed.location != original.location) {
        setText(component, "LOCATION",
                changed.location.isEmpty() ? std::nullopt : std::optional(changed.location),
                lineEnd);
        any = true;
    }
    if (changed.structuredLocation != original.structuredLocation) {
        component.setProperties("X-APPLE-STRUCTURED-LOCATION",
                                structuredLocationLines(changed.structuredLocation, lineEnd));
        // GEO repeats the coordinates for clients that do not read the Apple property, latitude
        // first. It goes when the new place has none, or it would still point at the old one.
        if (changed.structuredLocation && changed.structuredLocation->geoLocation) {
            const GeoLocation &geo = *changed.structuredLocation->geoLocation;
            component.setProperties("GEO", {foldLine("GEO:" + formatNumber(geo.latitude) + ';' +
                                                         formatNumber(geo.longitude),
                                                     lineEnd)});
        } else {
            component.removeProperties("GEO");
        }
        any = true;
    }
    // Called on its own rather than behind `any ||`, which would skip the write once an earlier
    // field had changed.
    if (writeParticipantStatuses(component, original, changed, lineEnd))
        any = true;

    const bool rulesChanged = changed.recurrenceRules != original.recurrenceRules;
    // Uses the start written above, so it has to come after the date block. For an override the
    // rules are left alone even if the records differ.
    if (options.writeRules && (rulesChanged || datesChanged)) {
        const QByteArray before = component.serialize();
        writeRulesFor(component, rulesChanged ? &changed.recurrenceRules : nullptr, startBefore,
                      lineEnd);
        any = any || rulesChanged || component.serialize() != before;
    }

    if (changed.alarms != original.alarms && !checkAlarmDates(changed.alarms, context))
        return false;
    if (changed.alarms != original.alarms || datesChanged) {
        AlarmAnchor anchor;
        anchor.start = changed.startDate;
        // An all-day event's last second, 23:59:59, becomes 00:00 of the next day, the same
        // exclusive end that DTEND states. Alarms relative to the end are thus measured from the
        // written value.
        anchor.end = changed.isAllDay ? changed.endDate.addSecs(1) : changed.endDate;
        const QByteArray before = component.serialize();
        writeAlarms(component, changed.alarms, anchor, lineEnd);
        any = any || component.serialize() != before;
    }
    return any;
}

} // namespace jv::calstore::ics
