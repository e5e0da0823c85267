// SPDX-License-Identifier: GPL-3.0-or-later

#include "DateTexts.h"

#include "DateArithmetic.h"
#include "ItemStoreServices.h"
#include "JVFormatter.h"
#include "JVItem.h"
#include "JVUser.h"
#include "ModelUtils.h"
#include "SettingsKeys.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Weekday, then the date alone or date and time; `dateOnly` also when the time is 00:00.
QString dayText(const QDateTime &date, bool dateOnly)
{
    const JVFormatter &formatters = JVFormatter::shared();
    const QTime time = date.toLocalTime().time();
    // Seconds are ignored, so 00:00:30 counts as midnight too.
    const bool midnight = time.hour() == 0 && time.minute() == 0;
    const DateFormatter &formatter =
        (dateOnly || midnight) ? formatters.dateOnlyFormatter() : formatters.dateTimeFormatter();
    return formatters.weekdayFormatter().string(date) + QStringLiteral(", ") +
           formatter.string(date);
}

} // namespace

QString localizedWithNumber(const QString &text, qint64 number)
{
    // Replaces in a copy, since replace() changes the string it is called on. Every "%i" is
    // filled, and a text without one comes back unchanged.
    return QString(text).replace(QStringLiteral("%i"), QString::number(number));
}

QString itemDateText(const JVItem &item)
{
    QString start;
    // A date of 0 means there is none. A start equal to the due date is skipped here, so that only
    // the end is formatted.
    if (item.startDateInt != 0 && item.startDateInt != item.dueDateInt) {
        if (!item.isTask)
            start = dayText(fromReferenceSeconds(item.startDateInt), item.isAllDay);
        else if (JVUser::shared().boolValue(SettingsKey::v3UseStartDate))
            start = dayText(fromReferenceSeconds(item.startDateInt), false);
    }
    // Without a due date the start stands alone; it is still empty when there is no start or the
    // setting hides it.
    if (item.dueDateInt == 0)
        return start;

    // Taking one second off the midnight of 16 December gives 23:59:59 on the 15th, the last day.
    // The date-only flag is needed with it, as that time is no longer midnight and would be
    // printed.
    QString end;
    if (!item.isTask && item.isAllDay) // stored as the midnight after the last day
        end = dayText(fromReferenceSeconds(item.dueDateInt).addSecs(-1), true);
    else
        end = dayText(fromReferenceSeconds(item.dueDateInt), false);

    // The texts are compared, not the stored numbers: an all-day event from the 15th 00:00 to the
    // 16th 00:00 has two different values, but both read as the 15th and are shown once.
    if (start == end || start.isEmpty())
        return end;
    return start + QStringLiteral(" ~ ") + end;
}

QString oneLineDateString(const QDateTime &date)
{
    const JVFormatter &formatters = JVFormatter::shared();
    const std::optional<QDateTime> today = ItemStoreServices::shared().today();
    // Until today is known, every date takes the form without a year.
    if (today) {
        const QDateTime yearLater = today->addYears(1);
        // The limit is inclusive and keeps today's time of day: with today at 10 March 2026 00:00,
        // 10 March 2027 gets the year and 9 March 2027 doesn't. Past dates stay without one.
        if (yearLater.isValid() && date >= yearLater)
            return formatters.todayOneLineYearAfterDateFormatter().string(date);
    }
    return formatters.todayOneLineDateFormatter().string(date);
}

QString relativeDateText(const QDateTime &date)
{
    const std::optional<QDateTime> today = ItemStoreServices::shared().today();
    if (!today)
        return {};
    const qint64 days = daysBetween(*today, date);
    if (days == -1)
        return QCoreApplication::translate("DateTexts", "Yesterday");
    if (days == 0)
        return QCoreApplication::translate("DateTexts", "Today");
    if (days == 1)
        return QCoreApplication::translate("DateTexts", "Tomorrow");
    if (days >= 2 && days <= 49)
        return localizedWithNumber(QCoreApplication::translate("DateTexts", "%i Days later"), days);
    // The number is negated because the text already says "ago": -5 gives "5 Days ago".
    if (days >= -49 && days <= -2)
        return localizedWithNumber(QCoreApplication::translate("DateTexts", "%i Days ago"), -days);

    const QDate from = today->toLocalTime().date();
    const QDate to = date.toLocalTime().date();
    if (!from.isValid() || !to.isValid())
        return QCoreApplication::translate("DateTexts", "This Month");
    // From here on the dates are at least 50 days apart. Only the year numbers count, not full
    // years: 1 November 2025 to 5 January 2026 is 65 days and reads "Next Year".
    const int years = to.year() - from.year();
    if (years == 1)
        return QCoreApplication::translate("DateTexts", "Next Year");
    if (years == -1)
        return QCoreApplication::translate("DateTexts", "Last Year");
    if (years >= 2)
        return localizedWithNumber(QCoreApplication::translate("DateTexts", "%i Years later"),
                                   years);
    if (years <= -2)
        return localizedWithNumber(QCoreApplication::translate("DateTexts", "%i Years ago"),
                                   -years);

    // Both dates lie in the same year here, so the difference stays within -11 to 11. 1 January to
    // 28 February is 58 days and reads "Next Month".
    const int months = to.month() - from.month();
    if (months == -1)
        return QCoreApplication::translate("DateTexts", "Last Month");
    if (months == 0)
        return QCoreApplication::translate("DateTexts", "This Month");
    if (months == 1)
        return QCoreApplication::translate("DateTexts", "Next Month");
    if (months >= 2)
        return localizedWithNumber(QCoreApplication::translate("DateTexts", "%i Months later"),
                                   months);
    return localizedWithNumber(QCoreApplication::translate("DateTexts", "%i Months ago"), -months);
}

QString shortDurationText(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return {};
    // The span is measured from the earlier to the later moment, so the divisions below work on
    // positive numbers; the sign is put back at the end.
    const bool negative = to < from;
    const QDateTime start = (negative ? to : from).toLocalTime();
    const QDateTime end = (negative ? from : to).toLocalTime();

    // Whole calendar days first (a day with a DST change is still one day), then the rest.
    qint64 days = start.date().daysTo(end.date());
    // The last day counts only when it is complete. Monday 22:00 to Wednesday 01:00 spans 2 dates,
    // but Monday plus 2 days is past the end, so 1 day is left and the rest is 3 hours: "1d 3h".
    if (days > 0 && start.addDays(days) > end)
        --days;
    const qint64 rest = start.addDays(days).secsTo(end);
    const qint64 sign = negative ? -1 : 1;
    // Each part carries the sign, as in "-1d -3h". Seconds left over are dropped, so a span under
    // one minute has no parts and gives an empty text.
    const qint64 parts[] = {sign * days, sign * (rest / 3600), sign * ((rest % 3600) / 60)};
    const char *letters[] = {"d", "h", "m"};

    QStringList pieces;
    for (int i = 0; i < 3; ++i) {
        if (parts[i] != 0)
            pieces.append(QString::number(parts[i]) + QLatin1String(letters[i]));
    }
    return pieces.join(QLatin1Char(' '));
}

} // namespace jv
