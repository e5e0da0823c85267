// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/SmartAdd.h"

#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVData.h"
#include "itemstore/JVEvent.h"
#include "itemstore/NewTaskDefaults.h"
#include "itemstore/StoreDates.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "model/Weekday.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

#include <QHash>
#include <QRegularExpression>

namespace jv {

namespace {

using Expressions = QList<QRegularExpression>;

Expressions compiled(const QStringList &patterns)
{
    Expressions result;
    for (const QString &pattern : patterns)
        result.append(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
    return result;
}

// The expressions of the date codes, tried in order. The separator is literal: "dd.M" finds
// "25.12" and not "25-12".
const QHash<QString, Expressions> &dateExpressions()
{
    static const QHash<QString, Expressions> expressions = [] {
        const QString day = QStringLiteral("(0[1-9]|1[0-9]|2[0-9]|3[0-1])");
        const QString month = QStringLiteral("(0[1-9]|1[0-2])");
        const QString digit = QStringLiteral("[1-9]");
        auto monthFirst = [&](const QString &s) {
            return compiled(
                {month + s + day, digit + s + day, month + s + digit, digit + s + digit});
        };
        auto dayFirst = [&](const QString &s) {
            return compiled(
                {day + s + month, day + s + digit, digit + s + month, digit + s + digit});
        };
        return QHash<QString, Expressions>{
            {QStringLiteral("M/dd"), monthFirst(QStringLiteral("/"))},
            {QStringLiteral("dd/M"), dayFirst(QStringLiteral("/"))},
            {QStringLiteral("dd.M"), dayFirst(QStringLiteral("\\."))},
            {QStringLiteral("M-dd"), monthFirst(QStringLiteral("-"))}};
    }();
    return expressions;
}

const QHash<QString, Expressions> &timeExpressions()
{
    static const QHash<QString, Expressions> expressions = [] {
        const QString hour24 = QStringLiteral("([0-1][0-9]|2[0-3])");
        const QString hour12 = QStringLiteral("(0[1-9]|1[0-2])");
        const QString minute = QStringLiteral(":([0-5][0-9])");
        const QString one = QStringLiteral("[0-9]");
        auto two = [](const QString &first, const QString &second, const QString &tail) {
            return compiled({first + tail, second + tail});
        };
        const QString ap = QStringLiteral("(a|p)");
        const QString ampm = QStringLiteral("(am|pm)");
        const QString spaced = QStringLiteral(" (am|pm)");
        return QHash<QString, Expressions>{
            {QStringLiteral("h:m"), two(hour24, one, minute)},
            {QStringLiteral("h:map"), two(hour12, one, minute + ap)},
            {QStringLiteral("h:mampm"), two(hour12, one, minute + ampm)},
            {QStringLiteral("h:msampm"), two(hour12, one, minute + spaced)},
            {QStringLiteral("h"), two(hour24, one, QString())},
            {QStringLiteral("hap"), two(hour24, one, ap)},
            {QStringLiteral("hampm"), two(hour12, one, ampm)},
            {QStringLiteral("hsampm"), two(hour12, one, spaced)},
        };
    }();
    return expressions;
}

// The first match of a code: the first expression that finds anything decides. A date that
// does not exist ("31/2") counts as nothing found by its expression, so it is never cut.
std::optional<QString> codeMatch(SmartAddResultType resultType, const QString &code,
                                 const QString &text, const QDate &today)
{
    const bool date = resultType == SmartAddResultType::dueDate;
    if (!date && resultType != SmartAddResultType::dueTime)
        return std::nullopt;
    const QHash<QString, Expressions> &table = date ? dateExpressions() : timeExpressions();
    const auto expressions = table.constFind(code);
    if (expressions == table.cend())
        return std::nullopt;
    for (const QRegularExpression &expression : *expressions) {
        const QRegularExpressionMatch match = expression.match(text);
        if (!match.hasMatch())
            continue;
        const QString found = match.captured(0);
        if (date && !SmartAdd::dayOfDateCode(code, found, today))
            continue;
        return found;
    }
    return std::nullopt;
}

std::optional<QString> prefixMatch(const QString &prefix, const QString &text)
{
    // The prefix is plain text: a rule from anywhere can neither hang the scan nor widen it.
    const QRegularExpression expression(QRegularExpression::escape(prefix) + QStringLiteral("\\S+"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(0);
}

int minuteOfDay(const QDateTime &moment)
{
    const QTime time = moment.toLocalTime().time();
    return time.hour() * 60 + time.minute();
}

QDateTime onDay(const QDate &day, const QTime &time)
{
    return StoreDates::addingTimeOfDay(day.startOfDay(), QTime(time.hour(), time.minute()));
}

// The day a date, relative or weekday rule names, with the moment against which a default
// time counts as past.
struct FoundDay
{
    QDate day;
    QDateTime reference;
};

std::optional<FoundDay> foundDay(SmartAddResultType resultType, const QVariantMap &rule,
                                 const SmartAddDateContext &context)
{
    const QDate today = context.todayDate();
    const QString result = rule.value(QStringLiteral("result")).toString();
    switch (resultType) {
    case SmartAddResultType::dueDate: {
        if (SmartAddRule::type(rule) != SmartAddRuleType::codeRule)
            return std::nullopt;
        const std::optional<QDate> day = SmartAdd::dayOfDateCode(
            SmartAddRule::word(rule), rule.value(QStringLiteral("value")).toString(), today);
        if (!day)
            return std::nullopt;
        return FoundDay{*day, context.today.value_or(context.now)};
    }
    case SmartAddResultType::relativeDueDate: {
        bool ok = false;
        const int count = result.toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
        const QString unit = rule.value(QStringLiteral("resultUnit")).toString();
        const QDate start = context.now.toLocalTime().date();
        QDate day;
        if (unit == QLatin1String("Day"))
            day = start.addDays(count);
        else if (unit == QLatin1String("Week"))
            day = start.addDays(qint64(count) * 7);
        else if (unit == QLatin1String("Month"))
            day = start.addMonths(count);
        else if (unit == QLatin1String("Year"))
            day = start.addYears(count);
        if (!day.isValid())
            return std::nullopt;
        return FoundDay{day, context.now};
    }
    case SmartAddResultType::weekday: {
        if (!rule.contains(QStringLiteral("result")))
            return std::nullopt;
        const QDate start = context.now.toLocalTime().date();
        const int wanted = SmartAddRule::weekdayNumber(result);
        const int current = weekdayCode(start);
        const int distance = wanted == current  ? 7
                             : current < wanted ? wanted - current
                                                : wanted + 7 - current;
        return FoundDay{start.addDays(distance), context.now};
    }
    default:
        return std::nullopt;
    }
}

std::optional<QTime> foundTime(const QVariantMap &rule)
{
    const std::optional<SmartAddRuleType> type = SmartAddRule::type(rule);
    if (type == SmartAddRuleType::wordRule)
        return JVFormatter::timeFromHourString(rule.value(QStringLiteral("result")).toString());
    if (type == SmartAddRuleType::codeRule)
        return JVFormatter::timeFromSmartAddCode(SmartAddRule::word(rule),
                                                 rule.value(QStringLiteral("value")).toString());
    return std::nullopt;
}

} // namespace

SmartAddDateContext SmartAddDateContext::current()
{
    SmartAddDateContext context;
    context.now = Clock::currentDateTime();
    context.today = JVData::shared().today();
    const NewTaskDefaults defaults = NewTaskDefaults::read();
    context.defaultDueDays = defaults.dueDate;
    context.defaultDueTime = defaults.dueTimeText;
    context.contextualTime = JVUser::shared().boolValue(SettingsKey::v3NewTaskContextualTime);
    return context;
}

QDate SmartAddDateContext::todayDate() const
{
    return (today ? *today : now).toLocalTime().date();
}

SmartAddReport SmartAdd::scan(const QString &text, bool allowAtEnd, const QList<QVariantMap> &rules)
{
    const QDateTime today = JVData::shared().today().value_or(Clock::currentDateTime());
    return scan(text, allowAtEnd, rules, today.toLocalTime().date());
}

SmartAddReport SmartAdd::scan(const QString &text, bool allowAtEnd, const QList<QVariantMap> &rules,
                              const QDate &today)
{
    const QString space = QStringLiteral(" ");
    for (const QVariantMap &rule : rules) {
        const std::optional<SmartAddRuleType> type = SmartAddRule::type(rule);
        const std::optional<SmartAddResultType> resultType = SmartAddRule::resultType(rule);
        const std::optional<SmartAddPlaceType> place = SmartAddRule::placeType(rule);
        if (!type || !resultType || !place)
            continue;
        const QString word = SmartAddRule::word(rule);
        // A rule without a word would cut nothing and match again and again.
        if (word.trimmed().isEmpty())
            continue;
        QString m;
        QString matched;
        switch (*type) {
        case SmartAddRuleType::wordRule: {
            m = word.toLower();
            // "next Saturday" is the coming Saturday: "next" goes with the day's word.
            const QString next = QStringLiteral("next ") + m;
            if (*resultType == SmartAddResultType::weekday &&
                (text.contains(space + next + space, Qt::CaseInsensitive) ||
                 text.startsWith(next + space, Qt::CaseInsensitive) ||
                 (allowAtEnd && text.endsWith(space + next, Qt::CaseInsensitive))))
                m = next;
            break;
        }
        case SmartAddRuleType::codeRule: {
            const std::optional<QString> found = codeMatch(*resultType, word, text, today);
            if (!found)
                continue;
            m = matched = *found;
            break;
        }
        case SmartAddRuleType::prefixRule: {
            if (*resultType != SmartAddResultType::toList &&
                *resultType != SmartAddResultType::tagToNotes)
                continue;
            const std::optional<QString> found = prefixMatch(word, text);
            if (!found)
                continue;
            m = matched = *found;
            break;
        }
        case SmartAddRuleType::reservedRule:
            continue;
        }

        // Placement compares without regard to case on the text as it stands (lower-casing can
        // change the length of a text).
        const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
        const bool anywhere = *place == SmartAddPlaceType::anywhere;
        std::optional<QString> form;
        bool betweenSpaces = false;
        if ((anywhere || *place == SmartAddPlaceType::inMiddle) &&
            text.contains(space + m + space, cs)) {
            form = space + m + space;
            betweenSpaces = true;
        }
        if ((anywhere || *place == SmartAddPlaceType::atStart) && text.startsWith(m + space, cs))
            form = m + space;
        if ((anywhere || *place == SmartAddPlaceType::atEnd) && allowAtEnd &&
            text.endsWith(space + m, cs))
            form = space + m;
        if (form)
            return SmartAddReport{*form, rule, betweenSpaces, matched, true};
    }
    return SmartAddReport{};
}

std::optional<QDate> SmartAdd::dayOfDateCode(const QString &code, const QString &value,
                                             const QDate &today)
{
    if (!SmartAddRule::dateCodes().contains(code) || !today.isValid())
        return std::nullopt;
    const QChar separator = code.startsWith(QLatin1Char('M')) ? code.at(1) : code.at(2);
    const QStringList parts = value.split(separator);
    if (parts.size() != 2)
        return std::nullopt;
    bool firstOk = false;
    bool secondOk = false;
    const int first = parts.at(0).toInt(&firstOk, 10);
    const int second = parts.at(1).toInt(&secondOk, 10);
    if (!firstOk || !secondOk)
        return std::nullopt;
    const bool monthFirst = code.startsWith(QLatin1Char('M'));
    QDate day(today.year(), monthFirst ? first : second, monthFirst ? second : first);
    if (!day.isValid())
        return std::nullopt;
    if (day < today)
        day = day.addYears(1);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

std::optional<QDateTime>
SmartAdd::dueDateWithDefaultTime(const std::optional<QDateTime> &timeSource,
                                 const std::optional<QDate> &day, const QDateTime &reference,
                                 const SmartAddDateContext &context)
{
    if (!day || !day->isValid())
        return std::nullopt;
    if (timeSource)
        return onDay(*day, timeSource->toLocalTime().time());
    const QDateTime bare = day->startOfDay();
    if (context.defaultDueDays == NewTaskDefaults::kNone)
        return bare;
    const std::optional<QTime> time = JVFormatter::timeFromHourString(context.defaultDueTime);
    if (!time)
        return bare;
    const QDateTime due = onDay(*day, *time);
    if (!due.isValid())
        return bare;
    if (!context.contextualTime || context.defaultDueTime == QLatin1String("00:00"))
        return due;
    const QDate currentDay = context.now.toLocalTime().date();
    const QDate referenceDay = reference.toLocalTime().date();
    const bool past = referenceDay > due.date() ||
                      (referenceDay == due.date() && minuteOfDay(due) < minuteOfDay(reference));
    if (due.date() != currentDay || !past)
        return due;
    // The next full hour, unless that is already tomorrow: a task for today stays on today.
    const QDateTime next = StoreDates::nextFullHour(reference);
    return next.isValid() && next.date() == due.date() ? next : due;
}

std::optional<QDateTime> SmartAdd::smartAddDates(const QVariantMap &rule,
                                                 const SmartAddDateContext &context)
{
    const std::optional<SmartAddResultType> resultType = SmartAddRule::resultType(rule);
    if (!resultType)
        return std::nullopt;
    if (*resultType == SmartAddResultType::dueTime) {
        const std::optional<QTime> time = foundTime(rule);
        if (!time)
            return std::nullopt;
        const QDate day =
            context.shownDue ? context.shownDue->toLocalTime().date() : context.todayDate();
        return onDay(day, *time);
    }
    const std::optional<FoundDay> found = foundDay(*resultType, rule, context);
    if (!found)
        return std::nullopt;
    return dueDateWithDefaultTime(context.shownDue, found->day, found->reference, context);
}

void SmartAdd::applyNewTaskDefaultStart(JVItem &item)
{
    const NewTaskDefaults defaults = NewTaskDefaults::read();
    qint64 start = item.dueDateInt;
    const qint64 offset = defaults.startDate - defaults.dueDate;
    if (defaults.startDate != NewTaskDefaults::kNone && defaults.startTime && offset != 0) {
        if (item.dueDateInt == 0) {
            start = 0;
        } else {
            const QDateTime due = fromReferenceSeconds(item.dueDateInt);
            const QDateTime candidate =
                StoreDates::addingTimeOfDay(StoreDates::startOfDay(due), *defaults.startTime)
                    .addDays(offset);
            if (candidate.isValid() && candidate < due)
                start = toReferenceSeconds(candidate);
        }
    }
    EditTransactionServices::shared().changeStartDateInt(item, start);
}

void SmartAdd::smartAddScan(const QString &text, bool allowAtEnd, const QList<QVariantMap> &rules,
                            const Report &report)
{
    const SmartAddReport found = scan(text, allowAtEnd, rules);
    report(found.cutText, found.rule, found.foundBetweenSpaces, found.matchedText, found.found);
}

void SmartAdd::applySmartAddResults(const QVariantMap &rule, JVItem &item)
{
    const std::optional<SmartAddResultType> resultType = SmartAddRule::resultType(rule);
    if (!resultType)
        return;
    EditTransactionServices &edits = EditTransactionServices::shared();
    switch (*resultType) {
    case SmartAddResultType::dueTime: {
        const std::optional<QTime> time = foundTime(rule);
        if (!time)
            return;
        const QDate day = item.dueDateInt != 0
                              ? fromReferenceSeconds(item.dueDateInt).toLocalTime().date()
                              : SmartAddDateContext::current().todayDate();
        edits.changeDueDate(item, onDay(day, *time), true, true);
        applyNewTaskDefaultStart(item);
        return;
    }
    case SmartAddResultType::dueDate:
    case SmartAddResultType::relativeDueDate:
    case SmartAddResultType::weekday: {
        const std::optional<FoundDay> found =
            foundDay(*resultType, rule, SmartAddDateContext::current());
        if (found)
            applyNewTaskDefaultDue(found->day.startOfDay(), found->reference, item);
        return;
    }
    case SmartAddResultType::lowPriority:
        edits.changePriority(item, 9);
        return;
    case SmartAddResultType::mediumPriority:
        edits.changePriority(item, 5);
        return;
    case SmartAddResultType::highPriority:
        edits.changePriority(item, 1);
        return;
    case SmartAddResultType::alertOn: {
        // Without a due date there is no moment for the alert.
        if (item.dueDateInt == 0)
            return;
        const qint64 alert = JVEvent::shared().alertDateForDueDate(
            true, false, item.hasTimeAlarm, false, fromReferenceSeconds(item.dueDateInt));
        if (alert != 0)
            edits.changeAlertDate(item, fromReferenceSeconds(alert));
        return;
    }
    case SmartAddResultType::alertOff:
        edits.changeAlertDate(item, std::nullopt);
        return;
    case SmartAddResultType::toList:
    case SmartAddResultType::tagToNotes:
        return;
    }
}

void SmartAdd::applyNewTaskDefaultDue(const QDateTime &day, const QDateTime &reference,
                                      JVItem &item)
{
    const std::optional<QDateTime> timeSource =
        item.dueDateInt != 0 ? std::optional(fromReferenceSeconds(item.dueDateInt)) : std::nullopt;
    const std::optional<QDateTime> due = dueDateWithDefaultTime(
        timeSource, day.toLocalTime().date(), reference, SmartAddDateContext::current());
    if (!due)
        return;
    EditTransactionServices::shared().changeDueDate(item, *due, true, true);
    applyNewTaskDefaultStart(item);
}

} // namespace jv
