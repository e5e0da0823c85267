// SPDX-License-Identifier: GPL-3.0-or-later

#include "SubtaskTableView.h"

#include "SubtaskTableModel.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace jv {

namespace {

// Taken off the table width when a title is measured. It belongs with the insets in paint,
// kCheckWidth + 2 on the left and 9 on the right; if they drift apart, text wraps differently when
// drawn than when measured.
constexpr int kTextMargin = 37;

} // namespace

int SubtaskDelegate::rowHeight(const QString &title, const QFont &font, int tableWidth) const
{
    const QFontMetrics metrics(font);
    // A table 300 wide measures in a box of 263. The minimum of 20 keeps the box usable before the
    // table has a real width, and the large height leaves room for many wrapped lines.
    const QRect box(0, 0, std::max(20, tableWidth - kTextMargin), 20000);
    // An empty title is measured as a space so that its row keeps the height of a line.
    const int text =
        metrics.boundingRect(box, Qt::TextWordWrap, title.isEmpty() ? QStringLiteral(" ") : title)
            .height();
    // Paint starts the text 8 or 6 below the top, which leaves 10 or 8 of this padding under it.
    return text + (m_large ? 18 : 14);
}

QSize SubtaskDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The width comes from the view when there is one, because wrapping depends on the full row
    // width.
    const int width = option.widget ? option.widget->width() : option.rect.width();
    return {width, rowHeight(index.data(Qt::DisplayRole).toString(), option.font, width)};
}

void SubtaskDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette &palette = option.palette;
    if (option.state & QStyle::State_Selected) {
        QColor fill = m_checkColor;
        fill.setAlphaF(0.2f);
        QPainterPath path;
        path.addRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 5, 5);
        painter->fillPath(path, fill);
    }
    const bool completed = index.data(SubtaskTableModel::CompletedRole).toBool();
    const int size = 14;
    const QRectF check(option.rect.left() + 8, option.rect.top() + (m_large ? 9 : 7), size, size);
    painter->setPen(QPen(m_checkColor, 1.5));
    if (completed) {
        painter->setBrush(m_checkColor);
        painter->drawEllipse(check);
        // The tick is drawn in the background colour so that it stands out from the filled circle.
        painter->setPen(QPen(palette.color(QPalette::Base), 1.8));
        painter->drawPolyline(
            QPolygonF({check.topLeft() + QPointF(3.5, 7.5), check.topLeft() + QPointF(6, 10),
                       check.topLeft() + QPointF(10.5, 4.5)}));
    } else {
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(check);
    }
    painter->setFont(option.font);
    painter->setPen(palette.color(completed ? QPalette::PlaceholderText : QPalette::Text));
    const QRect text = option.rect.adjusted(kCheckWidth + 2, m_large ? 8 : 6, -9, 0);
    painter->drawText(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

void SubtaskDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                           const QModelIndex &) const
{
    // The editor starts to the right of the check circle, which stays visible while the title is
    // edited.
    editor->setGeometry(option.rect.adjusted(kCheckWidth, 2, -4, -2));
}

SubtaskTableView::SubtaskTableView(QWidget *parent)
    : QListView(parent)
    , m_delegate(new SubtaskDelegate(this))
{
    setObjectName(QStringLiteral("subtaskTable"));
    // The view does not take ownership of a delegate; this one is freed as a child of the view.
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // With no scroll bars and no frame taking up width, the viewport is as wide as the widget. The
    // delegate's sizeHint uses the one and tableHeight the other, so both have to agree on the
    // wrapping.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // Wrapped titles give rows of different heights, so the first row's size cannot stand for the
    // others.
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
}

int SubtaskTableView::tableHeight() const
{
    // A base of 14 plus 3 for each row: two rows of 31 give 14 + 2 * 34 = 82. Without a model the
    // base alone is returned.
    int height = 14;
    if (!model())
        return height;
    for (int row = 0; row < model()->rowCount(); ++row)
        height += m_delegate->rowHeight(model()->index(row, 0).data().toString(), font(),
                                        viewport()->width()) +
                  3;
    return height;
}

