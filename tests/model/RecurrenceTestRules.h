// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Test helpers of the recurrence tests: rules written as short RRULE-like texts
// ("FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR;BYSETPOS=-1") and local wall-clock moments
// ("2026-04-20 12:00"), so that a table row reads like the case it tests.

#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace jv::test {

// Empty pieces are skipped, so "1,,15" gives {1, 15}. The numbers are not checked against any
// range: "-40" goes through as -40, which lets a table row carry a day that no month has. Text
// that is not a number becomes 0.
inline QList<int> ruleNumbers(const QString &text)
{
    QList<int> numbers;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        numbers.append(part.toInt());
    return numbers;
}

inline calstore::RecurrenceRule ruleFromText(const QString &text)
{
    // A value that is not one of these names is read as a number, so "FREQ=7" gives 7. An unknown
    // word gives 0, the same as DAILY.
    static const QMap<QString, int> frequencies = {{QStringLiteral("DAILY"), 0},
                                                   {QStringLiteral("WEEKLY"), 1},
                                                   {QStringLiteral("MONTHLY"), 2},
                                                   {QStringLiteral("YEARLY"), 3}};
    // The order fixes the weekday codes: index plus one makes SU 1, MO 2 and SA 7.
    static const QStringList dayNames = {
        QStringLiteral("SU"), QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
        QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA")};
    calstore::RecurrenceRule rule;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0);
        // Taken from the first "=" to the end, so a further "=" stays part of the value.
        const QString value = part.section(QLatin1Char('='), 1);
        if (key == QLatin1String("FREQ")) {
            rule.frequency = frequencies.value(value, value.toInt());
        } else if (key == QLatin1String("INTERVAL")) {
            rule.interval = value.toInt();
        } else if (key == QLatin1String("BYDAY")) {
            // A day is a name ("MO") or a code ("9") with an optional week number in front.
            static const QRegularExpression day(QStringLiteral("^([+-]?\\d+)?([A-Z]{2})$"));
            QList<calstore::RecurrenceDayOfWeek> days;
            for (const QString &entry : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QStringList pieces = entry.split(QLatin1Char('/'));
                if (pieces.size() == 2) { // "9/2": weekday code 9, week number 2
                    days.append({pieces.at(0).toInt(), pieces.at(1).toInt()});
                    continue;
                }
                const QRegularExpressionMatch match = day.match(entry);
                // "-1FR" gives {6, -1} and "2TU" gives {3, 2}. For plain "MO" the first capture is
                // empty, and toInt turns it into week number 0, giving {2, 0}.
                days.append(
                    {int(dayNames.indexOf(match.captured(2))) + 1, match.captured(1).toInt()});
            }
            rule.daysOfTheWeek = days;
        } else if (key == QLatin1String("BYMONTHDAY")) {
            rule.daysOfTheMonth = ruleNumbers(value);
        } else if (key == QLatin1String("BYSETPOS")) {
            rule.setPositions = ruleNumbers(value);
        } else if (key == QLatin1String("BYMONTH")) {
            rule.monthsOfTheYear = ruleNumbers(value);
        } else if (key == QLatin1String("COUNT")) {
            // COUNT and UNTIL fill the same field: a count comes without a date, a date with count
            // 0. If a text has both, the later part replaces the earlier one.
            rule.recurrenceEnd = calstore::RecurrenceEnd{std::nullopt, value.toInt()};
        } else if (key == QLatin1String("UNTIL")) {
            rule.recurrenceEnd = calstore::RecurrenceEnd{
                QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm")), 0};
        }
    }
    return rule;
}

// A local moment; "2026-03-29 02:30" does not exist in Berlin and gives an invalid value.
inline QDateTime localMoment(const QString &text)
{
    if (text.isEmpty())
        return {};
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// An empty optional becomes "none", so a table can expect "no date" in the same text column as a
// moment. The conversion to local time makes a UTC value comparable with the wall-clock texts of
// the tables.
inline QString momentText(const std::optional<QDateTime> &moment)
{
    if (!moment)
        return QStringLiteral("none");
    return moment->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace jv::test
