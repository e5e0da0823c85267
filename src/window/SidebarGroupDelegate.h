// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QStyledItemDelegate>

namespace jv {

// Draws a group row of the sidebar: its bold title and the arrow that says whether the group
// is collapsed (`SidebarModel::CollapsedRole`).
class SidebarGroupDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SidebarGroupDelegate(QObject *parent = nullptr);
    // The bold font of "v3DetailFontSizeMac" minus 2 points, never below 11.
    void setFontSize(int windowTextSize);
    const QFont &font() const { return m_font; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QFont m_font;
};

} // namespace jv
