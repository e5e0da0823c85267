// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Plain value records of the calendar store: calendars, reminders, events and what they carry.
// They hold no iCalendar library types; the codec (IcsCodec.h) converts between them and .ics
// text. Dates that may be missing are std::optional; an empty list is a list without entries.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimeZone>
#include <QUrl>

#include <memory>
#include <optional>

namespace jv::calstore {

enum class EntityType { Reminder = 0, Event = 1 };

// What a new reminder made from another one takes of it: the completed copy of one occurrence
// leaves the series and the alarms with the source; a duplicate of the task takes them along.
enum class ReminderCopy { Occurrence = 0, WholeTask = 1 };

// Which occurrences an event write or removal applies to.
enum class Span { ThisEvent = 0, FutureEvents = 1 };

// The record as the store read it. Records the store hands out carry it, so that a save writes
// only the fields the caller changed since and leaves other programs' changes to the rest in
// place. Filled and read by the store only; never compared.
template<typename Record>
struct ReadAs
{
    std::shared_ptr<const Record> record;

    bool operator==(const ReadAs &) const { return true; }
};

// The store's calendar types (raw values are persisted as "typeString").
enum class CalendarType { Local = 0, CalDAV = 1, Exchange = 2, Subscription = 3, Birthday = 4 };

// The store's source types (an account). 5 is the birthdays source.
enum class SourceType {
    Local = 0,
    Exchange = 1,
    CalDAV = 2,
    MobileMe = 3,
    Subscribed = 4,
    Birthdays = 5
};

struct Source
{
    QString sourceIdentifier;
    QString title;
    SourceType sourceType = SourceType::Local;

    bool operator==(const Source &) const = default;
};

struct Calendar
{
    QString calendarIdentifier;
    QString title;
    std::optional<QString> color; // "#RRGGBB"; absent when the collection has none
    CalendarType type = CalendarType::Local;
    EntityType allowedEntityType = EntityType::Reminder;
    Source source;
    bool allowsContentModifications = true;
    bool immutable = false;
    bool isSubscribed = false;

    bool operator==(const Calendar &) const = default;
};

// A calendar date with an optional time of day and an optional time zone:
//   date only  - no hour (VALUE=DATE);
//   floating   - a time of day and no time zone (read in the device's zone);
//   zoned      - a time of day in the named Olson zone ("UTC" for a UTC time).
struct DateComponents
{
    int year = 0;
    int month = 0;
    int day = 0;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
    std::optional<QString> timeZone;

    bool isDateOnly() const { return !hour.has_value(); }
    bool isFloating() const { return !timeZone.has_value(); }
    QDate date() const { return QDate(year, month, day); }
    bool isValid() const { return date().isValid(); }

    // The moment: zoned components in their zone (an unknown zone counts as floating),
    // floating and date-only ones in the device's zone (date only: 00:00). Invalid
    // components give an invalid QDateTime.
    QDateTime toDateTime() const;

    // Date only.
    static DateComponents fromDate(const QDate &date);
    // Floating: the wall-clock date and time of the value in its own zone.
    static DateComponents floating(const QDateTime &dateTime);
    // Zoned: the value's date and time in `zone` ("UTC" or an Olson name).
    static DateComponents zoned(const QDateTime &dateTime, const QString &zone);

    bool operator==(const DateComponents &) const = default;
};

struct GeoLocation
{
    double latitude = 0;
    double longitude = 0;

    bool operator==(const GeoLocation &) const = default;
};

struct StructuredLocation
{
    QString title;
    std::optional<GeoLocation> geoLocation;
    double radius = 0; // metres; 0 = the default radius

    bool operator==(const StructuredLocation &) const = default;
};

enum class AlarmProximity { None = 0, Enter = 1, Leave = 2 };

struct Alarm
{
    std::optional<QDateTime> absoluteDate;
    double relativeOffset = 0; // seconds from the due date (reminder) or start (event); < 0 before
    std::optional<StructuredLocation> structuredLocation;
    AlarmProximity proximity = AlarmProximity::None;

    // The VALARM this alarm was read from (codec's own use: properties we don't model, such as
    // snooze or acknowledgement, survive a rewrite). Empty for a new alarm; not compared.
    QByteArray sourceText;

    bool operator==(const Alarm &other) const
    {
        return absoluteDate == other.absoluteDate && relativeOffset == other.relativeOffset &&
               structuredLocation == other.structuredLocation && proximity == other.proximity;
    }
};

struct RecurrenceEnd
{
    std::optional<QDateTime> endDate; // UNTIL (for a date-only series: that day, 00:00 local)
    int occurrenceCount = 0;          // COUNT; used when endDate is absent

    bool operator==(const RecurrenceEnd &) const = default;
};

struct RecurrenceDayOfWeek
{
    int dayOfTheWeek = 1; // 1 Sunday .. 7 Saturday
    int weekNumber = 0;   // 0 every week, 1..53 the n-th, -1.. counted from the end

