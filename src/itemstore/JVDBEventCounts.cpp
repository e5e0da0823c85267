// SPDX-License-Identifier: GPL-3.0-or-later

// The number of calendar events of a day for the Dock badge.

#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/calstore/CalendarStore.h"

namespace jv {

namespace {

// A count stays good this long; a burst of badge updates asks the store once.
constexpr qint64 kFreshSeconds = 9;

bool declinedByUser(const calstore::Event &event)
{
    for (const calstore::Attendee &attendee : event.attendees) {
        if (attendee.isCurrentUser &&
            attendee.participantStatus == calstore::ParticipantStatus::Declined)
            return true;
    }
    return false;
}

} // namespace

void JVDB::countEventsForDay(const QDateTime &day, bool includeTimed, bool includeAllDay,
                             const std::function<void(int)> &completion)
{
    const QDateTime start = day.toLocalTime().date().startOfDay();
    const QDateTime end = start.addDays(1);
    const qint64 dayStart = toReferenceSeconds(start);
    const qint64 now = toReferenceSeconds(Clock::currentDateTime());
    // Counts are kept per day and per kind of event: one day's number is never another's.
    for (const EventCount &entry : std::as_const(m_eventsCountCache)) {
        if (entry.dayStart == dayStart && entry.timed == includeTimed &&
            entry.allDay == includeAllDay && now - entry.countedAt <= kFreshSeconds &&
            now >= entry.countedAt) {
            if (completion)
                completion(entry.count);
            return;
        }
    }

    const std::optional<CalendarSelection> calendars = selectedEventCalendars();
    if (!calendars)
        return;
    // No identifier asks every calendar.
    QStringList identifiers;
    for (const calstore::Calendar &calendar : calendars->calendars())
        identifiers.append(calendar.calendarIdentifier);

    // A connection of its own, so the count never waits for or disturbs a running fetch.
    calstore::CalendarStore::Options options = StoreBridge::storeOptions();
    options.watch = false;
    const calstore::CalendarStore store(options);
    const QList<calstore::Event> events = store.events(start, end, identifiers);

    const bool showDeclined = JVUser::shared().boolValue(SettingsKey::showDeclinedEvents);
    int count = 0;
    for (const calstore::Event &event : events) {
        if (!showDeclined &&
            (event.status == calstore::EventStatus::Canceled || declinedByUser(event)))
            continue;
        if ((event.isAllDay && includeAllDay) || (!event.isAllDay && includeTimed))
            ++count;
    }

    const qint64 countedAt = toReferenceSeconds(Clock::currentDateTime());
    QList<EventCount> kept;
    for (const EventCount &entry : std::as_const(m_eventsCountCache)) {
        const bool sameKey = entry.dayStart == dayStart && entry.timed == includeTimed &&
                             entry.allDay == includeAllDay;
        if (!sameKey && countedAt - entry.countedAt <= kFreshSeconds)
            kept.append(entry);
    }
    kept.append({dayStart, includeTimed, includeAllDay, countedAt, count});
    m_eventsCountCache = kept;
    if (completion)
        completion(count);
}

} // namespace jv
