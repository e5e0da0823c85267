// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/SidebarGroupDelegate.h"
#include "window/SidebarListDelegate.h"
#include "window/SidebarSpaceDelegate.h"

#include <QStyledItemDelegate>

namespace jv {

// Hands each sidebar row to the delegate of its kind: list, group, or space and filler.
class SidebarDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SidebarDelegate(QObject *parent = nullptr);

    // Gives the member itself, so its options can be changed in place. Nothing here tells the view
    // to repaint or to ask for sizes again.
    SidebarListDelegate &listDelegate() { return m_list; }
    SidebarGroupDelegate &groupDelegate() { return m_group; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    // The result refers to one of the members below and lives as long as this object; helpEvent()
    // compares its address with m_list to tell a list row.
    const QStyledItemDelegate &delegateFor(const QModelIndex &index) const;

    SidebarListDelegate m_list;
    SidebarGroupDelegate m_group;
    SidebarSpaceDelegate m_space;
};

} // namespace jv
