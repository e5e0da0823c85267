// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/SavedLocations.h"

#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "model/SyncServices.h"

#include <QVariantMap>

namespace jv {

namespace {

// Keeps an ordered list of saved places as one array in the shared settings. An object holds its
// own copy taken by `load`; `add`, `rename`, `remove` and `reorder` change that copy and then call
// `save`, which replaces the whole stored array. Calls refused for their arguments return before
// anything is changed or written.
SettingsKey locationsKey()
{
    return SettingsKey::v3Locations;
}

} // namespace

std::optional<SavedLocations> SavedLocations::load()
{
    const QVariant stored = JVUser::shared().object(locationsKey());
    // A list made up of strings only may come back as a string list, so both types count as an
    // array; `toList` brings them to one form.
    if (stored.typeId() != QMetaType::QVariantList && stored.typeId() != QMetaType::QStringList)
        return std::nullopt;
    SavedLocations locations;
    locations.m_entries = stored.toList();
    return locations;
}

SavedLocations SavedLocations::loadOrEmpty()
{
    return load().value_or(SavedLocations());
}

// With "Home" and "Home 2" present, "Home" becomes "Home 2" and then "Home 2 2". The loop ends
// because the name grows each time and the entries are finite. Titles that are not text are not
// compared.
QString SavedLocations::uniqueTitle(const QString &name, const QVariantList &entries)
{
    QString result = name;
    bool found = true;
    while (found) {
        found = false;
        for (const QVariant &entry : entries) {
            if (entry.typeId() == QMetaType::QVariantMap &&
                entry.toMap().value(QStringLiteral("title")).toString() == result &&
                entry.toMap().value(QStringLiteral("title")).typeId() == QMetaType::QString) {
                result += QStringLiteral(" 2");
                found = true;
                break;
            }
        }
    }
    return result;
}

// An unreadable entry still gets an empty title, so that positions here match the rows taken by
// `at`, `rename` and `remove`.
QStringList SavedLocations::titles() const
{
    QStringList result;
    for (const QVariant &entry : m_entries) {
        const QVariant title = entry.typeId() == QMetaType::QVariantMap
                                   ? entry.toMap().value(QStringLiteral("title"))
                                   : QVariant();
        result << (title.typeId() == QMetaType::QString ? title.toString() : QString());
    }
    return result;
}

std::optional<SavedLocation> SavedLocations::at(int row) const
{
    if (row < 0 || row >= m_entries.size())
        return std::nullopt;
    return SavedLocation::fromValue(m_entries.at(row));
}

SavedLocations::AddResult SavedLocations::add(SavedLocation location)
{
    // The limit is tested before the title, so a full list answers `LimitReached` even for an
    // empty one.
    if (m_entries.size() >= maximum)
        return AddResult::LimitReached;
    if (location.title.isEmpty())
        return AddResult::NothingToAdd;
    location.title = uniqueTitle(location.title, m_entries);
    m_entries.append(location.toMap());
    save();
    return AddResult::Added;
}

bool SavedLocations::rename(int row, const QString &name)
{
    if (row < 0 || row >= m_entries.size() || name.isEmpty() ||
        m_entries.at(row).typeId() != QMetaType::QVariantMap)
        return false;
    QVariantMap entry = m_entries.at(row).toMap();
    // The entry is itself among those `uniqueTitle` scans, so without this test renaming "Home" to
    // "Home" would give "Home 2".
    if (entry.value(QStringLiteral("title")).toString() == name)
        return false;
    // Only the title is replaced; the other values of the entry stay.
    entry.insert(QStringLiteral("title"), uniqueTitle(name, m_entries));
    m_entries[row] = entry;
    save();
    return true;
}

bool SavedLocations::remove(int row)
{
    if (row < 0 || row >= m_entries.size())
        return false;
    m_entries.removeAt(row);
    save();
    return true;
}

// Moves the rows one at a time and corrects for the shifts this causes, which relies on
// `sourceRows` being ascending. With A B C D, dropping rows 0 and 1 at 3 gives B C A D, then C A B
// D.
void SavedLocations::reorder(const QList<int> &sourceRows, int dropRow)
{
    const int size = int(m_entries.size());
    if (dropRow < 0 || dropRow > size)
        return;
    int aboveOffset = 0;
    int belowOffset = 0;
    for (const int source : sourceRows) {
        if (source < 0 || source >= size)
            continue;
        if (source < dropRow) {
            // Each row already moved down from above the drop point has shifted the remaining ones
            // up by one.
            const int from = source + aboveOffset;
            if (from < 0 || from >= size)
                continue;
            // Taking the row out moves the drop point up by one, hence `dropRow - 1`.
            m_entries.move(from, dropRow - 1);
            --aboveOffset;
        } else {
            // Rows from below line up after one another: dropping rows 2 and 3 at 1 puts them at 1
            // and 2.
            const int to = std::min(dropRow + belowOffset, size - 1);
            m_entries.move(source, to);
            ++belowOffset;
        }
    }
    save();
}

void SavedLocations::save() const
{
    JVUser::shared().setValue(locationsKey(), m_entries);
    if (JVUser::shared().boolValue(SettingsKey::v3AutoSync))
        SyncServices::shared().uploadOthers();
}

} // namespace jv
