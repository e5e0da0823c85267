// SPDX-License-Identifier: GPL-3.0-or-later

#include "preferences/TemplateReorderList.h"

#include <QDropEvent>
#include <QMimeData>

namespace jv {

// Carries a single-row drag from this table back to itself as row numbers and hands the reorder to
// `moved`, without moving an item itself. The private type in `m_mime` is written by `dragData`
// and tested again in `dragMoveEvent` and `acceptDrop`. A drag passes `canDrag` first, then the
// base class's move handling places the drop indicator, which `dropEvent` turns into a target row.
TemplateReorderList::TemplateReorderList(const QString &type, QWidget *parent)
    : QListWidget(parent)
    , m_mime(QStringLiteral("application/x-") + type)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setUniformItemSizes(true);
    setStyleSheet(QStringLiteral("QListWidget::item { min-height: 22px; }"));
}

QStringList TemplateReorderList::mimeTypes() const
{
    return {m_mime};
}

QMimeData *TemplateReorderList::dragData(const QList<int> &rows) const
{
    auto *data = new QMimeData;
    QStringList numbers;
    for (const int row : rows)
        numbers << QString::number(row);
    // Rows 0 and 2 travel as "0\n2", the form `acceptDrop` splits again. The caller owns the
    // returned object.
    data->setData(m_mime, numbers.join(QLatin1Char('\n')).toUtf8());
    return data;
}

QMimeData *TemplateReorderList::mimeData(const QList<QListWidgetItem *> &items) const
{
    QList<int> rows;
    for (QListWidgetItem *item : items)
        rows << row(item);
    return dragData(rows);
}

void TemplateReorderList::startDrag(Qt::DropActions actions)
{
    // With no `canDrag` set, a drag may start.
    if (canDrag && !canDrag())
        return;
    QListWidget::startDrag(actions);
}

void TemplateReorderList::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this || !event->mimeData()->hasFormat(m_mime)) {
        event->ignore();
        return;
    }
    // The base class works out here the indicator position that `dropEvent` reads later.
    QListWidget::dragMoveEvent(event);
}

bool TemplateReorderList::acceptDrop(const QMimeData *data, const QObject *source, int row)
{
    // A drag from another program or another table never names our rows.
    if (source != this || !data || !data->hasFormat(m_mime))
        return false;
    QList<int> rows;
    // Pieces that are not numbers are passed over; a drop left with no rows still counts as taken
    // but does not call `moved`.
    for (const QString &text : QString::fromUtf8(data->data(m_mime)).split(QLatin1Char('\n'))) {
        bool ok = false;
        const int number = text.toInt(&ok);
        if (ok)
            rows << number;
    }
    if (moved && !rows.isEmpty())
        moved(rows, row);
    return true;
}

void TemplateReorderList::dropEvent(QDropEvent *event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    // A drop on the empty space below the items goes after the last row.
    int row = count();
    if (target.isValid()) {
        switch (dropIndicatorPosition()) {
        case QAbstractItemView::AboveItem:
            row = target.row();
            break;
        case QAbstractItemView::BelowItem:
            // Rows are counted as "above": a drop below row 1 becomes row 2.
            row = target.row() + 1;
            break;
        default:
            // Only drops between rows are taken.
            event->ignore();
            return;
        }
    }
    if (!acceptDrop(event->mimeData(), event->source(), row)) {
        event->ignore();
        return;
    }
    // A finished move would make the base class's `startDrag` remove the dragged row; reporting no
    // action leaves the items to the receiver of `moved`.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

} // namespace jv
