// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/todaywidget/TodayRowContent.h"
#include "model/JVItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

namespace jv {

// The rows of the Today widget: the items in display order and what each row shows, both
// replaced whole (a model reset) whenever the items are recomputed.
class TodayWidgetModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { IdentifierRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setItems(const QList<JVItem> &items, const TodayRowOptions &options);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const JVItem *item(int row) const;
    const TodayWidgetRow *row(int row) const;

    // The rows as text, one block per row: the check ("[ ]" open, "[x]" ticked, "[~]" an
    // event), the marker and the title, then each shown line indented; "No Items" for none.
    QStringList printedLines() const;

private:
    QList<JVItem> m_items;
    QList<TodayWidgetRow> m_rows;
};

} // namespace jv
