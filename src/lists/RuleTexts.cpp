#include "RuleTexts.h"

#include "compute/RuleValues.h"

#include <QCoreApplication>
#include <QStringList>

namespace jv {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("Jorvane", source);
}

QString countText(const QVariantMap &rule, std::optional<qint64> fallback)
{
    const std::optional<qint64> count = RuleValue::integer(rule, "count");
    const std::optional<qint64> shown = count && *count >= 1 ? count : fallback;
    if (!shown)
        return {};
    return text("Count") + QStringLiteral(": ") + QString::number(*shown);
}

QString scheduledRange(const QVariantMap &rule)
{
    const RuleValue::ScheduledPeriod period = RuleValue::scheduledPeriod(rule);
    switch (period.period) {
    case RuleValue::Period::None:
        return text("All");
    case RuleValue::Period::Today:
        return text("Today");
    case RuleValue::Period::Tomorrow:
        return text("Tomorrow");
    case RuleValue::Period::Days:
        return text("Within %1 days").arg(period.count);
    case RuleValue::Period::Weeks:
        return text("Within %1 weeks").arg(period.count);
    case RuleValue::Period::Overdue:
        return text("Overdue");
    }
    return {};
}

QString completedRange(const QVariantMap &rule)
{
    QString range = text("All");
    const std::pair<const char *, const char *> keys[] = {
        {"today", "Today"},        {"yesterday", "Yesterday"},  {"thisweek", "This Week"},
        {"lastweek", "Last Week"}, {"thismonth", "This Month"}, {"lastmonth", "Last Month"}};
    for (const auto &[key, title] : keys) {
        if (RuleValue::flag(rule, key))
            range = text(title);
    }
    if (const std::optional<qint64> days = RuleValue::integer(rule, "ndays"))
        range = text("Within %1 days").arg(*days);
    return range;
}

QString joinedParts(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(QStringLiteral(", "));
}

QString inverted(const QVariantMap &rule)
{
    return RuleValue::flag(rule, "not") ? text("Invert") : QString();
}

} // namespace

QString RuleTexts::filterTypeTitle(int type)
{
    static const char *const titles[] = {"Undated",  "Scheduled", "Recurring",  "Location",
                                         "Recent",   "Alert",     "Tag",        "Priorities",
                                         "Subtasks", "Completed", "Attachments"};
    if (type < 0 || type > 10)
        return {};
    return text(titles[type]);
}

RuleTexts::Description RuleTexts::filterDescription(const QVariantMap &rule)
{
    const int type = int(RuleValue::integer(rule, "type").value_or(-1));
    Description description{filterTypeTitle(type), {}};
    switch (type) {
    case 0:
        description.detail = text("Tasks without a due date");
        break;
    case 1: {
        QString window;
        const std::optional<QString> start = RuleValue::text(rule, "startTime");
        const std::optional<QString> end = RuleValue::text(rule, "endTime");
        if (start && end)
            window = *start + QStringLiteral(" - ") + *end;
        description.detail = joinedParts(
            {scheduledRange(rule), window, countText(rule, std::nullopt),
             RuleValue::flag(rule, "due") ? text("Ignore Start Date") : QString(), inverted(rule)});
        break;
    }
    case 3:
        description.detail = joinedParts(
            {RuleValue::text(rule, "title").value_or(text("Any location")), inverted(rule)});
        break;
    case 4:
        description.detail = countText(rule, 10);
        break;
    case 6: {
        const QString words = RuleValue::text(rule, "text").value_or(QString());
        description.detail = (RuleValue::flag(rule, "not") ? text("Exclude") : text("Include")) +
                             QStringLiteral(": ") + words;
        break;
    }
    case 7: {
        QStringList marks;
        const std::pair<const char *, const char *> classes[] = {
            {"normal", "\u2022"}, {"low", "!"}, {"mid", "!!"}, {"high", "!!!"}};
        for (const auto &[key, mark] : classes) {
            if (RuleValue::flag(rule, key))
                marks.append(QString::fromUtf8(mark));
        }
        description.detail = marks.isEmpty() ? text("None") : marks.join(QStringLiteral(" "));
        break;
    }
    case 9:
        description.detail = joinedParts({completedRange(rule), countText(rule, std::nullopt)});
        break;
    case 2:
    case 5:
    case 8:
    case 10:
        description.detail = RuleValue::flag(rule, "not") ? text("Without") : text("With");
        break;
    default:
        break;
    }
    return description;
}

RuleTexts::Description RuleTexts::textFilterDescription(const QVariantMap &rule)
{
    const QString words = RuleValue::text(rule, "text").value_or(QString());
    return {text("Text"), (RuleValue::flag(rule, "not") ? text("Exclude") : text("Include")) +
                              QStringLiteral(": ") + words};
}

} // namespace jv
