// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/CalendarDescription.h"
#include "model/JVUserValues.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Strict reads and writes of the tables kept under the list keys of the shared suite: a table
// counts only when every entry has the expected kind.
namespace jv::ListKeyValues {

// A dictionary of texts, or none when any value is something else.
inline std::optional<QMap<QString, QString>> textMap(const QVariant &value)
{
    if (!SettingsValue::isMap(value))
        return std::nullopt;
    QMap<QString, QString> texts;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!SettingsValue::isText(it.value()))
            return std::nullopt;
        texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

// A dictionary of dictionaries of texts, or none when any entry is something else.
inline std::optional<QMap<QString, CalendarDescription>> descriptionMap(const QVariant &value)
{
    if (!SettingsValue::isMap(value))
        return std::nullopt;
    QMap<QString, CalendarDescription> descriptions;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const std::optional<QMap<QString, QString>> description = textMap(it.value());
        if (!description)
            return std::nullopt;
        descriptions.insert(it.key(), *description);
    }
    return descriptions;
}

inline QVariantMap variantMap(const QMap<QString, QString> &map)
{
    QVariantMap result;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

inline QVariantMap variantMap(const QMap<QString, CalendarDescription> &map)
{
    QVariantMap result;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.insert(it.key(), variantMap(it.value()));
    return result;
}

} // namespace jv::ListKeyValues
