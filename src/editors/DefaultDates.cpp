// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/DefaultDates.h"

#include "itemstore/JVData.h"
#include "itemstore/StoreDates.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"

namespace jv {

namespace {

// Works out the due, start and alert dates that new items get by default.
// DefaultDatesInput::read() gathers the settings, the calendar view's dates and the current time
// into one plain value, and the DefaultDates functions calculate from their arguments alone.
// compute() first picks a base day, then adds the configured number of days and time of day. A
// missing setting or unreadable time yields no date or the date passed in, depending on the
// function.
std::optional<qint64> integerIn(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // A string such as "3" would convert to a number, so the stored type is checked as well; only
    // values not stored as text are accepted.
    if (!value.isValid() || !ok || value.typeId() == QMetaType::QString)
        return std::nullopt;
    return number;
}

// The day plus the time of day and a number of days; none when the calendar cannot form it.
std::optional<QDateTime> dayAtTime(const QDateTime &day, const QTime &time, qint64 days)
{
    // Begins at the start of the day, so a time already in `day` is dropped: a day at 14:30 with
    // time 09:00 and 2 days gives 09:00 two days later.
    const QDateTime withTime = StoreDates::addingTimeOfDay(StoreDates::startOfDay(day), time);
    if (!withTime.isValid())
        return std::nullopt;
    const QDateTime moved = withTime.addDays(days);
    return moved.isValid() ? std::optional<QDateTime>(moved) : std::nullopt;
}

// True only for an earlier moment of the same local day; yesterday's dates do not count, so they
// are never moved to the next hour.
bool isTodayBeforeNow(const QDateTime &date, const QDateTime &now)
{
    return date.toLocalTime().date() == now.toLocalTime().date() && date < now;
}

} // namespace

DefaultDatesInput DefaultDatesInput::read(const JVData &data)
{
    const JVUser &user = JVUser::shared();
    DefaultDatesInput input;
    input.contextualDate = user.boolValue(SettingsKey::v3NewTaskContextualDate);
    input.contextualTime = user.boolValue(SettingsKey::v3NewTaskContextualTime);
    input.next5Weeks = user.boolValue(SettingsKey::next5Weeks);
    const QVariantMap defaults = user.dictionary(SettingsKey::jvNewTaskDefault);
    // A missing or non-numeric entry becomes kNone, which compute() tells apart from 0, meaning
    // the base day itself.
    input.dueDays = integerIn(defaults, QStringLiteral("dueDate")).value_or(DefaultDates::kNone);
    input.startDays =
        integerIn(defaults, QStringLiteral("startDate")).value_or(DefaultDates::kNone);
    input.dueTime = defaults.value(QStringLiteral("dueTime")).toString();
    input.startTime = defaults.value(QStringLiteral("startTime")).toString();

    input.view = data.currentView();
    input.today = data.today();
    input.currentDate = data.currentDate();
    input.selectedDate = data.viewState().selectedDate();
    input.startingDateThisWeek = data.startingDateThisWeek();
    input.startingDateThisMonth = data.startingDateThisMonth();
    // The week and month starts can be derived only from a selected date; otherwise they stay
    // empty and baseDay() falls back to the current date.
    if (input.selectedDate) {
        input.weekOfSelected = data.weekStartDate(*input.selectedDate, false);
        input.monthOfSelected = data.monthStartDate(*input.selectedDate, false);
    }
    if (input.currentDate)
        input.monthOfCurrent = data.monthStartDate(*input.currentDate, false);
    // Read once, so that every comparison made with this input uses the same moment.
    input.now = Clock::currentDateTime();
    return input;
}

std::optional<QDateTime> DefaultDates::baseDay(const DefaultDatesInput &in)
{
    if (!in.contextualDate)
        return in.today;
    switch (in.view) {
    case ViewKind::Day:
        return in.selectedDate;
    case ViewKind::Week: {
        if (!in.currentDate || !in.startingDateThisWeek || !in.today || !in.selectedDate)
            return in.currentDate;
        // When the current date is today, the shown week begins at startingDateThisWeek; otherwise
        // the current date itself is taken as the start of the week.
        const std::optional<QDateTime> shownWeek =
            *in.currentDate == *in.today ? in.startingDateThisWeek : in.currentDate;
        // The selected day counts only if it lies in the shown week. With a shown week starting on
        // the 12th, a selected 14th whose week also starts on the 12th is used, but a selected
        // 21st gives the current date.
        return in.weekOfSelected && in.weekOfSelected == shownWeek ? in.selectedDate
                                                                   : in.currentDate;
    }
    case ViewKind::Month: {
        // In this mode the selected date is used without checking that it belongs to a particular
        // month.
        if (in.next5Weeks)
            return in.selectedDate ? in.selectedDate : in.currentDate;
        if (!in.currentDate || !in.startingDateThisMonth || !in.today || !in.selectedDate)
            return in.currentDate;
        // Same test as for the week, except that a current date other than today is first reduced
        // to the start of its month.
        const std::optional<QDateTime> shownMonth =
            *in.currentDate == *in.today ? in.startingDateThisMonth : in.monthOfCurrent;
        return in.monthOfSelected && in.monthOfSelected == shownMonth ? in.selectedDate
                                                                      : in.currentDate;
    }
    default:
        return in.today;
    }
}

DefaultDates::Result DefaultDates::compute(const DefaultDatesInput &in)
{
    Result result;
    result.baseDay = baseDay(in);
    if (in.dueDays != kNone) {
        // An unreadable time leaves the due date empty, even though a number of days is set.
        const std::optional<QTime> time = readTime(in.dueTime);
        if (time && result.baseDay) {
            std::optional<QDateTime> due = dayAtTime(*result.baseDay, *time, in.dueDays);
            // "00:00" is a day without a time: it never moves to the next hour.
            if (due && in.dueTime != QLatin1String("00:00") && in.contextualTime &&
                isTodayBeforeNow(*due, in.now)) {
                // With a due time of 09:00, 0 days and a base day of today, at 14:20 the due date
                // becomes 15:00 instead of a time already past.
                const QDateTime next = nextFullHour(in.now);
                if (next.isValid())
                    due = next;
            }
            result.due = due;
        }
    }
    if (in.startDays != kNone) {
        const std::optional<QTime> time = readTime(in.startTime);
        // Unlike the due date, a start time that has already passed today is kept as it is.
        if (time && result.baseDay)
            result.start = dayAtTime(*result.baseDay, *time, in.startDays);
    }
    // With neither default set, the contextual day itself becomes the due date, but not in the
    // list view, which has no day of its own in baseDay().
    if (in.startDays == kNone && in.dueDays == kNone && in.contextualDate && result.baseDay &&
        in.view != ViewKind::List) {
        QDateTime due = *result.baseDay;
        // A base day at 00:00 today is already before now, so with contextual time on, it turns
        // into the next full hour. Other days stay as they are.
        if (in.contextualTime && in.today && StoreDates::startOfDay(due) == *in.today &&
            due < in.now) {
            const QDateTime next = nextFullHour(in.now);
            if (next.isValid())
                due = next;
        }
        result.due = due;
    }
    return result;
}

std::optional<QDateTime> DefaultDates::alertFor(const QDateTime &due, bool allDay,
                                                const DefaultAlertInput &in)
{
    if (!in.alertMatchDueDate || !due.isValid())
        return std::nullopt;
    // A due date with a time is its own alert; only an all-day one needs the configured alert
    // time.
    if (!allDay)
        return due;
    const std::optional<QTime> time = readTime(in.alertTimeString);
    if (!time)
        return std::nullopt;
    const std::optional<QDateTime> alert = dayAtTime(due, *time, 0);
    if (!alert)
        return std::nullopt;
    // An all-day item due today with an alert time of 09:00 would be alerted in the past at 14:20,
    // so the alert moves to the next full hour.
    if (in.contextualTime && isTodayBeforeNow(*alert, in.now)) {
        const QDateTime next = nextFullHour(in.now);
        if (next.isValid())
            return next;
    }
    return alert;
}

std::optional<QDateTime> DefaultDates::contextDate(const std::optional<QDateTime> &date,
                                                   bool timeGiven, qint64 dueDays,
                                                   const QString &dueTime)
{
    // A time the caller already has takes precedence, and without a default number of due days the
    // default time is not applied either.
    if (timeGiven || dueDays == kNone)
        return date;
    const std::optional<QTime> time = readTime(dueTime);
    if (!time || !date)
        return date;
    // The time is added to the date as passed, without going back to the start of the day as
    // dayAtTime() does, so the date should carry no time yet.
    const QDateTime withTime = StoreDates::addingTimeOfDay(*date, *time);
    return withTime.isValid() ? withTime : *date;
}

std::optional<QDateTime> DefaultDates::noDueDateButtonDate(int dueTimeWhenAddingDueDate,
                                                           const QDateTime &today,
                                                           const QDateTime &now, qint64 dueDays,
                                                           const QString &dueTime)
{
    // With the setting at 1 the button gives today with the default due time, or plain today if
    // contextDate() finds no usable default.
    if (dueTimeWhenAddingDueDate == 1)
        return contextDate(today, false, dueDays, dueTime);
    // The next full hour is an exact time; the default due time is not added on top of it.
    return contextDate(nextFullHour(now), true, dueDays, dueTime);
}

QDateTime DefaultDates::nextFullHour(const QDateTime &now)
{
    return StoreDates::nextFullHour(now);
}

// Seconds are ignored: 00:00:45 counts as having no time of day.
bool DefaultDates::hasTimeOfDay(const QDateTime &date)
{
    const QTime time = date.toLocalTime().time();
    return time.hour() != 0 || time.minute() != 0;
}

std::optional<QTime> DefaultDates::readTime(const QString &text)
{
    return JVFormatter::timeFromHourString(text);
}

} // namespace jv
