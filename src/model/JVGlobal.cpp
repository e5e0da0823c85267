// SPDX-License-Identifier: GPL-3.0-or-later

#include "JVGlobal.h"

#include "DateArithmetic.h"
#include "Weekday.h"
#include "platform/Clock.h"

#include <algorithm>

namespace jv::JVGlobal {

namespace {

// The working value of the engine: a local calendar day and a time of day. Keeping the two apart
// lets every step add calendar days, months or years while the wall-clock time stays as it was,
// also after passing a day on which that time did not exist.
struct WallClock
{
    QDate date;
    QTime time;
    friend bool operator==(const WallClock &, const WallClock &) = default;
};

// The moment of a wall-clock value. A time in a DST gap moves forward by the gap.
QDateTime instant(const WallClock &value)
{
    return localWallClockMoment(value.date, value.time);
}

constexpr int kScanYears = 10;

class Stepper
{
public:
    Stepper(const calstore::RecurrenceRule &rule, const QDateTime &now, const QDateTime &reference,
            bool forFutureOccurrences)
        : m_rule(rule)
        , m_reference(reference)
        , m_referenceDate(reference.toLocalTime().date())
        , m_forFuture(forFutureOccurrences)
    {
        const QDate today = now.toLocalTime().date();
        m_monthStart = QDate(today.year(), today.month(), 1);
        m_monthStartInstant = m_monthStart.startOfDay();
        if (rule.daysOfTheWeek)
            m_weekdays = *rule.daysOfTheWeek;
        if (rule.daysOfTheMonth)
            m_monthDays = *rule.daysOfTheMonth;
        if (rule.setPositions && !rule.setPositions->isEmpty())
            m_setPosition = rule.setPositions->first();
    }

    // The next value, or none when the rule can never match.
    std::optional<WallClock> next(WallClock d)
    {
        const int interval = m_rule.interval;
        // One step longer than the scan bound has no next date within it; stepping by such an
        // interval (a hostile INTERVAL=2147483647) is not even tried.
        if (interval > maxInterval(m_rule.frequency))
            return std::nullopt;
        switch (m_rule.frequency) {
        case 0:
            if (interval < 1)
                return d;
            stepDaysWhileBefore(d, interval);
            return d;
        case 1:
            return weekly(d);
        case 2:
            return monthly(d);
        case 3:
            if (interval < 1)
                return d;
            do {
                if (!addYears(d, interval))
                    break;
            } while (isBefore(d));
            return d;
        default:
            return d;
        }
    }

private:
    static int maxInterval(int frequency)
    {
        switch (frequency) {
        case 0:
            return kScanYears * 366;
        case 1:
            return kScanYears * 53;
        case 2:
            return kScanYears * 12;
        default:
            return kScanYears;
        }
    }

    bool isBefore(const WallClock &d) const { return instant(d) < m_reference; }

    static bool addDays(WallClock &d, qint64 days)
    {
        const QDate next = d.date.addDays(days);
        if (!next.isValid())
            return false;
        d.date = next;
        return true;
    }
    static bool addMonths(WallClock &d, int months)
    {
        const QDate next = d.date.addMonths(months);
        if (!next.isValid())
            return false;
        d.date = next;
        return true;
    }
    static bool addYears(WallClock &d, int years)
    {
        const QDate next = d.date.addYears(years);
        if (!next.isValid())
            return false;
        d.date = next;
        return true;
    }

    // Repeat d = d + n days while d is before the reference; returns the number of steps made.
    // A date far in the past is first brought close by whole steps that all stay before the
    // reference, which changes nothing in the result.
    qint64 stepDaysWhileBefore(WallClock &d, qint64 n)
    {
        qint64 steps = 0;
        const qint64 gap = d.date.daysTo(m_referenceDate);
        const qint64 jump = gap > 2 ? (gap - 2) / n : 0;
        if (jump > 0 && addDays(d, jump * n))
            steps = jump;
        else if (addDays(d, n))
            steps = 1;
        else
            return 0;
        while (isBefore(d)) {
            if (!addDays(d, n))
                break;
            ++steps;
        }
        return steps;
    }

    // Looks at d, then d + 1 day, and so on: the first day that matches (and, when asked, is not
    // before the reference). None past the scan bound.
    template<typename Matches>
    std::optional<WallClock> scan(WallClock d, Matches matches, bool notBeforeReference) const
    {
        if (notBeforeReference && d.date.daysTo(m_referenceDate) > 2)
            d.date = m_referenceDate.addDays(-2); // every day until then is before it
        const QDate limit = std::max(d.date, m_referenceDate).addYears(kScanYears);
        while (d.date.isValid() && d.date <= limit) {
            if (matches(d.date) && (!notBeforeReference || !isBefore(d)))
                return d;
            d.date = d.date.addDays(1);
        }
        return std::nullopt;
    }

    bool inCurrentMonth(QDate date) const
    {
        return date.year() == m_monthStart.year() && date.month() == m_monthStart.month();
    }
    bool beforeCurrentMonth(const WallClock &d) const { return instant(d) < m_monthStartInstant; }

