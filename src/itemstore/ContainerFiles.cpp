// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ContainerFiles.h"

#include "platform/AtomicFile.h"
#include "platform/KeyedArchive.h"
#include "platform/MemoryTuning.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

#include <QCborStreamWriter>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace jv::ContainerFiles {

namespace {

// These names are stored in the archives, and the two map readers below ask for exactly these
// classes and keys. Renaming one makes files already on disk read as nothing.
const QString kListItemsClass = QStringLiteral("ListItems");
const QString kColorClass = QStringLiteral("CalendarColor");
const QString kIdentifier = QStringLiteral("identifier");
const QString kItems = QStringLiteral("items");

// The bound that read() sets is applied again when decoding, because the decoders take bytes from
// a caller and cannot know whether they came through read().
KeyedArchiveLimits limits()
{
    KeyedArchiveLimits limits;
    limits.maxBytes = kMaxFileSize;
    return limits;
}

} // namespace

std::optional<QString> dataFolder()
{
    const QString group = Paths::appGroupFolder();
    if (!QFileInfo(group).isDir() && !Paths::ensureFolder(group))
        return std::nullopt;
    return Paths::containerDataFolder();
}

std::optional<QString> filePath(const QString &name)
{
    const std::optional<QString> folder = dataFolder();
    if (!folder)
        return std::nullopt;
    return *folder + QLatin1Char('/') + name;
}

std::optional<QString> writeAtomically(const QString &path, const QByteArray &data)
{
    // Other programs and computers write the app-group and sync folders: a link or a special
    // file where the file belongs, or a folder of it that is a link, is left alone and the
    // write fails (AtomicFile::replace never writes through a link, nor beside its target).
    QString inside;
    // The slash belongs to the comparison so that only whole folder names match: with a root
    // "/a/group", the path "/a/group/data/tasks" lies inside and "/a/group-old/tasks" does not. A
    // path under neither root leaves `inside` empty.
    for (const QString &root : {Paths::appGroupFolder(), Paths::syncFolder()}) {
        if (path.startsWith(root + QLatin1Char('/'))) {
            inside = root;
            break;
        }
    }
    const FileResult result = AtomicFile::replace(path, data, inside);
    // The returned value is the error, so none means success: a caller that tests the result like
    // a bool tests for failure.
    if (!result.ok())
        return result.description;
    return std::nullopt;
}

std::optional<QByteArray> read(const QString &path, QString *error)
{
    if (error)
        error->clear();
    // Other programs share the folder: only a regular file is read, never a link, a device or
    // a FIFO, and never more than the limit whatever the file says of its size.
    RegularFile::Content content = RegularFile::read(path, kMaxFileSize);
    // firstTelling stands first in the condition, so it is called even when the caller passed no
    // `error`.
    if (RegularFile::firstTelling(path, content.error) && error)
        *error = content.error;
    // A member of a local object is not moved on return by itself; without the explicit move the
    // optional would be copied.
    return std::move(content.data);
}

std::optional<QString> makeFolder(const QString &path)
{
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return std::nullopt;
    return QStringLiteral("The folder %1 could not be created").arg(path);
}

void releaseFreeMemory()
{
    MemoryTuning::releaseFreeMemory();
}

std::optional<QString> remove(const QString &path)
{
    QFile file(path);
    // A file that does not exist counts as removed, so a second call for the same path succeeds
    // too.
    if (!file.exists() || file.remove())
        return std::nullopt;
    return file.errorString();
}

QByteArray archiveItems(const QList<JVItem> &items)
{
    return KeyedArchiver::archiveArray(items);
}

std::optional<QList<JVItem>> itemsFromArchive(const QByteArray &data, bool inParts)
{
    KeyedArchiveLimits readLimits = limits();
    readLimits.readInParts = inParts;
    return KeyedUnarchiver::unarchiveArray<JVItem>(data, readLimits);
}

