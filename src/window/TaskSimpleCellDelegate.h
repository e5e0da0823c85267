// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TaskListTheme.h"

#include <QStyledItemDelegate>

namespace jv {

class TaskListModel;

// The list-memo row (the list's memo on the table's background, its links clickable through a
// label the page opens on it) and the empty cell shown when the list has nothing to show.
class TaskSimpleCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TaskSimpleCellDelegate(const TaskListModel &model, const TaskListTheme &theme,
                           QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The memo row's label: selectable text with links, reported through `linkActivated`.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    static QString emptyText();

signals:
    void linkActivated(const QString &link) const;

private:
    const TaskListModel &m_model;
    const TaskListTheme &m_theme;
};

} // namespace jv
