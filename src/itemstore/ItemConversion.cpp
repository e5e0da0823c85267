// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemConversion.h"

#include "itemstore/EditTransactionServices.h"
#include "model/ChecklistNotes.h"
#include "model/ItemIdentity.h"
#include "model/JVGlobal.h"
#include "model/JVUser.h"
#include "model/PerItemData.h"
#include "model/SettingsKeys.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/calstore/DeviceZone.h"

#include <QUuid>

namespace jv {

namespace {

using calstore::Calendar;
using calstore::Event;
using calstore::RecurrenceRule;
using calstore::Reminder;

// Most future occurrences one task can add, whatever the setting: a daily task over two
// months stays far below it.
constexpr int kMaxFutureOccurrences = 400;

// Turns fetched reminders and calendar events into items. Each record is matched to its calendar,
// then its fields are copied, with dates as whole seconds since the reference date and 0 for a
// missing or invalid one. Alarms given as offsets are added to a date already set on the item, so
// dates are filled in before alarms. A repeating reminder can be followed by copies for its coming
// occurrences, bounded by the settings in the context. That context is filled beforehand and only
// read during a conversion.
qint64 seconds(const std::optional<QDateTime> &date)
{
    return date && date->isValid() ? toReferenceSeconds(*date) : 0;
}

// Keeps the milliseconds that seconds() drops, with the same 0 for a missing or invalid date: half
// a second past the reference date gives 0.5.
double secondsWithFraction(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return 0.0;
    return double(date->toMSecsSinceEpoch()) / 1000.0 - double(kReferenceDateUnixSeconds);
}

QString urlText(const QUrl &url)
{
    return url.isEmpty() ? QString() : QString::fromUtf8(url.toEncoded());
}

// The calendar identifier to list identifier lookup of one conversion.
class ListIdentifiers
{
public:
    // Turns the map around once, so that each record costs one hash lookup instead of a walk over
    // the map. The map is walked in key order and the first key wins: if "a" and "b" both lead to
    // calendar X, X gives "a", the same answer as listIdentifierForCalendarIdentifier.
    explicit ListIdentifiers(const QMap<QString, QString> &map)
    {
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!it.value().isEmpty() && !m_byCalendar.contains(it.value()))
                m_byCalendar.insert(it.value(), it.key());
        }
    }
    // A calendar that no list leads to gives an empty string.
    QString forCalendar(const QString &calendarIdentifier) const
    {
        return m_byCalendar.value(calendarIdentifier);
    }

private:
    QHash<QString, QString> m_byCalendar;
};

QList<int> numbers(const std::optional<QList<int>> &values)
{
    return values.value_or(QList<int>());
}

// The item's recurrence fields from the item's first rule.
void fillRecurrence(JVItem &item, const RecurrenceRule &rule)
{
    item.recurrenceFrequency = rule.frequency;
    item.recurrenceInterval = rule.interval;
    if (rule.daysOfTheWeek && !rule.daysOfTheWeek->isEmpty()) {
        // The first day decides whether week numbers are kept for the whole rule. When they are,
        // both lists grow together, so the number at place n belongs to the day at place n.
        const bool numbered = rule.daysOfTheWeek->first().weekNumber != 0;
        for (const calstore::RecurrenceDayOfWeek &day : *rule.daysOfTheWeek) {
            item.recurrenceDaysOfTheWeek.append(day.dayOfTheWeek);
            if (numbered)
                item.recurrenceDaysOfTheWeekNumber.append(day.weekNumber);
        }
    }
    item.recurrenceDaysOfTheMonth = numbers(rule.daysOfTheMonth);
    item.recurrenceDaysOfTheYear = numbers(rule.daysOfTheYear);
    item.recurrenceWeeksOfTheYear = numbers(rule.weeksOfTheYear);
    item.recurrenceMonthsOfTheYear = numbers(rule.monthsOfTheYear);
    item.recurrenceSetPositions = numbers(rule.setPositions);
    if (rule.recurrenceEnd) {
        // An end date takes precedence over a count. Without either, both end fields keep their
        // defaults.
        if (rule.recurrenceEnd->endDate)
            item.recurrenceEndDateInt = seconds(rule.recurrenceEnd->endDate);
        else if (rule.recurrenceEnd->occurrenceCount > 0)
            item.recurrenceEndOccurenceCount = rule.recurrenceEnd->occurrenceCount;
    }
}

