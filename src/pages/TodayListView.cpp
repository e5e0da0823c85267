// SPDX-License-Identifier: GPL-3.0-or-later

// The Today page's list: the drag of a day's card and the drops it takes.

#include "TodayPage.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace jv {

// --- the list

TodayListView::TodayListView(TodayPage &page, QWidget *parent)
    : QListView(parent)
    , m_page(page)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
}

int TodayListView::dropRowAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return model() ? model()->rowCount() : 0;
    const QRect rect = visualRect(index);
    return point.y() < rect.center().y() ? index.row() : index.row() + 1;
}

void TodayListView::mousePressEvent(QMouseEvent *event)
{
    // The rows are never selected, and the item view starts a drag only of selected rows: the
    // card under the press is remembered, and a move of the drag distance with the button
    // held drags it.
    m_pressPoint = event->position().toPoint();
    const QModelIndex pressed = indexAt(m_pressPoint);
    m_pressedRow =
        event->button() == Qt::LeftButton && pressed.isValid() && m_page.canDragRow(pressed.row())
            ? pressed.row()
            : -1;
    QListView::mousePressEvent(event);
}

void TodayListView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedRow >= 0 && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPoint).manhattanLength() >=
            QApplication::startDragDistance()) {
        const int row = m_pressedRow;
        m_pressedRow = -1;
        dragRow(row);
        return;
    }
    QListView::mouseMoveEvent(event);
}

void TodayListView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressedRow = -1;
    QListView::mouseReleaseEvent(event);
}

void TodayListView::startDrag(Qt::DropActions)
{
    const QModelIndex index = currentIndex().isValid() ? currentIndex() : QModelIndex();
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    const QModelIndex pressed = indexAt(cursor).isValid() ? indexAt(cursor) : index;
    if (pressed.isValid())
        dragRow(pressed.row());
}

void TodayListView::dragRow(int row)
{
    if (!m_page.canDragRow(row))
        return;
    auto *mime = new QMimeData;
    mime->setData(TodayPageModel::kDragType, QByteArray::number(row - 1));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

bool TodayListView::acceptsDrop(const QObject *source, const QMimeData *mime,
                                const QPoint &point) const
{
    // Only a drag of this list names its rows; another window's or program's never does.
    if (source != this || !mime || !mime->hasFormat(TodayPageModel::kDragType))
        return false;
    return dropRowAt(point) >= 1;
}

void TodayListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptable(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TodayListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptable(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TodayListView::dropEvent(QDropEvent *event)
{
    if (!acceptable(event)) {
        event->ignore();
        return;
    }
    bool ok = false;
    const int position = event->mimeData()->data(TodayPageModel::kDragType).toInt(&ok);
    if (ok && m_page.acceptDrop({position}, dropRowAt(event->position().toPoint())))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace jv
