// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefReorderView.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace jv {

// Provides a list model and a view for reordering rows by dragging, while the owner keeps the
// records. The model writes the dragged row numbers as text and, on a drop, reads them back and
// emits rowsDropped with the target gap; it does not change its own rows then. New texts come in
// through setRows(). The view turns away drags that did not start in itself, and leaves the rest
// to the base class, which consults the model.
PrefReorderModel::PrefReorderModel(const QString &mimeType, QObject *parent)
    : QAbstractListModel(parent)
    , m_mimeType(mimeType)
{}

void PrefReorderModel::setRows(const QStringList &titles, const QStringList &subtitles)
{
    beginResetModel();
    m_titles = titles;
    m_subtitles = subtitles;
    endResetModel();
}

// A list has no children, so a valid parent has no rows.
int PrefReorderModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant PrefReorderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_titles.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_titles.at(index.row());
    // Missing subtitles read as empty, so the list may be shorter than the titles.
    if (role == SubtitleRole)
        return m_subtitles.value(index.row());
    // The height depends on the whole table having subtitles, not on this row, so rows stay
    // equally high.
    if (role == Qt::SizeHintRole)
        return QSize(0, m_subtitles.isEmpty() ? 22 : 38);
    return {};
}

Qt::ItemFlags PrefReorderModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the list itself, which is what a drop between rows lands on.
    // Rows lack this flag, so nothing can be dropped onto them.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QMimeData *PrefReorderModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList rows;
    for (const QModelIndex &index : indexes)
        rows << QString::number(index.row());
    auto *data = new QMimeData;
    data->setData(m_mimeType, rows.join(QLatin1Char('\n')).toUtf8());
    return data;
}

bool PrefReorderModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                       const QModelIndex &parent) const
{
    // Between rows only: a drop onto a row arrives with a valid parent.
    return data && data->hasFormat(m_mimeType) && action == Qt::MoveAction && !parent.isValid() &&
           row >= -1;
}

bool PrefReorderModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                    int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Row -1 comes from a drop on the empty area and means the end: with five rows the gap is 5.
    const int dropRow = row < 0 ? int(m_titles.size()) : row;
    QList<int> sources;
    const QStringList lines = QString::fromUtf8(data->data(m_mimeType)).split(QLatin1Char('\n'));
    // Empty, non-numeric and negative lines are passed over. A number past the last row is kept,
    // so the owner has to check the upper bound.
    for (const QString &line : lines) {
        bool ok = false;
        const int source = line.toInt(&ok);
        if (ok && source >= 0)
            sources << source;
    }
    emit rowsDropped(sources, dropRow);
    // The owner has moved the rows; nothing is to be removed behind the drop.
    return false;
}

namespace {

// The title, and under it the subtitle in the secondary text colour when the row has one.
class TwoLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QString subtitle = index.data(PrefReorderModel::SubtitleRole).toString();
        if (subtitle.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // Emptied after initStyleOption(), which would otherwise fill it again and have the style
        // draw the title a second time.
        item.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QRect text = option.rect.adjusted(4, 2, -4, -2);
        const int half = text.height() / 2;
        painter->save();
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(
            QRect(text.left(), text.top(), text.width(), half), Qt::AlignLeft | Qt::AlignVCenter,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        // On a selected row both lines use the highlight's text colour, as the placeholder colour
        // is meant for the normal background.
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(QRect(text.left(), text.top() + half, text.width(), half),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(subtitle, Qt::ElideRight, text.width()));
        painter->restore();
    }
};

} // namespace

PrefReorderView::PrefReorderView(QWidget *parent)
    : QListView(parent)
{
    // The view does not take ownership of a delegate, so the parent is what gets it deleted.
    setItemDelegate(new TwoLineDelegate(this));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Must stay a move, because canDropMimeData() refuses other actions.
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropOverwriteMode(false);
}

void PrefReorderView::dragEnterEvent(QDragEnterEvent *event)
{
    // The source is null for a drag from another program, so this one test turns away those as
    // well as drags from other widgets.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListView::dragEnterEvent(event);
}

void PrefReorderView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListView::dragMoveEvent(event);
}

void PrefReorderView::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // The base class works out the row and parent under the mouse and calls the model's
    // dropMimeData() with them.
    QListView::dropEvent(event);
}

} // namespace jv
