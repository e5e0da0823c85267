// SPDX-License-Identifier: GPL-3.0-or-later

#include "RuleTexts.h"

#include "compute/RuleValues.h"

#include <QCoreApplication>
#include <QStringList>

namespace jv {

namespace {

// Turns a rule's key-value map into the title and detail line shown for it. The type number picks
// the title and then the branch that builds the detail; scheduled and completed rules have their
// own helpers, the others are phrased in place. Fixed phrases are looked up for translation first
// and numbers filled in afterwards, while the user's own words and times are joined on unchanged.
// A missing value shortens the line or falls back to a general phrase, and the rule itself is only
// read.
QString text(const char *source)
{
    return QCoreApplication::translate("Jorvane", source);
}

// Tests the stored type, not the value: a key stored as false passes, while a missing key yields
// an invalid QVariant and fails, as does the number 1.
bool isBoolean(const QVariantMap &rule, const char *key)
{
    return rule.value(QLatin1String(key)).typeId() == QMetaType::Bool;
}

// " (7)" after a scheduled rule's range when it keeps only the first tasks.
QString countSuffix(const QVariantMap &rule)
{
    const std::optional<qint64> count = RuleValue::integer(rule, "count");
    return count ? QStringLiteral(" (") + QString::number(*count) + QLatin1Char(')') : QString();
}

// "Today: 09:00 ~ 12:00" when the rule keeps a time window, else the day alone.
QString dayWithWindow(const QVariantMap &rule, const char *day)
{
    const std::optional<QString> start = RuleValue::text(rule, "startTime");
    const std::optional<QString> end = RuleValue::text(rule, "endTime");
    QString line = text(day);
    // Both ends are needed; with just one stored, the day stands alone. The times appear as the
    // stored text, without parsing.
    if (start && end)
        line += QStringLiteral(": ") + *start + QStringLiteral(" ~ ") + *end;
    return line;
}

// Appends a phrase for each range key present, then the count. Untranslated, "not" with ndays 3
// and count 7 gives "! Within 3 days (7)".
QString scheduledDetail(const QVariantMap &rule)
{
    const QString inverted = QStringLiteral("! ");
    QString detail = RuleValue::flag(rule, "not") ? inverted : QString();
    if (RuleValue::flag(rule, "today"))
        detail += dayWithWindow(rule, "Today");
    if (RuleValue::flag(rule, "tomorrow"))
        detail += dayWithWindow(rule, "Tomorrow");
    // Zero days adds nothing, so a rule holding just ndays 0 ends up as "Scheduled Tasks Only".
    if (const std::optional<qint64> days = RuleValue::integer(rule, "ndays"); days && *days != 0)
        detail += text("Within %1 days").arg(*days);
    if (const std::optional<qint64> weeks = RuleValue::integer(rule, "nweeks"))
        detail += text("Within %1 weeks").arg(*weeks);
    if (RuleValue::flag(rule, "overdue"))
        detail += text("Overdue");
    // Must run after the range keys and before the count is added. A detail that is still just the
    // "! " mark means "not" without a range, which is the same as having no due date; a count
    // already appended would make both comparisons fail.
    if (detail.isEmpty())
        detail = text("Scheduled Tasks Only");
    else if (detail == inverted)
        detail = text("Tasks without Due Date Only");
    return detail + countSuffix(rule);
}

// Each match replaces the range instead of adding to it: the last flag set in table order wins,
// and a number of days overrides them all. So today with ndays 7 and count 10 gives "7 Days, 10
// Recently Completed Tasks".
QString completedDetail(const QVariantMap &rule)
{
    QString range;
    const std::pair<const char *, const char *> keys[] = {
        {"today", "Today"},        {"yesterday", "Yesterday"},  {"thisweek", "This Week"},
        {"lastweek", "Last Week"}, {"thismonth", "This Month"}, {"lastmonth", "Last Month"}};
    for (const auto &[key, title] : keys) {
        if (RuleValue::flag(rule, key))
            range = text(title);
    }
    if (const std::optional<qint64> days = RuleValue::integer(rule, "ndays"))
        range = *days == 1 ? text("1 Day") : text("%1 Days").arg(*days);
    const std::optional<qint64> count = RuleValue::integer(rule, "count");
    if (!count)
        return range.isEmpty() ? text("All") : range;
    if (*count < 1)
        return range;
    const QString counted = text("%1 Recently Completed Tasks").arg(*count);
    return range.isEmpty() ? counted : range + QStringLiteral(", ") + counted;
}

// Takes both phrases whole, so each is translated as a sentence of its own.
QString withOrWithout(const QVariantMap &rule, const char *with, const char *without)
{
    return RuleValue::flag(rule, "not") ? text(without) : text(with);
}

} // namespace

QString RuleTexts::filterTypeTitle(int type)
{
    static const char *const titles[] = {"Undated",  "Scheduled", "Recurring",  "Location",
                                         "Recent",   "Alert",     "Tag",        "Priorities",
                                         "Subtasks", "Completed", "Attachments"};
    // 10 is the last index of the table above. A new type needs its title there, this bound and
    // the one in filterDescription raised, and a case in that switch.
    if (type < 0 || type > 10)
        return {};
    return text(titles[type]);
}

RuleTexts::Description RuleTexts::filterDescription(const QVariantMap &rule)
{
    const std::optional<qint64> type = RuleValue::integer(rule, "type");
    // The range is checked on the 64-bit value, before the cast to int: 4294967296 would narrow to
    // 0 and pass for "Undated".
    if (!type || *type < 0 || *type > 10)
        return {};
    Description description{filterTypeTitle(int(*type)), {}};
    switch (*type) {
    case 0:
        description.detail = text("Tasks without Due Date Only");
        break;
    case 1:
        description.detail = scheduledDetail(rule);
        break;
    case 2:
        description.detail =
            withOrWithout(rule, "Recurring Tasks Only", "Not Recurring Tasks Only");
        break;
    case 3:
        // The place goes into the title because the detail is taken up by whether the rule is
        // inverted.
        if (const std::optional<QString> place = RuleValue::text(rule, "title"))
            description.title += QStringLiteral(": ") + *place;
        description.detail =
            withOrWithout(rule, "Location-based Tasks Only", "Not Location-based Tasks Only");
        break;
    case 4:
        if (const std::optional<qint64> count = RuleValue::integer(rule, "count"))
            description.detail = text("%1 Recently Added Tasks").arg(*count);
        break;
    case 5:
        description.detail =
            withOrWithout(rule, "Tasks with Time-based Alert", "Tasks without Time-based Alert");
        break;
    case 6:
        // The words are joined on, not passed through arg(), so a "%1" typed by the user is shown
        // as typed.
        if (const std::optional<QString> words = RuleValue::text(rule, "text"))
            description.detail =
                withOrWithout(rule, "Include Tasks with Text", "Exclude Tasks with Text") +
                QStringLiteral(": ") + *words;
        break;
    case 7: {
        // Every level the rule names counts, whatever its value.
        const std::pair<const char *, const char *> levels[] = {
            {"normal", " \u2022 "}, {"low", " ! "}, {"mid", " !! "}, {"high", " !!! "}};
        // The table's order sets the order of the marks, whatever the order of the rule's keys.
        // fromUtf8 is needed for the bullet, which Latin-1 lacks.
        for (const auto &[key, mark] : levels) {
            if (isBoolean(rule, key))
                description.detail += QString::fromUtf8(mark);
        }
        break;
    }
    case 8:
        description.detail = withOrWithout(rule, "Tasks with subtasks", "Tasks without subtasks");
        break;
    case 9:
        description.detail = completedDetail(rule);
        break;
    case 10:
        description.detail =
            (RuleValue::flag(rule, "not") ? text("Tasks without %1") : text("Tasks with %1"))
                .arg(text("Attachments"));
        break;
    }
    return description;
}

RuleTexts::Description RuleTexts::textFilterDescription(const QVariantMap &rule)
{
    // A missing type is turned away here too, since an empty optional compares unequal to any
    // number.
    if (RuleValue::integer(rule, "type") != 6)
        return {};
    const std::optional<QString> words = RuleValue::text(rule, "text");
    if (!words)
        return {text("Text"), {}};
    return {text("Text"), (RuleValue::flag(rule, "not") ? text("Exclude") : text("Include")) +
                              QStringLiteral(": ") + *words};
}

} // namespace jv
