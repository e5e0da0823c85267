// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/Subtask.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

namespace jv {

// The subtask rows of the new-task sheet: a bullet and the title, reordered by dragging rows
// of this table (private type "application/x-jorvane.newsubtask", accepted only from itself).
class NewTaskSubtasksModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static inline const QString kMimeType = QStringLiteral("application/x-jorvane.newsubtask");

    using QAbstractListModel::QAbstractListModel;

    void setSubtasks(const QList<Subtask> &subtasks);
    const QList<Subtask> &subtasks() const { return m_subtasks; }
    // The row text: U+26AC, one space, the title (the same for completed subtasks).
    static QString rowText(const Subtask &subtask);
    // Moves the rows `oldRows` (in drag order) to before row `target`, as a drop between rows.
    static QList<Subtask> movedRows(QList<Subtask> subtasks, const QList<int> &oldRows, int target);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {kMimeType}; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    // After a drop reordered the rows.
    void reordered();

private:
    QList<Subtask> m_subtasks;
};

// Row height: the text wrapped at 500 pixels plus 6.
class NewTaskSubtaskDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The table: the up arrow on the first row leaves it for the subtask line; drops come only
// from this table.
class NewTaskSubtaskTableView : public QListView
{
    Q_OBJECT

public:
    explicit NewTaskSubtaskTableView(QWidget *parent = nullptr);

signals:
    void leaveRequested();
    void deleteRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

} // namespace jv
