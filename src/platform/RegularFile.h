// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading a file another program may have put in our way (a synced folder, a folder shared by
// several programs). Only a regular file is read: a link is not followed, a device or a FIFO is
// not read, and opening never waits (a FIFO without a writer cannot hold the reader). The size
// bound holds for what is read, not for what the file says about itself (a device says 0).
namespace jv::RegularFile {

struct Content
{
    std::optional<QByteArray> data; // none: missing or refused
    bool missing = false;           // there is no file of that name
    QString error;                  // why a present file was refused, naming it; empty otherwise
};

Content read(const QString &path, qint64 maxBytes);

// Whether `error` about `path` is to be told: true the first time, false while the same file
// keeps failing the same way; a success (an empty error) makes the next failure told again.
// Several threads may ask.
bool firstTelling(const QString &path, const QString &error);

} // namespace jv::RegularFile
