// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace jv {

// Where a table row of the task list stands: the index of its section in the sorted section
// titles and its row within that section (0 the header, k the item k - 1).
struct RowPosition
{
    int section = 0;
    int rowInSection = 0;
    friend bool operator==(const RowPosition &, const RowPosition &) = default;
};

// The row map of the task list: an optional list-memo row first, then for every section title
// a header row followed by the section's items. A title without an entry in the sections has no
// rows at all. Built once per refresh; lookups are logarithmic in the number of sections, so a
// list of 10,000 tasks maps a row without walking it.
class TaskRows
{
public:
    TaskRows() = default;
    // `itemCounts`: the number of items of each title; a title missing there has no rows.
    TaskRows(bool hasListMemo, const QStringList &sortedSections,
             const QHash<QString, int> &itemCounts);

    int hasListMemo() const { return m_hasListMemo ? 1 : 0; }
    int rowCount() const { return m_rowCount; }
    int sectionCount() const { return int(m_sortedSections.size()); }
    // Item rows of the section (0 for one without rows).
    int itemCount(int section) const;

    // The section and the row within it; the memo row and any row outside the table read as
    // (0, 0), like the first header.
    RowPosition sectionAndRowForRow(int row) const;
    // The row of the section's header; the first title gives 0 (the top of the table, memo row
    // included); -1 for an unknown title.
    int rowOfSectionTitle(const QString &title) const;
    // The table row of the item at `position` within `section`; -1 when there is none.
    int rowOfItem(int section, int position) const;
    bool isMemoRow(int row) const { return m_hasListMemo && row == 0; }

private:
    bool m_hasListMemo = false;
    QStringList m_sortedSections;
    QList<int> m_counts; // item count per section; -1: the section has no rows
    QList<int> m_starts; // first table row of each section
    int m_rowCount = 0;
};

} // namespace jv
