// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefReorder.h"

#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace jv {

namespace {

QString mimeType(const QString &type)
{
    return QStringLiteral("application/x-") + type;
}

QString processType()
{
    return QStringLiteral("application/x-jorvane.process");
}

QByteArray processId()
{
    return QByteArray::number(QCoreApplication::applicationPid());
}

} // namespace

QMimeData *PrefReorder::mimeData(const QString &type, const QList<int> &rows)
{
    auto *data = new QMimeData;
    QStringList lines;
    for (const int row : rows)
        lines.append(QString::number(row));
    data->setData(mimeType(type), lines.join(QLatin1Char('\n')).toUtf8());
    data->setData(processType(), processId());
    return data;
}

QList<int> PrefReorder::rows(const QMimeData *data, const QString &type)
{
    QList<int> rows;
    if (!data || !data->hasFormat(mimeType(type)) || data->data(processType()) != processId())
        return rows;
    const QString text = QString::fromUtf8(data->data(mimeType(type)));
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
    setUniformItemSizes(true);
}

QStringList PrefReorderList::mimeTypes() const
{
    return {mimeType(m_type)};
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
    return PrefReorder::mimeData(m_type, rows);
}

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
    const QList<int> rows = PrefReorder::rows(event->mimeData(), m_type);
    const int gap = gapAt(event->position().toPoint());
    if (event->source() != this || rows.isEmpty() || gap < 0) {
        event->ignore();
        return;
    }
    // The owner moves its data and refills the rows; the view must not move them itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    dropRows(rows, gap);
}

void PrefReorderList::dropRows(const QList<int> &rows, int gap)
{
    clearSelection();
    emit rowsDropped(rows, gap);
}

} // namespace jv
