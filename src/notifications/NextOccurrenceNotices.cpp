// SPDX-License-Identifier: GPL-3.0-or-later

#include "NextOccurrenceNotices.h"

#include "NoticeIdentifiers.h"
#include "model/JVItem.h"
#include "model/RecurrenceConversions.h"
#include "model/Weekday.h"

#include <QTimeZone>

namespace jv {

namespace {

// Turns one finished notice request into up to two further one-shot requests for a task that
// repeats daily or weekly. The task's rule is read first; a daily rule then steps one and two days
// on, while a weekly one tests the seven following days against a table of weekdays. Both branches
// raise the caller's running `noticeCount`.
constexpr int kDaily = 0;
constexpr int kWeekly = 1;

NoticeRequest copyAt(const NoticeRequest &content, const JVItem &task, QLatin1StringView suffix,
                     const NoticeTrigger &trigger)
{
    NoticeRequest request = content;
    request.identifier = task.externalIdentifier + suffix;
    request.trigger = trigger;
    return request;
}

} // namespace

QList<NoticeRequest> nextOccurrenceNotices(const JVItem &task, const QDateTime &noticeDate,
                                           const NoticeRequest &content, const QDateTime &now,
                                           int &noticeCount)
{
    QList<NoticeRequest> notices;
    if (!task.hasRecurrenceRules)
        return notices;
    const std::optional<calstore::RecurrenceRule> rule = recurrenceRuleFromItem(task);
    if (!rule || rule->interval != 1 || rule->recurrenceEnd)
        return notices;
    // Days are added to the local date and the time of day is kept, so a 09:00 notice stays at
    // 09:00 across a clock change.
    const QDateTime start = noticeDate.toLocalTime();

    if (rule->frequency == kDaily) {
        const QLatin1StringView suffixes[] = {NoticeIdentifiers::FirstNextOccurrenceSuffix,
                                              NoticeIdentifiers::SecondNextOccurrenceSuffix};
        for (int n = 1; n <= 2; ++n) {
            const QDateTime date(start.date().addDays(n), start.time());
            if (!date.isValid() || date <= now)
                continue;
            if (noticeCount >= kNoticeLimit)
                break;
            ++noticeCount;
            // The suffix follows the day, not the order of adding: when the first day is already
            // past, the second still gets "7".
            notices.append(copyAt(content, task, suffixes[n - 1], NoticeTrigger::once(date)));
        }
        return notices;
    }

    if (rule->frequency != kWeekly || !rule->daysOfTheWeek)
        return notices;
    bool weekdays[8] = {};
    // Entries with a week number are passed over, and `isWeekdayCode` must accept a code before it
    // indexes the table.
    for (const calstore::RecurrenceDayOfWeek &day : *rule->daysOfTheWeek) {
        if (day.weekNumber == 0 && isWeekdayCode(day.dayOfTheWeek))
            weekdays[day.dayOfTheWeek] = true;
    }
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    // Day 7 is the notice's own weekday again, so a rule naming just that day still finds it. From
    // a Monday, a rule for Monday and Thursday gives Thursday at d = 3 and Monday at d = 7.
    for (int d = 1; d <= 7 && notices.size() < 2; ++d) {
        const QDateTime date(start.date().addDays(d), start.time());
        if (!date.isValid() || !weekdays[weekdayCode(date.date())] || date <= now)
            continue;
        if (noticeCount >= kNoticeLimit)
            break;
        ++noticeCount;
        const QLatin1StringView suffix = notices.isEmpty()
                                             ? NoticeIdentifiers::FirstNextOccurrenceSuffix
                                             : NoticeIdentifiers::SecondNextOccurrenceSuffix;
        notices.append(copyAt(content, task, suffix, NoticeTrigger::once(date, zone)));
    }
    return notices;
}

} // namespace jv
