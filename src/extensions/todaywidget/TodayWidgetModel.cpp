// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/todaywidget/TodayWidgetModel.h"

#include <QCoreApplication>

namespace jv {

// Keeps two lists of equal length, the items and the row contents made from them, so that one row
// number addresses both. setItems builds the new rows first and swaps both lists inside one model
// reset; data and printedLines then read the finished rows. The pointers returned by item and row
// reach into these lists and hold only until the next setItems.
void TodayWidgetModel::setItems(const QList<JVItem> &items, const TodayRowOptions &options)
{
    QList<TodayWidgetRow> rows;
    rows.reserve(items.size());
    for (const JVItem &item : items)
        rows.append(configureTodayRow(item, options));
    beginResetModel();
    m_items = items;
    m_rows = std::move(rows);
    endResetModel();
}

int TodayWidgetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TodayWidgetModel::data(const QModelIndex &index, int role) const
{
    // The lookup runs before the validity check: an invalid index has row -1, for which row()
    // gives null instead of reading out of range.
    const TodayWidgetRow *shown = row(index.row());
    if (!index.isValid() || !shown)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QString(shown->marker + shown->title);
    case IdentifierRole:
        return shown->currentIdentifier;
    default:
        return {};
    }
}

const JVItem *TodayWidgetModel::item(int row) const
{
    return row >= 0 && row < m_items.size() ? &m_items.at(row) : nullptr;
}

const TodayWidgetRow *TodayWidgetModel::row(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

QStringList TodayWidgetModel::printedLines() const
{
    if (m_rows.isEmpty())
        return {QCoreApplication::translate("TodayWidget", "No Items")};
    QStringList lines;
    const QString indent = QStringLiteral("    ");
    for (const TodayWidgetRow &row : m_rows) {
        // Only the start of the image name counts, so variants of one image print the same check;
        // a name that matches neither prefix prints as open.
        const QString check =
            row.checkImage.startsWith(QLatin1String("CalEvent"))  ? QStringLiteral("[~]")
            : row.checkImage.startsWith(QLatin1String("CheckOn")) ? QStringLiteral("[x]")
                                                                  : QStringLiteral("[ ]");
        lines.append(check + QLatin1Char(' ') + row.marker + row.title);
        if (row.notesShown)
            lines.append(indent + row.notes);
        if (row.dateShown)
            lines.append(indent + row.date);
        if (!row.detail.isEmpty())
            lines.append(indent + row.detail);
    }
    return lines;
}

} // namespace jv
