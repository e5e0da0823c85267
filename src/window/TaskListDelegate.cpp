// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskListDelegate.h"

#include "SectionHeaderDelegate.h"
#include "TaskListModel.h"
#include "TaskRowDelegate.h"
#include "TaskSimpleCellDelegate.h"

namespace jv {

// Passes painting, measuring, events, help requests and editor handling for a row on to one of
// three other delegates. Each override asks delegateFor for the target and forwards its arguments
// unchanged, so everything that happens to one row lands in the same delegate. The model and the
// three delegates are held by reference and must outlive this object.
TaskListDelegate::TaskListDelegate(const TaskListModel &model, TaskRowDelegate &rows,
                                   SectionHeaderDelegate &headers, TaskSimpleCellDelegate &cells,
                                   QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_rows(rows)
    , m_headers(headers)
    , m_cells(cells)
{}

QAbstractItemDelegate &TaskListDelegate::delegateFor(const QModelIndex &index) const
{
    // The kind is read anew on each call, so after a model reset the same row number can go to
    // another delegate. Memo, Empty and NotLoaded rows share the default branch.
    switch (m_model.kind(index.row())) {
    case TaskListModel::Kind::Item:
        return m_rows;
    case TaskListModel::Kind::Header:
        return m_headers;
    default:
        return m_cells;
    }
}

void TaskListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    delegateFor(index).paint(painter, option, index);
}

QSize TaskListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return delegateFor(index).sizeHint(option, index);
}

bool TaskListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    return delegateFor(index).editorEvent(event, model, option, index);
}

bool TaskListDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                 const QStyleOptionViewItem &option, const QModelIndex &index)
{
    return delegateFor(index).helpEvent(event, view, option, index);
}

QWidget *TaskListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    return delegateFor(index).createEditor(parent, option, index);
}

void TaskListDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    // This has to reach the delegate whose createEditor made the editor; both calls get there
    // through the same row lookup.
    delegateFor(index).updateEditorGeometry(editor, option, index);
}

} // namespace jv
