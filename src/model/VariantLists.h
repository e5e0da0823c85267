// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Lists of plain values as the property-list arrays the settings store.

#include <QList>
#include <QVariant>
#include <QVariantList>

namespace jv {

template<typename T>
QVariantList toVariantList(const QList<T> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const T &value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

} // namespace jv
