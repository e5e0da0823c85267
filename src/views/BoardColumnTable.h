// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTreeView>

#include <functional>

class QMimeData;

namespace jv {

// The table of a board column: rows drag out as the column's private task payload, drops of
// this process's tasks and subtasks go to the column's rules, and keys go to the board first.
class BoardColumnTable : public QTreeView
{
    Q_OBJECT

public:
    explicit BoardColumnTable(QWidget *parent = nullptr);

    // The column's answers: the payload of the dragged rows (none: nothing to drag), the drop
    // action for a drag at a viewport point, and the drop itself.
    std::function<QMimeData *()> dragData;
    std::function<Qt::DropAction(const QMimeData &, const QPoint &, bool fromThisProcess)>
        validateDrop;
    std::function<bool(const QMimeData &, const QPoint &, bool fromThisProcess)> acceptDrop;
    // A key the board handles first; true when it did.
    std::function<bool(QKeyEvent *)> boardKey;

signals:
    void dragStarted();
    void dragEnded();
    void contextMenuRequestedAt(const QPoint &viewportPosition);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_pressPosition;
    bool m_pressed = false;
};

} // namespace jv
