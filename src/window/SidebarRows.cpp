// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SidebarRows.h"

#include <QSet>

namespace jv::SidebarRows {

// Derives the sidebar's layout from the list array alone: a row's kind comes from its list's type,
// and membership in a group from the kinds of the rows around it. The functions keep no state, so
// callers pass the array and the collapsed indices with each call. Stored indices are decoded
// first, then checked against the rows, then turned into the rows to hide. An index is a position,
// so it means something only for the array it was made with.
SidebarRowKind kindOf(const List &list)
{
    if (!list.type)
        return SidebarRowKind::Filler;
    switch (*list.type) {
    case ListType::Folder:
        return SidebarRowKind::Group;
    case ListType::Blank:
        return SidebarRowKind::Space;
    default:
        return SidebarRowKind::List;
    }
}

int rowHeight(SidebarRowKind kind)
{
    switch (kind) {
    case SidebarRowKind::List:
        return 25;
    case SidebarRowKind::Group:
        return 35;
    case SidebarRowKind::Space:
        return 15;
    case SidebarRowKind::Filler:
        break;
    }
    return 0;
}

namespace {

bool endsGroup(const List &list)
{
    const SidebarRowKind kind = kindOf(list);
    return kind == SidebarRowKind::Group || kind == SidebarRowKind::Space;
}

} // namespace

QList<int> groupMembers(const QList<List> &lists, int groupRow)
{
    QList<int> members;
    if (groupRow < 0 || groupRow >= lists.size())
        return members;
    // Filler rows do not end a group, so they count as members: with group, list, filler, space at
    // rows 0 to 3, groupRow 0 gives 1 and 2.
    for (int row = groupRow + 1; row < lists.size() && !endsGroup(lists.at(row)); ++row)
        members << row;
    return members;
}

std::optional<int> enclosingGroup(const QList<List> &lists, int row)
{
    // The clamp lets a row past the end start at the last row; for row 0 the loop does not run and
    // there is no group.
    for (int above = std::min<int>(row, int(lists.size())) - 1; above >= 0; --above) {
        if (kindOf(lists.at(above)) == SidebarRowKind::Group)
            return above;
    }
    return std::nullopt;
}

QList<int> hiddenStatusFromValue(const QVariant &value)
{
    QList<int> status;
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return status;
    for (const QVariant &entry : value.toList()) {
        bool ok = false;
        const int index = entry.toInt(&ok);
        // A string such as "3" converts with ok set, so the type check is what keeps strings out.
        if (ok && entry.typeId() != QMetaType::QString)
            status << index;
    }
    return status;
}

QVariantList hiddenStatusValue(const QList<int> &status)
{
    QVariantList value;
    for (int index : status)
        value << QVariant(qlonglong(index));
    return value;
}

HiddenStatusCheck checkHiddenStatus(const QList<List> &lists, const QList<int> &stored)
{
    HiddenStatusCheck check;
    for (int index : stored) {
        if (index < 0 || index >= lists.size())
            continue;
        switch (kindOf(lists.at(index))) {
        case SidebarRowKind::Group:
            check.kept << index;
            break;
        case SidebarRowKind::List:
        case SidebarRowKind::Space:
            check.changed = true;
            break;
        case SidebarRowKind::Filler:
            break;
        }
    }
    return check;
}

QList<int> hiddenRows(const QList<List> &lists, const QList<int> &collapsedGroups)
{
    const QSet<int> collapsed(collapsedGroups.cbegin(), collapsedGroups.cend());
    QList<int> hidden;
    bool inCollapsedGroup = false;
    for (int row = 0; row < lists.size(); ++row) {
        const SidebarRowKind kind = kindOf(lists.at(row));
        if (kind == SidebarRowKind::Group || kind == SidebarRowKind::Space)
            inCollapsedGroup = false;
        else if (inCollapsedGroup)
            hidden << row;
        // Tested after the row itself was handled, so a collapsed group row stays visible and
        // hiding starts with the row below it.
        if (collapsed.contains(row))
            inCollapsedGroup = true;
    }
    return hidden;
}

QList<int> toggled(const QList<int> &status, int groupRow)
{
    QList<int> result = status;
    if (result.contains(groupRow))
        result.removeAll(groupRow);
    else
        result << groupRow;
    return result;
}

std::optional<int> rowToKeepSelected(const QList<List> &lists, int selectedRow)
{
    const int count = int(lists.size());
    if (count == 0 || selectedRow < 0)
        return std::nullopt;
    // A row past the end restarts at 0. With 4 rows and selectedRow 2, the rows are tried in the
    // order 2, 3, 0, 1.
    const int start = selectedRow < count ? selectedRow : 0;
    for (int step = 0; step < count; ++step) {
        const int row = (start + step) % count;
        if (isSelectable(lists.at(row)))
            return row;
    }
    return std::nullopt;
}

} // namespace jv::SidebarRows
