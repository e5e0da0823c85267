// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/NewTaskContextualRules.h"

namespace jv {

namespace {

// Strings and booleans are refused before the conversion, because QVariant would also turn "1" or
// true into the number 1. A missing key, or a value that does not convert, gives nullopt, which
// differs from every number a caller compares it with.
std::optional<qint64> integerOf(const QVariantMap &rule, const char *key)
{
    const QVariant value = rule.value(QString::fromLatin1(key));
    if (!value.isValid() || value.typeId() == QMetaType::QString ||
        value.typeId() == QMetaType::Bool)
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// Only a stored boolean counts: the number 1 is not true here, and a missing key is false.
bool isTrue(const QVariantMap &rule, const char *key)
{
    const QVariant value = rule.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::Bool && value.toBool();
}

} // namespace

std::optional<QString>
NewTaskContextualRules::listIdentifier(const List &shown, const QString &defaultCalendarIdentifier,
                                       const QMap<QString, QString> &calendarIdentifiers,
                                       const QStringList &listOrder)
{
    if (shown.type == ListType::Single)
        return shown.identifier;
    // An unset and an empty list of names are treated alike, so first() below always has an
    // element to return.
    if (!shown.reminderCalendars || shown.reminderCalendars->isEmpty())
        return std::nullopt;
    const QStringList &named = *shown.reminderCalendars;
    if (!shown.excludeLists)
        return named.first();
    if (defaultCalendarIdentifier.isEmpty())
        return std::nullopt;
    // The names are list identifiers and the default is a calendar identifier, so each name goes
    // through the map before the two are compared. A name the map lacks gives an empty string,
    // which cannot match, as an empty default has already returned.
    for (const QString &excluded : named) {
        if (calendarIdentifiers.value(excluded) != defaultCalendarIdentifier)
            continue;
        // With the order A, B, C, the names A and B excluded and A the default list, the new task
        // gets C.
        for (const QString &candidate : listOrder) {
            if (!named.contains(candidate))
                return candidate;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

NewTaskContextualRules::Day NewTaskContextualRules::smartListDay(const QList<QVariantMap> &filters)
{
    Day day = Day::None;
    for (const QVariantMap &rule : filters) {
        if (integerOf(rule, "type") != 1)
            continue;
        if (isTrue(rule, "today"))
            return Day::Today;
        if (isTrue(rule, "tomorrow"))
            day = Day::Tomorrow;
        const std::optional<qint64> days = integerOf(rule, "ndays");
        const std::optional<qint64> weeks = integerOf(rule, "nweeks");
        // Zero counts and a negative number does not: "ndays" 0 gives today, -1 leaves the day as
        // it was.
        if ((days && *days >= 0) || (weeks && *weeks >= 0))
            return Day::Today;
    }
    return day;
}

NewTaskContextualRules::TagsAndPriority
NewTaskContextualRules::tagsAndPriority(const QList<QVariantMap> &filters)
{
    TagsAndPriority result;
    QStringList taken;
    for (const QVariantMap &rule : filters) {
        const std::optional<qint64> type = integerOf(rule, "type");
        if (type == 6) {
            if (isTrue(rule, "not"))
                continue;
            const QVariant text = rule.value(QStringLiteral("text"));
            if (text.typeId() != QMetaType::QString || text.toString().isEmpty() ||
                taken.contains(text.toString()))
                continue;
            // Whole texts are compared, with case, so "home" and "home office" are both kept. The
            // texts "a", "b", "a" give "a b ".
            taken << text.toString();
            result.tags += text.toString() + QLatin1Char(' ');
        } else if (type == 7) {
            // The flag is set even when none of the four levels is true, so it can be set while
            // `priority` stays empty. A later rule replaces an earlier level: high and then low
            // ends as 9.
            result.hasPriorityRule = true;
            if (isTrue(rule, "high"))
                result.priority = 1;
            else if (isTrue(rule, "mid"))
                result.priority = 5;
            else if (isTrue(rule, "low"))
                result.priority = 9;
            else if (isTrue(rule, "normal"))
                result.priority = 0;
        }
    }
    return result;
}

} // namespace jv
