// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/SmartAddServices.h"

#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVData.h"
#include "itemstore/JVEvent.h"
#include "itemstore/NewTaskDefaults.h"
#include "itemstore/StoreDates.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/ServiceRegistry.h"
#include "model/SettingsKeys.h"
#include "model/Weekday.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QRegularExpression>

namespace jv {

namespace {

ServiceRegistry<SmartAddServices, DefaultSmartAddServices> &registry()
{
    static ServiceRegistry<SmartAddServices, DefaultSmartAddServices> instance("jv.itemstore",
                                                                               "SmartAddServices");
    return instance;
}

// A rule value stored as decimal text (or as a number).
std::optional<int> ruleInteger(const QVariantMap &rule, const char *key)
{
    const QVariant value = rule.value(QString::fromLatin1(key));
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const int number = value.toString().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// The expressions of a date code (result type 0) or time code (result type 1), tried in order.
QStringList codeExpressions(int resultType, const QString &code)
{
    static const QString day31 = QStringLiteral("(0[1-9]|1[0-9]|2[0-9]|3[0-1])");
    static const QString month12 = QStringLiteral("(0[1-9]|1[0-2])");
    static const QString digit = QStringLiteral("[1-9]");
    auto dayMonth = [](const QString &first, const QString &second,
                       const QString &separator) -> QString { return first + separator + second; };
    if (resultType == 0) {
        if (code == QLatin1String("M/dd") || code == QLatin1String("M-dd")) {
            const QString s = code.mid(1, 1);
            return {dayMonth(month12, day31, s), dayMonth(digit, day31, s),
                    dayMonth(month12, digit, s), dayMonth(digit, digit, s)};
        }
        if (code == QLatin1String("dd/M") || code == QLatin1String("dd.M")) {
            const QString s = code.mid(2, 1);
            return {dayMonth(day31, month12, s), dayMonth(day31, digit, s),
                    dayMonth(digit, month12, s), dayMonth(digit, digit, s)};
        }
        return {};
    }
    if (resultType != 1)
        return {};
    static const QString hour24 = QStringLiteral("([0-1][0-9]|2[0-3])");
    static const QString hour12 = QStringLiteral("(0[1-9]|1[0-2])");
    static const QString minute = QStringLiteral(":([0-5][0-9])");
    static const QString oneDigit = QStringLiteral("[0-9]");
    const QMap<QString, QStringList> times{
        {QStringLiteral("h:m"), {hour24 + minute, oneDigit + minute}},
        {QStringLiteral("h:map"),
         {hour12 + minute + QLatin1String("(a|p)"), oneDigit + minute + QLatin1String("(a|p)")}},
        {QStringLiteral("h:mampm"),
         {hour12 + minute + QLatin1String("(am|pm)"),
          oneDigit + minute + QLatin1String("(am|pm)")}},
        {QStringLiteral("h"), {hour24, oneDigit}},
        {QStringLiteral("hap"),
         {hour24 + QLatin1String("(a|p)"), oneDigit + QLatin1String("(a|p)")}},
        {QStringLiteral("hampm"),
         {hour12 + QLatin1String("(am|pm)"), oneDigit + QLatin1String("(am|pm)")}},
        {QStringLiteral("hsampm"),
         {hour12 + QLatin1String(" (am|pm)"), oneDigit + QLatin1String(" (am|pm)")}},
        {QStringLiteral("h:msampm"),
         {hour12 + minute + QLatin1String(" (am|pm)"),
          oneDigit + minute + QLatin1String(" (am|pm)")}},
    };
    return times.value(code);
}

// The first match of the first expression that finds anything.
std::optional<QString> firstMatch(const QStringList &expressions, const QString &text)
{
    for (const QString &pattern : expressions) {
        const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
        if (!expression.isValid())
            continue;
        const QRegularExpressionMatch match = expression.match(text);
        if (match.hasMatch())
            return match.captured(0);
    }
    return std::nullopt;
}

QDateTime todayOrNow()
{
    return JVData::shared().today().value_or(Clock::currentDateTime());
}

int weekdayCodeOf(const QString &abbreviation)
{
    static const QStringList names{
        QStringLiteral("sun"), QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
        QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat")};
    const qsizetype index = names.indexOf(abbreviation);
    return index < 0 ? kSunday : int(index) + 1;
}

// The start date by the new-task defaults, relative to the item's due date.
void applyNewTaskDefaultStart(JVItem &item)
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

} // namespace

SmartAddServices &SmartAddServices::shared()
{
    return registry().get();
}

void SmartAddServices::install(std::shared_ptr<SmartAddServices> services)
{
    registry().install(std::move(services));
}

void DefaultSmartAddServices::smartAddScan(const QString &text, bool allowAtEnd,
                                           const QList<QVariantMap> &rules, const Report &report)
{
    for (const QVariantMap &rule : rules) {
        const std::optional<int> type = ruleInteger(rule, "type");
        const std::optional<int> resultType = ruleInteger(rule, "resultType");
        const std::optional<int> place = rule.contains(QStringLiteral("placeType"))
                                             ? ruleInteger(rule, "placeType")
                                             : std::optional<int>(0);
        if (!type || !resultType || !place || *type < 0 || *type > 3 || *resultType < 0 ||
            *resultType > 10 || *place < 0 || *place > 3)
            continue;
        const QString word = rule.value(QStringLiteral("word")).toString();
        QString searched = text;
        QString m;
        QString value;
        switch (*type) {
        case 0:
            // A rule without a word would cut nothing and match again forever.
            if (word.isEmpty())
                continue;
            m = word.toLower();
            searched = text.toLower();
            break;
        case 1: {
            const std::optional<QString> match =
                firstMatch(codeExpressions(*resultType, word), text);
            if (!match)
                continue;
            m = value = *match;
            break;
        }
        case 2: {
            if ((*resultType != 6 && *resultType != 10) || word.isEmpty())
                continue;
            const std::optional<QString> match = firstMatch({word + QStringLiteral("\\S+")}, text);
            if (!match)
                continue;
            m = value = *match;
            break;
        }
        default:
            continue;
        }

        const QString space = QStringLiteral(" ");
        std::optional<QString> form;
        bool betweenSpaces = false;
        if ((*place == 0 || *place == 3) && searched.contains(space + m + space)) {
            form = space + m + space;
            betweenSpaces = true;
        }
        if ((*place == 0 || *place == 1) && searched.startsWith(m + space))
            form = m + space;
        if ((*place == 0 || *place == 2) && allowAtEnd && searched.endsWith(space + m))
            form = space + m;
        if (form) {
            report(*form, rule, betweenSpaces, value, true);
            return;
        }
    }
    report(QString(), QVariantMap(), false, QString(), false);
}

void DefaultSmartAddServices::applySmartAddResults(const QVariantMap &rule, JVItem &item)
{
    const std::optional<int> resultType = ruleInteger(rule, "resultType");
    if (!resultType)
        return;
    const std::optional<int> type = ruleInteger(rule, "type");
    const QString word = rule.value(QStringLiteral("word")).toString();
    const QString value = rule.value(QStringLiteral("value")).toString();
    const QString result = rule.value(QStringLiteral("result")).toString();
    const QDateTime now = Clock::currentDateTime();
    const QDateTime startOfToday = StoreDates::startOfDay(now);

    switch (*resultType) {
    case 0: { // the day a date code names, this year or next
        if (type != 1 || word.isEmpty() || value.isEmpty())
            return;
        const std::optional<QDateTime> read = DateFormatter::posix(word).dateFromString(value);
        const QDateTime today = todayOrNow();
        if (!read)
            return;
        QDate day(today.toLocalTime().date().year(), read->date().month(), read->date().day());
        if (!day.isValid())
            return;
        if (today.toLocalTime().date() > day)
            day = day.addYears(1);
        applyNewTaskDefaultDue(day.startOfDay(), today, item);
        return;
    }
    case 1: { // a time of day on the due day (or today)
        std::optional<QTime> time;
        if (type == 0)
            time = JVFormatter::timeFromHourString(result);
        else if (type == 1)
            time = JVFormatter::timeFromSmartAddCode(word, value);
        if (!time)
            return;
        const QDateTime day = item.dueDateInt != 0
                                  ? StoreDates::startOfDay(fromReferenceSeconds(item.dueDateInt))
                                  : startOfToday;
        EditTransactionServices::shared().changeDueDate(
            item, StoreDates::addingTimeOfDay(day, *time), true, true);
        applyNewTaskDefaultStart(item);
        return;
    }
    case 2: { // a number of days, weeks, months or years from today
        bool ok = false;
        const int count = result.toInt(&ok, 10);
        const QString unit = rule.value(QStringLiteral("resultUnit")).toString();
        if (!ok)
            return;
        QDate day = startOfToday.date();
        if (unit == QLatin1String("Day"))
            day = day.addDays(count);
        else if (unit == QLatin1String("Week"))
            day = day.addDays(qint64(count) * 7);
        else if (unit == QLatin1String("Month"))
            day = day.addMonths(count);
        else if (unit == QLatin1String("Year"))
            day = day.addYears(count);
        else
            return;
        applyNewTaskDefaultDue(day.startOfDay(), now, item);
        return;
    }
    case 9: { // the coming weekday, one to seven days ahead
        if (!rule.contains(QStringLiteral("result")))
            return;
        const int wanted = weekdayCodeOf(result);
        const int current = weekdayCode(startOfToday.date());
        const int distance = wanted == current  ? 7
                             : current < wanted ? wanted - current
                                                : wanted + 7 - current;
        applyNewTaskDefaultDue(startOfToday.date().addDays(distance).startOfDay(), now, item);
        return;
    }
    case 3:
        EditTransactionServices::shared().changePriority(item, 9);
        return;
    case 4:
        EditTransactionServices::shared().changePriority(item, 5);
        return;
    case 5:
        EditTransactionServices::shared().changePriority(item, 1);
        return;
    case 7: { // an alert at the due date and time
        const qint64 alert = JVEvent::shared().alertDateForDueDate(
            true, false, item.hasTimeAlarm, false, fromReferenceSeconds(item.dueDateInt));
        EditTransactionServices::shared().changeAlertDate(
            item, alert != 0 ? std::optional(fromReferenceSeconds(alert)) : std::nullopt);
        return;
    }
    case 8:
        EditTransactionServices::shared().changeAlertDate(item, std::nullopt);
        return;
    default:
        return;
    }
}

void DefaultSmartAddServices::applyNewTaskDefaultDue(const QDateTime &day,
                                                     const QDateTime &reference, JVItem &item)
{
    QDateTime due = StoreDates::startOfDay(day);
    if (item.dueDateInt != 0) {
        // The found day keeps the time the task already has.
        const QTime time = fromReferenceSeconds(item.dueDateInt).toLocalTime().time();
        due = StoreDates::addingTimeOfDay(due, QTime(time.hour(), time.minute()));
    } else {
        const NewTaskDefaults defaults = NewTaskDefaults::read();
        if (defaults.dueDate != NewTaskDefaults::kNone && defaults.dueTime) {
            due = StoreDates::addingTimeOfDay(due, *defaults.dueTime);
            const QDateTime localReference = reference.toLocalTime();
            if (JVUser::shared().boolValue(SettingsKey::v3NewTaskContextualTime) &&
                defaults.dueTimeText != QLatin1String("00:00") && due.date() == Clock::today() &&
                due < localReference)
                due = StoreDates::nextFullHour(localReference);
        }
    }
    EditTransactionServices::shared().changeDueDate(item, due, true, true);
    applyNewTaskDefaultStart(item);
}

} // namespace jv