// The moment of a task's date as seconds since the epoch; nullopt without a valid date.
std::optional<qint64> momentOf(const std::optional<calstore::DateComponents> &components)
{
    return components ? calstore::momentSeconds(*components) : std::nullopt;
}

// Needs item.dueDateInt to be set already, since relative alarms are added to it: a due date of
// 1000 with an offset of -600 alerts at 400. All alarms write to the same fields, so the last one
// that gives an alert decides.
void fillReminderAlarms(JVItem &item, const Reminder &reminder, bool hasDueDate)
{
    for (const calstore::Alarm &alarm : reminder.alarms) {
        if (alarm.structuredLocation) {
            const calstore::StructuredLocation &location = *alarm.structuredLocation;
            item.locationProximity = int(alarm.proximity);
            // An empty title does not erase one taken from an earlier alarm.
            if (!location.title.isEmpty())
                item.locationTitle = location.title;
            if (location.geoLocation) {
                item.locationLatitude = location.geoLocation->latitude;
                item.locationLongitude = location.geoLocation->longitude;
            }
            item.locationRadius = location.radius;
            item.hasLocation = true;
        }
        // Checked apart from the location, so an alarm with both a place and a fixed date fills in
        // both.
        if (alarm.absoluteDate && alarm.absoluteDate->isValid()) {
            item.alertInt = toReferenceSeconds(*alarm.absoluteDate);
            item.hasTimeAlarm = true;
        } else if (!alarm.structuredLocation && hasDueDate) {
            // An alarm relative to a due date the task does not have gives no alert.
            item.alertInt = item.dueDateInt + qint64(alarm.relativeOffset);
            item.hasTimeAlarm = true;
        }
    }
}

// Whether an occurrence lies after the rule's end. An end at midnight is a date-only end and
// covers its whole day.
bool isAfterEnd(const QDateTime &occurrence, const QDateTime &end)
{
    // The comparison is made on local days. With an end at midnight on the 10th, an occurrence on
    // the 10th at 18:00 still counts and one on the 11th does not. With an end at 15:00, an
    // occurrence at exactly 15:00 still counts.
    const QDateTime localEnd = end.toLocalTime();
    if (localEnd.time() == QTime(0, 0))
        return occurrence.toLocalTime().date() > localEnd.date();
    return occurrence > end;
}

// A coming occurrence: its date by the rule, and its due date after the task's repeat offset.
struct FutureOccurrence
{
    // Not touched by the offset, so it tells occurrences apart and is what the rule's end is
    // checked against.
    QDateTime byRule;
    QDateTime due;
};

