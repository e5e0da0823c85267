// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace jv {

// Where the settings sync keeps its files: the sync folder (Paths::syncFolder(), which a sync
// tool keeps in step with the user's other computers), its "Documents" folder with the
// settings files in "Documents/Settings" and the attachment folders in "Documents/Attachments",
// and the local attachments folder used while attachments are not synced.
//
// Without a usable sync folder (missing, not a folder, not writable) the settings sync is off:
// nothing is read or written and no folder is created.
namespace SyncFolder {

// The sync folder when it is usable.
std::optional<QString> usable();
// Its "Documents/Settings" folder (not created).
std::optional<QString> settingsFolder();
// The file of a settings category ("lists" gives ".../Documents/Settings/lists.plist").
std::optional<QString> settingsFile(const QString &category);

// The attachments folder inside the sync folder, when the folder is usable.
std::optional<QString> containerAttachments();
// The local attachments folder (under the program's local documents folder).
QString localAttachments();
// The holding folder for the attachments of deleted tasks (until undo can no longer reach
// them).
QString heldAttachments();
// The folder new attachments go to: the sync folder's while "syncAttachments" is on and the
// sync folder is usable, else the local one.
QString activeAttachments();

// One safe path component for an identifier that may come from a synced file: the identifier
// itself when it is plain (letters, digits, "-", "_", ".", "@", "+", no leading ".", at most
// 200 characters), else "x-" and a hash of it. Never "/", "\", "..", NUL or a hidden name.
QString safeComponent(const QString &identifier);
// True when `path` exists and its canonical path lies strictly inside the canonical `folder`.
bool liesInside(const QString &folder, const QString &path);

} // namespace SyncFolder
} // namespace jv
