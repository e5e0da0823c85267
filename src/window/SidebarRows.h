// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"

#include <QList>
#include <QVariant>

#include <optional>

namespace jv {

// What a row of the lists sidebar is: the sidebar shows the item store's list array whole and
// in its order, and a row's kind follows from its list's type alone.
enum class SidebarRowKind { List, Group, Space, Filler };

// The rules of the sidebar's rows: kinds, heights, which rows can be chosen, and the groups.
// A group is positional: it owns the rows after it up to the next group or space row, so
// moving rows is all it takes to put a list into a group or take it out. The collapsed
// groups are stored as row indices ("groupHiddenStatus"), in the order they were collapsed.
namespace SidebarRows {

SidebarRowKind kindOf(const List &list);
// 25 for a list row, 35 for a group, 15 for a space, 0 for a filler row.
int rowHeight(SidebarRowKind kind);
inline bool isSelectable(const List &list)
{
    return kindOf(list) == SidebarRowKind::List;
}

// The rows a group row owns: those after it up to, not including, the next group or space.
QList<int> groupMembers(const QList<List> &lists, int groupRow);
// The group row a row belongs to (walking up over lists, spaces and fillers); none above it.
std::optional<int> enclosingGroup(const QList<List> &lists, int row);

// The stored value of "groupHiddenStatus"; a missing key or another type is an empty array.
QList<int> hiddenStatusFromValue(const QVariant &value);
QVariantList hiddenStatusValue(const QList<int> &status);

// The stored indices that still point at group rows. `changed` says whether one pointing at a
// list or space row was dropped (the array is then written back); indices outside the rows or
// at filler rows are dropped without that mark.
struct HiddenStatusCheck
{
    QList<int> kept;
    bool changed = false;
};
HiddenStatusCheck checkHiddenStatus(const QList<List> &lists, const QList<int> &stored);

// The rows hidden because their group is collapsed, top to bottom.
QList<int> hiddenRows(const QList<List> &lists, const QList<int> &collapsedGroups);

// The status after the group at `groupRow` was toggled: expanded when it was collapsed (its
// index removed), collapsed otherwise (its index appended).
QList<int> toggled(const QList<int> &status, int groupRow);

// The list row to keep selected after a rebuild: from `selectedRow` on, passing over the rows
// that cannot be chosen and going on at row 0 past the end; none when no row can be chosen.
std::optional<int> rowToKeepSelected(const QList<List> &lists, int selectedRow);

} // namespace SidebarRows
} // namespace jv
