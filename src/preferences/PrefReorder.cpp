// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefReorder.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace jv {

namespace {

// Lets a list widget's rows be dragged to a new place while the owner keeps the data. A drag packs
// row numbers and this process's id into mime data; on the way back rows() unpacks them and
// gapAt() turns the mouse position into a gap between rows. dropEvent() passes both to
// acceptDrop(), which refuses foreign or misplaced drops, and dropRows() then emits rowsDropped.
// The widget does not reorder its items itself: the owner is expected to refill it through
// setRows().
QString processType()
{
    return QStringLiteral("application/x-jorvane.process");
}

// Tells two running copies of the program apart, since their drags carry the same type names.
QByteArray processId()
{
    return QByteArray::number(QCoreApplication::applicationPid());
}

// The title, and under it the subtitle in the secondary text colour when the row has one.
class TwoLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QString subtitle = index.data(PrefReorderList::SubtitleRole).toString();
        if (subtitle.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // With the text emptied, the style draws just the background, selection and the like; the
        // two lines are painted over that below.
        item.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        // A row 38 px high leaves 34 px inside the margins, so each line gets 17.
        const QRect text = option.rect.adjusted(4, 2, -4, -2);
        const int half = text.height() / 2;
        painter->save();
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(
            QRect(text.left(), text.top(), text.width(), half), Qt::AlignLeft | Qt::AlignVCenter,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(QRect(text.left(), text.top() + half, text.width(), half),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(subtitle, Qt::ElideRight, text.width()));
        painter->restore();
    }
};

} // namespace

QString PrefReorder::mimeType(const QString &type)
{
    return QStringLiteral("application/x-") + type;
}

QMimeData *PrefReorder::mimeData(const QString &type, const QList<int> &rows)
{
    auto *data = new QMimeData;
    QStringList lines;
    for (const int row : rows)
        lines.append(QString::number(row));
    data->setData(PrefReorder::mimeType(type), lines.join(QLatin1Char('\n')).toUtf8());
    data->setData(processType(), processId());
    return data;
}

QList<int> PrefReorder::rows(const QMimeData *data, const QString &type)
{
    QList<int> rows;
    const QString format = PrefReorder::mimeType(type);
    if (!data || !data->hasFormat(format) || data->data(processType()) != processId())
        return rows;
    const QString text = QString::fromUtf8(data->data(format));
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int row = line.toInt(&ok, 10);
        if (ok)
            rows.append(row);
    }
    return rows;
}

PrefReorderList::PrefReorderList(const QString &dragType, QWidget *parent)
    : QListWidget(parent)
    , m_type(dragType)
{
    setSelectionMode(QAbstractItemView::MultiSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // Holds because setRows() gives every item of one filling the same size hint.
    setUniformItemSizes(true);
    setItemDelegate(new TwoLineDelegate(this));
}

void PrefReorderList::setRows(const QStringList &titles, const QStringList &subtitles)
{
    {
        // Refilled like a model reset: the selection goes without a word.
        const QSignalBlocker blocker(selectionModel());
        // The blocker ends with this scope, so listeners miss the clearing but hear later
        // selection changes. An owner that depends on the selection has to refresh itself after
        // the refill.
        clear();
    }
    const QSize size(0, subtitles.isEmpty() ? 22 : 38);
    for (qsizetype row = 0; row < titles.size(); ++row) {
        auto *item = new QListWidgetItem(titles.at(row));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        item->setToolTip(titles.at(row));
        item->setSizeHint(size);
        // A subtitle list shorter than the titles is allowed: the missing ones read as empty, and
        // those rows are painted as one line at the taller height.
        if (!subtitles.isEmpty())
            item->setData(SubtitleRole, subtitles.value(row));
        addItem(item);
    }
}

QStringList PrefReorderList::mimeTypes() const
{
    return {PrefReorder::mimeType(m_type)};
}

QMimeData *PrefReorderList::mimeData(const QList<QListWidgetItem *> &items) const
{
    // The rows in the order the user selected them.
    QList<int> rows;
    const QList<QListWidgetItem *> selected = selectedItems();
    for (QListWidgetItem *item : selected) {
        if (items.contains(item))
            rows.append(row(item));
    }
    return dragData(rows);
}

QMimeData *PrefReorderList::dragData(const QList<int> &rows) const
{
    return PrefReorder::mimeData(m_type, rows);
}

// An unset canDrag lets every drag start.
void PrefReorderList::startDrag(Qt::DropActions actions)
{
    if (canDrag && !canDrag())
        return;
    QListWidget::startDrag(actions);
}

// The top and bottom quarters of a row stand for the gaps beside it. For row 2 at y 44 to 65, 22
// px high, the margin is 5: up to 48 gives gap 2, from 60 on gives gap 3, and between them -1.
// Empty space counts as the gap after the last row.
int PrefReorderList::gapAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return count();
    const QRect rect = visualRect(index);
    const int margin = qMax(2, rect.height() / 4);
    if (position.y() < rect.top() + margin)
        return index.row();
    if (position.y() >= rect.bottom() - margin)
        return index.row() + 1;
    return -1;
}

void PrefReorderList::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() != this || PrefReorder::rows(event->mimeData(), m_type).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PrefReorderList::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class goes first because it handles scrolling and the drop indicator and also
    // accepts or ignores the event itself; the checks below must have the last word.
    QListWidget::dragMoveEvent(event);
    if (event->source() != this || PrefReorder::rows(event->mimeData(), m_type).isEmpty() ||
        gapAt(event->position().toPoint()) < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PrefReorderList::dropEvent(QDropEvent *event)
{
    if (!acceptDrop(event->mimeData(), event->source(), gapAt(event->position().toPoint()))) {
        event->ignore();
        return;
    }
    // The owner has moved its data and refilled the rows; the view must not move them itself.
    event->setDropAction(Qt::CopyAction);
    // If the drag ended as a move, the base class's startDrag() would remove the selected rows,
    // which by now are the refilled ones.
    event->accept();
}

bool PrefReorderList::acceptDrop(const QMimeData *data, const QObject *source, int gap)
{
    // A drag from another program or another table never names our rows.
    const QList<int> rows = PrefReorder::rows(data, m_type);
    if (source != this || rows.isEmpty() || gap < 0)
        return false;
    dropRows(rows, gap);
    return true;
}

void PrefReorderList::dropRows(const QList<int> &rows, int gap)
{
    // The order a multiple selection was made in no longer names the rows.
    if (selectionMode() == MultiSelection)
        clearSelection();
    // A directly connected owner has refilled the table by the time this returns. In single
    // selection the selected row is still set here, so the owner can read it and restore it.
    emit rowsDropped(rows, gap);
}

} // namespace jv
