// SPDX-License-Identifier: GPL-3.0-or-later

// Event writes: copies, duplicates, events made from tasks, edits, deletions and the answers
// to invitations.

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/RecurrenceConversions.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "storewriter/StoreFailureAlert.h"
#include "storewriter/StoreWriter.h"
#include "storewriter/StoreWriterSupport.h"

#include <utility>

namespace jv {

using namespace EditSupport;

namespace {

// Writes calendar events through the connection store() returns: copying them, making them from
// tasks, editing, deleting and answering invitations. Building and saving are separate steps:
// copyOfEvent and newEventFromItem only return an event, and their callers mark a direct write on
// JVDB and pass it to saveEvent, which commits at once and handles failures. Edits and answers
// take the same last step, while deleteEvent calls the store itself. How far a write reaches in a
// repeating series depends on the bool that spanFor turns into a span.
calstore::Span spanFor(bool repeats)
{
    return repeats ? calstore::Span::FutureEvents : calstore::Span::ThisEvent;
}

// Builds new alarms from their trigger fields alone. An alarm with both a place and an absolute
// date becomes two: one with location and proximity, then one with only the date. Alarms without a
// place keep their date or, failing that, their offset.
QList<calstore::Alarm> copiedAlarms(const QList<calstore::Alarm> &alarms)
{
    QList<calstore::Alarm> copies;
    for (const calstore::Alarm &alarm : alarms) {
        calstore::Alarm copy;
        if (alarm.structuredLocation) {
            copy.structuredLocation = alarm.structuredLocation;
            copy.proximity = alarm.proximity;
            copies.append(copy);
            if (!alarm.absoluteDate)
                continue;
            // Starts again from an empty alarm, or the dated copy would carry the place as well.
            copy = calstore::Alarm();
        }
        if (alarm.absoluteDate)
            copy.absoluteDate = alarm.absoluteDate;
        else
            copy.relativeOffset = alarm.relativeOffset;
        copies.append(copy);
    }
    return copies;
}

// The attendee entry of the current user in an invitation someone else organises.
calstore::Attendee *currentUserAttendee(calstore::Event &event)
{
    // Without an organizer address the user's own entry can't be told from the organizer's, so
    // there is none to answer for.
    if (event.attendees.isEmpty() || !event.organizer || event.organizer->emailAddress.isEmpty())
        return nullptr;
    // The returned pointer leads into this list, so a caller can change the status in place; it
    // holds only while the event lives and its attendees aren't replaced.
    for (calstore::Attendee &attendee : event.attendees) {
        if (attendee.emailAddress.isEmpty())
            continue;
        if (attendee.isCurrentUser && attendee.emailAddress != event.organizer->emailAddress)
            return &attendee;
    }
    return nullptr;
}

} // namespace

// True only if the store took the event. `alert` governs just the failures that aren't permanent:
// a permanent refusal is reported even when it is false, and a missing connection returns false
// without an alert.
bool StoreWriter::saveEvent(calstore::Event &event, bool repeats, bool alert)
{
    calstore::CalendarStore *connection = store();
    if (!connection)
        return false;
    // Scheduled before the outcome is known, so that a refused save is followed by a refresh too.
    scheduleEventStoreRefresh();
    const calstore::StoreResult result = connection->saveEvent(event, spanFor(repeats), true);
    if (result.ok())
        return true;
    printFailure(result);
    // A refusal for good (a read-only or linked file, say) is told once, naming the file, and
    // the event is fetched again so that it shows what its file holds.
    if (result.permanent())
        StoreFailureAlert::shared().requestRefusedWrite(result.description);
    else if (alert)
        showEventStoreFailedAlert();
    return false;
}

// Takes over chosen fields only. Organizer and attendees stay behind, so the copy of an invitation
// is a plain event with nobody to answer.
std::optional<calstore::Event> StoreWriter::copyOfEvent(const calstore::Event &event)
{
    if (!store())
        return std::nullopt;
    calstore::Event copy;
    copy.calendarIdentifier = event.calendarIdentifier;
    copy.title = event.title;
    copy.url = event.url;
    copy.notes = event.notes;
    copy.isAllDay = event.isAllDay;
    copy.startDate = event.startDate;
    copy.endDate = event.endDate;
    copy.availability = event.availability;
    copy.location = event.location;
    // The place gets the event's location text as its title and keeps only the coordinates of the
    // source place.
    if (event.structuredLocation) {
        calstore::StructuredLocation place;
        place.title = event.location;
        place.geoLocation = event.structuredLocation->geoLocation;
        copy.structuredLocation = place;
    }
    copy.alarms = copiedAlarms(event.alarms);
    // Each rule whole, with the parts of its RRULE text we don't model (WKST, BYHOUR).
    for (const calstore::RecurrenceRule &rule : event.recurrenceRules) {
        if (rule.interval >= 1)
            copy.recurrenceRules.append(rule);
    }
    return copy;
}

// With `commit` false no refresh is scheduled and the removal waits for the caller to commit. A
// failure alerts the user in both cases.
void StoreWriter::deleteEvent(const calstore::Event &event, bool commit,
                              bool thisEventOnlyForRecurringEvent)
{
    JVDB::shared().markDirectWrite();
    calstore::CalendarStore *connection = store();
    if (!connection)
        return;
    if (commit)
        scheduleEventStoreRefresh();
    // Later occurrences go too only if the event repeats and the caller didn't limit the removal
    // to this one. An event without rules is removed with ThisEvent whatever the flag says.
    const bool future = event.hasRecurrenceRules() && !thisEventOnlyForRecurringEvent;
    const calstore::StoreResult result = connection->removeEvent(event, spanFor(future), commit);
    if (!result.ok()) {
        printFailure(result);
        showEventStoreFailedAlert();
    }
}

// The copy keeps the source's calendar and dates, so it lands at the same time as the source.
void StoreWriter::duplicateEvent(const calstore::Event &event)
{
    if (!store())
        return;
    scheduleEventStoreRefresh();
    std::optional<calstore::Event> copy = copyOfEvent(event);
    if (!copy)
        return;
    JVDB::shared().markDirectWrite();
    saveEvent(*copy, event.hasRecurrenceRules(), true);
}

// In the item's dates 0 means that none is set. Without a default calendar the event's calendar
// identifier stays empty.
std::optional<calstore::Event> StoreWriter::newEventFromItem(const JVItem &item)
{
    calstore::CalendarStore *connection = store();
    if (!connection)
        return std::nullopt;
    calstore::Event event;
    if (const std::optional<calstore::Calendar> calendar =
            connection->defaultCalendarForNewEvents())
        event.calendarIdentifier = calendar->calendarIdentifier;
    event.title = item.title;
    if (!item.notes.isEmpty())
        event.notes = item.notes;
    event.isAllDay = item.isAllDay;

    // A task with one date lasts an hour from it; one without dates fills today.
    qint64 start = item.startDateInt != 0 ? item.startDateInt : item.dueDateInt;
    // Each date stands in for a missing other one. A timed task due at 5000 with no start gets
    // 5000 for both, and the event runs from 5000 to 8600.
    qint64 end = item.dueDateInt != 0 ? item.dueDateInt : item.startDateInt;
    // A start after the due date would make an event that ends before it starts.
    if (end < start)
        std::swap(start, end);
    // Zero here means that the task has neither date, since one alone would have filled both.
    if (start == 0) {
        const QDateTime today = JVData::shared().today().value_or(
            Clock::currentDateTime().toLocalTime().date().startOfDay());
        event.startDate = today;
        // For 3 May this is 3 May 23:59:59. Stepping back from the next day's start stays right on
        // days that last 23 or 25 hours, which adding a fixed number of seconds would not.
        event.endDate = today.toLocalTime().date().addDays(1).startOfDay().addSecs(-1);
        event.isAllDay = true;
    } else if (item.isAllDay) {
        // An all-day event ends with the last second of its last day: the due date's day is
        // the event's last day, not the day after it.
        event.startDate = fromReferenceSeconds(start);
        // A task from 3 May to 5 May ends on 5 May at 23:59:59.
        event.endDate =
            fromReferenceSeconds(end).toLocalTime().date().addDays(1).startOfDay().addSecs(-1);
    } else if (start == end) {
        event.startDate = fromReferenceSeconds(start);
        event.endDate = event.startDate.addSecs(3600);
    } else {
        event.startDate = fromReferenceSeconds(start);
        event.endDate = fromReferenceSeconds(end);
    }

    if (item.alertInt != 0) {
        calstore::Alarm alarm;
        alarm.absoluteDate = fromReferenceSeconds(item.alertInt);
        event.alarms.append(alarm);
    }
    if (item.hasRecurrenceRules) {
        // If no rule can be made, or its interval is below 1, the event is created without
        // repetition.
        const std::optional<calstore::RecurrenceRule> rule = recurrenceRuleFromItem(item);
        if (rule && rule->interval >= 1)
            event.recurrenceRules.append(*rule);
    }
    return event;
}

void StoreWriter::addEventFromItem(const JVItem &item)
{
    if (!store())
        return;
    scheduleEventStoreRefresh();
    std::optional<calstore::Event> event = newEventFromItem(item);
    if (!event)
        return;
    JVDB::shared().markDirectWrite();
    saveEvent(*event, item.hasRecurrenceRules, true);
}

// An unset field stays as it is, while a set but empty text clears it. Start and end are written
// independently, so moving an event without changing its length takes both.
void StoreWriter::saveEventEdits(const QString &identifier, const EventEdits &edits,
                                 qint64 occurrenceStart)
{
    const std::optional<QString> &title = edits.title;
    const std::optional<QString> &notes = edits.notes;
    const std::optional<QDateTime> &start = edits.start;
    const std::optional<QDateTime> &end = edits.end;
    if (!store())
        return;
    // This blank item carries only the start time, which tells the lookup which occurrence of the
    // series is meant.
    JVItem occurrence;
    occurrence.startDateInt = occurrenceStart;
    std::optional<calstore::Event> event =
        JVDB::shared().eventOccurrenceForItem(identifier, &occurrence);
    if (!event)
        return;
    if (title)
        event->title = *title;
    if (notes)
        event->notes = *notes;
    if (start)
        event->startDate = *start;
    if (end)
        event->endDate = *end;
    JVDB::shared().markDirectWrite();
    // For a repeating event the edit applies to the later occurrences as well. No alert is shown
    // for a failure that isn't permanent.
    saveEvent(*event, event->hasRecurrenceRules(), false);
}

std::optional<calstore::Event> StoreWriter::eventForAnswer(const QString &identifier) const
{
    // This lookup is only a gate: its event is dropped and the one returned comes from the store.
    if (!JVDB::shared().eventWithIdentifier(identifier))
        return std::nullopt;
    // The answer belongs to the whole series: the store's record of the series, not one of
    // its fetched occurrences, which would split the series when saved for future events.
    if (calstore::CalendarStore *connection = store())
        return connection->eventWithIdentifier(identifier);
    return std::nullopt;
}

// Returns -1 if the event isn't found, names no organizer address or has no entry for the user
// apart from the organizer's.
int StoreWriter::currentUserParticipantStatus(const QString &identifier)
{
    std::optional<calstore::Event> event = JVDB::shared().eventWithIdentifier(identifier);
    if (!event)
        return -1;
    const calstore::Attendee *attendee = currentUserAttendee(*event);
    return attendee ? int(attendee->participantStatus) : -1;
}

// `status` is the number of a ParticipantStatus value and is cast without a check, so callers pass
// an enum value as the three methods below do.
void StoreWriter::setCurrentUserParticipantStatus(const QString &identifier, int status)
{
    std::optional<calstore::Event> event = eventForAnswer(identifier);
    if (!event)
        return;
    if (calstore::Attendee *attendee = currentUserAttendee(*event))
        attendee->participantStatus = calstore::ParticipantStatus(status);
    JVDB::shared().markDirectWrite();
    saveEvent(*event, false, false);
}

void StoreWriter::acceptInvitation(const QString &identifier)
{
    setCurrentUserParticipantStatus(identifier, int(calstore::ParticipantStatus::Accepted));
}

void StoreWriter::tentativelyAcceptInvitation(const QString &identifier)
{
    setCurrentUserParticipantStatus(identifier, int(calstore::ParticipantStatus::Tentative));
}

void StoreWriter::declineInvitation(const QString &identifier)
{
    setCurrentUserParticipantStatus(identifier, int(calstore::ParticipantStatus::Declined));
}

} // namespace jv
