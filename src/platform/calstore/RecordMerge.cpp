// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/RecordMerge.h"

namespace jv::calstore {

namespace {

// Fields that only make sense together (a completion and its date, an event's times and zone)
// merge as one group.
template<typename Record, typename... Members>
void mergeGroup(const char *name, const Record &readAs, const Record &mine, const Record &current,
                MergeResult<Record> &result, Members... members)
{
    // One changed member makes the whole group count as changed, so its members are taken over or
    // refused together.
    const bool mineChanged = ((mine.*members != readAs.*members) || ...);
    if (!mineChanged)
        return;
    const bool currentChanged = ((current.*members != readAs.*members) || ...);
    const bool agree = ((current.*members == mine.*members) && ...);
    // The result starts as a copy of the current record, so a refused group keeps the file's
    // value. For a priority read as 0 and set to 5 by the caller: a current 0 becomes 5, a current
    // 5 is agreement, a current 1 is a conflict and stays 1.
    if (currentChanged && !agree) {
        result.conflicts.append(QString::fromLatin1(name));
        return;
    }
    ((result.record.*members = mine.*members), ...);
}

// Identifiers are copied without comparison, so they cannot conflict. readAs is reset, so the
// merged record does not carry on the one copied from the current record.
template<typename Record>
void takeIdentity(const Record &mine, Record &out)
{
    out.calendarItemIdentifier = mine.calendarItemIdentifier;
    out.calendarItemExternalIdentifier = mine.calendarItemExternalIdentifier;
    out.calendarIdentifier = mine.calendarIdentifier;
    out.readAs = {};
}

template<typename Record>
void mergeCommon(const Record &readAs, const Record &mine, const Record &current,
                 MergeResult<Record> &result)
{
    mergeGroup("title", readAs, mine, current, result, &Record::title);
    mergeGroup("notes", readAs, mine, current, result, &Record::notes);
    mergeGroup("url", readAs, mine, current, result, &Record::url);
    mergeGroup("alarms", readAs, mine, current, result, &Record::alarms);
    mergeGroup("recurrence", readAs, mine, current, result, &Record::recurrenceRules);
}

} // namespace

MergeResult<Reminder> mergeReminder(const Reminder &readAs, const Reminder &mine,
                                    const Reminder &current)
{
    MergeResult<Reminder> result{current, {}};
    takeIdentity(mine, result.record);
    mergeCommon(readAs, mine, current, result);
    // Completing a task that is done already keeps the date it was done on: only a change of
    // the completion state carries a new date.
    Reminder mineCompletion = mine;
    // With the state unchanged, the read date is put back and a differing date alone counts as no
    // change. If the task was read as open and both sides completed it at different times, the
    // dates disagree: that is a conflict, and the file's date stays.
    if (mine.isCompleted == readAs.isCompleted)
        mineCompletion.completionDate = readAs.completionDate;
    mergeGroup("completion", readAs, mineCompletion, current, result, &Reminder::isCompleted,
               &Reminder::completionDate);
    mergeGroup("priority", readAs, mine, current, result, &Reminder::priority);
    mergeGroup("start date", readAs, mine, current, result, &Reminder::startDateComponents);
    mergeGroup("due date", readAs, mine, current, result, &Reminder::dueDateComponents);
    mergeGroup("tags", readAs, mine, current, result, &Reminder::tags);
    mergeGroup("time zone", readAs, mine, current, result, &Reminder::timeZone);
    return result;
}

MergeResult<Event> mergeEvent(const Event &readAs, const Event &mine, const Event &currentRead)
{
    // Which attendee is the current user is the store's knowledge, not the file's.
    Event current = currentRead;
    // Attendees are paired by position and matched by url, up to the end of the shorter list.
    // Copying the flag means that it alone cannot make the current list differ from the one that
    // was read. An attendee who moved to another position keeps the flag from the file.
    for (qsizetype i = 0; i < current.attendees.size() && i < readAs.attendees.size(); ++i) {
        if (current.attendees[i].url == readAs.attendees[i].url)
            current.attendees[i].isCurrentUser = readAs.attendees[i].isCurrentUser;
    }
    MergeResult<Event> result{current, {}};
    takeIdentity(mine, result.record);
    // These two say which occurrence the caller holds, so they follow the caller's record without
    // being compared.
    result.record.occurrenceDate = mine.occurrenceDate;
    result.record.isDetached = mine.isDetached;
    mergeCommon(readAs, mine, current, result);
    // Merged as one group: if the caller moved only the end while another program moved the start,
    // the result is a "time" conflict rather than a span that neither side chose.
    mergeGroup("time", readAs, mine, current, result, &Event::startDate, &Event::endDate,
               &Event::isAllDay, &Event::timeZone);
    mergeGroup("availability", readAs, mine, current, result, &Event::availability);
    mergeGroup("status", readAs, mine, current, result, &Event::status);
    mergeGroup("location", readAs, mine, current, result, &Event::location);
    mergeGroup("structured location", readAs, mine, current, result, &Event::structuredLocation);
    mergeGroup("attendees", readAs, mine, current, result, &Event::attendees);
    return result;
}

} // namespace jv::calstore
