// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QVariantMap>

namespace jv {

// The rows of the smart-list editor's rules table: one rule a row, with its title, its detail
// line and its connective ("AND (2)").
class FilterRulesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { DetailRole = Qt::UserRole + 1, OrderTextRole };

    using QAbstractListModel::QAbstractListModel;

    void setRules(const QList<QVariantMap> &rules, bool eventRules);
    const QList<QVariantMap> &rules() const { return m_rules; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<QVariantMap> m_rules;
    bool m_eventRules = false;
};

// Draws a rule row: title, detail line below it, connective at the right; 44 points high.
class FilterRuleDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace jv
