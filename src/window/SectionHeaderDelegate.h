// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TaskListTheme.h"

#include <QStyledItemDelegate>

namespace jv {

class TaskListModel;

// Paints the section headers of the task list: the title (today's in the highlight colour),
// the relative day of a dated section, the separator line and the small add button. A press on
// the add button is reported with whether it was a right (or Control-) click; the page decides
// what it adds.
class SectionHeaderDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    SectionHeaderDelegate(const TaskListModel &model, const TaskListTheme &theme,
                          QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The header font: medium weight at "v3DetailFontSizeMac", never below 13.
    static QFont headerFont(const QFont &base);
    // Distance from the header's top to its line: 32, or 50 for a section without items.
    static int lineBottom(bool hasItems) { return hasItems ? 32 : 50; }
    QRect addButtonRect(const QRect &rowRect) const;
    // Whether the add button of the section shows and takes clicks.
    bool addButtonShown(int section) const;
    bool addButtonEnabled(int section) const;

signals:
    void addClicked(int section, bool rightClick, const QPoint &globalPosition);

private:
    const TaskListModel &m_model;
    const TaskListTheme &m_theme;
};

} // namespace jv
