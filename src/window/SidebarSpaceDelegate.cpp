// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SidebarSpaceDelegate.h"

#include "window/SidebarModel.h"
#include "window/SidebarRows.h"

namespace jv {

// Sizes a row by its kind: the model's kind role is turned back into the enum and looked up in the
// shared height table.
QSize SidebarSpaceDelegate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const auto kind = SidebarRowKind(index.data(SidebarModel::KindRole).toInt());
    return {option.rect.width(), SidebarRows::rowHeight(kind)};
}

} // namespace jv
