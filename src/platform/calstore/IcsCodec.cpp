// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/IcsCodec.h"

#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/calstore/FileLimits.h"
#include "platform/calstore/IcsContentLines_p.h"
#include "platform/calstore/IcsDocument_p.h"
#include "platform/calstore/IcsItemReader_p.h"
#include "platform/calstore/IcsItemWriter_p.h"
#include "platform/calstore/OccurrenceExpander.h"
#include "platform/calstore/RecordMerge.h"
#include "platform/calstore/TimeZoneResolver.h"

#include <QSet>

#include <algorithm>

namespace jv::calstore {

using namespace ics;

namespace {

// Gives the trimmed, unescaped UID, or an empty string when the line is missing or does not parse.
// A file's "UID: a\,b " comes out as "a,b", so a uid compared with this result has to be trimmed
// and unescaped too.
QString uidOf(const IcsNode &component)
{
    const IcsNode *line = component.firstProperty("UID");
    if (!line)
        return {};
    const auto property = IcsProperty::parse(line->unfolded());
    return property ? unescapeText(property->value).trimmed() : QString();
}

// The mere presence of the line decides. A component whose RECURRENCE-ID cannot be read still
// counts as an override, and so is never taken for the master of its series.
bool isOverride(const IcsNode &component)
{
    return component.firstProperty("RECURRENCE-ID") != nullptr;
}

// The names the components without a UID go by, taken from their file's name ("export.ics":
// "export"), as other programs export items without one: per kind, the first such component
// is the file's name, the next ones the name with "-2", "-3"...; an override without a UID
// belongs to the first. Reading and writing name them alike.
class UidsFromFileName
{
public:
    explicit UidsFromFileName(const QString &pathOrName)
    {
        // A bare name works as well as a path: without a slash lastIndexOf gives -1, and mid(0)
        // takes the whole string.
        m_stem = pathOrName.mid(pathOrName.lastIndexOf(QLatin1Char('/')) + 1);
        // The size check keeps a file named just ".ics" from ending up with an empty stem, which
        // next() treats as having no name to give.
        if (m_stem.endsWith(QLatin1String(".ics")) && m_stem.size() > 4)
            m_stem.chop(4);
    }

    // The name of the next component of the file, in file order, when it has no UID; called
    // for every VTODO and VEVENT of the file.
    QString next(const IcsNode &component)
    {
        // A component with a UID leaves the counters alone. A caller may therefore pass every
        // component, or just those without a UID, and gets the same names.
        if (m_stem.isEmpty() || !uidOf(component).isEmpty())
            return {};
        // Overrides return before the counting, so they take no number. In export.ics, a master,
        // its override and another master, all without a UID, become "export", "export" and
        // "export-2".
        if (isOverride(component))
            return m_stem;
        // Tasks and events are counted apart: the first nameless VTODO and the first nameless
        // VEVENT of one file both get the plain stem.
        qsizetype &count = component.name == "VTODO" ? m_todos : m_events;
        ++count;
        return count == 1 ? m_stem : m_stem + QLatin1Char('-') + QString::number(count);
    }

    // Every name next() hands out starts with this, which lets a caller rule out a foreign UID
    // before parsing anything.
    const QString &stem() const { return m_stem; }

private:
    QString m_stem;
    qsizetype m_todos = 0;
    qsizetype m_events = 0;
};

// Takes the first component out of a text, such as a VTIMEZONE built for insertion, and ignores
// loose lines around it. A text without a component gives an empty node.
IcsNode componentFromText(const QByteArray &text)
{
    ContentLinesResult parsed = parseContentLines(text);
    for (IcsNode &child : parsed.root.children) {
        if (child.isComponent)
            return std::move(child);
    }
    return {};
}

// The counterpart of uidOf: the text is escaped here and unescaped there, so a UID with a comma or
// semicolon survives being written and read back.
QByteArray uidLine(const QString &uid, const QByteArray &lineEnd)
{
    IcsProperty property;
    property.name = "UID";
    property.value = escapeText(uid);
    return property.toLine(lineEnd);
}

// Builds the least a VTODO or VEVENT starts with: its BEGIN and END lines in the file's own line
// ending, its UID and its creation stamps. The caller appends the rest and attaches the node to a
// calendar.
IcsNode newComponent(const QByteArray &name, const QString &uid, const QByteArray &lineEnd)
{
    IcsNode node;
    node.isComponent = true;
    node.name = name;
    node.raw = "BEGIN:" + name + lineEnd;
    node.endRaw = "END:" + name + lineEnd;
    node.appendProperty(uidLine(uid, lineEnd));
    // Read once, so that DTSTAMP and CREATED cannot differ by a second.
    const QByteArray now = utcStamp(Clock::currentDateTime());
    node.appendProperty(foldLine("DTSTAMP:" + now, lineEnd));
    node.appendProperty(foldLine("CREATED:" + now, lineEnd));
    return node;
}

QByteArray newCalendarText()
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Jorvane//calstore//EN\r\n"
           "END:VCALENDAR\r\n";
}

// A file opened for editing: its content lines and the VCALENDAR being edited (the first, or
// the one holding the item: a file may hold several).
struct EditableFile
{
    ContentLinesResult parsed;
    // Not owned: it points into the children of parsed.root, so the list of top-level nodes must
    // not grow or shrink while it is in use.
    IcsNode *calendar = nullptr;
    std::unique_ptr<ZoneResolver> zones;

    QByteArray lineEnd() const { return parsed.lineEnd; }

    // Makes the VCALENDAR holding a component of that kind and UID the one edited.
    void selectCalendarOf(const QByteArray &name, const QString &uid)
    {
        for (IcsNode *candidate : parsed.root.mutableComponents("VCALENDAR")) {
            for (const IcsNode *component : candidate->components(name)) {
                if (uidOf(*component) == uid) {
                    calendar = candidate;
                    return;
                }
            }
        }
    }

    // The components of that kind with that UID, the master (no RECURRENCE-ID) first.
    std::vector<IcsNode *> items(const QByteArray &name, const QString &uid)
    {
        std::vector<IcsNode *> found;
        for (IcsNode *component : calendar->mutableComponents(name)) {
            if (uidOf(*component) == uid)
                found.push_back(component);
        }
        // The partition is stable, so the overrides keep their file order. Without a master,
        // front() is then the first override in the file, which is why callers test it with
        // isOverride before treating it as the master.
        std::stable_partition(found.begin(), found.end(),
                              [](IcsNode *node) { return !isOverride(*node); });
        return found;
    }

    // Drops the master and its overrides alike, as they share the UID. Components of another kind
    // with the same UID stay.
    void removeItems(const QByteArray &name, const QString &uid)
    {
        std::erase_if(calendar->children, [&](const IcsNode &child) {
            return child.isComponent && child.name == name && uidOf(child) == uid;
        });
    }

    // Keeps a new override next to its series: it goes behind the last component of the same kind
    // and UID, or to the end of the calendar when there is none. Pointers from items() are stale
    // afterwards.
    void insertAfterItems(const QString &uid, IcsNode component)
    {
        auto position = calendar->children.end();
        for (auto it = calendar->children.begin(); it != calendar->children.end(); ++it) {
            if (it->isComponent && it->name == component.name && uidOf(*it) == uid)
                position = it + 1;
        }
        calendar->children.insert(position, std::move(component));
    }

    // Whether any VCALENDAR of the file still holds a component other than a time zone.
    bool hasItemsLeft() const
    {
        for (const IcsNode *each : parsed.root.components("VCALENDAR")) {
            for (const IcsNode &child : each->children) {
                if (child.isComponent && child.name != "VTIMEZONE")
                    return true;
            }
        }
        return false;
    }

