// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SidebarModel.h"

#include "window/SidebarDropRules.h"
#include "window/SidebarListDelegate.h"
#include "window/SidebarRows.h"

#include <QMimeData>

namespace jv {

// Serves the sidebar's lists as a flat model of one column, where the row number is the position
// in m_lists. The delegates read what they draw through the roles answered by data(). setLists()
// replaces everything in one model reset, while the collapsed groups are kept apart as row
// numbers. They therefore do not follow a group that moves to another row, and need setting again
// when the order changes.
SidebarModel::SidebarModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void SidebarModel::setLists(const QList<List> &lists)
{
    beginResetModel();
    m_lists = lists;
    endResetModel();
}

const List *SidebarModel::list(int row) const
{
    // The pointer leads into m_lists, so use it only until the next setLists(). An invalid index
    // has row -1 and gives null, which data() and flags() check for.
    return row >= 0 && row < m_lists.size() ? &m_lists.at(row) : nullptr;
}

void SidebarModel::setCollapsedGroups(const QList<int> &groups)
{
    // The old rows are kept for comparison, and the new ones are stored before any signal, so that
    // a view asking back sees the new state. Going from {2} to {2, 5} announces row 5 alone.
    const QList<int> before = m_collapsed;
    m_collapsed = groups;
    for (int row = 0; row < m_lists.size(); ++row) {
        if (before.contains(row) != groups.contains(row))
            emit dataChanged(index(row), index(row), {CollapsedRole});
    }
}

int SidebarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lists.size());
}

QVariant SidebarModel::data(const QModelIndex &index, int role) const
{
    const List *entry = list(index.row());
    if (!entry || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return entry->title.value_or(QString());
    case KindRole:
        return int(SidebarRows::kindOf(*entry));
    case CollapsedRole:
        return m_collapsed.contains(index.row());
    case SidebarListDelegate::CountRole:
        // An unset count goes out as an invalid value and not as 0, so the delegate draws no
        // number; a real 0 is drawn.
        return entry->count ? QVariant(*entry->count) : QVariant();
    case SidebarListDelegate::CompletedCountRole:
        return entry->completedCount ? QVariant(*entry->completedCount) : QVariant();
    case SidebarListDelegate::IconRole:
        return entry->icon.value_or(0);
    case SidebarListDelegate::ColorRole:
        return entry->color ? QVariant(*entry->color) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex &index) const
{
    const List *entry = list(index.row());
    // The root index ends up here. It has to accept drops, or a view would refuse a drop between
    // two rows.
    if (!entry)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (SidebarRows::isSelectable(*entry))
        flags |= Qt::ItemIsSelectable;
    return flags;
}

QStringList SidebarModel::mimeTypes() const
{
    return {QString::fromLatin1(SidebarDropRules::kListMimeType),
            QString::fromLatin1(SidebarDropRules::kTaskMimeType),
            QString::fromLatin1(SidebarDropRules::kSubtaskMimeType)};
}

QMimeData *SidebarModel::mimeData(const QModelIndexList &indexes) const
{
    // The row positions as decimal text, one per line: meaningful only to this sidebar.
    QStringList rows;
    for (const QModelIndex &index : indexes) {
        if (index.isValid())
            rows << QString::number(index.row());
    }
    // Has no parent, so the caller takes ownership. Rows 3 and 5 are stored as "3" and "5" with a
    // line feed between them.
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(SidebarDropRules::kListMimeType),
                  rows.join(QLatin1Char('\n')).toLatin1());
    return data;
}

} // namespace jv
