// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCborValue>
#include <QVariant>

#include <optional>

namespace jv {

// Property-list values as the settings and the keyed archives hold them, in one canonical QVariant
// form: bool, qlonglong (64-bit integer), double, QString, QByteArray (data), QDateTime (date),
// QVariantList (array) and QVariantMap (dictionary with string keys) of these. There is no null.
namespace DefaultsPropertyList {

// The value in canonical form: other integer types widen to qlonglong (an unsigned value above
// the 64-bit range becomes a double), float to double, string lists to arrays, hashes to maps.
// Nothing for a value that is no property list (invalid, null, invalid date, any other type),
// also when only one element deep inside is not.
std::optional<QVariant> normalized(const QVariant &value);

// The CBOR form of a canonical value; dates are written in UTC.
QCborValue toCbor(const QVariant &value);
// The same, encoded. Linear in the size of the value also for large dictionaries (building a
// QCborMap is not: each insertion searches the keys before it).
QByteArray encode(const QVariant &value);

// The canonical value of encoded CBOR; nothing unless data is exactly one property list.
std::optional<QVariant> decode(const QByteArray &data);

// The canonical value of a CBOR value, dates in local time. Nothing when any part of it is not a
// property list (null, undefined, simple values, other tags, maps with keys that are not text).
std::optional<QVariant> fromCbor(const QCborValue &value);

} // namespace DefaultsPropertyList
} // namespace jv
