// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QListView>
#include <QStyledItemDelegate>

namespace jv {

// Paints a subtask row: the check (filled in the list's colour when completed) and the title,
// wrapped; completed titles in the secondary text colour. Titles are edited in place.
class SubtaskDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kCheckWidth = 28;
    using QStyledItemDelegate::QStyledItemDelegate;

    void setCheckColor(const QColor &color) { m_checkColor = color; }
    // The extra height a row gets over its text: 14, or 18 from the larger font on.
    void setLargeFont(bool large) { m_large = large; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    // The row height for a title at a table width.
    int rowHeight(const QString &title, const QFont &font, int tableWidth) const;

private:
    QColor m_checkColor{0x2f, 0x7d, 0xf6};
    bool m_large = false;
};

// The subtask table: never scrolls itself (the editor's pane scrolls over it), a click on a
// row's check ticks it, Space ticks the one selected row, Delete removes the selected rows,
// Tab and Escape move on; rows can be dragged to a new place in this table, or out.
class SubtaskTableView : public QListView
{
    Q_OBJECT

public:
    explicit SubtaskTableView(QWidget *parent = nullptr);

    SubtaskDelegate *subtaskDelegate() const { return m_delegate; }
    // 14 plus every row's height plus 3.
    int tableHeight() const;
    QList<int> selectedRows() const;
    // A row's title is being typed.
    bool isEditingTitle() const { return state() == QAbstractItemView::EditingState; }

signals:
    void checkClicked(int row);
    void deleteRequested();
    void escapeWithoutSelection();
    void moveRequested(const QList<int> &rows, int target);
    // A drag out of the table ended with a move or a link.
    void draggedOut();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int gapAt(const QPoint &position) const;
    bool acceptsDrag(const QDropEvent *event) const;

    SubtaskDelegate *m_delegate;
};

} // namespace jv
