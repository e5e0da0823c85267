// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskDragTable.h"

#include "DragOrigin.h"
#include "TaskDropValidation.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

namespace jv {

// Adds dragging, dropping and key handling to a tree view, and leaves the decisions to callbacks
// its owner sets. A press is remembered in m_pressPosition, and a long enough move from a selected
// row starts a blocking drag with the data dragData supplies. Over the table, each move turns the
// pointer into a row and an on-or-between flag, asks validateDrop, and keeps the result in
// m_indicator for paintEvent(). A drop is validated once more before acceptDrop gets it. Keys go
// to keyCommand first and to the base class when it declines.
TaskDragTable::TaskDragTable(QWidget *parent)
    : QTreeView(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    viewport()->setAcceptDrops(true);
}

TaskDragTable::DropPlace TaskDragTable::dropPlaceAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    // Below the last row the place is the end of the list: with 5 rows, a drop between rows at 5.
    if (!index.isValid())
        return {model() ? model()->rowCount() : 0, false};
    const QRect rect = visualRect(index);
    const auto placement =
        TaskDropValidation::placementInRow(position.y(), rect.top(), rect.height());
    if (placement.on)
        return {index.row(), true};
    // A gap is named by the row that follows it: the upper part of row 3 gives 3, the lower part
    // gives 4.
    return {placement.before ? index.row() : index.row() + 1, false};
}

void TaskDragTable::startDrag(Qt::DropActions)
{
    if (!dragData || !selectionModel())
        return;
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows() promises no order, so sorting hands dragData the rows from top to bottom.
    std::sort(rows.begin(), rows.end());
    QMimeData *data = dragData(rows);
    // A null result means there is nothing to drag, and neither signal is sent.
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    emit dragStarted();
    // Blocks until the drag is over, so dragEnded follows each dragStarted, whether the drag was
    // dropped or cancelled. The QDrag owns the mime data, and Qt deletes the QDrag itself.
    drag->exec(Qt::MoveAction | Qt::LinkAction | Qt::CopyAction, Qt::MoveAction);
    // The release ended the drag, not a click: the view is back at rest.
    setState(NoState);
    emit dragEnded();
}

// The press may lie outside the rows, and a reload may have changed what is under it, so the
// position is looked up afresh at each move.
bool TaskDragTable::isDraggableSelectedRow(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    return index.isValid() && model() && selectionModel() &&
           (model()->flags(index) & Qt::ItemIsDragEnabled) &&
           selectionModel()->isRowSelected(index.row(), index.parent());
}

void TaskDragTable::mousePressEvent(QMouseEvent *event)
{
    // Cleared for every button, so a right click cannot leave an older left press behind to start
    // a drag.
    m_pressPosition.reset();
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && dragEnabled())
        m_pressPosition = event->position().toPoint();
}

void TaskDragTable::mouseMoveEvent(QMouseEvent *event)
{
    // The selection that a press publishes reloads the rows, which leaves the view no pressed
    // row of its own to drag: the drag starts here, from the selected row under the press.
    if (m_pressPosition && (event->buttons() & Qt::LeftButton) &&
        isDraggableSelectedRow(*m_pressPosition)) {
        // Horizontal and vertical travel are added: with a start distance of 10, moving 6 right
        // and 4 down is enough.
        if ((event->position().toPoint() - *m_pressPosition).manhattanLength() >=
            QApplication::startDragDistance()) {
            // Forgotten before the drag, because startDrag() does not return until it ends and a
            // later move must not start a second one from the same press.
            m_pressPosition.reset();
            startDrag(Qt::MoveAction | Qt::LinkAction | Qt::CopyAction);
        }
        // Short of the distance the press is still a click, never a range selection.
        event->accept();
        return;
    }
    // A press on an unselected or undraggable row leaves the move to the view's usual handling.
    QTreeView::mouseMoveEvent(event);
}

void TaskDragTable::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressPosition.reset();
    QTreeView::mouseReleaseEvent(event);
}

// Shared by moves and drops. It updates the indicator, accepts or ignores the event, and returns
// whether a drop is allowed here. Without a validateDrop callback everything is refused.
bool TaskDragTable::handleDrag(QDropEvent *event)
{
    const DropPlace place = dropPlaceAt(event->position().toPoint());
    // Our private types count only in a drag that this process started.
    const bool ours = DragOrigin::isOurs(*event);
    const Qt::DropAction action = validateDrop
                                      ? validateDrop(*event->mimeData(), ours, place.row, place.on)
                                      : Qt::IgnoreAction;
    const std::optional<DropPlace> shown =
        action == Qt::IgnoreAction ? std::nullopt : std::optional<DropPlace>(place);
    // Repaints when the indicator appears, vanishes or changes place, not at each pointer move.
    // The fields are compared once both are known to be set.
    if (shown.has_value() != m_indicator.has_value() ||
        (shown && (shown->row != m_indicator->row || shown->on != m_indicator->on))) {
        m_indicator = shown;
        viewport()->update();
    }
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return false;
    }
    // accept() keeps the action set here; acceptProposedAction() would put the proposed one back.
    event->setDropAction(action);
    event->accept();
    return true;
}

