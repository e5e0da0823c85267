// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace jv {

// XML property lists, version 1.0, for the settings files that other computers read: bool
// (<true/>, <false/>), integer, real, string, data (base64), date (ISO 8601 in UTC, whole
// seconds, ending in "Z"), array and dict. Values are the canonical forms of
// DefaultsPropertyList.h.
//
// The files come from other computers and sync tools, so reading trusts nothing: documents
// above kMaxBytes, nesting deeper than kMaxDepth, a DTD other than the property list's own,
// unknown elements, dictionaries with a key but no value, or numbers that do not parse are
// refused as a whole.
namespace PropertyListXml {

inline constexpr qsizetype kMaxBytes = 32 * 1024 * 1024;
inline constexpr int kMaxDepth = 32;

// The document for `value`; empty when the value is no property list.
QByteArray write(const QVariant &value);

// The value of a document, or none with `error` set.
std::optional<QVariant> read(const QByteArray &data, QString *error = nullptr);

} // namespace PropertyListXml
} // namespace jv
