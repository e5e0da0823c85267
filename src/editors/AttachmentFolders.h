// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

class JVData;

// The attachment files of items: one folder per item inside the attachments folder, named by a
// safe form of the item's external identifier. Identifiers come from synced files, so a name is
// used only when it is one plain path component; anything else ("../..", "a/b", NUL, a leading
// dot) is replaced by a hash. Nothing is removed unless its canonical path lies inside the
// item's own folder.
//
// A deleted task's folder is moved into a holding folder instead of being removed, so that
// undoing the deletion brings the files back; `purgeHeld` empties it once no undo can reach it.
class AttachmentFolders
{
public:
    // The local attachments folder ("Attachments" in the documents folder) and the holding
    // folder for deleted items (in the cache folder).
    AttachmentFolders();
    AttachmentFolders(QString root, QString holdRoot);

    static QString defaultRoot();
    static QString defaultHoldRoot();

    // One path component for the identifier: itself when it is plain, else "x-" plus a hash.
    static QString folderName(const QString &identifier);
    // True when `path` exists and its canonical path lies strictly inside `folder` (canonical).
    static bool liesInside(const QString &folder, const QString &path);

    QString root() const { return m_root; }
    QString folderFor(const QString &identifier) const;

    // The item's files, by name, as absolute paths; empty when there is no folder.
    QStringList files(const QString &identifier) const;
    // The files a preview of the item may show, from its stored attachment names (or absolute
    // paths) in their order: each taken from the item's folder here, else from its folder in the
    // sync folder's attachments while the sync folder is usable; a name that resolves to no file
    // inside either folder is left out.
    QStringList previewPaths(const QString &identifier, const QStringList &stored) const;

    // Copies `source` into the item's folder (a free name when one is taken); the new path,
    // or none with `error` set.
    std::optional<QString> add(const QString &identifier, const QString &source,
                               QString *error = nullptr) const;
    // Removes one file of the item; false (and nothing removed) when the path is not a file
    // inside the item's folder.
    bool removeFile(const QString &identifier, const QString &path) const;
    // Removes the item's whole folder; false when there is none or it is not where it belongs.
    bool removeAll(const QString &identifier) const;

    // Moves the item's folder to a new identifier (a new task received its real identifier).
    bool move(const QString &from, const QString &to) const;
    // Moves the item's folder into the holding folder; false when it has none.
    bool hold(const QString &identifier) const;
    // Brings a held folder back under a (maybe new) identifier.
    bool restore(const QString &heldIdentifier, const QString &identifier) const;
    // Removes every held folder.
    void purgeHeld() const;

    // Lists the item's files in the attachment list of `data` and the stored
    // "attachmentsData".
    void publish(JVData &data, const QString &identifier) const;

private:
    QString heldFolderFor(const QString &identifier) const;
    bool moveFolder(const QString &from, const QString &to) const;

    QString m_root;
    QString m_holdRoot;
};

} // namespace jv
