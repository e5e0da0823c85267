// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers of the task list page tests: finding a list of the store, showing it, and finding a
// row by its title.

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "window/TaskListModel.h"

namespace jv::test {

inline List listOfType(ListType type)
{
    for (const List &list : JVDB::shared().listsArray()) {
        if (list.type == type)
            return list;
    }
    return {};
}

inline void showList(const List &list, ViewKind view)
{
    JVData &data = JVData::shared();
    data.viewState().setCurrentList(list);
    data.viewState().setCurrentView(view);
    data.viewState().setCurrentSelectedItems({});
    data.setCurrentDate(data.today());
}

// The row of the first task whose title starts with TITLE (not a future occurrence), or -1.
inline int rowTitled(const TaskListModel &model, const QString &title)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        const JVItem *item = model.item(row);
        if (item && item->title.startsWith(title) && !item->isFutureRecurring)
            return row;
    }
    return -1;
}

} // namespace jv::test
