// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/SavedLocation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace jv {

// The saved locations, "v3Locations" in the shared settings: at most 30 entries, titles made
// unique by appending " 2" until no entry has them, kept in the user's order. Entries this
// program cannot read are kept as they are. Every change is written whole, and uploaded with
// the settings category "others" when "v3AutoSync" is on.
class SavedLocations
{
public:
    static constexpr int maximum = 30;

    enum class AddResult { Added, LimitReached, NothingToAdd };

    // The stored array, or none when "v3Locations" is not an array.
    static std::optional<SavedLocations> load();
    // The stored array, empty when absent.
    static SavedLocations loadOrEmpty();

    // `name` with " 2" appended while some entry's title equals it (the scan starts again
    // from the first entry after each append).
    static QString uniqueTitle(const QString &name, const QVariantList &entries);

    int count() const { return int(m_entries.size()); }
    const QVariantList &entries() const { return m_entries; }
    // The title of every entry ("" for one without a text title), in order.
    QStringList titles() const;
    std::optional<SavedLocation> at(int row) const;

    // Adds an entry under a unique form of its title and saves; refused at 30 entries and for
    // an empty name.
    AddResult add(SavedLocation location);
    // Renames the entry; nothing for an empty text, the same title, or a row outside.
    bool rename(int row, const QString &name);
    bool remove(int row);
    // Moves the dragged rows to the drop row `dropRow` (between rows), as the list's drop does;
    // rows outside the list are skipped.
    void reorder(const QList<int> &sourceRows, int dropRow);

    // Writes the whole array and asks for the upload when "v3AutoSync" is on.
    void save() const;

private:
    QVariantList m_entries;
};

} // namespace jv