    // Adds a VTIMEZONE for each named zone the edited calendar does not define yet. It inserts
    // into calendar->children and so makes item pointers stale, which is why it runs once the
    // items are finished.
    void ensureTimezones(const QSet<QString> &zones)
    {
        QSet<QString> present;
        for (const IcsNode *vtimezone : calendar->components("VTIMEZONE")) {
            if (const IcsNode *tzid = vtimezone->firstProperty("TZID")) {
                if (const auto property = IcsProperty::parse(tzid->unfolded()))
                    present.insert(unescapeText(property->value).trimmed());
            }
        }
        for (const QString &zone : zones) {
            if (present.contains(zone))
                continue;
            const QByteArray text = vtimezoneFor(zone, lineEnd());
            // No definition could be made for this zone: the item is still written, and the
            // calendar gets no VTIMEZONE for it.
            if (text.isEmpty())
                continue;
            // Zones go ahead of the items that use them, as clients write them.
            auto position = std::find_if(calendar->children.begin(), calendar->children.end(),
                                         [](const IcsNode &child) {
                                             return child.isComponent && child.name != "VTIMEZONE";
                                         });
            // The position is the first component that is no time zone, or the end. A new zone
            // thus lands behind the zones already there and ahead of the items.
            calendar->children.insert(position, componentFromText(text));
        }
    }

