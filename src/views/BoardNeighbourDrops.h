// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/List.h"

#include <QString>

#include <memory>

namespace jv {

// The task list's neighbour rules that a board column's row move walks through, key by key of
// the list's sort order: each gives the moved task what its place between `before` and `after`
// calls for and answers whether it settled the task. The task list installs its rules; until
// then none settles anything, and the manual order (the board's own rule) still applies.
class BoardNeighbourDrops
{
public:
    virtual ~BoardNeighbourDrops() = default;

    static BoardNeighbourDrops &shared();
    // Installs the rules for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<BoardNeighbourDrops> rules);

    virtual bool dropItemByPriority(const List &, JVItem &, const JVItem *, const JVItem *,
                                    const QString &)
    {
        return false;
    }
    virtual bool dropItemByList(const List &, JVItem &, const JVItem *, const JVItem *,
                                const QString &)
    {
        return false;
    }
    virtual bool dropItemByDate(const List &, JVItem &, const JVItem *, const JVItem *,
                                bool descending)
    {
        (void)descending;
        return false;
    }
    virtual bool dropItemByTag(const List &, JVItem &, const JVItem *, const JVItem *,
                               const QString &)
    {
        return false;
    }
};

} // namespace jv