    // --- weekdays ---
    bool listedByWeekday(QDate date) const
    {
        const int code = weekdayCode(date);
        return std::any_of(m_weekdays.cbegin(), m_weekdays.cend(),
                           [code](const auto &day) { return day.dayOfTheWeek == code; });
    }
    bool hasValidWeekday() const
    {
        return std::any_of(m_weekdays.cbegin(), m_weekdays.cend(),
                           [](const auto &day) { return isWeekdayCode(day.dayOfTheWeek); });
    }

    std::optional<WallClock> weekly(WallClock d)
    {
        const int interval = m_rule.interval;
        if (interval < 1)
            return d;
        if (m_weekdays.isEmpty()) {
            stepDaysWhileBefore(d, 7 * qint64(interval));
            return d;
        }
        if (!hasValidWeekday())
            return std::nullopt;

        // The rest of the week, which ends with Saturday whatever the user's first weekday.
        if (!addDays(d, 1))
            return d;
        while (weekdayCode(d.date) != kSunday) {
            if (listedByWeekday(d.date)) {
                if (!isBefore(d))
                    return d;
                break;
            }
            if (weekdayCode(d.date) == kSaturday)
                break;
            if (!addDays(d, 1))
                return d;
        }

        if (interval >= 2) {
            if (!addDays(d, -1))
                return d;
            stepDaysWhileBefore(d, 7 * qint64(interval));
            while (weekdayCode(d.date) != kSunday) {
                if (!addDays(d, -1))
                    return d;
            }
        }
        return scan(
            d, [this](QDate date) { return listedByWeekday(date); }, true);
    }

    // --- monthly by day of the month ---
    static bool isValidMonthDay(int day)
    {
        return (day >= 1 && day <= 31) || (day >= -31 && day <= -1);
    }

    // A negative entry counts from the end of the day's own month: -1 the last day, -2 the one
    // before it.
    bool matchesMonthDay(QDate date) const
    {
        const int length = date.daysInMonth();
        return std::any_of(m_monthDays.cbegin(), m_monthDays.cend(), [&](int entry) {
            if (entry >= 1)
                return entry == date.day();
            return entry <= -1 && length + 1 + entry == date.day();
        });
    }

    std::optional<WallClock> monthlyByDay(WallClock d)
    {
        const int interval = m_rule.interval;
        if (std::none_of(m_monthDays.cbegin(), m_monthDays.cend(), isValidMonthDay))
            return std::nullopt;
        const auto matches = [this](QDate date) { return matchesMonthDay(date); };

        if (interval >= 2 && beforeCurrentMonth(d)) {
            if (!addMonths(d, interval - 1))
                return d;
            return scan(d, matches, false);
        }
        stepDaysWhileBefore(d, 1);
        while (inCurrentMonth(d.date)) {
            if (matches(d.date))
                return d;
            if (!addDays(d, 1))
                return d;
        }
        if (interval >= 2 && !addMonths(d, interval - 1))
            return d;
        return scan(d, matches, false);
    }

    // --- monthly by weekday ---
    static bool isValidWeekNumber(int number) { return number >= -5 && number <= 5; }

    // Week number n is the n-th such weekday of the month; 0 and -1 the last, -2 the one before
    // the last, and so on.
    bool matchesWeekdayPosition(QDate date) const
    {
        const int code = weekdayCode(date);
        const int ordinal = (date.day() - 1) / 7 + 1;
        const int count = ordinal + (date.daysInMonth() - date.day()) / 7;
        return std::any_of(m_weekdays.cbegin(), m_weekdays.cend(), [&](const auto &entry) {
            if (entry.dayOfTheWeek != code)
                return false;
            const int n = entry.weekNumber;
            if (n >= 1)
                return n == ordinal;
            if (n == 0)
                return ordinal == count;
            return n >= -5 && ordinal == count + 1 + n;
        });
    }
    bool canMatchWeekdayPosition() const
    {
        return std::any_of(m_weekdays.cbegin(), m_weekdays.cend(), [](const auto &entry) {
            return isWeekdayCode(entry.dayOfTheWeek) && isValidWeekNumber(entry.weekNumber);
        });
    }

    // The day the first set position picks in the month of x; `fallback` for a position other
    // than -1 or 1 and more. None when no day can be picked.
    std::optional<QDate> setPositionPick(QDate x, QDate fallback) const
    {
        const int n = *m_setPosition;
        if (n != -1 && n < 1)
            return fallback;
        if (!hasValidWeekday())
            return std::nullopt;
        const QDate first(x.year(), x.month(), 1);
        if (n == -1) {
            QDate day = first.addMonths(1).addDays(-1);
            while (!listedByWeekday(day))
                day = day.addDays(-1); // a listed weekday is at most six days back
            return day;
        }
        // Counts every entry of the day's weekday; past the month's end the walk goes on into
        // the next months.
        const QDate limit = std::max(first, m_referenceDate).addYears(kScanYears);
        int counter = 0;
        for (QDate day = first; day.isValid() && day <= limit; day = day.addDays(1)) {
            const int code = weekdayCode(day);
            counter += int(std::count_if(m_weekdays.cbegin(), m_weekdays.cend(),
                                         [code](const auto &e) { return e.dayOfTheWeek == code; }));
            if (counter >= n)
                return day;
        }
        return std::nullopt;
    }

