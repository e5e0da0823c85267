// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecurrenceTexts.h"

#include "DateTexts.h"
#include "JVFormatter.h"
#include "JVItem.h"
#include "JVUser.h"
#include "ModelUtils.h"
#include "PerItemData.h"
#include "RecurrenceConversions.h"
#include "SettingsKeys.h"
#include "Weekday.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace jv {

namespace {

// Turns recurrence rules, repeat options, alert dates and minute counts into translated phrases. A
// rule is dispatched on its frequency, and the weekly and monthly branches build their text from
// weekday names, ordinals and a joined list. The repeat row takes that phrase, adds a task's date
// shift and then the end of the rule; the alert row joins a formatted date with the snooze
// interval. An absent optional tells the caller to show nothing, which differs from an empty
// string. Nothing is cached here: each call looks up its translations and reads the shared
// formatters and user settings it needs.
QString weekdayName(int code)
{
    // The macro only marks the literals for the translation tools; the lookup happens at the
    // return, so the static table stays valid when the language changes.
    static const char *const names[] = {QT_TRANSLATE_NOOP("RecurrenceTexts", "Sunday"),
                                        QT_TRANSLATE_NOOP("RecurrenceTexts", "Monday"),
                                        QT_TRANSLATE_NOOP("RecurrenceTexts", "Tuesday"),
                                        QT_TRANSLATE_NOOP("RecurrenceTexts", "Wednesday"),
                                        QT_TRANSLATE_NOOP("RecurrenceTexts", "Thursday"),
                                        QT_TRANSLATE_NOOP("RecurrenceTexts", "Friday"),
                                        QT_TRANSLATE_NOOP("RecurrenceTexts", "Saturday")};
    // The code must be checked before it is used as an index. Codes start at 1 for Sunday, so 6
    // reads entry 5, "Friday"; a rejected code gives an empty string.
    return isWeekdayCode(code) ? QCoreApplication::translate("RecurrenceTexts", names[code - 1])
                               : QString();
}

// "a", "a and b", "a, b and c".
QString joinedList(const QStringList &names)
{
    // An empty list leaves the text empty, and a single name gets no separator.
    QString text;
    for (qsizetype i = 0; i < names.size(); ++i) {
        text += names.at(i);
        // The test for the last gap must come first, since the comma test also holds there. With
        // three names, i = 0 adds the comma, i = 1 adds " and " because 1 + 2 == 3, and i = 2 adds
        // nothing. The spaces are part of the translated keys.
        if (i + 2 == names.size())
            text += QCoreApplication::translate("RecurrenceTexts", " and ");
        else if (i + 1 < names.size())
            text += QCoreApplication::translate("RecurrenceTexts", ", ");
    }
    return text;
}

// Only 1 to 3 have their own keys; other numbers share one pattern, so 15 becomes "15th". Days
// such as 21, which English writes differently, are caught earlier by monthDayOrdinal.
QString basicOrdinal(int value)
{
    switch (value) {
    case 1:
        return QCoreApplication::translate("RecurrenceTexts", "1st");
    case 2:
        return QCoreApplication::translate("RecurrenceTexts", "2nd");
    case 3:
        return QCoreApplication::translate("RecurrenceTexts", "3rd");
    default:
        return localizedWithNumber(QCoreApplication::translate("RecurrenceTexts", "%ith"), value);
    }
}

// Position -1 counts from the end of the month and has to be caught before basicOrdinal, which
// would put the number itself into its pattern.
QString setPositionOrdinal(int position)
{
    return position == -1 ? QCoreApplication::translate("RecurrenceTexts", "Last")
                          : basicOrdinal(position);
}

QString weekOrdinal(int weekNumber)
{
    return (weekNumber == -1 || weekNumber == 0)
               ? QCoreApplication::translate("RecurrenceTexts", "Last")
               : basicOrdinal(weekNumber);
}

QString monthDayOrdinal(int day, bool english)
{
    if (day == -1)
        return QCoreApplication::translate("RecurrenceTexts", "Last");
    // These four days would come out of the shared pattern as "21th" or "31th". They are plain
    // literals, not translation keys, so they may be used only when the reader's language is
    // English. 11, 12 and 13 need no case, as "th" is right for them.
    if (english) {
        switch (day) {
        case 21:
            return QStringLiteral("21st");
        case 22:
            return QStringLiteral("22nd");
        case 23:
            return QStringLiteral("23rd");
        case 31:
            return QStringLiteral("31st");
        default:
            break;
        }
    }
    return basicOrdinal(day);
}

// Tries the fixed day groups first and falls back to listing the days. With interval 1 a group
// name stands alone ("Weekends"), while interval 2 gives "Every 2 Weeks on Weekends".
QString weeklyDescription(const calstore::RecurrenceRule &rule)
{
    const QString base =
        rule.interval == 1
            ? QCoreApplication::translate("RecurrenceTexts", "Every Week")
            : localizedWithNumber(QCoreApplication::translate("RecurrenceTexts", "Every %i Weeks"),
                                  rule.interval);
    if (!rule.daysOfTheWeek || rule.daysOfTheWeek->isEmpty())
        return base;

    QList<int> codes;
    for (const auto &day : *rule.daysOfTheWeek)
        codes.append(day.dayOfTheWeek);
    // The group tests need a fixed order, but the list shown keeps the order of the rule, so a
    // copy is sorted. Codes 4, 2 therefore read "Wednesday and Monday".
    QList<int> sorted = codes;
    std::sort(sorted.begin(), sorted.end());

    const auto named = [&](const QString &word) {
        return rule.interval == 1
                   ? word
                   : base + QLatin1Char(' ') +
                         QCoreApplication::translate("RecurrenceTexts", "on ") + word;
    };
    // List equality compares length and each element, so a group matches only with exactly its
    // codes, once each. Codes 7, 1 sort to 1, 7 and match.
    if (sorted == QList<int>{kSunday, kSaturday})
        return named(QCoreApplication::translate("RecurrenceTexts", "Weekends"));
    if (sorted == QList<int>{2, 3, 4, 5, 6})
        return named(QCoreApplication::translate("RecurrenceTexts", "Weekdays"));

    QStringList names;
    // Codes that are not weekdays are dropped here, because weekdayName would give an empty string
    // and joinedList would still put separators around it.
    for (int code : codes) {
        if (isWeekdayCode(code))
            names.append(weekdayName(code));
    }
    return base + QLatin1Char(' ') + QCoreApplication::translate("RecurrenceTexts", "on ") +
           joinedList(names);
}

// Weekdays take precedence over days of the month, and a rule with neither gives just the interval
// text. The language flag matters only for days of the month.
QString monthlyDescription(const calstore::RecurrenceRule &rule, bool english)
{
    const QString base =
        rule.interval == 1
            ? QCoreApplication::translate("RecurrenceTexts", "Every Month")
            : localizedWithNumber(QCoreApplication::translate("RecurrenceTexts", "Every %i Months"),
                                  rule.interval);
    const QString on =
        base + QLatin1Char(' ') + QCoreApplication::translate("RecurrenceTexts", "on ");

    if (rule.daysOfTheWeek && !rule.daysOfTheWeek->isEmpty()) {
        const auto &days = *rule.daysOfTheWeek;
        // A set position applies to the whole group of days, so one ordinal is written for all of
        // them. Without it, each day carries its own week number and gets its own ordinal.
        if (rule.setPositions && !rule.setPositions->isEmpty()) {
            QString text = on + setPositionOrdinal(rule.setPositions->first()) + QLatin1Char(' ');
            // The number of days picks the word: position -1 with five days gives "Every Month on
            // Last weekday", position 1 with seven days "Every Month on 1st day".
            switch (days.size()) {
            case 2:
                return text + QCoreApplication::translate("RecurrenceTexts", "weekend day");
            case 5:
                return text + QCoreApplication::translate("RecurrenceTexts", "weekday");
            case 7:
                return text + QCoreApplication::translate("RecurrenceTexts", "day");
            default:
                return text;
            }
        }
        QStringList names;
        for (const auto &day : days)
            names.append(weekOrdinal(day.weekNumber) + QLatin1Char(' ') +
                         weekdayName(day.dayOfTheWeek));
        return on + joinedList(names);
    }

    if (rule.daysOfTheMonth && !rule.daysOfTheMonth->isEmpty()) {
        QStringList ordinals;
        for (int day : *rule.daysOfTheMonth)
            ordinals.append(monthDayOrdinal(day, english));
        return on + joinedList(ordinals);
    }
    return base;
}

// Weekday, ", " and the short date and time.
QString alertDateText(qint64 referenceSeconds)
{
    // The weekday and the date come from two formatters, joined by a comma that is not translated.
    const JVFormatter &formatters = JVFormatter::shared();
    const QDateTime date = fromReferenceSeconds(referenceSeconds);
    return formatters.weekdayFormatter().string(date) + QStringLiteral(", ") +
           formatters.dateTimeFormatter().string(date);
}

QString snoozeRepeatText(qint64 minutes)
{
    // Must precede the division test, which 60 also passes and which would give "Every 1 hours".
    // 120 gives "Every 2 hours"; 90 is not a whole number of hours and stays "Every 90 minutes".
    if (minutes == 60)
        return QCoreApplication::translate("RecurrenceTexts", "Every hour");
    if (minutes % 60 == 0)
        return localizedWithNumber(QCoreApplication::translate("RecurrenceTexts", "Every %i hours"),
                                   minutes / 60);
    if (minutes == 1)
        return QCoreApplication::translate("RecurrenceTexts", "Every minute");
    return localizedWithNumber(QCoreApplication::translate("RecurrenceTexts", "Every %i minutes"),
                               minutes);
}

} // namespace

