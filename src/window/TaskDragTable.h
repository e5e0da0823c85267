// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTreeView>

#include <functional>
#include <optional>

class QMimeData;

namespace jv {

// The task table's view: it starts drags of the selected rows, tells where a drag over it would
// drop (onto a row in its middle, or into the gap before a row) and draws that place, hands its
// own keys and the context-menu request to the page. What a drag carries, what a drop is allowed
// and what it does are the page's: the view only asks through the callbacks.
class TaskDragTable : public QTreeView
{
    Q_OBJECT

public:
    explicit TaskDragTable(QWidget *parent = nullptr);

    // The drag payload of the rows, or null when none of them may be dragged.
    std::function<QMimeData *(const QList<int> &rows)> dragData;
    // Whether a drag may drop at (row, on); `fromThisProcess` says whether this program started
    // it. The answer is the drop action, Qt::IgnoreAction to refuse.
    std::function<Qt::DropAction(const QMimeData &data, bool fromThisProcess, int row, bool on)>
        validateDrop;
    std::function<bool(const QMimeData &data, bool fromThisProcess, int row, bool on)> acceptDrop;
    // A key of the table: true when the page took it.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> keyCommand;

    // The drop place under a point of the viewport: the row (the row count after the last row)
    // and whether the drop goes onto it.
    struct DropPlace
    {
        int row = 0;
        bool on = false;
    };
    DropPlace dropPlaceAt(const QPoint &position) const;

signals:
    void dragStarted();
    void dragEnded();
    void contextMenuRequested(int row, const QPoint &globalPosition);

protected:
    bool event(QEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool handleDrag(QDropEvent *event);
    // Whether the row at a point is a selected row that may be dragged.
    bool isDraggableSelectedRow(const QPoint &position) const;

    std::optional<DropPlace> m_indicator;
    // Where the left button went down, while it is down and a drag may start from there.
    std::optional<QPoint> m_pressPosition;
};

} // namespace jv
