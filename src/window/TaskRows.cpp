// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskRows.h"

#include <algorithm>

namespace jv {

// Lays the sections out as consecutive table rows once, then answers lookups from two parallel
// arrays: the item count and the first row of each section. A section with n items takes 1 + n
// rows; an absent one takes none and shares its start with the section after it. With a memo row
// and the counts 2, absent, 1, the starts are 1, 4, 4 and the table has 6 rows.
TaskRows::TaskRows(bool hasListMemo, const QStringList &sortedSections,
                   const QHash<QString, int> &itemCounts)
    : m_hasListMemo(hasListMemo)
    , m_sortedSections(sortedSections)
{
    int row = hasListMemo ? 1 : 0;
    m_counts.reserve(sortedSections.size());
    m_starts.reserve(sortedSections.size());
    for (const QString &title : sortedSections) {
        const auto it = itemCounts.constFind(title);
        const int count = it == itemCounts.cend() ? -1 : std::max(0, *it);
        m_counts.append(count);
        m_starts.append(row);
        row += count < 0 ? 0 : 1 + count;
    }
    m_rowCount = row;
}

int TaskRows::itemCount(int section) const
{
    if (section < 0 || section >= m_counts.size())
        return 0;
    return std::max(0, m_counts.at(section));
}

RowPosition TaskRows::sectionAndRowForRow(int row) const
{
    if (row < hasListMemo() || row >= m_rowCount)
        return {};
    // The last section that starts at or before the row and has rows.
    auto it = std::upper_bound(m_starts.cbegin(), m_starts.cend(), row);
    // The starts never decrease, so the section before the first larger start holds the row: with
    // starts 1, 4, 4, row 5 gives section 2, row 1 within it.
    int section = int(it - m_starts.cbegin()) - 1;
    while (section > 0 && m_counts.at(section) < 0)
        --section;
    if (section < 0)
        return {};
    return {section, row - m_starts.at(section)};
}

int TaskRows::rowOfSectionTitle(const QString &title) const
{
    const qsizetype index = m_sortedSections.indexOf(title);
    if (index < 0)
        return -1;
    if (index == 0)
        return 0;
    return m_starts.at(index);
}

int TaskRows::rowOfItem(int section, int position) const
{
    // An absent section has the count -1, so no position passes this test.
    if (section < 0 || section >= m_counts.size() || position < 0 ||
        position >= m_counts.at(section))
        return -1;
    return m_starts.at(section) + 1 + position;
}

} // namespace jv
