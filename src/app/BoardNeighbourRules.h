// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editors/AttachmentEditServices.h"
#include "views/BoardNeighbourDrops.h"

namespace jv {

// The task list's drop rules as the board's neighbour rules: a card moved within a column takes
// the priority, list, date or tags its new neighbours call for, as a task moved in the list
// does.
class BoardNeighbourRules : public BoardNeighbourDrops
{
public:
    bool dropItemByPriority(const List &list, JVItem &item, const JVItem *before,
                            const JVItem *after, const QString &columnTitle) override;
    bool dropItemByList(const List &list, JVItem &item, const JVItem *before, const JVItem *after,
                        const QString &columnTitle) override;
    bool dropItemByDate(const List &list, JVItem &item, const JVItem *before, const JVItem *after,
                        bool descending) override;
    bool dropItemByTag(const List &list, JVItem &item, const JVItem *before, const JVItem *after,
                       const QString &columnTitle) override;
};

// The edit transactions' neighbours in the application: the attachment folders, and a copied
// task pasted into a board column taking that column's day, priority, list or tag.
class ApplicationEditServices : public AttachmentEditServices
{
public:
    using AttachmentEditServices::AttachmentEditServices;
    void dropItemOnBoardColumn(JVItem &item, const QString &columnTitle, int view,
                               const List &list) override;
};

} // namespace jv
