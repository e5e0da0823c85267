// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/CalendarColorCache.h"

#include "itemstore/ContainerFiles.h"
#include "itemstore/ItemStoreLog.h"
#include "itemstore/JVData.h"
#include "model/ColorUtils.h"

namespace jv {

// Moves calendar colours between the container file and JVData's two tables: the live one and the
// saved one. Loading replaces the saved table with the file's; saving lays the live colours over
// the saved table and writes the result. The union starts from the saved table and not from the
// file, so a load has to come first for the file's other colours to survive a save.
void loadCalendarColorCache()
{
    const std::optional<QString> path = ContainerFiles::filePath(ContainerFiles::kCalendarCache);
    if (!path)
        return;
    QString error;
    const std::optional<QByteArray> data = ContainerFiles::read(*path, &error);
    if (!data) {
        // A read that gives neither data nor an error text is passed over silently.
        if (!error.isEmpty())
            qCWarning(lcItemStore).noquote() << error;
        return;
    }
    if (const auto colors = ContainerFiles::colorsFromArchive(*data))
        JVData::shared().setDiskCachedCalendarColor(*colors);
}

void saveCalendarColorCache()
{
    JVData &data = JVData::shared();
    const QHash<QString, QColor> &live = data.cachedCalendarColor();
    if (live.isEmpty())
        return;
    // The sizes have to match too: 3 live colours against 5 saved ones are written even when those
    // 3 agree.
    if (colorCachesSimilar(live, data.diskCachedCalendarColor()))
        return;
    const std::optional<QString> folder = ContainerFiles::dataFolder();
    if (!folder)
        return;
    QHash<QString, QColor> merged = data.diskCachedCalendarColor();
    // insert replaces, so a live colour wins over the saved one of the same key, while keys found
    // only in the saved table stay.
    for (auto it = live.cbegin(); it != live.cend(); ++it)
        merged.insert(it.key(), it.value());
    data.setDiskCachedCalendarColor(merged);
    // A failure here is only logged; the write below is still tried and reports its own error.
    if (const auto error = ContainerFiles::makeFolder(*folder))
        qCWarning(lcItemStore).noquote() << *error;
    const QByteArray archive = ContainerFiles::archiveColors(merged);
    if (archive.isEmpty())
        return;
    const QString path = *folder + QLatin1Char('/') + ContainerFiles::kCalendarCache;
    if (const auto error = ContainerFiles::writeAtomically(path, archive))
        qCWarning(lcItemStore).noquote() << *error;
}

bool colorCachesSimilar(const QHash<QString, QColor> &inMemory,
                        const QHash<QString, QColor> &onDisk)
{
    // With equal sizes, finding each in-memory key on disk proves that both tables have the same
    // keys, so the disk table needs no walk of its own.
    if (inMemory.size() != onDisk.size())
        return false;
    for (auto it = inMemory.cbegin(); it != inMemory.cend(); ++it) {
        const auto disk = onDisk.constFind(it.key());
        if (disk == onDisk.cend())
            return false;
        const QString memoryHash = hashString(it.value());
        const QString diskHash = hashString(*disk);
        // A colour without a hash text counts as different, which leads to a save rather than a
        // skipped one.
        if (memoryHash.isEmpty() || diskHash.isEmpty() || !hexColorsSimilar(memoryHash, diskHash))
            return false;
    }
    return true;
}

} // namespace jv
