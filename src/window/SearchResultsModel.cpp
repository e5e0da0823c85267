// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SearchResultsModel.h"

#include "itemstore/JVData.h"
#include "model/JVFormatter.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "window/SidebarListDelegate.h"

namespace jv {

// Presents one finished search as a flat list in which row numbers run through the lists and
// continue into the items. setResults swaps in a whole new result set; data then tries listAt
// first and itemAt second, so each row is answered by one of the two. Item colours are not part of
// the results but are asked of the item store on each call, so the store must outlive the model.
SearchResultsModel::SearchResultsModel(JVData &data, QObject *parent)
    : QAbstractListModel(parent)
    , m_data(data)
{}

void SearchResultsModel::setResults(const SearchResults &results)
{
    // The reset calls must enclose the assignment, because views drop their old indexes and row
    // count between them.
    beginResetModel();
    m_results = results;
    endResetModel();
}

// The pointer leads into the stored results and is good only until the next setResults.
const List *SearchResultsModel::listAt(int row) const
{
    return row >= 0 && row < m_results.lists.size() ? &m_results.lists.at(row) : nullptr;
}

const JVItem *SearchResultsModel::itemAt(int row) const
{
    // With 3 lists, row 4 is item 1, while rows 0 to 2 turn negative and give nullptr.
    const int index = row - listCount();
    return index >= 0 && index < m_results.items.size() ? &m_results.items.at(index) : nullptr;
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    // A flat model has no children, so a valid parent must report 0 rows.
    return parent.isValid() ? 0 : int(m_results.lists.size() + m_results.items.size());
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    if (const List *list = listAt(index.row())) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return list->title.value_or(QString());
        case IsListRole:
            return true;
        case SidebarListDelegate::CountRole:
            // An absent count becomes an invalid QVariant, which a delegate can tell from a real
            // 0.
            return list->count ? QVariant(*list->count) : QVariant();
        case SidebarListDelegate::CompletedCountRole:
            return list->completedCount ? QVariant(*list->completedCount) : QVariant();
        case SidebarListDelegate::IconRole:
            return list->icon.value_or(0);
        case SidebarListDelegate::ColorRole:
            return list->color ? QVariant(*list->color) : QVariant();
        default:
            return {};
        }
    }
    const JVItem *item = itemAt(index.row());
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return item->title;
    case IsListRole:
        return false;
    case SubtitleRole: {
        QString text = item->calendarTitle;
        // A task shows its due date; an event (whose `dueDateInt` is its end) its start.
        const qint64 seconds =
            !item->isTask && item->startDateInt != 0 ? item->startDateInt : item->dueDateInt;
        // Zero stands for no date, leaving the calendar title alone as subtitle.
        if (seconds != 0) {
            // As the rest of the program writes dates: the short date, with the short time
            // unless the item is all-day.
            const JVFormatter &formatter = JVFormatter::shared();
            const QString date =
                (item->isAllDay ? formatter.dateOnlyFormatter() : formatter.dateTimeFormatter())
                    .string(fromReferenceSeconds(seconds).toLocalTime());
            text = text.isEmpty() ? date : text + QStringLiteral(" \u00B7 ") + date;
        }
        return text;
    }
    case SidebarListDelegate::ColorRole:
        return m_data.calendarColorForIdentifier(item->calendarJVIdentifier, item->isTask);
    case Qt::CheckStateRole:
        return item->isTask ? QVariant(item->isCompleted ? Qt::Checked : Qt::Unchecked)
                            : QVariant();
    default:
        return {};
    }
}

} // namespace jv