std::optional<QString>
recurrenceRuleDescription(const std::optional<calstore::RecurrenceRule> &rule)
{
    // Uses the system's interface languages; the other overload takes the list as a parameter, so
    // the result can be had for a given language order.
    return recurrenceRuleDescription(rule, QLocale::system().uiLanguages());
}

std::optional<QString>
recurrenceRuleDescription(const std::optional<calstore::RecurrenceRule> &rule,
                          const QStringList &preferredLanguages)
{
    if (!rule)
        return std::nullopt;
    switch (rule->frequency) {
    case 0:
        return rule->interval == 1 ? QCoreApplication::translate("RecurrenceTexts", "Every Day")
                                   : localizedWithNumber(QCoreApplication::translate(
                                                             "RecurrenceTexts", "Every %i Days"),
                                                         rule->interval);
    case 1:
        return weeklyDescription(*rule);
    case 2: {
        // Only the first entry counts, so English in second place does not switch on the English
        // ordinals. The prefix test covers "en" as well as forms such as "en-US", and the empty
        // check must come before first().
        const bool english = !preferredLanguages.isEmpty() &&
                             preferredLanguages.first().startsWith(QLatin1String("en"));
        return monthlyDescription(*rule, english);
    }
    case 3:
        return rule->interval == 1 ? QCoreApplication::translate("RecurrenceTexts", "Every Year")
                                   : localizedWithNumber(QCoreApplication::translate(
                                                             "RecurrenceTexts", "Every %i Years"),
                                                         rule->interval);
    default:
        return QCoreApplication::translate("RecurrenceTexts", "Custom");
    }
}

