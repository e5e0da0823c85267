// SPDX-License-Identifier: GPL-3.0-or-later

#include "RuleValues.h"

#include "model/JVUserValues.h"

namespace jv::RuleValue {

// Reads rule values by checking the stored type before converting, since `QVariant` would
// otherwise turn the text "true" into a true Boolean; `scheduledPeriod` builds on these readers.
bool flag(const QVariantMap &rule, const char *key)
{
    const QVariant value = rule.value(QLatin1String(key));
    return value.typeId() == QMetaType::Bool && value.toBool();
}

std::optional<qint64> integer(const QVariantMap &rule, const char *key)
{
    return SettingsValue::integer(rule.value(QLatin1String(key)));
}

std::optional<QString> text(const QVariantMap &rule, const char *key)
{
    const QVariant value = rule.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<double> number(const QVariant &value)
{
    if (SettingsValue::isInteger(value))
        return double(value.toLongLong());
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return value.toDouble();
    return std::nullopt;
}

ScheduledPeriod scheduledPeriod(const QVariantMap &rule)
{
    ScheduledPeriod result;
    if (flag(rule, "today"))
        result.period = Period::Today;
    if (flag(rule, "tomorrow"))
        result.period = Period::Tomorrow;
    // Zero days is skipped and leaves an earlier choice standing, while zero weeks below is
    // accepted. With "today" true and "ndays" 3 the result is `Days` with count 3.
    if (const std::optional<qint64> days = integer(rule, "ndays"); days && *days != 0) {
        result.period = Period::Days;
        result.count = *days;
    }
    if (const std::optional<qint64> weeks = integer(rule, "nweeks")) {
        result.period = Period::Weeks;
        result.count = *weeks;
    }
    // Only the period is replaced; a count read above stays in the result and means nothing for
    // `Overdue`.
    if (flag(rule, "overdue"))
        result.period = Period::Overdue;
    return result;
}

} // namespace jv::RuleValue
