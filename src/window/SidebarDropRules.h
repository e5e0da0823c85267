// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"
#include "model/Subtask.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

// What the lists sidebar accepts when something is dragged over it, and what a drop does to
// the rows and to the dropped tasks. Drags carry the program's private types, accepted only
// from this process: a sidebar row ("application/x-jorvane.list", the row index as decimal
// text), tasks ("application/x-jorvane.task", a CBOR array of maps {"identifier"}) and
// subtasks ("application/x-jorvane.subtask", a CBOR array of maps {"title", "identifier"}).
namespace SidebarDropRules {

inline constexpr const char *kListMimeType = "application/x-jorvane.list";
inline constexpr const char *kTaskMimeType = "application/x-jorvane.task";
inline constexpr const char *kSubtaskMimeType = "application/x-jorvane.subtask";

// The drag operations, with the values the stored drag settings use.
enum class Operation { None = 0, Link = 2, Generic = 4, Move = 16 };

// The answer for a drag whose data carries exactly `types`, over the row `target` (none:
// between rows). Tasks go on a reminder list or a list with a text or priority rule; subtasks
// too unless subtask drops are switched off; anything else is a row drag, which goes between
// rows only.
Operation validate(const QStringList &types, const List *target, bool subtaskDropsOff);

// Whether one of the list's rules is a text rule (6) or a priority rule (7).
bool hasTextOrPriorityRule(const List &list);

// What a task dropped on a smart list takes from its rules: the last priority a priority rule
// asks for (1 high, 5 medium, 9 low, 0 none) and the texts of the text rules that are not
// negated, each followed by one space.
struct DropValues
{
    std::optional<int> priority;
    QString tagText;
    bool isEmpty() const { return !priority && tagText.isEmpty(); }
};
DropValues listDropValues(const List &list);

// The rows after the dragged rows were dropped before row `dropRow` (the row count: after the
// last). Indices are taken in the order given; one that does not name a row any more is
// skipped. Rows A B C D with B and C dropped before row 4 give A D B C.
template<typename T>
QList<T> reordered(const QList<T> &rows, const QList<int> &dragged, int dropRow)
{
    QList<T> result = rows;
    int removalOffset = 0;
    int insertionOffset = 0;
    for (int index : dragged) {
        if (index < 0 || index >= result.size())
            continue;
        if (index < dropRow) {
            const int from = index + removalOffset;
            if (from < 0 || from >= result.size() || dropRow - 1 >= result.size())
                continue;
            result.move(from, dropRow - 1);
            --removalOffset;
        } else {
            const int to = dropRow + insertionOffset;
            if (to < 0 || to >= result.size())
                continue;
            result.move(index, to);
            ++insertionOffset;
        }
    }
    return result;
}

// The subtasks left after the dropped titles were taken out: for each title, the first
// remaining subtask of exactly that title.
QList<Subtask> remainingSubtasks(const QList<Subtask> &subtasks, const QStringList &titles);

// The text of the copy-or-move question: "3 Subtasks → Task", or "Milk → Task" for one.
QString subtaskPromptText(const QStringList &titles);

} // namespace SidebarDropRules
} // namespace jv
