// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace jv::calstore {

// Moves files and folders into the user's trash (the freedesktop trash: "files/" holds the
// moved entries, "info/NAME.trashinfo" their original path and deletion date), so a deleted
// calendar can be restored from any file manager. Nothing is ever removed for good here.
class Trash
{
public:
    // `trashFolder` defaults to the user's trash (jv::Paths::trashFolder()).
    explicit Trash(QString trashFolder = {});

    struct Result
    {
        bool ok = false;
        QString error;
        // Where the entry now lives inside the trash.
        QString trashedPath;
    };

    // Moves `path` (a file or a whole folder) into the trash by renaming it. A trash on another
    // file system than `path` is reported as an error: the entry is not copied.
    Result moveToTrash(const QString &path) const;

    QString folder() const { return m_folder; }

private:
    QString m_folder;
};

} // namespace jv::calstore