    bool operator==(const RecurrenceDayOfWeek &) const = default;
};

// A recurrence rule as RRULE carries it. Values out of range are kept as they are.
struct RecurrenceRule
{
    int frequency = 0; // 0 daily, 1 weekly, 2 monthly, 3 yearly
    int interval = 1;
    // Absent differs from empty.
    std::optional<QList<RecurrenceDayOfWeek>> daysOfTheWeek;
    std::optional<QList<int>> daysOfTheMonth;
    std::optional<QList<int>> monthsOfTheYear;
    std::optional<QList<int>> weeksOfTheYear;
    std::optional<QList<int>> daysOfTheYear;
    std::optional<QList<int>> setPositions;
    std::optional<RecurrenceEnd> recurrenceEnd;

    // The RRULE value this rule was read from; parts we don't model (WKST, BYHOUR...) are kept
    // when the rule is written back. Not compared.
    QString sourceText;

    bool operator==(const RecurrenceRule &other) const
    {
        return frequency == other.frequency && interval == other.interval &&
               daysOfTheWeek == other.daysOfTheWeek && daysOfTheMonth == other.daysOfTheMonth &&
               monthsOfTheYear == other.monthsOfTheYear && weeksOfTheYear == other.weeksOfTheYear &&
               daysOfTheYear == other.daysOfTheYear && setPositions == other.setPositions &&
               recurrenceEnd == other.recurrenceEnd;
    }
};

// Participant status and role, as the store numbers them.
enum class ParticipantStatus {
    Unknown = 0,
    Pending = 1,
    Accepted = 2,
    Declined = 3,
    Tentative = 4,
    Delegated = 5,
    Completed = 6,
    InProcess = 7
};
enum class ParticipantRole {
    Unknown = 0,
    Required = 1,
    Optional = 2,
    Chair = 3,
    NonParticipant = 4
};

struct Attendee
{
    QString name;         // CN
    QString emailAddress; // the address without "mailto:"; empty when it is not an e-mail
    QString url;          // the whole calendar address as written
    ParticipantStatus participantStatus = ParticipantStatus::Unknown;
    ParticipantRole participantRole = ParticipantRole::Unknown;
    bool isCurrentUser = false;

    bool operator==(const Attendee &) const = default;
};

// What reminders and events share.
struct CalendarItem
{
    // Both hold the UID; the store may disambiguate the item identifier of a UID found twice.
    QString calendarItemIdentifier;
    QString calendarItemExternalIdentifier;
    QString calendarIdentifier;
    QString title;
    std::optional<QString> notes; // DESCRIPTION; absent differs from empty
    QUrl url;                     // empty = none
    std::optional<QDateTime> creationDate;
    std::optional<QDateTime> lastModifiedDate;
    QList<Alarm> alarms;
    QList<RecurrenceRule> recurrenceRules; // the first is the one used
    std::optional<QString> timeZone;       // Olson name; absent = floating
    // ATTACH values that are addresses, in file order; read only (the writer keeps ATTACH lines
    // as they are). Inline binary attachments are not listed.
    QList<QUrl> attachments;

    bool hasAlarms() const { return !alarms.isEmpty(); }
    bool hasRecurrenceRules() const { return !recurrenceRules.isEmpty(); }

    bool operator==(const CalendarItem &) const = default;
};

struct Reminder : CalendarItem
{
    bool isCompleted = false;
    std::optional<QDateTime> completionDate;
    int priority = 0; // 0 none, 1 highest .. 9 lowest
    std::optional<DateComponents> startDateComponents;
    std::optional<DateComponents> dueDateComponents;
    QStringList tags; // CATEGORIES

    ReadAs<Reminder> readAs;

    bool operator==(const Reminder &) const = default;
};

enum class EventAvailability {
    NotSupported = -1,
    Busy = 0,
    Free = 1,
    Tentative = 2,
    Unavailable = 3
};
enum class EventStatus { None = 0, Confirmed = 1, Tentative = 2, Canceled = 3 };

struct Event : CalendarItem
{
    QDateTime startDate;
    QDateTime endDate;
    bool isAllDay = false;
    EventAvailability availability = EventAvailability::Busy;
    EventStatus status = EventStatus::None;
    QString location;
    std::optional<StructuredLocation> structuredLocation;
    QList<Attendee> attendees;
    std::optional<Attendee> organizer;

    // An occurrence of a repeating event: the start it has by the rule (RECURRENCE-ID), and
    // whether it was changed on its own (an override). Invalid for a single event's record.
    QDateTime occurrenceDate;
    bool isDetached = false;

    ReadAs<Event> readAs;

    bool hasAttendees() const { return !attendees.isEmpty(); }

    bool operator==(const Event &) const = default;
};

} // namespace jv::calstore
