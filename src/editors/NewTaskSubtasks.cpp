// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/NewTaskSubtasks.h"

#include <QCborArray>
#include <QCborValue>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>

namespace jv {

void NewTaskSubtasksModel::setSubtasks(const QList<Subtask> &subtasks)
{
    beginResetModel();
    m_subtasks = subtasks;
    endResetModel();
}

QString NewTaskSubtasksModel::rowText(const Subtask &subtask)
{
    return QString(QChar(0x26AC)) + QLatin1Char(' ') + subtask.title;
}

QList<Subtask> NewTaskSubtasksModel::movedRows(QList<Subtask> subtasks, const QList<int> &oldRows,
                                               int target)
{
    target = std::clamp(target, 0, int(subtasks.size()));
    int shiftOld = 0;
    int shiftNew = 0;
    for (const int old : oldRows) {
        if (old < target) {
            const int from = old + shiftOld;
            if (from < 0 || from >= subtasks.size())
                continue;
            subtasks.move(from, target - 1);
            --shiftOld;
        } else {
            if (old < 0 || old >= subtasks.size())
                continue;
            const int to = std::min(target + shiftNew, int(subtasks.size()) - 1);
            subtasks.move(old, to);
            ++shiftNew;
        }
    }
    return subtasks;
}

int NewTaskSubtasksModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_subtasks.size());
}

QVariant NewTaskSubtasksModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_subtasks.size())
        return {};
    if (role == Qt::DisplayRole)
        return rowText(m_subtasks.at(index.row()));
    return {};
}

Qt::ItemFlags NewTaskSubtasksModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QMimeData *NewTaskSubtasksModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QCborArray array;
    for (const int row : rows)
        array.append(row);
    auto *data = new QMimeData;
    data->setData(kMimeType, QCborValue(array).toCbor());
    return data;
}

bool NewTaskSubtasksModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                           const QModelIndex &parent) const
{
    // Between rows only: a drop onto a row is refused.
    return data && data->hasFormat(kMimeType) && !parent.isValid() && row >= 0;
}

bool NewTaskSubtasksModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                        int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const QCborValue value = QCborValue::fromCbor(data->data(kMimeType));
    if (!value.isArray())
        return false;
    QList<int> rows;
    for (const QCborValue &entry : value.toArray()) {
        if (entry.isInteger() && entry.toInteger() >= 0 && entry.toInteger() < m_subtasks.size())
            rows << int(entry.toInteger());
    }
    if (rows.isEmpty())
        return false;
    setSubtasks(movedRows(m_subtasks, rows, row));
    emit reordered();
    return true;
}

QSize NewTaskSubtaskDelegate::sizeHint(const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const QFontMetrics metrics(option.font);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, 500, 20000), Qt::TextWordWrap,
                                              index.data(Qt::DisplayRole).toString());
    return {500, bounds.height() + 6};
}

NewTaskSubtaskTableView::NewTaskSubtaskTableView(QWidget *parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setWordWrap(true);
    setUniformItemSizes(false);
    setItemDelegate(new NewTaskSubtaskDelegate(this));
}

void NewTaskSubtaskTableView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (event->key() == Qt::Key_Up && selected.size() == 1 && selected.first().row() == 0) {
        emit leaveRequested();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        emit leaveRequested();
        return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        emit deleteRequested();
        return;
    }
    QListView::keyPressEvent(event);
}

void NewTaskSubtaskTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListView::dragEnterEvent(event);
}

void NewTaskSubtaskTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListView::dragMoveEvent(event);
}

void NewTaskSubtaskTableView::dropEvent(QDropEvent *event)
{
    if (event->source() != this || !model() ||
        !event->mimeData()->hasFormat(NewTaskSubtasksModel::kMimeType)) {
        event->ignore();
        return;
    }
    // Always between two rows: above the row under the pointer's upper half, else below it.
    const QPoint point = event->position().toPoint();
    const QModelIndex at = indexAt(point);
    int row = model()->rowCount();
    if (at.isValid())
        row = point.y() < visualRect(at).center().y() ? at.row() : at.row() + 1;
    model()->dropMimeData(event->mimeData(), Qt::MoveAction, row, 0, QModelIndex());
    // The rows are in their new places: the drag must not remove anything at its source.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace jv