QList<int> SubtaskTableView::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows << index.row();
    // The selection lists its indexes in no fixed order, so they are sorted into table order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void SubtaskTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A left press on the check column is reported and goes no further, so it neither changes the
    // selection nor begins a drag. The base class handles other presses.
    if (index.isValid() && event->button() == Qt::LeftButton &&
        event->position().x() < visualRect(index).left() + SubtaskDelegate::kCheckWidth) {
        emit checkClicked(index.row());
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void SubtaskTableView::keyPressEvent(QKeyEvent *event)
{
    // While a title is being edited, Delete, Space and Escape must not act on the rows.
    if (state() == QAbstractItemView::EditingState) {
        QListView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        emit deleteRequested();
        return;
    case Qt::Key_Space: {
        const QList<int> rows = selectedRows();
        // With several rows selected, or none, Space does nothing.
        if (rows.size() == 1)
            emit checkClicked(rows.constFirst());
        return;
    }
    // The first Escape clears the selection; the signal is sent when there is nothing left to
    // clear.
    case Qt::Key_Escape:
        if (!selectedRows().isEmpty())
            clearSelection();
        else
            emit escapeWithoutSelection();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QListView::keyPressEvent(event);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        QListView::keyPressEvent(event);
        return;
    default:
        // Other keys do nothing here (they do not reach the pane behind).
        event->accept();
        return;
    }
}

void SubtaskTableView::wheelEvent(QWheelEvent *event)
{
    // The editor's pane scrolls over the table.
    event->ignore();
}

void SubtaskTableView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Wrapped titles are measured again at the new width.
    doItemsLayout();
    // The height follows from the width alone. setFixedHeight can cause another resize at the same
    // width, and this test ends the chain there.
    if (event->size().width() != event->oldSize().width())
        setFixedHeight(tableHeight());
}

// Replaces the base class's version, which removes moved rows from the model itself; here the
// receiver of draggedOut decides what happens to them.
void SubtaskTableView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList indexes =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (indexes.isEmpty() || !model())
        return;
    QMimeData *data = model()->mimeData(indexes);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // exec returns after the drop, so a drop on this table runs dropEvent and sends moveRequested
    // first. That drop reports a copy, which skips the signal below.
    const Qt::DropAction result = drag->exec(supportedActions, Qt::MoveAction);
    if (result == Qt::MoveAction || result == Qt::LinkAction)
        emit draggedOut();
}

bool SubtaskTableView::acceptsDrag(const QDropEvent *event) const
{
    // Only a drag of this very table reorders it; a drag from elsewhere names nothing here.
    return event->source() == this &&
           event->mimeData()->hasFormat(QString::fromLatin1(SubtaskTableModel::kMimeType));
}

void SubtaskTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void SubtaskTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// The upper half of a row means the gap before it, the lower half the gap after: the lower half of
// row 2 gives 3. A point on no row gives the end, so results run from 0 to the row count, as
// SubtaskRows::move expects.
int SubtaskTableView::gapAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return model() ? model()->rowCount() : 0;
    const QRect rect = visualRect(index);
    return position.y() < rect.center().y() ? index.row() : index.row() + 1;
}

void SubtaskTableView::dropEvent(QDropEvent *event)
{
    auto *rows = qobject_cast<SubtaskTableModel *>(model());
    if (!acceptsDrag(event) || !rows) {
        event->ignore();
        return;
    }
    // Rows and gap are both read before the signal goes out, since a receiver may replace the
    // model's rows. A payload for another task yields no rows, and then nothing is sent.
    const QList<int> dragged =
        SubtaskTableModel::draggedRows(event->mimeData(), rows->itemIdentifier());
    const int target = gapAt(event->position().toPoint());
    // The drop is taken as a copy, so the drag's own end does not count it as a move out.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!dragged.isEmpty())
        emit moveRequested(dragged, target);
}

} // namespace jv
