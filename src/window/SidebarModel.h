// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"

#include <QAbstractListModel>
#include <QList>

namespace jv {

// The rows of the lists sidebar: a copy of the item store's list array, replaced whole by a
// model reset. Only list rows can be selected; every row can be dragged (as its index).
class SidebarModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { KindRole = Qt::UserRole + 1, CollapsedRole };

    explicit SidebarModel(QObject *parent = nullptr);

    void setLists(const QList<List> &lists);
    const QList<List> &lists() const { return m_lists; }
    const List *list(int row) const;
    // The collapsed groups, for the group rows' arrows.
    void setCollapsedGroups(const QList<int> &groups);
    const QList<int> &collapsedGroups() const { return m_collapsed; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override
    {
        return Qt::MoveAction | Qt::CopyAction | Qt::LinkAction;
    }

private:
    QList<List> m_lists;
    QList<int> m_collapsed;
};

} // namespace jv