// The coming occurrences of a repeating task, as "recurringTasksFuture" bounds them. Each is
// stepped from the one before at the series' time of day `timeOfDay`, so that an occurrence
// moved forward by the hour the clocks skip does not move the ones after it.
QList<FutureOccurrence> futureOccurrenceDates(const QDateTime &due, const RecurrenceRule &rule,
                                              const PerItemData::RepeatOffset &offset,
                                              const ItemConversionContext &context,
                                              const std::optional<QTime> &timeOfDay)
{
    int maxCount = kMaxFutureOccurrences;
    std::optional<QDateTime> limit;
    // Settings 1 and 2 bound the result by number, to one or three occurrences. Settings 3 to 6
    // bound it by a window of one or two weeks, or one or two months, while the general maximum
    // still applies. Other values give no occurrences.
    switch (context.recurringTasksFuture) {
    case 1:
        maxCount = 1;
        break;
    case 2:
        maxCount = 3;
        break;
    case 3:
    case 4:
        if (!context.startingDateThisWeek)
            return {};
        // The limit itself lies outside the window: for a week starting on the 3rd, setting 3 lets
        // in due dates before the 10th, and setting 4 those before the 17th. Adding days in local
        // time keeps the hour across a clock change.
        limit = context.startingDateThisWeek->toLocalTime().addDays(
            context.recurringTasksFuture == 3 ? 7 : 14);
        break;
    case 5:
    case 6:
        if (!context.startingDateThisMonth)
            return {};
        limit = context.startingDateThisMonth->toLocalTime().addMonths(
            context.recurringTasksFuture == 5 ? 1 : 2);
        break;
    default:
        return {};
    }
    if (limit && !limit->isValid())
        return {};

    // The rule's own end bounds the occurrences: its date, or its count, which includes the
    // occurrence the task stands at now.
    std::optional<QDateTime> endDate;
    // A valid end date takes precedence over the count. A count of 5 leaves room for at most 4
    // coming occurrences, and a count of 1 for none.
    if (rule.recurrenceEnd && rule.recurrenceEnd->endDate && rule.recurrenceEnd->endDate->isValid())
        endDate = rule.recurrenceEnd->endDate;
    else if (rule.recurrenceEnd && rule.recurrenceEnd->occurrenceCount > 0)
        maxCount = std::min(maxCount, rule.recurrenceEnd->occurrenceCount - 1);

    const auto nextAfter = [&rule, &timeOfDay](const QDateTime &date) {
        return JVGlobal::nextOccurrenceDate(date, 0, rule, true, timeOfDay);
    };
    QList<FutureOccurrence> dates;
    QDateTime current = due;
    while (dates.size() < maxCount) {
        std::optional<QDateTime> raw = nextAfter(current);
        // A rule that gives no date, or one that does not move forward, ends the series here
        // instead of repeating the same day up to the maximum.
        if (!raw || !(current < *raw))
            break;
        QDateTime next = offsetDate(offset.type, offset.number, *raw);
        // The offset can carry the next date back onto the one this step started from. If the step
        // went from the 10th to the 11th and the offset led back to the 10th, the rule is stepped
        // once more, to the 12th, and the offset is applied to that date instead.
        if (offset.type != 0 && next == current) {
            const std::optional<QDateTime> second = nextAfter(*raw);
            if (!second || !(*raw < *second))
                break;
            raw = second;
            next = offsetDate(offset.type, offset.number, *raw);
        }
        // The window is checked against the shifted due date, the one the item will carry. The
        // rule's end is checked below against the date before the shift, because the rule knows
        // nothing of the offset.
        if (limit && !(next < *limit))
            break;
        if (endDate && isAfterEnd(*raw, *endDate))
            break;
        // For offset types 1 to 4 the next step starts from the rule's date, so that shifts do not
        // add up. If a weekly task were shifted by two days, the rule's 8th would be due on the
        // 10th, and the following step would go from the 8th to the 15th, due on the 17th. Other
        // types step on from the resulting due date.
        current = (offset.type >= 1 && offset.type <= 4) ? *raw : next;
        dates.append({*raw, next});
    }
    return dates;
}

} // namespace

ItemConversionContext ItemConversionContext::withCurrentSettings()
{
    ItemConversionContext context;
    const JVUser &user = JVUser::shared();
    context.recurringTasksFuture = user.integer(SettingsKey::recurringTasksFuture);
    context.readRemindersTags = user.boolValue(SettingsKey::readRemindersTags);
    // Read from the standard defaults rather than the user's suite, because this value belongs to
    // the device.
    context.identifierBugSetting =
        Defaults::standard().boolForKey(QString::fromLatin1(kCatalinaIdentifierBugKey));
    const QStringList hidden = user.defaults().stringArrayForKey(
        settingsKeyName(SettingsKey::hiddenCalendarEventIdentifiers));
    context.hiddenCalendarEventIdentifiers = QSet<QString>(hidden.cbegin(), hidden.cend());
    return context;
}

