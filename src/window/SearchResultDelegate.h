// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/SidebarListDelegate.h"

#include <QStyledItemDelegate>

namespace jv {

// Draws the search panel's rows: list rows as the sidebar draws them, item rows with a check
// circle (tasks) or a bar (events) in their list's colour, the title and a line with the list
// and the date.
class SearchResultDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SearchResultDelegate(QObject *parent = nullptr);
    SidebarListDelegate &listDelegate() { return m_list; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    SidebarListDelegate m_list;
    QFont m_titleFont;
    QFont m_subtitleFont;
};

} // namespace jv
