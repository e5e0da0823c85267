// SPDX-License-Identifier: GPL-3.0-or-later

#include "ModelUtils.h"

#include <QCoreApplication>

#include <algorithm>

namespace jv {

namespace {

// Compares property values by content where their stored types may differ, and holds two small
// text helpers. valuesEqual sorts a pair into numbers, dictionaries, arrays or the rest, and calls
// itself or dictionariesEqual for nested values, to any depth. Booleans count as numbers, so true
// equals 1 and 1.0.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isArray(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
}

} // namespace

QString localized(const char *text)
{
    return QCoreApplication::translate("Jorvane", text);
}

bool containsIgnoringCase(const QString &haystack, const QString &needle)
{
    // An empty needle matches nothing here, whereas contains() alone would find it in every text.
    return !needle.isEmpty() && haystack.contains(needle, Qt::CaseInsensitive);
}

bool valuesEqual(const QVariant &a, const QVariant &b)
{
    if (isNumber(a) && isNumber(b)) {
        if (isFloating(a) || isFloating(b))
            return a.toDouble() == b.toDouble();
        if (a.typeId() == QMetaType::ULongLong || b.typeId() == QMetaType::ULongLong)
            return a.toULongLong() == b.toULongLong() && a.toLongLong() == b.toLongLong();
        return a.toLongLong() == b.toLongLong();
    }
    if (a.typeId() == QMetaType::QVariantMap && b.typeId() == QMetaType::QVariantMap)
        return dictionariesEqual(a.toMap(), b.toMap());
    // A QStringList and a QVariantList with the same texts are equal, whichever of the two types
    // holds them.
    if (isArray(a) && isArray(b)) {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        // Given both ends, std::equal returns false for arrays of different length.
        return std::equal(x.cbegin(), x.cend(), y.cbegin(), y.cend(), valuesEqual);
    }
    // The type test keeps the text "1" apart from the number 1.
    return a.typeId() == b.typeId() && a == b;
}

bool dictionariesEqual(const QVariantMap &a, const QVariantMap &b)
{
    if (a.size() != b.size())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto other = b.constFind(it.key());
        // With equal sizes, finding each key of `a` in `b` proves the key sets the same.
        if (other == b.cend() || !valuesEqual(it.value(), other.value()))
            return false;
    }
    return true;
}

bool dictionaryArraysEqual(const QList<QVariantMap> &a, const QList<QVariantMap> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!dictionariesEqual(a[i], b[i]))
            return false;
    }
    return true;
}

} // namespace jv
