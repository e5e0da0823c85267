#include "RuleValues.h"

#include "model/JVUserValues.h"

namespace jv::RuleValue {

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

} // namespace jv::RuleValue
