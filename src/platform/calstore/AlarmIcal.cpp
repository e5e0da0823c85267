// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/AlarmIcal_p.h"

#include "platform/DateConversion.h"
#include "platform/calstore/IcsValues_p.h"

#include <cmath>

namespace jv::calstore::ics {

namespace {

// The trigger Apple clients give a pure location alarm.
const QDateTime &placeholderTrigger()
{
    // Built once, on first use. triggerLine writes it and alarmFromValarm compares with it, so
    // both must keep using the same moment; a difference of one second would turn the placeholder
    // into a real date on reading.
    static const QDateTime moment(QDate(1976, 4, 1), QTime(0, 55, 45), Qt::UTC);
    return moment;
}

// The first line of that name, unfolded before it is parsed because a long value may span several
// raw lines. A missing line and one that cannot be parsed both give nullopt, so callers treat them
// alike.
std::optional<IcsProperty> propertyOf(const IcsNode &node, const QByteArray &name)
{
    const IcsNode *line = node.firstProperty(name);
    return line ? IcsProperty::parse(line->unfolded()) : std::nullopt;
}

// Case and surrounding spaces do not count. Other values, such as CONNECT of RFC 9074, become
// None.
AlarmProximity proximityFrom(const QByteArray &value)
{
    const QByteArray upper = value.trimmed().toUpper();
    if (upper == "ARRIVE")
        return AlarmProximity::Enter;
    if (upper == "DEPART")
        return AlarmProximity::Leave;
    return AlarmProximity::None;
}

std::optional<StructuredLocation> appleLocation(const IcsNode &valarm)
{
    // The property alone makes a location: without a readable geo URI the title is still kept and
    // geoLocation stays unset.
    const auto property = propertyOf(valarm, "X-APPLE-STRUCTURED-LOCATION");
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

// RFC 9074: a VLOCATION inside the alarm, with a geo URI (URL) or GEO and a NAME.
std::optional<StructuredLocation> vlocation(const IcsNode &valarm)
{
    const auto locations = valarm.components("VLOCATION");
    if (locations.empty())
        return std::nullopt;
    // Further VLOCATION components of the alarm are not read.
    const IcsNode &node = *locations.front();
    StructuredLocation location;
    if (const auto name = propertyOf(node, "NAME"))
        location.title = unescapeText(name->value);
    if (const auto url = propertyOf(node, "URL")) {
        // A URL that is no geo URI leaves geoLocation unset, so GEO is tried below. The URI's
        // uncertainty stands in for the radius, 0 when it has none.
        if (const auto geo = parseGeoUri(url->value)) {
            location.geoLocation = GeoLocation{geo->latitude, geo->longitude};
            location.radius = geo->uncertainty.value_or(0);
        }
    }
    if (!location.geoLocation) {
        if (const auto geo = propertyOf(node, "GEO")) {
            const QList<QByteArray> parts = geo->value.split(';');
            bool okLat = false;
            bool okLon = false;
            const double latitude = parts.value(0).toDouble(&okLat);
            const double longitude = parts.value(1).toDouble(&okLon);
            if (okLat && okLon && std::isfinite(latitude) && std::isfinite(longitude))
                location.geoLocation = GeoLocation{latitude, longitude};
        }
    }
    return location;
}

QByteArray triggerLine(const Alarm &alarm, const AlarmAnchor &anchor, const QByteArray &lineEnd)
{
    IcsProperty trigger;
    trigger.name = "TRIGGER";
    // A location alarm needs an absolute trigger even without a date of its own, hence the
    // placeholder; an invalid date falls back to it as well.
    if (alarm.absoluteDate || alarm.structuredLocation) {
        const QDateTime moment = alarm.absoluteDate && alarm.absoluteDate->isValid()
                                     ? alarm.absoluteDate->toUTC()
                                     : placeholderTrigger();
        TimeValue value;
        value.date = moment.date();
        value.time = moment.time();
        value.zone.kind = ZoneRef::Kind::Utc;
        trigger.addParam("VALUE", "DATE-TIME");
        trigger.value = timeText(value);
    } else {
        // A reminder's offset counts from its due date, so the line has to say END. An event's
        // counts from its start, which is what a TRIGGER without RELATED means.
        if (anchor.isReminder)
            trigger.addParam("RELATED", "END");
        // Offsets are whole seconds in the file: -900.4 is written as -900.
        trigger.value = formatDuration(std::llround(alarm.relativeOffset));
    }
    return trigger.toLine(lineEnd);
}

QList<QByteArray> locationLines(const Alarm &alarm, const QByteArray &lineEnd)
{
    QList<QByteArray> lines;
    if (!alarm.structuredLocation)
        return lines;
    const StructuredLocation &location = *alarm.structuredLocation;
    // Without a proximity the line is left out, which proximity reading turns back into None.
    if (alarm.proximity != AlarmProximity::None) {
        IcsProperty proximity;
        proximity.name = "X-APPLE-PROXIMITY";
        proximity.value = alarm.proximity == AlarmProximity::Leave ? "DEPART" : "ARRIVE";
        lines.append(proximity.toLine(lineEnd));
    }
    IcsProperty structured;
    structured.name = "X-APPLE-STRUCTURED-LOCATION";
    structured.addParam("VALUE", "URI");
    if (location.radius > 0 && std::isfinite(location.radius))
        structured.addParam("X-APPLE-RADIUS", formatNumber(location.radius));
    structured.addParam("X-TITLE", encodeParamValue(location.title));
    if (location.geoLocation)
        structured.value =
            formatGeoUri(location.geoLocation->latitude, location.geoLocation->longitude);
    lines.append(structured.toLine(lineEnd));
    return lines;
}

// Gives the first component in the text, or an empty node when there is none; valarmFor tells the
// two apart by isComponent.
IcsNode nodeFromText(const QByteArray &text)
{
    ContentLinesResult parsed = parseContentLines(text);
    for (IcsNode &child : parsed.root.children) {
        if (child.isComponent)
            return std::move(child);
    }
    return {};
}

} // namespace

std::optional<Alarm> alarmFromValarm(const IcsNode &valarm, const AlarmAnchor &anchor)
{
    // A VALARM without ACTION is let through; one with an action other than these two is refused.
    if (const auto action = propertyOf(valarm, "ACTION")) {
        const QByteArray kind = action->value.trimmed().toUpper();
        if (kind != "DISPLAY" && kind != "AUDIO")
            return std::nullopt;
    }
    if (valarm.firstProperty("RELATED-TO"))
        return std::nullopt;

    Alarm alarm;
    // Kept so that valarmFor can change single lines later and leave properties the record has no
    // field for as they were.
    alarm.sourceText = valarm.serialize();
    alarm.structuredLocation = appleLocation(valarm);
    // Apple's property wins when both forms are present.
    if (!alarm.structuredLocation)
        alarm.structuredLocation = vlocation(valarm);
    if (const auto proximity = propertyOf(valarm, "X-APPLE-PROXIMITY"))
        alarm.proximity = proximityFrom(proximity->value);
    else if (const auto rfcProximity = propertyOf(valarm, "PROXIMITY"))
        alarm.proximity = proximityFrom(rfcProximity->value);
    // A proximity makes this a location alarm even when no place could be read. The empty location
    // lets it pass the last check below and makes triggerLine write an absolute trigger.
    if (alarm.proximity != AlarmProximity::None && !alarm.structuredLocation)
        alarm.structuredLocation = StructuredLocation{};

    bool haveTrigger = false;
    if (const auto trigger = propertyOf(valarm, "TRIGGER")) {
        if (trigger->param("VALUE").toUpper() == "DATE-TIME") {
            if (const auto value = parseTimeText(trigger->value); value && !value->dateOnly) {
                const QDateTime moment = value->moment();
                haveTrigger = true;
                // Beside a location the placeholder moment says nothing about time, so
                // absoluteDate stays unset; without a location the same moment is taken as a real
                // date.
                if (!(alarm.structuredLocation && moment == placeholderTrigger()))
                    alarm.absoluteDate = moment;
            }
        } else if (const auto seconds = parseDuration(trigger->value)) {
            haveTrigger = true;
            const bool relatedToEnd = trigger->param("RELATED").toUpper() == "END";
            qint64 offset = *seconds;
            // Converts to the record's reference point, which needs both ends. Reminder from
            // 09:00, due 10:00, trigger 15 minutes before the start: -900 - 3600 = -4500, which is
            // 08:45. Event from 10:00 to 11:00, trigger 15 minutes before the end: -900 + 3600 =
            // 2700, which is 10:45. Without both ends the offset is taken as it stands.
            if (anchor.start && anchor.end && anchor.start->isValid() && anchor.end->isValid()) {
                const qint64 span = anchor.start->secsTo(*anchor.end);
                if (anchor.isReminder && !relatedToEnd)
                    offset -= span; // measured from DTSTART; the record counts from DUE
                else if (!anchor.isReminder && relatedToEnd)
                    offset += span; // measured from DTEND; the record counts from the start
            }
            alarm.relativeOffset = static_cast<double>(offset);
        }
    }
    // A location is enough without a readable trigger.
    if (!haveTrigger && !alarm.structuredLocation)
        return std::nullopt;
    return alarm;
}

IcsNode valarmFor(const Alarm &alarm, const AlarmAnchor &anchor, const QByteArray &lineEnd)
{
    if (!alarm.sourceText.isEmpty()) {
        IcsNode node = nodeFromText(alarm.sourceText);
        // The source is read again with the same anchor, so a difference from `alarm` is a change
        // made to the record and not one of conversion.
        const std::optional<Alarm> original =
            node.isComponent ? alarmFromValarm(node, anchor) : std::nullopt;
        if (original) {
            if (*original == alarm)
                return node;
            // Gaining or losing a location counts as a trigger change because triggerLine then
            // switches between a relative and an absolute trigger. A mere change inside the
            // location leaves the TRIGGER line alone.
            const bool triggerChanged =
                original->absoluteDate != alarm.absoluteDate ||
                original->relativeOffset != alarm.relativeOffset ||
                original->structuredLocation.has_value() != alarm.structuredLocation.has_value();
            if (triggerChanged)
                node.setProperties("TRIGGER", {triggerLine(alarm, anchor, lineEnd)});
            if (original->structuredLocation != alarm.structuredLocation ||
                original->proximity != alarm.proximity) {
                // Both spellings go, since locationLines writes Apple's form. A VLOCATION left
                // behind would bring the old place back on the next read once the location was
                // cleared.
                node.removeProperties("X-APPLE-PROXIMITY");
                node.removeProperties("PROXIMITY");
                node.removeProperties("X-APPLE-STRUCTURED-LOCATION");
                std::erase_if(node.children, [](const IcsNode &child) {
                    return child.isComponent && child.name == "VLOCATION";
                });
                for (const QByteArray &line : locationLines(alarm, lineEnd))
                    node.appendProperty(line);
            }
            return node;
        }
    }

    // Reached without source text, or when the source no longer reads as an alarm.
    IcsNode node;
    node.isComponent = true;
    node.name = "VALARM";
    node.raw = "BEGIN:VALARM" + lineEnd;
    node.endRaw = "END:VALARM" + lineEnd;
    node.appendProperty(foldLine("UID:" + newUuidString().toLatin1(), lineEnd));
    node.appendProperty(foldLine("ACTION:DISPLAY", lineEnd));
    node.appendProperty(foldLine("DESCRIPTION:Reminder", lineEnd));
    node.appendProperty(triggerLine(alarm, anchor, lineEnd));
    for (const QByteArray &line : locationLines(alarm, lineEnd))
        node.appendProperty(line);
    return node;
}

} // namespace jv::calstore::ics
