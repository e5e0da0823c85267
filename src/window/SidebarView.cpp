// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SidebarView.h"

#include "window/SidebarModel.h"
#include "window/SidebarRows.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>

namespace jv {

SidebarView::SidebarView(QWidget *parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setUniformItemSizes(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setSpacing(0);
}

void SidebarView::setDropHandlers(Validator validator, Acceptor acceptor)
{
    m_validator = std::move(validator);
    m_acceptor = std::move(acceptor);
}

SidebarView::DropPlace SidebarView::dropPlaceAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return {model() ? model()->rowCount() : 0, false};
    const QRect rect = visualRect(index);
    const int quarter = std::max(1, rect.height() / 4);
    if (position.y() < rect.top() + quarter)
        return {index.row(), false};
    if (position.y() >= rect.bottom() - quarter)
        return {index.row() + 1, false};
    return {index.row(), true};
}

bool SidebarView::event(QEvent *event)
{
    // Tab leaves the sidebar for the middle pane, never for the next widget of the chain.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        emit focusMidPaneRequested();
        event->accept();
        return true;
    }
    return QListView::event(event);
}

void SidebarView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Right) {
        emit focusMidPaneRequested();
        event->accept();
        return;
    }
    // The rows are lists, not text: the item view's own copy would put the row's name on the
    // clipboard, and a paste would then turn it into a task. Copy leaves the clipboard as it is.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void SidebarView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressedRow = index.isValid() ? index.row() : -1;
    if (index.isValid() && event->button() == Qt::LeftButton &&
        SidebarRowKind(index.data(SidebarModel::KindRole).toInt()) == SidebarRowKind::Group) {
        emit groupClicked(index.row());
    }
    // A right click opens the row's menu without selecting it: the menu's actions work on the
    // clicked row, and the list shown stays as it is.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void SidebarView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    emit contextMenuRequestedForRow(index.isValid() ? index.row() : -1, event->globalPos());
}

void SidebarView::startDrag(Qt::DropActions)
{
    // Every row kind can be dragged, selectable or not: the row under the press goes.
    if (!model() || m_pressedRow < 0 || m_pressedRow >= model()->rowCount())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(model()->mimeData({model()->index(m_pressedRow, 0)}));
    drag->exec(Qt::MoveAction);
    emit rowDragEnded();
}

bool SidebarView::acceptsDrag(QDropEvent *event)
{
    // Private types name our own tasks and rows: a drag from another program never counts.
    return event->source() != nullptr && m_validator;
}

void SidebarView::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    const auto operation =
        m_validator(*event->mimeData(), dropPlaceAt(event->position().toPoint()));
    if (operation == SidebarDropRules::Operation::None) {
        event->ignore();
        return;
    }
    event->setDropAction(operation == SidebarDropRules::Operation::Link ? Qt::LinkAction
                                                                        : Qt::MoveAction);
    event->accept();
}

void SidebarView::dropEvent(QDropEvent *event)
{
    if (!acceptsDrag(event) || !m_acceptor) {
        event->ignore();
        return;
    }
    const DropPlace place = dropPlaceAt(event->position().toPoint());
    if (m_validator(*event->mimeData(), place) == SidebarDropRules::Operation::None ||
        !m_acceptor(*event->mimeData(), place)) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace jv
