// SPDX-License-Identifier: GPL-3.0-or-later

#include "SubtaskTableModel.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QMimeData>

#include <algorithm>

namespace jv {

SubtaskTableModel::SubtaskTableModel(QObject *parent)
    : QAbstractListModel(parent)
{}

// Rows and identifier change within one reset, so a drag started afterwards pairs its row numbers
// with the task they belong to.
void SubtaskTableModel::setRows(const QList<Subtask> &rows, const QString &itemIdentifier)
{
    beginResetModel();
    m_rows = rows;
    m_identifier = itemIdentifier;
    endResetModel();
}

int SubtaskTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SubtaskTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Subtask &subtask = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return subtask.title;
    case CompletedRole:
        return subtask.completed;
    default:
        return {};
    }
}

// An edit does not touch m_rows. It is passed on as a request, and the new title appears once the
// owner calls setRows; true only tells the view that the edit was taken.
bool SubtaskTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size())
        return false;
    emit renameRequested(index.row(), value.toString());
    return true;
}

Qt::ItemFlags SubtaskTableModel::flags(const QModelIndex &index) const
{
    // The root takes drops and the rows do not, so a subtask is never offered as the target
    // itself.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
}

QStringList SubtaskTableModel::mimeTypes() const
{
    return {QString::fromLatin1(kMimeType)};
}

QMimeData *SubtaskTableModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && index.row() < m_rows.size() && !rows.contains(index.row()))
            rows << index.row();
    }
    // Indexes can arrive in the order of selection; sorting puts both the payload and the text in
    // table order.
    std::sort(rows.begin(), rows.end());
    QCborArray payload;
    QStringList lines;
    for (const int row : rows) {
        QCborMap entry;
        entry.insert(QStringLiteral("title"), m_rows.at(row).title);
        entry.insert(QStringLiteral("identifier"), m_identifier);
        // Written as decimal text because draggedRows reads it with toString, which gives an empty
        // string for a CBOR integer.
        entry.insert(QStringLiteral("row"), QString::number(row));
        payload.append(entry);
        lines << m_rows.at(row).title;
    }
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), QCborValue(payload).toCbor());
    // The titles, one per line, let targets that know nothing of the private type take the drag as
    // plain text.
    data->setText(lines.join(QLatin1Char('\n')));
    return data;
}

Qt::DropActions SubtaskTableModel::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction | Qt::LinkAction;
}

// Entries are judged one by one: one that is no map, names another task or has an unreadable row
// is skipped, and the rest still count.
QList<int> SubtaskTableModel::draggedRows(const QMimeData *data, const QString &identifier)
{
    QList<int> rows;
    if (!data || !data->hasFormat(QString::fromLatin1(kMimeType)))
        return rows;
    const QCborValue value = QCborValue::fromCbor(data->data(QString::fromLatin1(kMimeType)));
    if (!value.isArray())
        return rows;
    for (const QCborValue &entry : value.toArray()) {
        if (!entry.isMap())
            continue;
        const QCborMap map = entry.toMap();
        if (map.value(QStringLiteral("identifier")).toString() != identifier)
            continue;
        bool ok = false;
        const int row = map.value(QStringLiteral("row")).toString().toInt(&ok);
        // The upper end is not tested, since a static function has no rows to compare with.
        // SubtaskRows::move ignores rows beyond its list.
        if (ok && row >= 0)
            rows << row;
    }
    return rows;
}

} // namespace jv
