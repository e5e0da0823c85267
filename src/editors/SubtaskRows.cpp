// SPDX-License-Identifier: GPL-3.0-or-later

#include "SubtaskRows.h"

#include <algorithm>

namespace jv {

void SubtaskRows::setSubtasks(const QList<Subtask> &all)
{
    m_all = all;
    rebuild();
}

// Rebuilding also drops rows that were completed by toggle and had stayed visible until now.
void SubtaskRows::setHideCompleted(bool hide)
{
    m_hideCompleted = hide;
    rebuild();
}

void SubtaskRows::rebuild()
{
    // Indices are collected in ascending order. With open, completed, open and hiding on, the
    // result is {0, 2}.
    m_shown.clear();
    for (int i = 0; i < m_all.size(); ++i) {
        if (!m_hideCompleted || !m_all.at(i).completed)
            m_shown << i;
    }
}

QList<Subtask> SubtaskRows::shown() const
{
    QList<Subtask> rows;
    for (const int index : m_shown)
        rows << m_all.at(index);
    return rows;
}

bool SubtaskRows::toggle(int row)
{
    if (!isValidRow(row))
        return false;
    // The row is mapped to its entry in the full list, and m_shown is left alone, so the row
    // numbers the caller holds stay valid.
    Subtask &subtask = m_all[m_shown.at(row)];
    subtask.completed = !subtask.completed;
    return true;
}

SubtaskRows::Rename SubtaskRows::rename(int row, const QString &title)
{
    if (!isValidRow(row) || atRow(row).title == title)
        return Rename::Unchanged;
    if (!title.isEmpty()) {
        m_all[m_shown.at(row)].title = title;
        return Rename::Renamed;
    }
    removeRows({row});
    return Rename::Deleted;
}

bool SubtaskRows::removeRows(QList<int> rows)
{
    // Rows are turned into indices of the full list before anything is removed, because each
    // removal shifts the rows. Unknown and repeated rows drop out here.
    QList<int> indices;
    for (const int row : rows) {
        if (isValidRow(row) && !indices.contains(m_shown.at(row)))
            indices << m_shown.at(row);
    }
    if (indices.isEmpty())
        return false;
    // Going from the highest index down keeps the indices still to be removed correct.
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    for (const int index : indices) {
        m_all.removeAt(index);
        m_shown.removeAll(index);
        // Entries behind the removed one moved up by one: with m_shown {0, 2, 3}, removing index 2
        // leaves {0, 3}, which becomes {0, 2}.
        for (int &shown : m_shown) {
            if (shown > index)
                --shown;
        }
    }
    return true;
}

bool SubtaskRows::add(const QString &title)
{
    if (title.isEmpty())
        return false;
    m_all.append(Subtask(title, false));
    // The new entry has the highest index, so m_shown stays in ascending order.
    m_shown << int(m_all.size() - 1);
    return true;
}

QStringList SubtaskRows::pastedLines(const QString &text)
{
    QStringList lines;
    QString normalised = text;
    // Windows and lone carriage-return line ends become newlines first. "a\r\n \tb \r" yields "a"
    // and "b"; spaces inside a line are kept.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QString line : normalised.split(QLatin1Char('\n'))) {
        qsizetype first = 0;
        while (first < line.size() &&
               (line.at(first) == QLatin1Char(' ') || line.at(first) == QLatin1Char('\t')))
            ++first;
        qsizetype last = line.size();
        while (last > first &&
               (line.at(last - 1) == QLatin1Char(' ') || line.at(last - 1) == QLatin1Char('\t')))
            --last;
        line = line.mid(first, last - first);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

int SubtaskRows::paste(const QString &text)
{
    const QStringList lines = pastedLines(text);
    for (const QString &line : lines)
        add(line);
    // pastedLines returns no empty line, so each add succeeds and the line count is the number
    // added.
    return int(lines.size());
}

bool SubtaskRows::move(QList<int> rows, int target)
{
    const int count = shownCount();
    if (target < 0 || target > count)
        return false;
    QList<int> dragged;
    for (const int row : rows) {
        if (isValidRow(row) && !dragged.contains(row))
            dragged << row;
    }
    if (dragged.isEmpty())
        return false;
    std::sort(dragged.begin(), dragged.end());
    // The new order of the shown rows: the others with the dragged block at the gap.
    QList<int> order;
    // Becomes the number of undragged rows before the gap. With four rows, {0, 2} dragged to gap
    // 3: the others are {1, 3}, insertAt is 1, and the order becomes 1, 0, 2, 3.
    int insertAt = 0;
    for (int row = 0; row < count; ++row) {
        if (row == target)
            insertAt = int(order.size());
        if (!dragged.contains(row))
            order << row;
    }
    // The loop stops before row equals count, so the gap after the last row is handled here.
    if (target == count)
        insertAt = int(order.size());
    for (int i = 0; i < dragged.size(); ++i)
        order.insert(insertAt + i, dragged.at(i));
    // The saved list after a reorder: the hidden (completed) subtasks first, in their order,
    // then the shown rows in their new order.
    QList<Subtask> all;
    for (int i = 0; i < m_all.size(); ++i)
        if (!m_shown.contains(i))
            all << m_all.at(i);
    const int hidden = int(all.size());
    for (const int row : order)
        all << m_all.at(m_shown.at(row));
    // The shown rows now fill the end of the list: two hidden and three shown give {2, 3, 4}.
    QList<int> places;
    for (int i = 0; i < count; ++i)
        places << hidden + i;
    // The full lists are compared, so a block dropped where it was still counts as a move if the
    // hidden entries had to go to the front.
    if (all == m_all)
        return false;
    m_all = all;
    m_shown = places;
    return true;
}

bool SubtaskRows::allCompleted() const
{
    // all_of is true for an empty range, hence the first test. Hidden subtasks count as well.
    return !m_all.isEmpty() &&
           std::all_of(m_all.cbegin(), m_all.cend(), [](const Subtask &s) { return s.completed; });
}

} // namespace jv