QStringList sortedKeys(const ItemsByList &map)
{
    // The order of a QHash can differ between runs; sorting makes equal maps give the same order
    // of records. QString compares by code unit, not by language, so "B" comes before "a".
    QStringList keys = map.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

QByteArray archiveItemsByList(const ItemsByList &map)
{
    // One list's record is encoded and written at a time: the encoded values of every list at
    // once would be several times the size of the tasks.
    QByteArray data;
    QCborStreamWriter writer(&data);
    // The array's length is written ahead of its records, so the loop must write exactly
    // map.size() of them. Skipping a list inside the loop, an empty one for instance, would leave
    // a malformed archive.
    writer.startArray(quint64(map.size()));
    for (const QString &key : sortedKeys(map)) {
        KeyedArchiver record(kListItemsClass);
        record.encodeString(kIdentifier, key);
        record.encodeRecordArray(kItems, map.constFind(key).value());
        record.writeTo(writer);
    }
    writer.endArray();
    return data;
}

std::optional<ItemsByList> itemsByListFromArchive(const QByteArray &data)
{
    const auto records = KeyedUnarchiver::openArray(data, {kListItemsClass}, limits());
    if (!records)
        return std::nullopt;
    ItemsByList map;
    for (const KeyedUnarchiver &record : *records) {
        const std::optional<QString> identifier = record.decodeString(kIdentifier);
        const std::optional<QList<JVItem>> items = record.decodeRecordArray<JVItem>(kItems);
        // One unreadable record discards the whole map, so a caller never takes a partly read file
        // for the full set of lists. If an identifier occurs twice, the later record wins.
        if (!identifier || !items)
            return std::nullopt;
        map.insert(*identifier, *items);
    }
    return map;
}

QByteArray archiveColors(const QHash<QString, QColor> &colors)
{
    QList<KeyedArchiver> records;
    records.reserve(colors.size());
    for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
        // Colours of other models, such as HSV, are converted once before the four components are
        // read. Extended RGB stays as it is, since its components may lie outside 0 to 1 and
        // toRgb() would not keep them. An invalid colour is passed on unconverted.
        const QColor color = it.value().isValid() && it.value().spec() != QColor::ExtendedRgb
                                 ? it.value().toRgb()
                                 : it.value();
        KeyedArchiver record(kColorClass);
        record.encodeString(kIdentifier, it.key());
        record.encodeDouble(QStringLiteral("red"), color.redF());
        record.encodeDouble(QStringLiteral("green"), color.greenF());
        record.encodeDouble(QStringLiteral("blue"), color.blueF());
        record.encodeDouble(QStringLiteral("alpha"), color.alphaF());
        records.append(record);
    }
    return KeyedArchiver::archiveArray(records);
}

std::optional<QHash<QString, QColor>> colorsFromArchive(const QByteArray &data)
{
    const auto records = KeyedUnarchiver::openArray(data, {kColorClass}, limits());
    if (!records)
        return std::nullopt;
    QHash<QString, QColor> colors;
    for (const KeyedUnarchiver &record : *records) {
        const std::optional<QString> identifier = record.decodeString(kIdentifier);
        const std::optional<double> red = record.decodeDouble(QStringLiteral("red"));
        const std::optional<double> green = record.decodeDouble(QStringLiteral("green"));
        const std::optional<double> blue = record.decodeDouble(QStringLiteral("blue"));
        const std::optional<double> alpha = record.decodeDouble(QStringLiteral("alpha"));
        // As with the list map, one missing component drops the whole table, not just that colour.
        if (!identifier || !red || !green || !blue || !alpha)
            return std::nullopt;
        // A red, green or blue outside 0 to 1 comes back as an extended RGB colour, which matches
        // what archiveColors leaves unconverted.
        colors.insert(*identifier,
                      QColor::fromRgbF(float(*red), float(*green), float(*blue), float(*alpha)));
    }
    return colors;
}

} // namespace jv::ContainerFiles
