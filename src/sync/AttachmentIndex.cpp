// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/AttachmentIndex.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace jv::AttachmentIndex {

namespace {

// Scans base folders into one map from a task folder's name to the paths of its entries. rebuild
// passes the same map to addBase for the sync folder's base, if there is one, and then for the
// local base, so the later scan wins where both hold a name.
void addBase(const QString &base, Index &index)
{
    const QFileInfo baseInfo(base);
    if (!baseInfo.isDir() || baseInfo.isSymLink())
        return;
    const QDir dir(base);
    for (const QFileInfo &folder : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder.isSymLink())
            continue;
        QList<std::pair<QDateTime, QString>> entries;
        const QDir taskDir(folder.absoluteFilePath());
        for (const QFileInfo &entry :
             taskDir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            if (entry.isSymLink() || entry.fileName().startsWith(QLatin1Char('.')))
                continue;
            QDateTime modified = entry.lastModified();
            // An entry without a valid time is dated 1970, so it sorts ahead of later ones.
            if (!modified.isValid())
                modified = QDateTime::fromSecsSinceEpoch(0);
            entries.append({modified, entry.absoluteFilePath()});
        }
        // Entries with equal times keep the listing's order.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList paths;
        for (const auto &entry : entries)
            paths.append(entry.second);
        // An empty task folder still gets a key, with an empty list.
        index.insert(folder.fileName(), paths);
    }
}

} // namespace

Index rebuild(const std::optional<QString> &containerBase, const QString &localBase)
{
    Index index;
    if (containerBase)
        addBase(*containerBase, index);
    // Must come second: insert replaces the whole list, it does not join the two.
    addBase(localBase, index);
    return index;
}

} // namespace jv::AttachmentIndex
