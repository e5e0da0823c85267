// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace jv {

// The system's own small JSON files (the Today page's day files, the running focus period and
// the focus records): one JSON object each, written compact in UTF-8 and replaced atomically.
namespace JsonFiles {

// The object in the file. None when the file is missing, unreadable (`error` set), not JSON or
// not an object (`error` empty: such files count as no file, silently).
std::optional<QVariantMap> readObject(const QString &path, QString *error);
// Writes the object to the file, creating its folder; the error text on failure.
std::optional<QString> writeObject(const QString &path, const QVariantMap &object);

} // namespace JsonFiles
} // namespace jv
