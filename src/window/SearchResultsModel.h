// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/SearchMatcher.h"

#include <QAbstractListModel>

namespace jv {

class JVData;

// The rows of the search panel: the matching lists first, then the matching items. Replaced
// whole by a model reset when a newer search finishes.
class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { IsListRole = Qt::UserRole + 1, SubtitleRole };

    // `data`: the item store data whose calendar colours the rows show.
    explicit SearchResultsModel(JVData &data, QObject *parent = nullptr);

    void setResults(const SearchResults &results);
    const SearchResults &results() const { return m_results; }
    int listCount() const { return int(m_results.lists.size()); }
    const List *listAt(int row) const;
    const JVItem *itemAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    JVData &m_data;
    SearchResults m_results;
};

} // namespace jv
