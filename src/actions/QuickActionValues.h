// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVUserValues.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace jv::QuickActionValues {

// The lenient readers of quick-action records: a key that is missing or holds a value of
// another type gives none.

inline std::optional<qint64> intOf(const QVariantMap &map, const char *key)
{
    return SettingsValue::integer(map.value(QLatin1String(key)));
}

inline std::optional<QString> textOf(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    if (!SettingsValue::isText(value))
        return std::nullopt;
    return value.toString();
}

inline std::optional<bool> boolOf(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

inline std::optional<QStringList> textsOf(const QVariantMap &map, const char *key)
{
    return SettingsValue::textList(map.value(QLatin1String(key)));
}

inline std::optional<QVariantMap> mapOf(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    if (!SettingsValue::isMap(value))
        return std::nullopt;
    return value.toMap();
}

// An array of dictionaries; none when the value is no array or holds anything else.
inline std::optional<QList<QVariantMap>> stepsOf(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<QVariantMap> steps;
    const QVariantList elements = value.toList();
    for (const QVariant &element : elements) {
        if (!SettingsValue::isMap(element))
            return std::nullopt;
        steps.append(element.toMap());
    }
    return steps;
}

} // namespace jv::QuickActionValues
