// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardColumnTable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include "window/PaneState.h"

namespace jv {

BoardColumnTable::BoardColumnTable(QWidget *parent)
    : QTreeView(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
}

void BoardColumnTable::startDrag(Qt::DropActions)
{
    QMimeData *data = dragData ? dragData() : nullptr;
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    PaneState &mac = PaneState::shared();
    mac.setMoving(true);
    emit dragStarted();
    // A refresh during the drag may replace this column: nothing of it is touched afterwards
    // unless it is still there.
    const QPointer<BoardColumnTable> self(this);
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
    mac.setMoving(false);
    mac.setCancelLongPressMove(false);
    if (self)
        emit dragEnded();
}

void BoardColumnTable::dragEnterEvent(QDragEnterEvent *event)
{
    // Private types name our own tasks: only a drag of this process is looked at.
    if (event->source() && validateDrop)
        event->acceptProposedAction();
    else
        event->ignore();
}

void BoardColumnTable::dragMoveEvent(QDragMoveEvent *event)
{
    const Qt::DropAction action =
        validateDrop ? validateDrop(*event->mimeData(), event->position().toPoint(),
                                    event->source() != nullptr)
                     : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void BoardColumnTable::dropEvent(QDropEvent *event)
{
    const QPoint position = event->position().toPoint();
    const bool own = event->source() != nullptr;
    if (!validateDrop || !acceptDrop ||
        validateDrop(*event->mimeData(), position, own) == Qt::IgnoreAction ||
        !acceptDrop(*event->mimeData(), position, own)) {
        event->ignore();
        return;
    }
    event->accept();
}

bool BoardColumnTable::event(QEvent *event)
{
    // The window's Paste shortcut would take the key first and paste into the list without the
    // column's value: the board pastes into its column itself.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) && boardKey) {
        event->accept();
        return true;
    }
    return QTreeView::event(event);
}

void BoardColumnTable::keyPressEvent(QKeyEvent *event)
{
    if (boardKey && boardKey(event)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void BoardColumnTable::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid();
    m_pressPosition = event->position().toPoint();
    QTreeView::mousePressEvent(event);
}

void BoardColumnTable::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A refresh of the column between the two clicks resets its rows, and the view then takes
    // the second click for a first one: a double click on a card opens the card under it all
    // the same.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        if (!selectionModel()->isRowSelected(index.row(), index.parent()))
            setCurrentIndex(index);
        emit doubleClicked(index);
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void BoardColumnTable::mouseMoveEvent(QMouseEvent *event)
{
    // The rows carry no drag flag of their own: the column decides what may be dragged.
    if (m_pressed && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPosition).manhattanLength() >=
            QApplication::startDragDistance()) {
        m_pressed = false;
        startDrag(Qt::MoveAction);
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void BoardColumnTable::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuRequestedAt(viewport()->mapFrom(this, event->pos()));
    event->accept();
}

} // namespace jv
