// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/SmartAddMatch.h"

#include "editors/DefaultDates.h"
#include "itemstore/StoreDates.h"
#include "model/JVFormatter.h"
#include "model/Weekday.h"
#include "platform/DateFormatter.h"

#include <QMap>

namespace jv {

namespace {

std::optional<int> ruleNumber(const QVariantMap &rule, const char *key)
{
    const QVariant value = rule.value(QString::fromLatin1(key));
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const int number = value.toString().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// A found day joined with the shown due date's time, else with the default due time.
QDateTime onDay(const QDate &day, const SmartAddMatch::DateContext &context)
{
    const QDateTime start = day.startOfDay();
    if (context.shownDue) {
        const QTime time = context.shownDue->toLocalTime().time();
        return StoreDates::addingTimeOfDay(start, QTime(time.hour(), time.minute()));
    }
    const std::optional<QTime> time = DefaultDates::readTime(context.defaultDueTime);
    if (context.defaultDueDays == DefaultDates::kNone || !time)
        return start;
    QDateTime due = StoreDates::addingTimeOfDay(start, *time);
    const QDateTime now = context.now.toLocalTime();
    if (context.contextualTime && context.defaultDueTime != QLatin1String("00:00") &&
        due.date() == now.date() && due < now)
        due = DefaultDates::nextFullHour(now);
    return due;
}

} // namespace

std::optional<QString> SmartAddMatch::cut(const QString &title, const QString &matched,
                                          bool keepSpace, bool ignoreCase)
{
    if (matched.isEmpty())
        return std::nullopt;
    const qsizetype at =
        ignoreCase ? title.toLower().indexOf(matched.toLower()) : title.indexOf(matched);
    if (at < 0)
        return std::nullopt;
    QString result = title;
    result.replace(at, matched.size(), keepSpace ? QStringLiteral(" ") : QString());
    return result;
}

SmartAddMatch SmartAddMatch::apply(const QString &title, const SmartAddScanResult &scan)
{
    const QString &matched = scan.matched;
    const QVariantMap &rule = scan.rule;
    const bool keepSpace = scan.keepSpace;
    const QString &value = scan.value;
    const bool found = scan.found;
    SmartAddMatch match;
    if (!found)
        return match;
    const std::optional<int> type = ruleNumber(rule, "type");
    const std::optional<int> resultType = ruleNumber(rule, "resultType");
    if (!type || !resultType)
        return match;
    const bool dateResult =
        *resultType == 0 || *resultType == 1 || *resultType == 2 || *resultType == 9;
    switch (*type) {
    case 0:
        match.title = cut(title, matched, keepSpace, true).value_or(title);
        switch (*resultType) {
        case 3:
        case 4:
        case 5:
            match.effect = Effect::Priority;
            match.priority = *resultType == 3 ? 9 : *resultType == 4 ? 5 : 1;
            break;
        case 7:
            match.effect = Effect::AlertAtDue;
            break;
        case 8:
            match.effect = Effect::AlertRemoved;
            break;
        default:
            if (dateResult) {
                match.effect = Effect::DueDate;
                match.rule = rule;
            }
            break;
        }
        return match;
    case 1:
        match.title = cut(title, matched, keepSpace, false).value_or(title);
        if (dateResult) {
            match.effect = Effect::DueDate;
            match.rule = rule;
            match.rule.insert(QStringLiteral("value"), value);
        }
        return match;
    case 2: {
        if (*resultType != 6 && *resultType != 10)
            return match;
        match.title = cut(title, matched, keepSpace, false);
        if (!match.title)
            return match; // the token is no longer there: nothing changes
        if (*resultType == 6) {
            match.effect = Effect::List;
            match.listName = value.mid(1);
        } else {
            match.effect = Effect::Tag;
            match.tag = matched.trimmed();
        }
        return match;
    }
    default:
        return match;
    }
}

std::optional<QDateTime> SmartAddMatch::dueDate(const QVariantMap &rule, const DateContext &context)
{
    const std::optional<int> resultType = ruleNumber(rule, "resultType");
    const std::optional<int> type = ruleNumber(rule, "type");
    if (!resultType)
        return std::nullopt;
    const QString word = rule.value(QStringLiteral("word")).toString();
    const QString value = rule.value(QStringLiteral("value")).toString();
    const QString result = rule.value(QStringLiteral("result")).toString();
    const QDate today = context.now.toLocalTime().date();
    switch (*resultType) {
    case 0: {
        if (type != 1 || word.isEmpty() || value.isEmpty())
            return std::nullopt;
        const std::optional<QDateTime> read = DateFormatter::posix(word).dateFromString(value);
        if (!read)
            return std::nullopt;
        QDate day(today.year(), read->date().month(), read->date().day());
        if (!day.isValid())
            return std::nullopt;
        if (day < today)
            day = day.addYears(1);
        return onDay(day, context);
    }
    case 1: {
        const std::optional<QTime> time =
            type == 1 ? JVFormatter::timeFromSmartAddCode(word, value) : JVFormatter::timeFromHourString(result);
        if (!time)
            return std::nullopt;
        const QDate day = context.shownDue ? context.shownDue->toLocalTime().date() : today;
        return StoreDates::addingTimeOfDay(day.startOfDay(), *time);
    }
    case 2: {
        bool ok = false;
        const int count = result.toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
        const QString unit = rule.value(QStringLiteral("resultUnit")).toString();
        QDate day = today;
        if (unit == QLatin1String("Day"))
            day = day.addDays(count);
        else if (unit == QLatin1String("Week"))
            day = day.addDays(qint64(count) * 7);
        else if (unit == QLatin1String("Month"))
            day = day.addMonths(count);
        else if (unit == QLatin1String("Year"))
            day = day.addYears(count);
        else
            return std::nullopt;
        return onDay(day, context);
    }
    case 9: {
        static const QStringList names{QStringLiteral("sun"), QStringLiteral("mon"),
                                       QStringLiteral("tue"), QStringLiteral("wed"),
                                       QStringLiteral("thu"), QStringLiteral("fri"),
                                       QStringLiteral("sat")};
        const qsizetype index = names.indexOf(result);
        const int wanted = index < 0 ? kSunday : int(index) + 1;
        const int current = weekdayCode(today);
        const int distance = wanted == current  ? 7
                             : current < wanted ? wanted - current
                                                : wanted + 7 - current;
        return onDay(today.addDays(distance), context);
    }
    default:
        return std::nullopt;
    }
}

} // namespace jv
