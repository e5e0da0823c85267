// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/AttachmentFolders.h"

#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "sync/SettingsSync.h"
#include "sync/SyncFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

namespace jv {

namespace {

// Keeps one folder per item under a root and, for deleted items, under a holding root. The object
// stores only these two paths, so the disk is the real state. Moving, holding and restoring first
// check that the source lies inside its root and then share moveFolder, which falls back on
// copyTree when a plain rename fails. Changes on disk do not reach the item lists by themselves:
// the caller has to call publish afterwards.
bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo &entry :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // Only real folders and regular files are copied: never a link, never a FIFO or a
        // device (which could hold the copy forever), never through a link at the target.
        if (entry.isSymLink() || (!entry.isDir() && !entry.isFile()))
            continue;
        // Folders recurse and files are copied one at a time. The first failure ends the whole
        // copy and leaves what was copied so far; the caller clears it away.
        if (entry.isDir() ? !copyTree(entry.filePath(), target)
                          : !AtomicFile::replaceWithCopy(target, entry.filePath()).ok())
            return false;
    }
    return true;
}

} // namespace

AttachmentFolders::AttachmentFolders()
    : AttachmentFolders(defaultRoot(), defaultHoldRoot())
{}

AttachmentFolders::AttachmentFolders(QString root, QString holdRoot)
    : m_root(std::move(root))
    , m_holdRoot(std::move(holdRoot))
{}

QString AttachmentFolders::defaultRoot()
{
    return SyncFolder::activeAttachments();
}

QString AttachmentFolders::defaultHoldRoot()
{
    return SyncFolder::heldAttachments();
}

QString AttachmentFolders::folderName(const QString &identifier)
{
    return SyncFolder::safeComponent(identifier);
}

bool AttachmentFolders::liesInside(const QString &folder, const QString &path)
{
    return SyncFolder::liesInside(folder, path);
}

QString AttachmentFolders::folderFor(const QString &identifier) const
{
    return m_root + QLatin1Char('/') + folderName(identifier);
}

QStringList AttachmentFolders::previewPaths(const QString &identifier,
                                            const QStringList &stored) const
{
    QStringList folders = {folderFor(identifier)};
    if (const std::optional<QString> container = SyncFolder::containerAttachments())
        folders << *container + QLatin1Char('/') + folderName(identifier);
    QStringList paths;
    for (const QString &entry : stored) {
        for (const QString &folder : folders) {
            // An absolute entry is tested as it stands against each folder, while a name such as
            // "a.png" is first resolved inside the folder being tried.
            const QString path =
                QFileInfo(entry).isAbsolute() ? entry : folder + QLatin1Char('/') + entry;
            if (liesInside(folder, path)) {
                paths << path;
                // The first folder that matches wins, so a file present in both is listed once.
                break;
            }
        }
    }
    return paths;
}

QString AttachmentFolders::heldFolderFor(const QString &identifier) const
{
    return m_holdRoot + QLatin1Char('/') + folderName(identifier);
}

QStringList AttachmentFolders::files(const QString &identifier) const
{
    const QString folder = folderFor(identifier);
    // This is also the way out for an item without attachments, since a folder that does not exist
    // lies inside nothing.
    if (!liesInside(m_root, folder))
        return {};
    QStringList result;
    const QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files, QDir::Name))
        result << entry.absoluteFilePath();
    return result;
}

