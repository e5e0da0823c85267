// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SidebarDelegate.h"

#include "window/SidebarModel.h"
#include "window/SidebarRows.h"

namespace jv {

// Reads the kind of a row from the model and passes painting, size and tooltip calls on to the
// member delegate for that kind, so a view needs just one delegate. The kind is looked up on each
// call and not kept here, so a row that changes its kind is drawn right at the next paint.
SidebarDelegate::SidebarDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

const QStyledItemDelegate &SidebarDelegate::delegateFor(const QModelIndex &index) const
{
    switch (SidebarRowKind(index.data(SidebarModel::KindRole).toInt())) {
    case SidebarRowKind::List:
        return m_list;
    case SidebarRowKind::Group:
        return m_group;
    case SidebarRowKind::Space:
    case SidebarRowKind::Filler:
        break;
    }
    // Stands after the switch so that a number matching none of the kinds still gets a delegate,
    // the one for space rows.
    return m_space;
}

void SidebarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    delegateFor(index).paint(painter, option, index);
}

bool SidebarDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Only a list's row has a name that may not fit.
    if (&delegateFor(index) == &m_list)
        return m_list.helpEvent(event, view, option, index);
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return delegateFor(index).sizeHint(option, index);
}

} // namespace jv
