// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Strict reads of stored property-list values: a value counts only when it has the expected
// kind, so a wrongly typed setting reads as absent instead of being converted.
namespace jv::SettingsValue {

inline bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

inline std::optional<qint64> integer(const QVariant &value)
{
    if (!isInteger(value))
        return std::nullopt;
    return value.toLongLong();
}

inline bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

inline bool isMap(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap;
}

inline bool isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

// A list holding only texts, or none.
inline std::optional<QStringList> textList(const QVariant &value)
{
    if (!isList(value))
        return std::nullopt;
    QStringList texts;
    const QVariantList elements = value.toList();
    for (const QVariant &element : elements) {
        if (!isText(element))
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

// A list holding only integers, or none.
inline std::optional<QList<qint64>> integerList(const QVariant &value)
{
    if (!isList(value))
        return std::nullopt;
    QList<qint64> numbers;
    const QVariantList elements = value.toList();
    for (const QVariant &element : elements) {
        const std::optional<qint64> number = integer(element);
        if (!number)
            return std::nullopt;
        numbers.append(*number);
    }
    return numbers;
}

// A list holding only dictionaries, or none.
inline std::optional<QList<QVariantMap>> mapList(const QVariant &value)
{
    if (!isList(value))
        return std::nullopt;
    QList<QVariantMap> maps;
    const QVariantList elements = value.toList();
    for (const QVariant &element : elements) {
        if (!isMap(element))
            return std::nullopt;
        maps.append(element.toMap());
    }
    return maps;
}

// The integer entries of a dictionary; other entries are left out.
inline QMap<QString, qint64> integerEntries(const QVariantMap &map)
{
    QMap<QString, qint64> integers;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (const std::optional<qint64> number = integer(it.value()))
            integers.insert(it.key(), *number);
    }
    return integers;
}

} // namespace jv::SettingsValue