std::optional<QString> recurrenceEndText(const std::optional<calstore::RecurrenceRule> &rule)
{
    if (!rule || !rule->recurrenceEnd)
        return std::nullopt;
    // An end date wins over the count, which is read only when no date is set.
    if (rule->recurrenceEnd->endDate)
        return JVFormatter::shared().dateFormatter().string(*rule->recurrenceEnd->endDate);
    const int count = rule->recurrenceEnd->occurrenceCount;
    if (count == 1)
        return QCoreApplication::translate("RecurrenceTexts", "After one time");
    return localizedWithNumber(QCoreApplication::translate("RecurrenceTexts", "After %i times"),
                               count);
}

std::optional<QString> repeatText(const JVItem &item)
{
    if (!item.hasRecurrenceRules)
        return std::nullopt;
    // This applies to tasks alone; an event with rules goes on whatever its dates are.
    if (item.isTask && (item.isCompleted || item.dueDateInt == 0))
        return std::nullopt;
    const std::optional<calstore::RecurrenceRule> rule = recurrenceRuleFromItem(item);
    if (!rule)
        return std::nullopt;

    // The rule was checked above, so a description is always present and the fallback serves only
    // to unwrap the optional.
    QString text = recurrenceRuleDescription(rule).value_or(QString());
    if (item.isTask) {
        // The shift comes from the task's own data, not from the rule. Types 1 and 2 share a text,
        // as do 3 and 4. Type 5 with number 3 turns "Every Month" into "Every Month. 3 Days";
        // other types add nothing.
        switch (PerItemData::offsetType(item)) {
        case 1:
        case 2:
            text +=
                QStringLiteral(". ") + QCoreApplication::translate("RecurrenceTexts", "Weekdays");
            break;
        case 3:
        case 4:
            text +=
                QStringLiteral(". ") + QCoreApplication::translate("RecurrenceTexts", "Weekends");
            break;
        case 5:
            text += QStringLiteral(". ") + QString::number(PerItemData::offsetNumber(item)) +
                    QLatin1Char(' ') + QCoreApplication::translate("RecurrenceTexts", "Days");
            break;
        default:
            break;
        }
    }
    if (const std::optional<QString> end = recurrenceEndText(rule))
        text += QStringLiteral(" (~ ") + *end + QLatin1Char(')');
    return text;
}

