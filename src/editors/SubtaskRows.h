// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/Subtask.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace jv {

// The subtasks of the task the detail editor shows: the full list that is saved into the task,
// and the shown rows (all of them, or the open ones while completed subtasks are hidden). Each
// shown row knows its entry of the full list, so two subtasks of the same title are never
// mistaken for each other.
class SubtaskRows
{
public:
    void setSubtasks(const QList<Subtask> &all);
    void setHideCompleted(bool hide);
    bool hideCompleted() const { return m_hideCompleted; }

    const QList<Subtask> &all() const { return m_all; }
    QList<Subtask> shown() const;
    int shownCount() const { return int(m_shown.size()); }
    bool isValidRow(int row) const { return row >= 0 && row < m_shown.size(); }
    const Subtask &atRow(int row) const { return m_all.at(m_shown.at(row)); }

    // Flips the row's completion; it stays shown until the list is rebuilt. False for a row
    // that is not there.
    bool toggle(int row);
    enum class Rename { Unchanged, Renamed, Deleted };
    // An empty title deletes the subtask; its own title changes nothing.
    Rename rename(int row, const QString &title);
    // Removes the subtasks of the rows; false when none of them was there.
    bool removeRows(QList<int> rows);
    // Appends an open subtask (shown at once); false for an empty title.
    bool add(const QString &title);
    // The lines of pasted text, each trimmed of spaces and tabs, empty ones dropped.
    static QStringList pastedLines(const QString &text);
    // Appends one open subtask per line; the number added.
    int paste(const QString &text);
    // Moves the rows as one block to the gap before `target` (0 to the row count), keeping
    // their order. Hidden subtasks come first in the full list, in their order. Rows that are not
    // there are ignored; false when nothing moved.
    bool move(QList<int> rows, int target);
    // Every subtask is completed (and there is one).
    bool allCompleted() const;

private:
    void rebuild();

    QList<Subtask> m_all;
    QList<int> m_shown; // indices into m_all
    bool m_hideCompleted = false;
};

} // namespace jv
