// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecurrenceConversions.h"

#include "JVItem.h"
#include "platform/DateConversion.h"

namespace jv {

namespace {

// Builds the calendar store's rule from an item's flat recurrence fields, and turns such a rule
// into a dictionary for storage. The item's fields have no way to say "absent", so an empty list
// or a zero stands for it, and the first conversion maps these to empty optionals. The second
// conversion leaves absent parts out of the dictionary, so a reader must take a missing key as
// "not set".
std::optional<QList<int>> listOrAbsent(const QList<int> &values)
{
    if (values.isEmpty())
        return std::nullopt;
    return values;
}

QVariantList variantList(const QList<int> &values)
{
    QVariantList result;
    result.reserve(values.size());
    for (int value : values)
        result.append(value);
    return result;
}

} // namespace

std::optional<calstore::RecurrenceRule> recurrenceRuleFromItem(const JVItem &item)
{
    if (item.recurrenceInterval == 0)
        return std::nullopt;

    calstore::RecurrenceRule rule;
    rule.frequency = item.recurrenceFrequency;
    rule.interval = item.recurrenceInterval;

    // 0 means "no end" in both fields. With an end date and a count of 5 both set, the rule gets
    // the date and a count of 0, so it never carries two ends.
    if (item.recurrenceEndDateInt != 0) {
        rule.recurrenceEnd =
            calstore::RecurrenceEnd{fromReferenceSeconds(item.recurrenceEndDateInt), 0};
    } else if (item.recurrenceEndOccurenceCount != 0) {
        rule.recurrenceEnd =
            calstore::RecurrenceEnd{std::nullopt, item.recurrenceEndOccurenceCount};
    }

    if (!item.recurrenceDaysOfTheWeek.isEmpty()) {
        // The item store fills both arrays in parallel; a week number missing at an index
        // counts as 0 (every such weekday).
        QList<calstore::RecurrenceDayOfWeek> days;
        const QList<int> &numbers = item.recurrenceDaysOfTheWeekNumber;
        for (qsizetype i = 0; i < item.recurrenceDaysOfTheWeek.size(); ++i) {
            // Weekdays {2, 4} with numbers {1} give the pairs (2, 1) and (4, 0). Numbers beyond
            // the last weekday are ignored.
            const int weekNumber = i < numbers.size() ? numbers.at(i) : 0;
            days.append({item.recurrenceDaysOfTheWeek.at(i), weekNumber});
        }
        rule.daysOfTheWeek = days;
    }

    // A rule built here therefore never holds an empty list, though one from elsewhere may.
    rule.daysOfTheMonth = listOrAbsent(item.recurrenceDaysOfTheMonth);
    rule.monthsOfTheYear = listOrAbsent(item.recurrenceMonthsOfTheYear);
    rule.weeksOfTheYear = listOrAbsent(item.recurrenceWeeksOfTheYear);
    rule.daysOfTheYear = listOrAbsent(item.recurrenceDaysOfTheYear);
    rule.setPositions = listOrAbsent(item.recurrenceSetPositions);
    return rule;
}

QVariantMap recurrenceRuleDictionary(const calstore::RecurrenceRule &rule)
{
    QVariantMap dictionary;
    dictionary.insert(QStringLiteral("recurrenceFrequency"), rule.frequency);
    dictionary.insert(QStringLiteral("recurrenceInterval"), rule.interval);

    if (rule.daysOfTheWeek) {
        QList<int> weekdays;
        QList<int> weekNumbers;
        for (const calstore::RecurrenceDayOfWeek &day : *rule.daysOfTheWeek) {
            weekdays.append(day.dayOfTheWeek);
            weekNumbers.append(day.weekNumber);
        }
        dictionary.insert(QStringLiteral("recurrenceDaysOfTheWeek"), variantList(weekdays));
        // Only the first entry decides whether the week numbers are written.
        if (!weekNumbers.isEmpty() && weekNumbers.first() != 0) {
            dictionary.insert(QStringLiteral("recurrenceDaysOfTheWeekNumber"),
                              variantList(weekNumbers));
        }
    }

    // The table points at the rule's own optionals, so no list is copied. The key texts belong to
    // the stored format: a changed one would no longer match dictionaries already saved.
    const std::pair<const char *, const std::optional<QList<int>> *> lists[] = {
        {"recurrenceDaysOfTheMonth", &rule.daysOfTheMonth},
        {"recurrenceDaysOfTheYear", &rule.daysOfTheYear},
        {"recurrenceWeeksOfTheYear", &rule.weeksOfTheYear},
        {"recurrenceMonthsOfTheYear", &rule.monthsOfTheYear},
        {"recurrenceSetPositions", &rule.setPositions},
    };
    for (const auto &[key, values] : lists) {
        // The first dereference gives the optional, and the test asks whether it holds a list, not
        // whether that list has elements.
        if (*values)
            dictionary.insert(QString::fromLatin1(key), variantList(**values));
    }

    // Date and count are checked independently, so a rule that has both writes both keys. An end
    // with neither writes nothing and looks the same in the dictionary as a rule without an end.
    if (rule.recurrenceEnd) {
        if (rule.recurrenceEnd->endDate)
            dictionary.insert(QStringLiteral("recurrenceEndDate"), *rule.recurrenceEnd->endDate);
        if (rule.recurrenceEnd->occurrenceCount != 0) {
            dictionary.insert(QStringLiteral("recurrenceEndOccurenceCount"),
                              rule.recurrenceEnd->occurrenceCount);
        }
    }
    return dictionary;
}

} // namespace jv