std::optional<QString> AttachmentFolders::add(const QString &identifier, const QString &source,
                                              QString *error) const
{
    const QFileInfo info(source);
    if (!info.isFile()) {
        if (error)
            *error = QCoreApplication::translate("AttachmentFolders", "The file %1 cannot be read.")
                         .arg(source);
        return std::nullopt;
    }
    const QString folder = folderFor(identifier);
    // The folder has to be created before it is tested, because liesInside is false for a path
    // that does not exist.
    if (!Paths::ensureFolder(folder) || !liesInside(m_root, folder)) {
        if (error)
            *error = QCoreApplication::translate("AttachmentFolders",
                                                 "The attachments folder %1 cannot be written.")
                         .arg(folder);
        return std::nullopt;
    }
    // The file's own name, made one component again (a name cannot hold "/").
    QString name = info.fileName();
    // files() lists without hidden entries, so a copy with a leading dot would not show up there:
    // ".note" is stored as "_note".
    if (name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    QString target = folder + QLatin1Char('/') + name;
    // A name taken by anything, a link to nowhere too.
    const auto taken = [](const QString &path) {
        const QFileInfo found(path);
        return found.exists() || found.isSymLink();
    };
    // The number goes before the last suffix and starts at 2: with "plan.pdf" taken, "plan 2.pdf"
    // is tried, then "plan 3.pdf".
    for (int n = 2; taken(target); ++n)
        target = folder + QLatin1Char('/') + info.completeBaseName() + QLatin1Char(' ') +
                 QString::number(n) +
                 (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix());
    // The chosen file itself, also when it was chosen by a link; the copy is a new file of its
    // own in the attachments folder, which the sync folder shares with other computers.
    if (!AtomicFile::replaceWithCopy(target, info.canonicalFilePath(), m_root).ok()) {
        if (error)
            *error = QCoreApplication::translate("AttachmentFolders",
                                                 "The file %1 could not be copied to %2.")
                         .arg(source, folder);
        return std::nullopt;
    }
    return target;
}

bool AttachmentFolders::removeFile(const QString &identifier, const QString &path) const
{
    const QString folder = folderFor(identifier);
    // Two tests are needed: the item's folder could itself be a link leading out of the root, and
    // the path could lead out of the folder.
    if (!liesInside(m_root, folder) || !liesInside(folder, path))
        return false;
    const QFileInfo info(QFileInfo(path).canonicalFilePath());
    // A link is refused because the canonical path is what gets removed: that would delete the
    // file behind the link instead of the link.
    if (!info.isFile() || QFileInfo(path).isSymLink())
        return false;
    return QFile::remove(info.filePath());
}

bool AttachmentFolders::removeAll(const QString &identifier) const
{
    const QString folder = folderFor(identifier);
    // The canonical parent must be the root itself. liesInside would also accept a folder nested
    // deeper, and the removal below is recursive.
    if (QFileInfo(folder).isSymLink() || !liesInside(m_root, folder) ||
        QFileInfo(QFileInfo(folder).canonicalFilePath()).dir().canonicalPath() !=
            QFileInfo(m_root).canonicalFilePath())
        return false;
    return QDir(QFileInfo(folder).canonicalFilePath()).removeRecursively();
}

bool AttachmentFolders::moveFolder(const QString &from, const QString &to) const
{
    // A missing source must be found here, before the next step clears the target; otherwise a
    // failed move would cost the files already there.
    if (QFileInfo(from).isSymLink() || !QFileInfo(from).isDir())
        return false;
    // The move replaces an existing target and does not merge with it, so holding the same
    // identifier twice keeps only the later folder.
    if (QFileInfo::exists(to) && !QDir(to).removeRecursively())
        return false;
    // A rename needs the parent to exist. purgeHeld removes the holding root itself, so the first
    // hold after it creates that folder again.
    if (!Paths::ensureFolder(QFileInfo(to).absolutePath()))
        return false;
    if (QDir().rename(from, to))
        return true;
    // Another file system: copy, then remove the original.
    if (!copyTree(from, to)) {
        // The partial copy is dropped, and the original has not been touched at this point.
        QDir(to).removeRecursively();
        return false;
    }
    return QDir(from).removeRecursively();
}

bool AttachmentFolders::move(const QString &from, const QString &to) const
{
    // Equal folder names must stop here: moveFolder clears its target before renaming, and the
    // target would then be the source.
    if (folderName(from) == folderName(to) || !liesInside(m_root, folderFor(from)))
        return false;
    return moveFolder(folderFor(from), folderFor(to));
}

bool AttachmentFolders::hold(const QString &identifier) const
{
    if (!liesInside(m_root, folderFor(identifier)))
        return false;
    return moveFolder(folderFor(identifier), heldFolderFor(identifier));
}

bool AttachmentFolders::restore(const QString &heldIdentifier, const QString &identifier) const
{
    const QString held = heldFolderFor(heldIdentifier);
    if (!liesInside(m_holdRoot, held))
        return false;
    return moveFolder(held, folderFor(identifier));
}

void AttachmentFolders::purgeHeld() const
{
    // The holding root goes as a whole, but a link standing in its place is left alone.
    if (QFileInfo(m_holdRoot).isDir() && !QFileInfo(m_holdRoot).isSymLink())
        QDir(m_holdRoot).removeRecursively();
}

void AttachmentFolders::publish(JVData &data, const QString &identifier) const
{
    if (m_root == SyncFolder::localAttachments() ||
        m_root == SyncFolder::containerAttachments().value_or(QString())) {
        // The program's own folders: the index of both is built again.
        SettingsSync::shared().syncAttachments();
        return;
    }
    // For other roots the list is read from disk again, so an identifier whose folder was moved
    // away gets an empty list.
    const QStringList paths = files(identifier);
    data.setAttachments(identifier, paths);
    // The setting is stored as one map, so the entries of all items are written along with the
    // changed one; writing just one would drop the rest.
    QVariantMap stored;
    const QMap<QString, QStringList> &all = data.attachmentsData();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        stored.insert(it.key(), it.value());
    JVUser::shared().setValue(SettingsKey::attachmentsData, stored);
}

} // namespace jv