// Adds to the calendars already held: one with a known identifier replaces the earlier entry, and
// entries absent from the list stay.
void ItemConversionContext::setCalendars(const QList<calstore::Calendar> &list)
{
    for (const Calendar &calendar : list)
        calendars.insert(calendar.calendarIdentifier, calendar);
}

namespace ItemConversion {

QList<JVItem> itemsFromReminders(std::span<const Reminder> reminders,
                                 const ItemConversionContext &context, QSet<QString> *seenTags)
{
    const ListIdentifiers listIdentifiers(context.calendarIdentifiers);
    // Dates are worked out as plain seconds in one reading of the device's zone: a QDateTime
    // in local time per date would take Qt's process-wide local-time lock several times.
    const calstore::DeviceZoneScope oneZone;
    QList<JVItem> items;
    items.reserve(qsizetype(reminders.size()));
    for (const Reminder &reminder : reminders) {
        const auto calendarIt = context.calendars.constFind(reminder.calendarIdentifier);
        if (calendarIt == context.calendars.cend())
            continue;
        const Calendar &calendar = *calendarIt;

        JVItem item;
        item.identifier = reminder.calendarItemIdentifier;
        item.externalIdentifier = stableIdentifier(
            reminder.calendarItemIdentifier, reminder.calendarItemExternalIdentifier,
            calendar.source.sourceType == calstore::SourceType::Exchange,
            context.identifierBugSetting);
        item.title = reminder.title;
        item.notes = reminder.notes.value_or(QString());
        // item.notes keeps the full text, while the parsed parts go to realNotes and subtasks.
        ChecklistNotes::Parsed parsed = ChecklistNotes::parse(reminder.notes);
        // Notes without checklist lines share the notes' text rather than holding a copy.
        if (parsed.realNotes == item.notes)
            item.realNotes = item.notes;
        else
            item.realNotes = std::move(parsed.realNotes);
        item.subtasks = std::move(parsed.subtasks);
        item.calendarTitle = calendar.title;
        item.calendarJVIdentifier = listIdentifiers.forCalendar(calendar.calendarIdentifier);
        item.isTask = true;
        item.isCompleted = reminder.isCompleted;
        item.completionDateInt = seconds(reminder.completionDate);

        const std::optional<qint64> due = momentOf(reminder.dueDateComponents);
        if (due) {
            // Moments count from the Unix epoch and items from the reference date, hence the
            // subtraction.
            item.dueDateInt = *due - kReferenceDateUnixSeconds;
            // Derived from the moment alone, so a due date with an explicit time at the start of
            // the day also counts as all-day.
            item.isAllDay = calstore::isStartOfDeviceDay(*due);
        }
        const std::optional<qint64> start = momentOf(reminder.startDateComponents);
        item.startDateInt = start ? *start - kReferenceDateUnixSeconds : 0;
        // A task without a start date starts when it is due; with neither date the value stays 0.
        if (item.startDateInt == 0)
            item.startDateInt = item.dueDateInt;

        // Has to follow the due date above, which relative alarms are added to.
        fillReminderAlarms(item, reminder, due.has_value());
        item.priority = reminder.priority;
        item.hasRecurrenceRules = reminder.hasRecurrenceRules();
        item.urlString = urlText(reminder.url);
        // The creation date is stored twice, here with its fraction and below in whole seconds.
        item.creationDate = secondsWithFraction(reminder.creationDate);
        item.creationDateInt = seconds(reminder.creationDate);
        item.modifiedDateInt = seconds(reminder.lastModifiedDate);
        if (context.readRemindersTags) {
            // Tags get a leading "#", so "home" becomes "#home", both on the item and in the set
            // of seen tags.
            for (const QString &name : reminder.tags)
                item.remindersTags.append(QLatin1Char('#') + name);
            // Added to what the caller's set already holds, so one set can gather the tags of
            // several conversions.
            if (seenTags)
                seenTags->unite(
                    QSet<QString>(item.remindersTags.cbegin(), item.remindersTags.cend()));
        }
        const RecurrenceRule *rule =
            reminder.recurrenceRules.isEmpty() ? nullptr : &reminder.recurrenceRules.first();
        if (rule)
            fillRecurrence(item, *rule);
        // The list takes a copy, so the item can still serve as the pattern for its occurrences
        // below.
        items.append(item);

        // Occurrences need a rule to step by, a due date to start from and a setting of at least
        // 1.
        if (!rule || !due || context.recurringTasksFuture < 1)
            continue;
        // The series' time of day is the one its file gives the due date.
        std::optional<QTime> timeOfDay;
        // A date-only due date passes on no time of day. Otherwise missing parts count as zero, so
        // an hour of 9 alone means 09:00:00.
        if (!reminder.dueDateComponents->isDateOnly())
            timeOfDay = QTime(reminder.dueDateComponents->hour.value_or(0),
                              reminder.dueDateComponents->minute.value_or(0),
                              reminder.dueDateComponents->second.value_or(0));
        const QList<FutureOccurrence> dates =
            futureOccurrenceDates(QDateTime::fromSecsSinceEpoch(*due), *rule,
                                  PerItemData::repeatOffset(item), context, timeOfDay);
        for (const FutureOccurrence &date : dates) {
            // Starts from the finished item, so title, notes, list and recurrence carry over. The
            // assignments below set what differs.
            JVItem occurrence = item;
            occurrence.dueDateInt = toReferenceSeconds(date.due);
            // Two occurrences may share a due date after the offset, never a date by the rule.
            occurrence.identifier = futureOccurrenceIdentifier(reminder.calendarItemIdentifier,
                                                               toReferenceSeconds(date.byRule));
            // Holds the reminder's own identifier in the store, which leads from the occurrence
            // back to its task, as the generated identifier cannot be turned back into it.
            occurrence.externalIdentifier = reminder.calendarItemIdentifier;
            occurrence.isCompleted = false;
            // Replaces the start copied from the task, which belongs to the current occurrence.
            occurrence.startDateInt = occurrence.dueDateInt;
            occurrence.isFutureRecurring = true;
            items.append(occurrence);
        }
    }
    return items;
}

QList<JVItem> itemsFromEvents(std::span<const Event> events, const ItemConversionContext &context)
{
    const ListIdentifiers listIdentifiers(context.calendarIdentifiers);
    QList<JVItem> items;
    items.reserve(qsizetype(events.size()));
    for (const Event &event : events) {
        const bool repeats = event.hasRecurrenceRules();
        const qint64 end = event.endDate.isValid() ? toReferenceSeconds(event.endDate) : 0;
        // A single event is looked up by its identifier alone, a repeating one by identifier and
        // end. If "A700" is hidden, the occurrence of A ending at 700 is left out and the one
        // ending at 900 stays. A repeating event without a valid end is not looked up, since its
        // key would be built from the placeholder 0.
        if (!context.hiddenCalendarEventIdentifiers.isEmpty() &&
            (!repeats || event.endDate.isValid()) &&
            context.hiddenCalendarEventIdentifiers.contains(
                hiddenEventKey(event.calendarItemExternalIdentifier, repeats, end)))
            continue;
        const auto calendarIt = context.calendars.constFind(event.calendarIdentifier);
        if (calendarIt == context.calendars.cend())
            continue;
        const Calendar &calendar = *calendarIt;

        JVItem item;
        item.identifier = event.calendarItemIdentifier;
        item.externalIdentifier = event.calendarItemExternalIdentifier;
        item.title = event.title;
        item.notes = event.notes.value_or(QString());
        item.realNotes = item.notes;
        item.calendarTitle = calendar.title;
        item.calendarJVIdentifier = listIdentifiers.forCalendar(calendar.calendarIdentifier);
        item.isBirthday = calendar.source.sourceType == calstore::SourceType::Birthdays;
        // For an event the due date is its end, which is also what hiding the event stores.
        item.dueDateInt = end;
        item.startDateInt = event.startDate.isValid() ? toReferenceSeconds(event.startDate) : 0;
        // Taken from the event as it stands, whereas a reminder's value is worked out from its due
        // time.
        item.isAllDay = event.isAllDay;
        if (event.structuredLocation) {
            item.locationTitle = event.structuredLocation->title;
            if (event.structuredLocation->geoLocation) {
                item.locationLatitude = event.structuredLocation->geoLocation->latitude;
                item.locationLongitude = event.structuredLocation->geoLocation->longitude;
            }
        }
        for (const calstore::Alarm &alarm : event.alarms) {
            // Relative alarms count from the start here, not from the due date as for reminders:
            // an event from 1000 to 4600 with an offset of -900 alerts at 100. An alarm with a
            // place but no valid date gives no alert, and the last alarm that gives one decides.
            if (alarm.absoluteDate && alarm.absoluteDate->isValid()) {
                item.alertInt = toReferenceSeconds(*alarm.absoluteDate);
                item.hasTimeAlarm = true;
            } else if (!alarm.structuredLocation) {
                item.alertInt = item.startDateInt + qint64(alarm.relativeOffset);
                item.hasTimeAlarm = true;
            }
        }
        // Either sign is enough, and the user's own reply below can still set the flag but never
        // clears it.
        item.tentative = event.availability == calstore::EventAvailability::Tentative ||
                         event.status == calstore::EventStatus::Tentative;
        for (const calstore::Attendee &attendee : event.attendees) {
            // Only the user's own reply counts; another guest declining changes nothing.
            if (!attendee.isCurrentUser)
                continue;
            switch (attendee.participantStatus) {
            // A declined event still becomes an item, marked so that callers can tell it apart.
            case calstore::ParticipantStatus::Declined:
                item.isDeclinedEvent = true;
                break;
            case calstore::ParticipantStatus::Tentative:
            case calstore::ParticipantStatus::Pending:
            case calstore::ParticipantStatus::Unknown:
                item.tentative = true;
                break;
            default:
                break;
            }
        }
        item.hasRecurrenceRules = repeats;
        if (repeats)
            fillRecurrence(item, event.recurrenceRules.first());
        item.urlString = urlText(event.url);
        item.creationDate = secondsWithFraction(event.creationDate);
        item.creationDateInt = seconds(event.creationDate);
        items.append(item);
    }
    return items;
}

QString futureOccurrenceIdentifier(const QString &reminderIdentifier, qint64 ruleSeconds)
{
    // Any fixed namespace will do; this one keeps the identifiers apart from other name-based
    // ones.
    static const QUuid kNamespace(QStringLiteral("6f1c2a8e-3b5d-4e7a-9c1f-2d8b7e4a6c03"));
    // The line break keeps the two parts distinct: without it, "A1" with 23 and "A" with 123 would
    // both give "A123" and thus the same identifier.
    const QString name = reminderIdentifier + QLatin1Char('\n') + QString::number(ruleSeconds);
    // The result depends only on the namespace and the name, so changing either, or the letter
    // case, would give every occurrence a new identifier.
    return QUuid::createUuidV5(kNamespace, name).toString(QUuid::WithoutBraces).toUpper();
}

// Used both for storing a hidden event and for looking it up, so "A" ending at 700 gives "A700" in
// both places. Keys already stored would stop matching if this form changed.
QString hiddenEventKey(const QString &externalIdentifier, bool repeats, qint64 endSeconds)
{
    return repeats ? externalIdentifier + QString::number(endSeconds) : externalIdentifier;
}

// Walks the map for a single question, where a whole conversion uses ListIdentifiers. An empty
// calendar identifier never matches, and no match gives nullopt rather than an empty string.
std::optional<QString> listIdentifierForCalendarIdentifier(const QString &calendarIdentifier,
                                                           const QMap<QString, QString> &map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!it.value().isEmpty() && it.value() == calendarIdentifier)
            return it.key();
    }
    return std::nullopt;
}

} // namespace ItemConversion
} // namespace jv