    QByteArray serialize() const { return parsed.root.serialize(); }
};

// Parses a file for a write and picks its first calendar; empty bytes stand for a new, empty
// calendar. A file that has a parse error, is over a limit or is damaged gives nullopt with the
// reason in `error`, which must not be null, so that a write cannot drop content that was not
// understood.
std::optional<EditableFile> openFile(const QByteArray &bytes, QString *error)
{
    EditableFile file;
    file.parsed = parseContentLines(bytes.isEmpty() ? newCalendarText() : bytes);
    if (!file.parsed.error.isEmpty()) {
        *error = file.parsed.overLimit.isEmpty()
                     ? QStringLiteral("the file is %1; it is left as it is").arg(file.parsed.error)
                     : QStringLiteral("the file is over a limit (%1); it is left as it is")
                           .arg(file.parsed.overLimit);
        return std::nullopt;
    }
    if (!file.parsed.damage.isEmpty()) {
        *error =
            QStringLiteral("the file is damaged (%1); it is left as it is").arg(file.parsed.damage);
        return std::nullopt;
    }
    // Whatever follows the last END:VCALENDAR is no part of the calendar (parseIcs reports
    // it); a rewrite leaves it out so that the file is well-formed again.
    auto &top = file.parsed.root.children;
    // Searching from the back finds the last component, and base() of that reverse iterator is the
    // element right after it. With the top level holding a calendar and two stray lines, the erase
    // takes the two lines.
    const auto last = std::find_if(top.rbegin(), top.rend(),
                                   [](const IcsNode &node) { return node.isComponent; });
    top.erase(last.base(), top.end());
    auto calendars = file.parsed.root.mutableComponents("VCALENDAR");
    // Taken after the erase above, so the pointer refers to the list in its final shape.
    file.calendar = calendars.front();
    file.zones = std::make_unique<ZoneResolver>(&file.parsed.root);
    return file;
}

// A result with no bytes, just the reason. Callers have to look at the error before they write
// anything, or they would replace the file with nothing.
IcsWriteResult failure(const QString &message)
{
    IcsWriteResult result;
    result.error = message;
    return result;
}

// Hands back the caller's own bytes rather than a fresh serialization. An edit without effect thus
// leaves the file byte for byte as it was, including text after the calendar that openFile has
// already cut from its parsed copy.
IcsWriteResult unchanged(const QByteArray &bytes, const QString &uid)
{
    IcsWriteResult result;
    result.bytes = bytes;
    result.unchanged = true;
    result.uid = uid;
    return result;
}

// Sets the flag as well as an error text, so that a caller can tell a conflict from other
// failures. The fields "title" and "notes" read as "changed the title, notes of this item".
IcsWriteResult conflictOver(const QStringList &fields)
{
    IcsWriteResult result;
    result.conflict = true;
    result.error = QStringLiteral("another program changed the %1 of this item since it was read")
                       .arg(fields.join(QStringLiteral(", ")));
    return result;
}

// What `mine` was read as, when it was read as this very occurrence (or series); otherwise the
// file's version counts as the one it was made from.
const Event &readVersionOf(const Event &mine, const Event &current)
{
    const auto &record = mine.readAs.record;
    // A record read as one occurrence and now saved as another, or as the series, must not serve
    // as the ancestor: its dates belong to a different item and would look like edits.
    if (record && record->occurrenceDate == mine.occurrenceDate)
        return *record;
    return current;
}

const Reminder &readVersionOf(const Reminder &mine, const Reminder &current)
{
    return mine.readAs.record ? *mine.readAs.record : current;
}

// Date-only identifiers name a day, so the occurrence is compared by its local date. Timed ones
// compare as instants, and the same moment written in two zones is the same occurrence.
bool sameOccurrence(const TimeValue &recurrenceId, const QDateTime &occurrence)
{
    if (recurrenceId.dateOnly)
        return recurrenceId.date == occurrence.toLocalTime().date();
    return recurrenceId.moment() == occurrence;
}

// The end of the occurrence starting at `occurrence`, as the expansion gives it.
QDateTime occurrenceEnd(const ComponentRead &master, const QDateTime &occurrence)
{
    const qint64 length = eventLengthSeconds(*master.start, master.end, master.durationSeconds);
    if (master.start->dateOnly) {
        const QDate day = occurrence.toLocalTime().date();
        // An all-day event ends one second before the midnight after its last day. With a length
        // of 172800 seconds, two days, an occurrence on 10 May runs to 12 May 00:00 less a second,
        // which is 11 May 23:59:59.
        return QDateTime(day.addDays(length / 86400), QTime(0, 0)).addSecs(-1);
    }
    return occurrence.addSecs(length);
}

// Moves DTSTART (and DTEND, when the component has one) to the occurrence, in the form the
// master writes them.
void placeAtOccurrence(IcsNode &component, const ComponentRead &master, const QDateTime &occurrence,
                       const QByteArray &lineEnd)
{
    const TimeValue start = TimeValue::sameFormAs(*master.start, occurrence);
    component.setProperties("DTSTART", {timeLine("DTSTART", start, lineEnd)});
    // A component that gives a DURATION instead needs no change here, as its length does not
    // depend on the start.
    if (master.end && component.firstProperty("DTEND")) {
        TimeValue end;
        if (master.start->dateOnly) {
            end = start;
            // Whole days are counted rather than seconds, so a clock change between the dates
            // cannot move the end. A master from 1 to 3 May placed on 8 May gets DTEND 10 May.
            end.date = start.date.addDays(master.start->date.daysTo(master.end->date));
        } else {
            // The end keeps the form of the master's own DTEND, whose zone may differ from that of
            // DTSTART; the distance is measured between the two instants.
            end = TimeValue::sameFormAs(
                *master.end,
                occurrence.addSecs(master.start->moment().secsTo(master.end->moment())));
        }
        component.setProperties("DTEND", {timeLine("DTEND", end, lineEnd)});
    }
}

// The RRULE value with its end replaced by `endPart` ("UNTIL=..." or "COUNT=..."; empty for
// no end).
QByteArray withRuleEnd(const QByteArray &rrule, const QByteArray &endPart)
{
    QList<QByteArray> parts;
    for (const QByteArray &part : rrule.split(';')) {
        const QByteArray key = part.left(part.indexOf('=')).trimmed().toUpper();
        // Both COUNT and UNTIL go, since a rule may carry one or the other but not both. Empty
        // parts, such as the one after a trailing semicolon, go with them.
        if (key != "COUNT" && key != "UNTIL" && !part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    // The new end goes second, behind the first part, or first when nothing else is left.
    // "FREQ=WEEKLY;COUNT=5;BYDAY=MO" with "UNTIL=20240509" becomes
    // "FREQ=WEEKLY;UNTIL=20240509;BYDAY=MO".
    if (!endPart.isEmpty())
        parts.insert(std::min<qsizetype>(1, parts.size()), endPart);
    return parts.join(';');
}

// The COUNT of a rule, or nullopt when the rule ends by UNTIL or not at all, so that callers can
// tell "no count" from a number.
std::optional<int> ruleCount(const QByteArray &rrule)
{
    for (const QByteArray &part : rrule.split(';')) {
        if (part.trimmed().toUpper().startsWith("COUNT="))
            return part.trimmed().mid(6).toInt();
    }
    return std::nullopt;
}

// Passes each RRULE value through `map` and writes the results back as the component's rules. A
// nullopt from `map` drops that rule, and a line that does not parse is not carried over either.
void rewriteRules(IcsNode &component,
                  const std::function<std::optional<QByteArray>(const QByteArray &)> &map,
                  const QByteArray &lineEnd)
{
    QList<QByteArray> lines;
    for (const IcsNode *line : component.properties("RRULE")) {
        auto property = IcsProperty::parse(line->unfolded());
        if (!property)
            continue;
        const auto value = map(property->value);
        if (!value)
            continue;
        // An unchanged rule keeps its raw line, with the parameters and folding it had, so that
        // the rewrite does not touch lines it has no reason to touch.
        if (*value == property->value) {
            lines.append(line->raw);
            continue;
        }
        property->value = *value;
        lines.append(property->toLine(lineEnd));
    }
    // Done after the loop, because the loop walks pointers to the very lines this call replaces.
    component.setProperties("RRULE", lines);
}

// Ends the series with its last occurrence before `occurrence`.
void endSeriesBefore(IcsNode &master, const ComponentRead &masterRead, const QDateTime &occurrence,
                     const ZoneResolver &zones, const QByteArray &lineEnd)
{
    TimeValue until;
    if (masterRead.start->dateOnly) {
        until.dateOnly = true;
        // UNTIL is inclusive, so it has to lie before the occurrence. In an all-day series that is
        // the day before: cutting at 10 May writes UNTIL=20240509.
        until.date = occurrence.toLocalTime().date().addDays(-1);
        until.time = QTime(0, 0);
    } else if (masterRead.start->zone.kind == ZoneRef::Kind::Floating) {
        // A floating series has no zone, so its UNTIL is local time without one. One second less
        // is enough to leave out the occurrence: 09:00:00 gives 08:59:59.
        const QDateTime local = occurrence.addSecs(-1).toLocalTime();
        until.date = local.date();
        until.time = local.time();
    } else {
        // Series with a zone, or in UTC, need their UNTIL in UTC. An occurrence at 09:00 in a zone
        // two hours ahead is 07:00 UTC and gives 06:59:59 UTC.
        const QDateTime utc = occurrence.addSecs(-1).toUTC();
        until.date = utc.date();
        until.time = utc.time();
        until.zone.kind = ZoneRef::Kind::Utc;
    }
    rewriteRules(
        master,
        [&](const QByteArray &rrule) { return withRuleEnd(rrule, "UNTIL=" + timeText(until)); },
        lineEnd);
    // Extra and excluded dates from the occurrence on leave the series as well, as UNTIL limits
    // just the rule and an RDATE past it would still produce an instance.
    const auto before = [&](const TimeValue &value) -> std::optional<TimeValue> {
        if (value.moment() >= occurrence)
            return std::nullopt;
        return value;
    };
    mapTimeValues(master, "RDATE", zones, lineEnd, before);
    mapTimeValues(master, "EXDATE", zones, lineEnd, before);
}

// Moves the identifier by `delta` seconds and keeps its form: a date stays a date, and a zoned
// time stays in its zone.
void shiftRecurrenceId(IcsNode &node, qint64 delta, const ZoneResolver &zones,
                       const QByteArray &lineEnd)
{
    if (delta == 0)
        return;
    mapTimeValues(node, "RECURRENCE-ID", zones, lineEnd,
                  [delta](const TimeValue &value) -> std::optional<TimeValue> {
                      return TimeValue::sameFormAs(value, value.moment().addSecs(delta));
                  });
}

// A series whose start moves takes its overrides along: their RECURRENCE-IDs move as much.
void shiftOverrides(const std::vector<IcsNode *> &items, const Event &before, const Event &after,
                    const ZoneResolver &zones, const QByteArray &lineEnd)
{
    // Between an all-day and a timed start the difference in seconds is no move of the series, so
    // the identifiers stay as they are.
    if (before.isAllDay != after.isAllDay)
        return;
    // An override is tied to its instance by the instance's original start. If a series moves from
    // 09:00 to 10:30, delta is 5400 and an identifier of 8 May 09:00 becomes 10:30; without that
    // it would match no instance any more.
    const qint64 delta = before.startDate.secsTo(after.startDate);
    for (IcsNode *node : items) {
        if (isOverride(*node))
            shiftRecurrenceId(*node, delta, zones, lineEnd);
    }
}

// Reads a VEVENT and insists on a start as well as a record. Code that gets a value from here may
// therefore dereference both `event` and `start` without a check.
std::optional<ComponentRead> readEventNode(const IcsNode &node, const ZoneResolver &zones)
{
    ComponentRead read = readComponent(node, zones, {});
    if (!read.event || !read.start)
        return std::nullopt;
    return read;
}

// Unlike for events no start is demanded, since a task may have none; code using the result must
// not assume one.
std::optional<ComponentRead> readReminderNode(const IcsNode &node, const ZoneResolver &zones)
{
    ComponentRead read = readComponent(node, zones, {});
    if (!read.reminder)
        return std::nullopt;
    return read;
}

QString eventUidFor(const Event &event)
{
    return event.calendarItemExternalIdentifier.trimmed();
}

// Removes the edited VCALENDAR's overrides of the event `uid` whose RECURRENCE-ID matches.
void eraseOverrides(EditableFile &file, const QString &uid,
                    const std::function<bool(const TimeValue &)> &matches)
{
    std::erase_if(file.calendar->children, [&](const IcsNode &child) {
        if (!child.isComponent || child.name != "VEVENT" || !isOverride(child) ||
            uidOf(child) != uid)
            return false;
        const auto read = readEventNode(child, *file.zones);
        return read && read->recurrenceId && matches(*read->recurrenceId);
    });
}

// The file after a removal: its new bytes, or removeFile when no item is left in it.
IcsWriteResult removalResult(const EditableFile &file, const QString &uid)
{
    IcsWriteResult result;
    result.uid = uid;
    if (file.hasItemsLeft())
        result.bytes = file.serialize();
    else
        result.removeFile = true;
    return result;
}

// The last step of a write: it adds the zones the edit used and serializes the whole file, other
// items and calendars included. Item pointers are stale once it has run.
IcsWriteResult finish(EditableFile &file, const QSet<QString> &zones, const QString &uid)
{
    file.ensureTimezones(zones);
    IcsWriteResult result;
    result.uid = uid;
    result.bytes = file.serialize();
    return result;
}

// Also hands back the record as merged, which can hold another program's changes that the caller's
// own record lacks.
IcsWriteResult finishEvent(EditableFile &file, const QSet<QString> &zones, const QString &uid,
                           Event written)
{
    IcsWriteResult result = finish(file, zones, uid);
    result.event = std::move(written);
    return result;
}

// The reason when a VTIMEZONE of the file has more observances and RDATEs than a zone has.
std::optional<QString> zoneOverLimit(const IcsNode &root)
{
    for (const IcsNode *calendar : root.components("VCALENDAR")) {
        for (const IcsNode *vtimezone : calendar->components("VTIMEZONE")) {
            qsizetype transitions = 0;
            for (const IcsNode &observance : vtimezone->children) {
                if (!observance.isComponent)
                    continue;
                ++transitions;
                for (const IcsNode &line : observance.children) {
                    if (!line.isComponent && line.name == "RDATE")
                        transitions += line.raw.count(',') + 1;
                }
            }
            if (transitions > limits::kMaxZoneTransitions)
                return QStringLiteral("a VTIMEZONE with more than %1 transitions")
                    .arg(limits::kMaxZoneTransitions);
        }
    }
    return std::nullopt;
}

} // namespace

// Reads all items of a file into records, and keeps each event's master and overrides in a
// document for expansion. Problems go to file.errors and do not stop the reading, except for a
// parse error or a passed limit, which yield no records.
IcsFile parseIcs(const QByteArray &bytes, const QString &pathForLog, const ReadOptions &options)
{
    ensureLibicalReady();
    const DeviceZoneScope oneZone;
    IcsFile file;
    ContentLinesResult parsed = parseContentLines(bytes, ContentLinesUse::Reading);
    if (!parsed.error.isEmpty()) {
        file.errors.append(pathForLog + QStringLiteral(": ") + parsed.error);
        return file;
    }
    // In contrast to openFile, damage is just reported here: what can be read is still shown,
    // while writes to the file are refused.
    if (!parsed.damage.isEmpty())
        file.errors.append(pathForLog +
                           QStringLiteral(": damaged (%1); read what could be read, the file "
                                          "will not be rewritten")
                               .arg(parsed.damage));

    const auto &top = parsed.root.children;
    const auto last = std::find_if(top.rbegin(), top.rend(),
                                   [](const IcsNode &node) { return node.isComponent; });
    // Blank lines after the calendar are harmless and pass without a message; lines with some text
    // in them are reported.
    if (std::any_of(last.base(), top.end(),
                    [](const IcsNode &node) { return !node.raw.trimmed().isEmpty(); }))
        file.errors.append(pathForLog + QStringLiteral(": text after END:VCALENDAR is ignored "
                                                       "(a rewrite leaves it out)"));
    // A file over a limit lists nothing: its records are dropped, only the reason is kept.
    const auto notRead = [&pathForLog](const QString &reason) {
        IcsFile over;
        over.errors.append(pathForLog + QStringLiteral(": not read: ") + reason);
        return over;
    };
    // Checked before the resolver is built, so that an oversized zone definition is refused before
    // anything works with it.
    if (const auto reason = zoneOverLimit(parsed.root))
        return notRead(*reason);
    const ZoneResolver zones(&parsed.root);
    auto document = std::make_shared<IcsDocument>();
    QStringList eventOrder;
    QSet<QString> eventUids;
    QSet<QString> reminderUids;
    QHash<QString, qsizetype> loneTaskOverrides; // UID to its place in loneTaskOrder
    QList<Reminder> loneTaskOrder;
    UidsFromFileName names(pathForLog);
    for (IcsNode *calendar : parsed.root.mutableComponents("VCALENDAR")) {
        for (IcsNode &child : calendar->children) {
            if (!child.isComponent || (child.name != "VTODO" && child.name != "VEVENT"))
                continue;
            ComponentRead read = readComponent(child, zones, options);
            // A second read with the file-derived name gives the record an identifier to be found
            // by. names.next() looks at the component's lines, so this has to come before they are
            // released below.
            if (read.uid.isEmpty()) {
                if (const QString name = names.next(child); !name.isEmpty())
                    read = readComponent(child, zones, options, name);
            }
            // Its lines are not needed any more (the zones it names are kept apart): a file of
            // thousands of items never holds all its lines and all its records at once.
            std::vector<IcsNode>().swap(child.children);
            child.raw.clear();
            child.endRaw.clear();
            // One item over a limit refuses the whole file, including the records collected so
            // far, since `over` starts out empty.
            if (!read.overLimit.isEmpty())
                return notRead(read.overLimit);
            for (const QString &problem : read.problems)
                file.errors.append(
                    pathForLog + QStringLiteral(": ") +
                    (read.uid.isEmpty() ? problem : read.uid + QStringLiteral(": ") + problem));
            if (read.reminder) {
                if (read.recurrenceId) {
                    // An override of a repeating task stays in the file unread, unless the file
                    // has no master for it (a program exported one occurrence): then the first
                    // such override is the reminder.
                    if (!loneTaskOverrides.contains(read.uid))
                        loneTaskOverrides.insert(read.uid, loneTaskOrder.size());
                    // True just for the first override of a UID, whose place was set to the
                    // current size a moment ago. The first "a" gets place 0 with size 0 and is
                    // appended; a second "a" still has place 0 while the size is 1, and is passed
                    // over.
                    if (loneTaskOverrides.value(read.uid) == loneTaskOrder.size())
                        loneTaskOrder.append(std::move(*read.reminder));
                    continue;
                }
                // The first master wins. A second reminder under the same UID would leave a later
                // write unable to tell which one is meant.
                if (reminderUids.contains(read.uid)) {
                    file.errors.append(pathForLog + QStringLiteral(": UID %1 appears twice; the "
                                                                   "second was skipped")
                                                        .arg(read.uid));
                    continue;
                }
                reminderUids.insert(read.uid);
                file.reminders.append(std::move(*read.reminder));
            } else if (read.event) {
                // Creates the entry on first sight, whether a master or an override comes first,
                // so the order of components within the file does not matter.
                IcsSeries &series = document->series[read.uid];
                // The file order is kept on the side, as the map of series does not iterate in
                // that order.
                if (!eventUids.contains(read.uid)) {
                    eventUids.insert(read.uid);
                    eventOrder.append(read.uid);
                }
                if (read.recurrenceId) {
                    // Tested before the append, so a series may hold exactly the limit, and the
                    // next override refuses the file.
                    if (series.overrides.size() >= limits::kMaxOverridesPerSeries)
                        return notRead(QStringLiteral("%1: more than %2 overrides (RECURRENCE-ID)")
                                           .arg(read.uid)
                                           .arg(limits::kMaxOverridesPerSeries));
                    series.overrides.append(std::move(read));
                } else if (!series.master) {
                    series.master = std::move(read);
                } else {
                    file.errors.append(pathForLog + QStringLiteral(": UID %1 appears twice; the "
                                                                   "second was skipped")
                                                        .arg(read.uid));
                }
            }
        }
    }
    for (Reminder &reminder : loneTaskOrder) {
        // Decided after the whole file is read, because a master may follow its overrides. If one
        // turned up, the override is left out and the master alone is the reminder.
        if (!reminderUids.contains(reminder.calendarItemExternalIdentifier))
            file.reminders.append(std::move(reminder));
    }
    // The store keeps every file's records for the session: no block larger than they need
    // (a list grown by append rounds its block up to a power of two).
    file.reminders.squeeze();
    file.events.reserve(eventOrder.size());
    for (const QString &uid : eventOrder) {
        IcsSeries &series = document->series.at(uid);
        // A series with a master becomes one event, and its overrides appear when it is expanded.
        // Without a master, each override is listed as an event of its own, and is copied since
        // the document keeps it too.
        if (series.master) {
            // Expansion needs the master's times, not its record.
            file.events.append(std::move(*series.master->event));
            series.master->event.reset();
        } else {
            for (const ComponentRead &override : series.overrides)
                file.events.append(*override.event);
        }
    }
    file.document = document;
    return file;
}

// Gives the occurrences of `series` that fall in the range. An event without a document, or
// without a master in it, stands for itself and is returned once if it overlaps the range.
QList<Event> expandOccurrences(const IcsFile &file, const Event &series,
                               const QDateTime &rangeStart, const QDateTime &rangeEnd)
{
    const auto single = [&]() {
        QList<Event> result;
        if (overlaps(series.startDate, series.endDate, rangeStart, rangeEnd))
            result.append(series);
        return result;
    };
    if (!file.document)
        return single();
    const auto found = file.document->series.find(eventUidFor(series));
    if (found == file.document->series.end() || !found->second.master)
        return single();
    QList<Event> occurrences = expandSeries(found->second, series, rangeStart, rangeEnd);
    // Each occurrence remembers itself as read, so that a save of it merges like any record.
    for (Event &occurrence : occurrences) {
        // Cleared first so that the snapshot made next holds no older snapshot. Otherwise each
        // round of expansion and saving could hang a longer chain of records on the event.
        occurrence.readAs = {};
        occurrence.readAs.record = std::make_shared<const Event>(occurrence);
    }
    return occurrences;
}

// Creates a file when `originalBytes` is empty, and otherwise merges the caller's changes into the
// reminder the file holds now. Nothing is written to disk: the result holds the new bytes, or the
// reason there are none.
IcsWriteResult writeReminder(const Reminder &reminder, const QByteArray &originalBytes)
{
    ensureLibicalReady();
    QString error;
    auto file = openFile(originalBytes, &error);
    if (!file)
        return failure(error);
    WriteContext context;
    context.lineEnd = file->lineEnd();

    if (originalBytes.isEmpty()) {
        QString uid = reminder.calendarItemExternalIdentifier.trimmed();
        if (uid.isEmpty())
            uid = newUuidString();
        IcsNode node = newComponent("VTODO", uid, context.lineEnd);
        if (!reminder.isCompleted)
            node.appendProperty(foldLine("STATUS:NEEDS-ACTION", context.lineEnd));
        // A new reminder is written as the difference from a blank record, through the same
        // function that applies edits.
        Reminder blank;
        applyReminderChanges(node, blank, reminder, context);
        if (!context.error.isEmpty())
            return failure(context.error);
        stampModified(node, context.lineEnd);
        file->calendar->appendComponent(std::move(node));
        return finish(*file, context.zonesUsed, uid);
    }

    const QString uid = reminder.calendarItemExternalIdentifier.trimmed();
    file->selectCalendarOf("VTODO", uid);
    // The master, or without one the first override (the reminder of a file that holds one
    // occurrence of a repeating task).
    const auto items = file->items("VTODO", uid);
    // An item that has gone is an error and is not created again: another program may have deleted
    // it on purpose, and that should not be undone silently.
    if (uid.isEmpty() || items.empty())
        return failure(QStringLiteral("the reminder is no longer in its file"));
    IcsNode &node = *items.front();
    const auto original = readReminderNode(node, *file->zones);
    if (!original)
        return failure(QStringLiteral("the reminder in the file cannot be read"));
    // What the file says at this moment, which can be newer than what the caller once read. The
    // merge compares the two against the version in readAs.
    const Reminder &current = *original->reminder;
    MergeResult<Reminder> merged =
        mergeReminder(readVersionOf(reminder, current), reminder, current);
    if (!merged.conflicts.isEmpty())
        return conflictOver(merged.conflicts);
    // The edit is made on a copy, so the node in the file changes only after every check has
    // passed.
    IcsNode edited = node;
    // Compared with `current`, not with the caller's old version: just the fields where the merged
    // record differs from the file need new lines.
    const bool changed = applyReminderChanges(edited, current, merged.record, context);
    if (!context.error.isEmpty())
        return failure(context.error);
    if (!changed)
        return unchanged(originalBytes, uid);
    stampModified(edited, context.lineEnd);
    node = std::move(edited);
    IcsWriteResult result = finish(*file, context.zonesUsed, uid);
    result.reminder = std::move(merged.record);
    return result;
}

// Makes a new task from an existing one and keeps properties the record has no field for, by
// copying the source's lines. The rules of repetition and the alarms come along just for
// WholeTask. If the source cannot be found, the copy is written from the record alone.
IcsWriteResult copyReminder(const Reminder &copy, const QByteArray &sourceBytes,
                            const QString &sourceUid, ReminderCopy kind)
{
    const bool wholeTask = kind == ReminderCopy::WholeTask;
    ensureLibicalReady();
    const QString uidOfSource = sourceUid.trimmed();
    const QByteArray own = uidOfSource.isEmpty()
                               ? QByteArray()
                               : extractItem(sourceBytes, EntityType::Reminder, uidOfSource);
    if (own.isEmpty())
        return writeReminder(copy, QByteArray());
    QString error;
    auto file = openFile(own, &error);
    if (!file)
        return failure(error);
    file->selectCalendarOf("VTODO", uidOfSource);
    const auto items = file->items("VTODO", uidOfSource);
    // A lone override is one occurrence and not a whole task, so its lines are no basis for a
    // copy; the record is written as a new reminder instead.
    if (items.empty() || isOverride(*items.front()))
        return writeReminder(copy, QByteArray());
    WriteContext context;
    context.lineEnd = file->lineEnd();

    QString uid = copy.calendarItemExternalIdentifier.trimmed();
    if (uid.isEmpty())
        uid = newUuidString();
    IcsNode node = newComponent("VTODO", uid, context.lineEnd);
    for (const IcsNode &child : items.front()->children) {
        // These lines say which item and which version this is. newComponent has already given the
        // copy its own UID, DTSTAMP and CREATED, and the source's would contradict them.
        static const QList<QByteArray> identity = {"UID",           "DTSTAMP",  "CREATED",
                                                   "LAST-MODIFIED", "SEQUENCE", "RECURRENCE-ID"};
        static const QList<QByteArray> series = {"RRULE", "RDATE", "EXDATE", "EXRULE"};
        // For a component the test is for alarms, and for a property it is the two lists. A copy
        // that is not of the whole task thus loses VALARM and RRULE but keeps, for example,
        // SUMMARY and other nested components.
        if (child.isComponent
                ? child.name == "VALARM" && !wholeTask
                : identity.contains(child.name) || (!wholeTask && series.contains(child.name)))
            continue;
        node.children.push_back(child);
    }
    // Comes after the children are copied, as `items` points to what is removed here. It leaves
    // the calendar with its properties and time zones for the copy.
    file->removeItems("VTODO", uidOfSource);

    // The copied lines are read back to serve as the base, so that applyReminderChanges writes
    // just what the caller's record has different from them.
    const auto source = readReminderNode(node, *file->zones);
    if (!source)
        return failure(QStringLiteral("the reminder copied cannot be read"));
    applyReminderChanges(node, *source->reminder, copy, context);
    if (!context.error.isEmpty())
        return failure(context.error);
    // An alarm's UID names that one alarm: the copy's alarms are alarms of their own.
    for (IcsNode *alarm : node.mutableComponents("VALARM")) {
        // An alarm without a UID stays without one.
        if (alarm->firstProperty("UID"))
            alarm->setProperties("UID", {uidLine(newUuidString(), context.lineEnd)});
    }
    stampModified(node, context.lineEnd);
    file->calendar->appendComponent(std::move(node));
    return finish(*file, context.zonesUsed, uid);
}

// Takes the task with all its overrides. When the file holds nothing else, the result asks for the
// file to be deleted instead of giving bytes.
IcsWriteResult removeReminder(const Reminder &reminder, const QByteArray &originalBytes)
{
    ensureLibicalReady();
    QString error;
    auto file = openFile(originalBytes, &error);
    if (!file)
        return failure(error);
    const QString uid = reminder.calendarItemExternalIdentifier.trimmed();
    file->selectCalendarOf("VTODO", uid);
    if (originalBytes.isEmpty() || uid.isEmpty() || file->items("VTODO", uid).empty())
        return failure(QStringLiteral("the reminder is no longer in its file"));
    file->removeItems("VTODO", uid);
    return removalResult(*file, uid);
}

namespace {

// An event's components in a file opened for a write, with what they say now.
struct EventEdit
{
    EditableFile &file;
    const Event &mine; // the caller's record
    QString uid;
    WriteContext context;
    std::vector<IcsNode *> items; // master first
    IcsNode *masterNode = nullptr;
    std::optional<ComponentRead> master;
    // True when the master has rules or extra dates. An event without them is written whole, even
    // if the record carries an occurrence date.
    bool repeats = false;
    // The override of the occurrence being written, if the file has one.
    IcsNode *overrideNode = nullptr;
    std::optional<ComponentRead> overrideRead;

    const QByteArray &lineEnd() const { return context.lineEnd; }
    const ZoneResolver &zones() const { return *file.zones; }

    // writeRules is false for overrides, as one occurrence must not carry the rules of the series.
    EventWriteOptions options(std::optional<TimeValue> originalStart, bool writeRules = true) const
    {
        EventWriteOptions options;
        options.writeRules = writeRules;
        options.originalStart = std::move(originalStart);
        options.zones = file.zones.get();
        return options;
    }

    IcsWriteResult finish(Event written)
    {
        return finishEvent(file, context.zonesUsed, uid, std::move(written));
    }
};

// The caller's changes since `base` (what the component says now) merged and written into
// `node`. `result` is set when the write ends there: a conflict or a field that cannot be
// written.
// Whether the edit changed nothing but attendee lines: an attendee's answer to an invitation,
// which leaves the organiser's version (SEQUENCE) and the stamps as they are, as an attendee's
// client must, and with them every other line of the file.
bool onlyAttendeesChanged(const IcsNode &before, const IcsNode &after)
{
    const auto others = [](const IcsNode &component) {
        QList<QByteArray> lines;
        for (const IcsNode &child : component.children) {
            if (child.isComponent)
                lines << child.serialize();
            else if (child.name != "ATTENDEE")
                lines << child.raw;
        }
        return lines;
    };
    return others(before) == others(after);
}

// The new version's stamps, unless the edit only answered the invitation.
void stampEdited(const IcsNode &before, IcsNode &edited, const QByteArray &lineEnd)
{
    if (!onlyAttendeesChanged(before, edited))
        stampModified(edited, lineEnd);
}

// Outcome of mergeInto. When `result` has a value, the caller returns it at once and ignores the
// other fields; when not, `written` is the merged record and `changed` tells whether the node
// differs.
struct MergedEdit
{
    std::optional<IcsWriteResult> result;
    Event written;
    bool changed = false;
};

// On a failure `node` may already be half edited. Callers therefore pass a copy and move it into
// the file after they have checked the outcome.
MergedEdit mergeInto(IcsNode &node, const Event &base, EventEdit &edit,
                     const EventWriteOptions &options)
{
    MergedEdit outcome;
    MergeResult<Event> merged = mergeEvent(readVersionOf(edit.mine, base), edit.mine, base);
    if (!merged.conflicts.isEmpty()) {
        outcome.result = conflictOver(merged.conflicts);
        return outcome;
    }
    outcome.changed = applyEventChanges(node, base, merged.record, options, edit.context);
    if (!edit.context.error.isEmpty()) {
        outcome.result = failure(edit.context.error);
        return outcome;
    }
    outcome.written = std::move(merged.record);
    return outcome;
}

// Appends a VEVENT to the empty calendar openFile made. A UID the caller has set is kept, so that
// it can know the item's name beforehand; otherwise a new one is made.
IcsWriteResult writeNewEvent(EditableFile &file, const Event &event)
{
    WriteContext context;
    context.lineEnd = file.lineEnd();
    QString uid = eventUidFor(event);
    if (uid.isEmpty())
        uid = newUuidString();
    IcsNode node = newComponent("VEVENT", uid, context.lineEnd);
    EventWriteOptions options;
    options.newEvent = true;
    applyEventChanges(node, Event{}, event, options, context);
    if (!context.error.isEmpty())
        return failure(context.error);
    stampModified(node, context.lineEnd);
    file.calendar->appendComponent(std::move(node));
    return finish(file, context.zonesUsed, uid);
}

// A single event, a whole series, or a lone override without its master.
IcsWriteResult writeWholeEvent(EventEdit &edit, const QByteArray &originalBytes)
{
    IcsNode *target = edit.masterNode ? edit.masterNode : edit.overrideNode;
    const std::optional<ComponentRead> &read = edit.masterNode ? edit.master : edit.overrideRead;
    // Covers an item that is missing as well as one that is there but cannot be read, for example
    // for want of a start.
    if (!target || !read)
        return failure(QStringLiteral("the event is no longer in its file"));
    IcsNode edited = *target;
    MergedEdit merged =
        mergeInto(edited, *read->event, edit, edit.options(read->start, !isOverride(*target)));
    if (merged.result)
        return *merged.result;
    if (!merged.changed)
        return unchanged(originalBytes, edit.uid);
    // Overrides are edited in place and follow the master just when the series as a whole is
    // written. They are shifted first, by the distance between the file's start and the merged
    // one.
    if (target == edit.masterNode && edit.repeats) {
        shiftOverrides(edit.items, *read->event, merged.written, edit.zones(), edit.lineEnd());
        // The series' answer is every occurrence's that was not answered on its own.
        for (IcsNode *node : edit.items) {
            if (isOverride(*node))
                answerOverride(*node, *read->event, merged.written, edit.lineEnd());
        }
    }
    // Compares with the target and so comes before the move that overwrites it.
    stampEdited(*target, edited, edit.lineEnd());
    *target = std::move(edited);
    return edit.finish(std::move(merged.written));
}

// "This event" on an occurrence: its override is edited, or made from the master.
IcsWriteResult writeOccurrence(EventEdit &edit, const Event &occurrenceBase,
                               const QByteArray &originalBytes)
{
    const QDateTime &occurrence = edit.mine.occurrenceDate;
    const QByteArray &lineEnd = edit.lineEnd();
    const ComponentRead &master = *edit.master;
    if (edit.overrideNode) {
        Event base = *edit.overrideRead->event;
        // An override has no rules of its own. With the series' rules put into the base, rules
        // that the caller's record carries from the series do not look like a change.
        base.recurrenceRules = master.event->recurrenceRules;
        IcsNode edited = *edit.overrideNode;
        MergedEdit merged =
            mergeInto(edited, base, edit, edit.options(edit.overrideRead->start, false));
        if (merged.result)
            return *merged.result;
        if (!merged.changed)
            return unchanged(originalBytes, edit.uid);
        stampEdited(*edit.overrideNode, edited, lineEnd);
        *edit.overrideNode = std::move(edited);
        return edit.finish(std::move(merged.written));
    }
    IcsNode created = *edit.masterNode;
    for (const char *name : {"RRULE", "RDATE", "EXDATE", "EXRULE"})
        created.removeProperties(name);
    // The copy must say what occurrenceBase says before the merge, since only differences from
    // that base are written. Otherwise an edit of the title alone would leave the master's first
    // date in the override.
    placeAtOccurrence(created, master, occurrence, lineEnd);
    // Names the original start and stays so when the caller moves the occurrence. If the 09:00
    // instance of 15 May moves to 11:00, DTSTART says 11:00 and RECURRENCE-ID still says 09:00,
    // which is how it replaces that instance.
    const TimeValue recurrenceId = TimeValue::sameFormAs(*master.start, occurrence);
    created.appendProperty(timeLine("RECURRENCE-ID", recurrenceId, lineEnd));
    // The line just added names a system zone, which therefore needs a VTIMEZONE in the file even
    // if no changed field uses it.
    if (recurrenceId.zone.kind == ZoneRef::Kind::System && !recurrenceId.dateOnly)
        edit.context.zonesUsed.insert(recurrenceId.zone.tzid);
    MergedEdit merged = mergeInto(created, occurrenceBase, edit, edit.options(recurrenceId, false));
    if (merged.result)
        return *merged.result;
    if (!merged.changed)
        return unchanged(originalBytes, edit.uid);
    // Stamped in any case, without stampEdited's exception, because this component is new to the
    // file.
    stampModified(created, lineEnd);
    // The insertion makes edit.items and the node pointers stale; after it, just the file as a
    // whole is used.
    edit.file.insertAfterItems(edit.uid, std::move(created));
    return edit.finish(std::move(merged.written));
}

// "This and future" from the first occurrence is the whole series.
IcsWriteResult writeFromFirstOccurrence(EventEdit &edit, const QByteArray &originalBytes)
{
    const ComponentRead &master = *edit.master;
    IcsNode edited = *edit.masterNode;
    // The base is the master's own record, not the first occurrence as its override has it, since
    // the result becomes the text of the whole series.
    MergedEdit merged = mergeInto(edited, *master.event, edit, edit.options(master.start));
    if (merged.result)
        return *merged.result;
    // With an override present there is work to do even when the master stays the same, because
    // that override is removed below.
    if (!merged.changed && !edit.overrideNode)
        return unchanged(originalBytes, edit.uid);
    shiftOverrides(edit.items, *master.event, merged.written, edit.zones(), edit.lineEnd());
    stampEdited(*edit.masterNode, edited, edit.lineEnd());
    *edit.masterNode = std::move(edited);
    // The record carries the first occurrence's fields, now the series'.
    if (edit.overrideNode) {
        // Compares addresses to hit this one node. It comes last, as the erase shifts the nodes
        // behind it and makes the other pointers stale.
        std::erase_if(edit.file.calendar->children,
                      [&](const IcsNode &child) { return &child == edit.overrideNode; });
    }
    return edit.finish(std::move(merged.written));
}

// "This and future" on a later occurrence: the series ends before it and a new series, in a
// file of its own, starts with it and takes the later overrides along.
IcsWriteResult splitSeries(EventEdit &edit, const Event &occurrenceBase)
{
    const QDateTime &occurrence = edit.mine.occurrenceDate;
    const QByteArray &lineEnd = edit.lineEnd();
    const ComponentRead &master = *edit.master;
    // An occurrence with an override of its own is read as the override says (its title, its
    // times): the caller's changes are taken from that, and another program's change to it is
    // a conflict.
    std::optional<Event> overrideBase;
    if (edit.overrideRead) {
        overrideBase = *edit.overrideRead->event;
        overrideBase->recurrenceRules = master.event->recurrenceRules;
    }
    // The occurrence as the user saw it: the override when there is one, otherwise what the master
    // makes of that date.
    const Event &readBase = overrideBase ? *overrideBase : occurrenceBase;
    MergeResult<Event> merged = mergeEvent(readVersionOf(edit.mine, readBase), edit.mine, readBase);
    if (!merged.conflicts.isEmpty())
        return conflictOver(merged.conflicts);
    // The new series takes the caller's changes onto the series' own fields: what only the
    // override had (a moved time, a title of its own) stays with the override, which goes on
    // as the new series' first occurrence. (A field both the caller and the override changed
    // is the caller's.)
    const Event wanted = overrideBase
                             ? mergeEvent(*overrideBase, occurrenceBase, merged.record).record
                             : merged.record;
    const QString newUid = newUuidString();
    IcsNode series = *edit.masterNode;
    series.setProperties("UID", {uidLine(newUid, lineEnd)});
    series.setProperties("CREATED",
                         {foldLine("CREATED:" + utcStamp(Clock::currentDateTime()), lineEnd)});
    placeAtOccurrence(series, master, occurrence, lineEnd);
    // UNTIL and endless rules carry over as they are. A COUNT has to be reduced by the instances
    // that stay behind: COUNT=10 with 4 instances before the split leaves COUNT=6.
    rewriteRules(
        series,
        [&](const QByteArray &rrule) -> std::optional<QByteArray> {
            const std::optional<int> count = ruleCount(rrule);
            if (!count)
                return rrule;
            const int left = *count - ruleInstancesBefore(master, rrule, occurrence);
            // The rule has used up its instances before the split and would add none to the new
            // series. Dropping it leaves the RDATEs as the source of dates.
            if (left <= 0)
                return std::nullopt;
            return withRuleEnd(rrule, "COUNT=" + QByteArray::number(left));
        },
        lineEnd);
    // The exact opposite of the test in endSeriesBefore, so each RDATE and EXDATE ends up in one
    // of the two series: before the occurrence in the old, from it on in the new.
    const auto fromOccurrence = [&](const TimeValue &value) -> std::optional<TimeValue> {
        if (value.moment() < occurrence)
            return std::nullopt;
        return value;
    };
    mapTimeValues(series, "RDATE", edit.zones(), lineEnd, fromOccurrence);
    mapTimeValues(series, "EXDATE", edit.zones(), lineEnd, fromOccurrence);

    // The base is occurrenceBase because the node, now placed on the occurrence, says just that.
    // The override's values were never in it.
    applyEventChanges(series, occurrenceBase, wanted,
                      edit.options(TimeValue::sameFormAs(*master.start, occurrence)), edit.context);
    if (!edit.context.error.isEmpty())
        return failure(edit.context.error);
    stampModified(series, lineEnd);

    // Later overrides move to the new series, shifted with it.
    const qint64 delta = wanted.isAllDay == occurrenceBase.isAllDay
                             ? occurrenceBase.startDate.secsTo(wanted.startDate)
                             : 0;
    std::vector<IcsNode> moved;
    for (IcsNode *node : edit.items) {
        if (!isOverride(*node))
            continue;
        const auto read = readEventNode(*node, edit.zones());
        // Overrides before the split stay with the old series; so do those that cannot be read, as
        // their place is unknown.
        if (!read || !read->recurrenceId || read->recurrenceId->moment() < occurrence)
            continue;
        IcsNode copy = *node;
        copy.setProperties("UID", {uidLine(newUid, lineEnd)});
        shiftRecurrenceId(copy, delta, edit.zones(), lineEnd);
        // This one also gets the caller's changes, relative to what the override said. The later
        // overrides keep their contents and change just their UID and identifier.
        if (overrideBase && sameOccurrence(*read->recurrenceId, occurrence)) {
            // The edited occurrence's override, with the caller's changes.
            applyEventChanges(copy, *overrideBase, merged.record, edit.options(read->start, false),
                              edit.context);
            if (!edit.context.error.isEmpty())
                return failure(edit.context.error);
            stampModified(copy, lineEnd);
        }
        moved.push_back(std::move(copy));
    }
    // Runs after the copies are made, for it frees the nodes edit.items points to. From here on
    // edit.items, masterNode and overrideNode must not be used.
    eraseOverrides(edit.file, edit.uid, [&](const TimeValue &recurrenceId) {
        return recurrenceId.moment() >= occurrence;
    });
    // Fetched anew for that reason. The cut uses `master`, the values read earlier, which the
    // erase does not affect.
    for (IcsNode *node : edit.file.items("VEVENT", edit.uid)) {
        if (!isOverride(*node)) {
            endSeriesBefore(*node, master, occurrence, edit.zones(), lineEnd);
            stampModified(*node, lineEnd);
        }
    }

    // The new file carries the old file's zones and whatever the new series writes.
    QString newError;
    auto newFile = openFile({}, &newError);
    if (!newFile)
        return failure(newError);
    for (const IcsNode *vtimezone : edit.file.calendar->components("VTIMEZONE"))
        newFile->calendar->appendComponent(*vtimezone);
    newFile->calendar->appendComponent(std::move(series));
    for (IcsNode &node : moved)
        newFile->calendar->appendComponent(std::move(node));
    QSet<QString> zones = edit.context.zonesUsed;
    // The new series' DTSTART is in the master's zone even when the caller changed no time, in
    // which case zonesUsed need not mention that zone.
    if (master.start->zone.kind == ZoneRef::Kind::System)
        zones.insert(master.start->zone.tzid);
    newFile->ensureTimezones(zones);

    IcsWriteResult result = finish(edit.file, edit.context.zonesUsed, edit.uid);
    result.newSeriesUid = newUid;
    result.newSeriesBytes = newFile->serialize();
    return result;
}

} // namespace

// Opens the file, finds the event's master and the override for its occurrence, and picks the way
// to write: new event, whole event, one occurrence, whole series from its first occurrence, or a
// split.
IcsWriteResult writeEvent(const Event &event, const QByteArray &originalBytes, Span span)
{
    ensureLibicalReady();
    QString error;
    auto file = openFile(originalBytes, &error);
    if (!file)
        return failure(error);
    if (originalBytes.isEmpty())
        return writeNewEvent(*file, event);

    EventEdit edit{*file, event,   eventUidFor(event), {}, {}, nullptr, std::nullopt,
                   false, nullptr, std::nullopt};
    edit.context.lineEnd = file->lineEnd();
    file->selectCalendarOf("VEVENT", edit.uid);
    edit.items = file->items("VEVENT", edit.uid);
    if (edit.uid.isEmpty() || edit.items.empty())
        return failure(QStringLiteral("the event is no longer in its file"));
    // items() puts the master first, so an override in front means that the file holds no master.
    edit.masterNode = isOverride(*edit.items.front()) ? nullptr : edit.items.front();
    if (edit.masterNode)
        edit.master = readEventNode(*edit.masterNode, *file->zones);
    edit.repeats =
        edit.master && (!edit.master->rrules.isEmpty() || !edit.master->rdates.isEmpty());
    // Takes the override whose RECURRENCE-ID matches the record's occurrence date, not its start:
    // a moved occurrence has another DTSTART but is still known by its original time.
    if (event.occurrenceDate.isValid()) {
        for (IcsNode *node : edit.items) {
            if (!isOverride(*node))
                continue;
            auto read = readEventNode(*node, *file->zones);
            if (read && read->recurrenceId &&
                sameOccurrence(*read->recurrenceId, event.occurrenceDate)) {
                edit.overrideNode = node;
                edit.overrideRead = std::move(read);
                break;
            }
        }
    }

    // Past this point the event repeats and names an occurrence, so edit.master has a value and
    // can be dereferenced.
    if (!edit.repeats || !event.occurrenceDate.isValid())
        return writeWholeEvent(edit, originalBytes);
    const QDateTime &occurrence = event.occurrenceDate;
    const ComponentRead &master = *edit.master;
    // An override proves by itself that the occurrence exists. Without one, the rule or the dates
    // must still produce it, since another program may have changed them since the record was
    // read.
    if (!edit.overrideNode && !isInstance(master, occurrence))
        return failure(QStringLiteral("the occurrence is no longer part of its series"));
    // The occurrence as the master makes it.
    Event occurrenceBase = *master.event;
    // Only the times differ from the master's record; all other fields are the series' own.
    occurrenceBase.startDate = occurrence;
    occurrenceBase.endDate = occurrenceEnd(master, occurrence);
    if (span == Span::ThisEvent)
        return writeOccurrence(edit, occurrenceBase, originalBytes);
    // A series cut before its first occurrence would be empty, so this case edits the series
    // instead of splitting it.
    if (occurrence == master.start->moment())
        return writeFromFirstOccurrence(edit, originalBytes);
    return splitSeries(edit, occurrenceBase);
}

IcsWriteResult removeEvent(const Event &event, const QByteArray &originalBytes, Span span)
{
    ensureLibicalReady();
    QString error;
    auto file = openFile(originalBytes, &error);
    if (!file)
        return failure(error);
    const QByteArray lineEnd = file->lineEnd();
    const QString uid = eventUidFor(event);
    file->selectCalendarOf("VEVENT", uid);
    const auto items = file->items("VEVENT", uid);
    if (originalBytes.isEmpty() || uid.isEmpty() || items.empty())
        return failure(QStringLiteral("the event is no longer in its file"));
    IcsNode *masterNode = isOverride(*items.front()) ? nullptr : items.front();
    const std::optional<ComponentRead> master =
        masterNode ? readEventNode(*masterNode, *file->zones) : std::nullopt;
    const bool repeats = master && (!master->rrules.isEmpty() || !master->rdates.isEmpty());
    const QDateTime occurrence = event.occurrenceDate;

    auto removedWhole = [&]() {
        file->removeItems("VEVENT", uid);
        return removalResult(*file, uid);
    };

    // All components go when no occurrence is named, or when the event does not repeat. The
    // exception is a detached occurrence in a file without a master, where other overrides of the
    // same UID may be separate events to keep.
    if (!occurrence.isValid() || (!repeats && !(event.isDetached && !masterNode)))
        return removedWhole();
    // Beyond this block the event is known to repeat, and so `master` has a value.
    if (!masterNode) {
        // A lone override: only that occurrence goes.
        eraseOverrides(*file, uid, [&](const TimeValue &recurrenceId) {
            return sameOccurrence(recurrenceId, occurrence);
        });
        return removalResult(*file, uid);
    }
    // Nothing would be left before the first occurrence, so the whole event goes rather than
    // staying as a series without instances.
    if (span == Span::FutureEvents && occurrence <= master->start->moment())
        return removedWhole();

    QSet<QString> zones;
    if (span == Span::ThisEvent) {
        // Both steps are needed: without the erase a changed occurrence would keep its override,
        // and without the EXDATE below the rule would bring the occurrence back as the master
        // makes it.
        eraseOverrides(*file, uid, [&](const TimeValue &recurrenceId) {
            return sameOccurrence(recurrenceId, occurrence);
        });
        // Fetched again because the erase made `items` and masterNode stale. The master is still
        // there, as eraseOverrides takes just overrides, and it comes first.
        IcsNode *node = file->items("VEVENT", uid).front();
        // Written in the form of DTSTART, as an exclusion has to match the start of the instance
        // it removes: a date for an all-day series, a time in the same zone for others.
        const TimeValue exdate = TimeValue::sameFormAs(*master->start, occurrence);
        node->appendProperty(timeLine("EXDATE", exdate, lineEnd));
        if (exdate.zone.kind == ZoneRef::Kind::System && !exdate.dateOnly)
            zones.insert(exdate.zone.tzid);
        stampModified(*node, lineEnd);
        return finish(*file, zones, uid);
    }

    eraseOverrides(*file, uid, [&](const TimeValue &recurrenceId) {
        return recurrenceId.moment() >= occurrence;
    });
    IcsNode *node = file->items("VEVENT", uid).front();
    endSeriesBefore(*node, *master, occurrence, *file->zones, lineEnd);
    stampModified(*node, lineEnd);
    // `zones` is empty on this path: the UNTIL written above is a date, a floating time or UTC,
    // and none of these needs a VTIMEZONE.
    return finish(*file, zones, uid);
}

// Gives a calendar with one item: its master and overrides, the calendar's own properties and all
// its time zones. The result is empty when the file cannot be opened or does not hold the item.
// `uid` is compared as passed, so it has to be trimmed already.
QByteArray extractItem(const QByteArray &bytes, EntityType kind, const QString &uid)
{
    QString error;
    auto file = openFile(bytes, &error);
    if (!file)
        return {};
    const QByteArray name = kind == EntityType::Reminder ? "VTODO" : "VEVENT";
    file->selectCalendarOf(name, uid);
    if (file->items(name, uid).empty())
        return {};
    IcsNode calendar = *file->calendar;
    // Properties are kept whatever they are; the test concerns components alone. An event with the
    // UID of the wanted task is dropped, as the kind must match too.
    std::erase_if(calendar.children, [&](const IcsNode &child) {
        return child.isComponent && child.name != "VTIMEZONE" &&
               (child.name != name || uidOf(child) != uid);
    });
    IcsNode root;
    root.isComponent = true;
    root.children.push_back(std::move(calendar));
    return root.serialize();
}

// Writes into the file the UID that a component without one goes by, so that later edits can find
// it by that UID. The bytes come back unchanged when nothing has to be named, or when the file has
// an error or damage.
QByteArray withUidFromFileName(const QByteArray &bytes, EntityType kind, const QString &uid,
                               const QString &fileName)
{
    UidsFromFileName names(fileName);
    // A quick test before parsing: for export.ics the names are "export", "export-2" and so on, so
    // a UID that starts otherwise cannot have come from the file's name.
    if (uid.isEmpty() || !uid.startsWith(names.stem()))
        return bytes;
    ContentLinesResult parsed = parseContentLines(bytes);
    if (!parsed.error.isEmpty() || !parsed.damage.isEmpty())
        return bytes;
    const QByteArray wanted = kind == EntityType::Reminder ? "VTODO" : "VEVENT";
    bool claimed = false;
    for (IcsNode *calendar : parsed.root.mutableComponents("VCALENDAR")) {
        for (IcsNode &child : calendar->children) {
            if (!child.isComponent || (child.name != "VTODO" && child.name != "VEVENT"))
                continue;
            // Edits made so far are in the parsed copy alone, so returning the original bytes
            // discards them.
            if (uidOf(child) == uid && child.name == wanted)
                return bytes; // a component has that UID itself: it is the one meant
            // Numbering must agree with parseIcs, so the components are walked in the same order,
            // with one call each. In a file of three nameless events, "export-2" picks the second.
            if (names.next(child) != uid || child.name != wanted)
                continue;
            // In place of an empty UID line, or first in the component.
            child.removeProperties("UID");
            child.appendProperty(uidLine(uid, parsed.lineEnd));
            const auto line =
                std::find_if(child.children.begin(), child.children.end(), [](const IcsNode &node) {
                    return !node.isComponent && node.name == "UID";
                });
            // Brings the UID line to the front and moves the lines before it back by one, with
            // their order kept.
            if (line != child.children.end())
                std::rotate(child.children.begin(), line, line + 1);
            // The search goes on, since overrides without a UID share the name of the first
            // component and need the line as well.
            claimed = true;
        }
    }
    return claimed ? parsed.root.serialize() : bytes;
}

} // namespace jv::calstore
