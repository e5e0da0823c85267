// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/Subtask.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>

namespace jv {

// The rows of the detail editor's subtask table: the shown subtasks with their titles (which
// can be edited in place) and completion. Drags carry `application/x-jorvane.subtask`: a CBOR
// array of maps {"title", "identifier" (the shown task), "row"}.
class SubtaskTableModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr const char *kMimeType = "application/x-jorvane.subtask";
    enum Role { CompletedRole = Qt::UserRole + 1 };

    explicit SubtaskTableModel(QObject *parent = nullptr);

    void setRows(const QList<Subtask> &rows, const QString &itemIdentifier);
    const QList<Subtask> &rows() const { return m_rows; }
    const QString &itemIdentifier() const { return m_identifier; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    // The rows a drag of this table names, for the task `identifier`; empty when the data is
    // not such a drag.
    static QList<int> draggedRows(const QMimeData *data, const QString &identifier);

signals:
    void renameRequested(int row, const QString &title);

private:
    QList<Subtask> m_rows;
    QString m_identifier;
};

} // namespace jv
