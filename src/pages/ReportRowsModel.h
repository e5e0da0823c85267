// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rendering/ReportItem.h"

#include <QAbstractListModel>

namespace jv {

// The rows of the reports table: in the day range the start notes (when there are any), one row
// per completed task, then the end notes; in the week and month ranges the tasks only.
class ReportRowsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { KindRole = Qt::UserRole + 1 };
    enum class Kind { StartNotes, Task, EndNotes };

    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<ReportItem> &rows, const QString &startNotes, const QString &endNotes,
                 bool dayRange);
    void setShown(bool notes, bool subtasks);
    bool showNotes() const { return m_showNotes; }
    bool showSubtasks() const { return m_showSubtasks; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    Kind kind(int row) const;
    // The task of a task row; nullptr for a notes row.
    const ReportItem *item(int row) const;
    QString notes(int row) const;

private:
    int offset() const { return m_dayRange && !m_startNotes.isEmpty() ? 1 : 0; }

    QList<ReportItem> m_rows;
    QString m_startNotes;
    QString m_endNotes;
    bool m_dayRange = true;
    bool m_showNotes = true;
    bool m_showSubtasks = true;
};

} // namespace jv
