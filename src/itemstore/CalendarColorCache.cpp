#include "itemstore/CalendarColorCache.h"

#include "itemstore/ContainerFiles.h"
#include "itemstore/JVData.h"
#include "model/ColorUtils.h"

namespace jv {

void loadCalendarColorCache()
{
    const std::optional<QString> path = ContainerFiles::filePath(ContainerFiles::kCalendarCache);
    if (!path)
        return;
    QString error;
    const std::optional<QByteArray> data = ContainerFiles::read(*path, &error);
    if (!data) {
        if (!error.isEmpty())
            qWarning("item store: %s", qUtf8Printable(error));
        return;
    }
    if (const auto colors = ContainerFiles::colorsFromArchive(*data))
        JVData::shared().diskCachedCalendarColor = *colors;
}

void saveCalendarColorCache()
{
    JVData &data = JVData::shared();
    if (data.cachedCalendarColor.isEmpty())
        return;
    if (colorCachesSimilar(data.cachedCalendarColor, data.diskCachedCalendarColor))
        return;
    const std::optional<QString> folder = ContainerFiles::dataFolder();
    if (!folder)
        return;
    for (auto it = data.cachedCalendarColor.cbegin(); it != data.cachedCalendarColor.cend(); ++it)
        data.diskCachedCalendarColor.insert(it.key(), it.value());
    if (const auto error = ContainerFiles::makeFolder(*folder))
        qWarning("item store: %s", qUtf8Printable(*error));
    const QByteArray archive = ContainerFiles::archiveColors(data.diskCachedCalendarColor);
    if (archive.isEmpty())
        return;
    const QString path = *folder + QLatin1Char('/') + ContainerFiles::kCalendarCache;
    if (const auto error = ContainerFiles::writeAtomically(path, archive))
        qWarning("item store: %s", qUtf8Printable(*error));
}

bool colorCachesSimilar(const QHash<QString, QColor> &inMemory,
                        const QHash<QString, QColor> &onDisk)
{
    if (inMemory.size() != onDisk.size())
        return false;
    for (auto it = inMemory.cbegin(); it != inMemory.cend(); ++it) {
        const auto disk = onDisk.constFind(it.key());
        if (disk == onDisk.cend())
            return false;
        const QString memoryHash = hashString(it.value());
        const QString diskHash = hashString(*disk);
        if (memoryHash.isEmpty() || diskHash.isEmpty() || !hexColorsSimilar(memoryHash, diskHash))
            return false;
    }
    return true;
}

} // namespace jv