void TaskDragTable::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends no move events to a widget that refused the enter, so each drag is let in and
    // handleDrag() decides row by row.
    event->acceptProposedAction();
}

void TaskDragTable::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class is not called, as it would judge the drag by the model's own drop rules
    // instead of by validateDrop.
    handleDrag(event);
}

void TaskDragTable::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_indicator.reset();
    viewport()->update();
    event->accept();
}

void TaskDragTable::dropEvent(QDropEvent *event)
{
    // Checked again, because the list may have changed since the last move.
    const bool allowed = handleDrag(event);
    // Cleared on every path, since no leave event follows a drop.
    m_indicator.reset();
    viewport()->update();
    if (!allowed || !acceptDrop)
        return;
    const DropPlace place = dropPlaceAt(event->position().toPoint());
    // The callback can still decline, and the event is then ignored.
    if (acceptDrop(*event->mimeData(), DragOrigin::isOurs(*event), place.row, place.on))
        event->acceptProposedAction();
    else
        event->ignore();
}

bool TaskDragTable::event(QEvent *event)
{
    // Copy and paste are the list's own while the table has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)) {
            // Accepting the override makes the key arrive in keyPressEvent() instead of triggering
            // a shortcut of the window, such as one in a menu.
            event->accept();
            return true;
        }
    }
    return QTreeView::event(event);
}

void TaskDragTable::keyPressEvent(QKeyEvent *event)
{
    // Whichever key combination the platform uses for copying is passed on as Ctrl+C, so the
    // callback has one form to know. The key counts as handled whatever the callback returns.
    if (keyCommand && event->matches(QKeySequence::Copy)) {
        keyCommand(Qt::Key_C, Qt::ControlModifier);
        event->accept();
        return;
    }
    if (keyCommand && event->matches(QKeySequence::Paste)) {
        keyCommand(Qt::Key_V, Qt::ControlModifier);
        event->accept();
        return;
    }
    if (keyCommand && keyCommand(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool TaskDragTable::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab move between the window's panes, which the page decides.
    if (keyCommand && keyCommand(next ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier))
        return true;
    // Reached when no callback is set or it declines; focus then moves as in any other widget.
    return QTreeView::focusNextPrevChild(next);
}

QModelIndex TaskDragTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    QModelIndex index = QTreeView::moveCursor(cursorAction, modifiers);
    // Other moves, such as Home, End and the page keys, keep the row the base class chose.
    if (cursorAction != MoveUp && cursorAction != MoveDown && cursorAction != MoveNext &&
        cursorAction != MovePrevious)
        return index;
    // Up and Down pass over the rows that cannot be chosen (section headers, the memo) to the
    // next task or event; at the end of the list the cursor stays where it is.
    const bool down = cursorAction == MoveDown || cursorAction == MoveNext;
    // With the cursor on row 4, a header on 5 and a task on 6, Down first gives 5 and the loop
    // goes on to 6.
    while (index.isValid() && model() && !(model()->flags(index) & Qt::ItemIsSelectable)) {
        const QModelIndex further = down ? indexBelow(index) : indexAbove(index);
        if (!further.isValid())
            return currentIndex();
        index = further;
    }
    return index;
}

void TaskDragTable::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    // Row -1 stands for a click outside the rows; the signal is sent then too.
    emit contextMenuRequested(index.isValid() ? index.row() : -1, event->globalPos());
    event->accept();
}

void TaskDragTable::paintEvent(QPaintEvent *event)
{
    // The rows come first, so the indicator lies on top of them.
    QTreeView::paintEvent(event);
    if (!m_indicator || !model())
        return;
    QPainter painter(viewport());
    const QColor color = palette().color(QPalette::Active, QPalette::Link);
    const int rows = model()->rowCount();
    if (m_indicator->on) {
        const QRect rect = visualRect(model()->index(m_indicator->row, 0));
        painter.setPen(QPen(color, 2));
        // Drawn slightly inside the row, so that the 2-pixel pen is not cut off at its edges.
        painter.drawRoundedRect(rect.adjusted(1, 1, -2, -2), 4, 4);
        return;
    }
    // Stays 0 in an empty list, which puts the line at the top of the view.
    int y = 0;
    if (m_indicator->row < rows) {
        y = visualRect(model()->index(m_indicator->row, 0)).top();
    } else if (rows > 0) {
        // A place after the last row has no row to take the top of: with 3 rows, place 3 uses the
        // bottom of row 2.
        y = visualRect(model()->index(rows - 1, 0)).bottom();
    }
    painter.setPen(QPen(color, 2));
    painter.drawLine(4, y, viewport()->width() - 4, y);
}

} // namespace jv
