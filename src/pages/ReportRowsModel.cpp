// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReportRowsModel.h"

namespace jv {

void ReportRowsModel::setRows(const QList<ReportItem> &rows, const QString &startNotes,
                              const QString &endNotes, bool dayRange)
{
    beginResetModel();
    m_rows = rows;
    m_startNotes = startNotes;
    m_endNotes = endNotes;
    m_dayRange = dayRange;
    endResetModel();
}

void ReportRowsModel::setShown(bool notes, bool subtasks)
{
    beginResetModel();
    m_showNotes = notes;
    m_showSubtasks = subtasks;
    endResetModel();
}

int ReportRowsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    int count = int(m_rows.size());
    if (m_dayRange)
        count += (m_startNotes.isEmpty() ? 0 : 1) + (m_endNotes.isEmpty() ? 0 : 1);
    return count;
}

ReportRowsModel::Kind ReportRowsModel::kind(int row) const
{
    if (m_dayRange && !m_startNotes.isEmpty() && row == 0)
        return Kind::StartNotes;
    if (m_dayRange && !m_endNotes.isEmpty() && row == offset() + m_rows.size())
        return Kind::EndNotes;
    return Kind::Task;
}

const ReportItem *ReportRowsModel::item(int row) const
{
    if (kind(row) != Kind::Task)
        return nullptr;
    const int index = row - offset();
    return index >= 0 && index < m_rows.size() ? &m_rows.at(index) : nullptr;
}

QString ReportRowsModel::notes(int row) const
{
    switch (kind(row)) {
    case Kind::StartNotes:
        return m_startNotes;
    case Kind::EndNotes:
        return m_endNotes;
    case Kind::Task:
        break;
    }
    return {};
}

QVariant ReportRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    if (role == KindRole)
        return int(kind(row));
    if (role == Qt::DisplayRole) {
        if (const ReportItem *task = item(row))
            return task->title;
        return notes(row);
    }
    return {};
}

} // namespace jv