    std::optional<WallClock> monthlyByWeekday(WallClock d)
    {
        const int interval = m_rule.interval;
        const bool hasSetPosition = m_setPosition.has_value();
        if (!hasSetPosition && !canMatchWeekdayPosition())
            return std::nullopt;
        const auto matches = [this](QDate date) { return matchesWeekdayPosition(date); };

        if (interval >= 2 && (beforeCurrentMonth(d) || m_forFuture)) {
            if (hasSetPosition) {
                WallClock stepped = d;
                if (addMonths(stepped, interval)) {
                    const std::optional<QDate> pick = setPositionPick(stepped.date, stepped.date);
                    if (!pick)
                        return std::nullopt;
                    return WallClock{*pick, stepped.time};
                }
            } else {
                WallClock stepped = d;
                bool formed = true;
                if (!m_forFuture) {
                    formed = addMonths(stepped, interval - 1);
                } else {
                    // Listing coming occurrences starts at the first day of the month, 00:00.
                    formed = addMonths(stepped, interval);
                    if (formed)
                        stepped = {QDate(stepped.date.year(), stepped.date.month(), 1),
                                   QTime(0, 0)};
                }
                if (formed)
                    return scan(stepped, matches, false);
            }
        }

        const WallClock start = d;
        const qint64 steps = stepDaysWhileBefore(d, 1);
        const WallClock d0 = steps > 1 ? d : start;

        if (hasSetPosition) {
            const std::optional<QDate> pick = setPositionPick(d0.date, d.date);
            if (!pick)
                return std::nullopt;
            const WallClock candidate{*pick, d.time};
            if (!(instant(candidate) < instant(d)))
                return candidate;
            WallClock later = d0;
            if (!addMonths(later, interval))
                return d;
            const std::optional<QDate> laterPick = setPositionPick(later.date, later.date);
            if (!laterPick)
                return std::nullopt;
            return WallClock{*laterPick, d.time};
        }

        while (inCurrentMonth(d.date)) {
            if (matches(d.date))
                return d;
            if (!addDays(d, 1))
                return d;
        }
        if (interval >= 2 && !addMonths(d, interval - 1))
            return d;
        return scan(d, matches, false);
    }

    std::optional<WallClock> monthly(WallClock d)
    {
        const int interval = m_rule.interval;
        if (interval < 1)
            return d;
        if (!m_weekdays.isEmpty())
            return monthlyByWeekday(d);
        if (!m_monthDays.isEmpty())
            return monthlyByDay(d);
        do {
            if (!addMonths(d, interval))
                break;
        } while (isBefore(d));
        return d;
    }

    const calstore::RecurrenceRule &m_rule;
    QDateTime m_reference;
    QDate m_referenceDate;
    bool m_forFuture;
    QDate m_monthStart;
    QDateTime m_monthStartInstant;
    QList<calstore::RecurrenceDayOfWeek> m_weekdays;
    QList<int> m_monthDays;
    std::optional<int> m_setPosition;
};

std::optional<QDateTime> nextDate(const QDateTime &date, qint64 after,
                                  const calstore::RecurrenceRule &rule, bool forFutureOccurrences,
                                  qint64 referenceOffsetSeconds,
                                  std::optional<QTime> timeOfDay = std::nullopt)
{
    if (!date.isValid())
        return std::nullopt;
    const QDateTime now = Clock::currentDateTime();
    const QDateTime local = date.toLocalTime();
    WallClock given{local.date(), local.time()};
    // The series' time of day, when the date is that time moved forward by a gap.
    if (timeOfDay && timeOfDay->isValid() && *timeOfDay != given.time &&
        instant({given.date, *timeOfDay}) == date)
        given.time = *timeOfDay;
    WallClock start = given;
    if (after == 1)
        start.date = now.toLocalTime().date();

    Stepper stepper(rule, now, now.addSecs(-referenceOffsetSeconds), forFutureOccurrences);
    const std::optional<WallClock> result = stepper.next(start);
    if (!result)
        return std::nullopt;
    // A rule that could not be stepped leaves the date as it was given.
    if (*result == given)
        return date;
    const QDateTime moment = instant(*result);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

} // namespace

std::optional<QDateTime> nextOccurrenceDate(const QDateTime &date, qint64 after,
                                            const calstore::RecurrenceRule &rule,
                                            bool forFutureOccurrences,
                                            std::optional<QTime> timeOfDay)
{
    return nextDate(date, after, rule, forFutureOccurrences, 0, timeOfDay);
}

std::optional<QDateTime> nextAutomationDate(const QDateTime &date,
                                            const calstore::RecurrenceRule &rule)
{
    return nextDate(date, 0, rule, false, 86400);
}

} // namespace jv::JVGlobal
