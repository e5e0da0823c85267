// SPDX-License-Identifier: GPL-3.0-or-later

#include "TodayPageModel.h"

namespace jv {

// Holds the rows of the Today page and hands them to Qt views as a flat list; setRows swaps all
// rows inside a model reset, so earlier indexes and row pointers end there.
void TodayPageModel::setRows(QList<TodayRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int TodayPageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TodayPageModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, so row() gives null for it and for a row past the end.
    const TodayRow *shown = row(index.row());
    if (!shown)
        return {};
    switch (role) {
    case KindRole:
        return int(shown->kind);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (shown->kind) {
        case TodayRow::Kind::Card:
            return shown->card.title;
        case TodayRow::Kind::Notes:
            return shown->text;
        default:
            return shown->title;
        }
    default:
        return {};
    }
}

Qt::ItemFlags TodayPageModel::flags(const QModelIndex &index) const
{
    const TodayRow *shown = row(index.row());
    if (!shown)
        return Qt::NoItemFlags;
    // Only card rows can be dragged, and no row is selectable through the view.
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (shown->kind == TodayRow::Kind::Card)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

} // namespace jv