std::optional<QString> autoSnoozeText(const JVItem &item)
{
    // Holds for events and open tasks, which show their alert. A completed task skips this branch,
    // so its alert date is ignored even when set.
    if (!item.isTask || !item.isCompleted) {
        if (item.alertInt == 0)
            return std::nullopt;
        QString text = alertDateText(item.alertInt);
        if (!item.isTask)
            return text;
        const qint64 minutes = PerItemData::autoSnoozeMinutes(item);
        const qint64 times = PerItemData::autoSnoozeTimes(item);
        // The suffix needs the user's switch, a nonzero interval and at least one repetition. With
        // 120 minutes and 2 times it reads " (Every 2 hours, 2 times)".
        if (!JVUser::shared().boolValue(SettingsKey::autoSnoozeOff) && minutes != 0 && times >= 1) {
            text += QStringLiteral(" (") + snoozeRepeatText(minutes) + QStringLiteral(", ") +
                    localizedWithNumber(QCoreApplication::translate("RecurrenceTexts", "%i times"),
                                        times) +
                    QLatin1Char(')');
        }
        return text;
    }
    if (item.completionDateInt == 0)
        return std::nullopt;
    return alertDateText(item.completionDateInt);
}

QString minutesDescription(qint64 minutes)
{
    if (minutes == 1)
        return QStringLiteral("1 ") + QCoreApplication::translate("RecurrenceTexts", "Minute");
    // Tested before the division by 60 to get the singular; 180 goes on to the next test and
    // becomes "3 Hours".
    if (minutes == 60)
        return QCoreApplication::translate("RecurrenceTexts", "1 Hour");
    if (minutes % 60 == 0)
        return localizedWithNumber(QCoreApplication::translate("RecurrenceTexts", "%i Hours"),
                                   minutes / 60);
    return localizedWithNumber(QCoreApplication::translate("RecurrenceTexts", "%i Minutes"),
                               minutes);
}

} // namespace jv
