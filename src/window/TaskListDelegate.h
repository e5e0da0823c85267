// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStyledItemDelegate>

namespace jv {

// Declares one item delegate that stands in front of three others, so that a view with a single
// delegate can show rows of different kinds. The overrides share one private lookup by row, and
// the only state is four references to objects made elsewhere.
class SectionHeaderDelegate;
class TaskListModel;
class TaskRowDelegate;
class TaskSimpleCellDelegate;

// Hands each row of the task list to the delegate of its kind: task and event rows, section
// headers, and the memo and empty cells.
class TaskListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TaskListDelegate(const TaskListModel &model, TaskRowDelegate &rows,
                     SectionHeaderDelegate &headers, TaskSimpleCellDelegate &cells,
                     QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    // Only the row number of the index is used, so it must be an index of m_model or one with the
    // same row numbering.
    QAbstractItemDelegate &delegateFor(const QModelIndex &index) const;

    // Not owned, like the three delegates below.
    const TaskListModel &m_model;
    TaskRowDelegate &m_rows;
    SectionHeaderDelegate &m_headers;
    TaskSimpleCellDelegate &m_cells;
};

} // namespace jv
