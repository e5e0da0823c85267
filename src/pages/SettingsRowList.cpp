// SPDX-License-Identifier: GPL-3.0-or-later

#include "SettingsRowList.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QMimeData>

namespace jv {

// Lets the user drag one row of a flat tree widget to a new place, but never moves the row itself.
// startDrag sends the current row's index through dragData, and the enter, move and drop handlers
// each put the event through draggedRows before accepting it. A drop then only emits rowsDropped,
// so the order changes only if a listener changes it.
SettingsRowList::SettingsRowList(const QString &mimeType, int columns, QWidget *parent)
    : QTreeWidget(parent)
    , m_mimeType(mimeType)
{
    setColumnCount(columns);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < columns; ++column)
        header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

QMimeData *SettingsRowList::dragData(int row) const
{
    auto *mime = new QMimeData;
    mime->setData(m_mimeType, QByteArray::number(row));
    return mime;
}

int SettingsRowList::dropRowAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return topLevelItemCount();
    const QRect rect = visualRect(index);
    // The upper half of a row means above it, the lower half below. For row 2 spanning y 44 to 65
    // the centre is 54, so y 53 gives 2 and y 54 gives 3.
    return point.y() < rect.center().y() ? index.row() : index.row() + 1;
}

std::optional<QList<int>> SettingsRowList::draggedRows(const QObject *source,
                                                       const QMimeData *mime) const
{
    if (source != this || !mime || !mime->hasFormat(m_mimeType))
        return std::nullopt;
    bool ok = false;
    const int row = mime->data(m_mimeType).toInt(&ok);
    if (!ok || row < 0 || row >= topLevelItemCount())
        return std::nullopt;
    return QList<int>{row};
}

void SettingsRowList::startDrag(Qt::DropActions)
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(dragData(index.row()));
    // The drop is handled while exec runs. Its result is ignored on purpose of this override: the
    // stock startDrag can remove the dragged rows after a move.
    drag->exec(Qt::MoveAction);
}

void SettingsRowList::dragEnterEvent(QDragEnterEvent *event)
{
    if (draggedRows(event->source(), event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SettingsRowList::dragMoveEvent(QDragMoveEvent *event)
{
    if (draggedRows(event->source(), event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SettingsRowList::dropEvent(QDropEvent *event)
{
    const auto rows = draggedRows(event->source(), event->mimeData());
    if (!rows) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The target row is counted with the dragged row still in place: dragging row 1 just below row
    // 2 emits 3, not 2. A row dropped on itself is emitted too.
    emit rowsDropped(*rows, dropRowAt(event->position().toPoint()));
}

} // namespace jv
