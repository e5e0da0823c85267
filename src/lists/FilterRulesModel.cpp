// SPDX-License-Identifier: GPL-3.0-or-later

#include "FilterRulesModel.h"

#include "RuleTexts.h"
#include "SmartListRules.h"

#include <QApplication>
#include <QPainter>

namespace jv {

// Supplies smart-list rules to a list view and paints each as a two-line row. Setting rules swaps
// the whole set inside a model reset, so the view drops its selection and reads the rows afresh.
// The model keeps the raw rule maps and words them on demand, and the delegate asks for title,
// detail and connective through three roles. The event flag picks the wording function, so it
// changes together with the rules.
void FilterRulesModel::setRules(const QList<QVariantMap> &rules, bool eventRules)
{
    beginResetModel();
    m_rules = rules;
    m_eventRules = eventRules;
    endResetModel();
}

int FilterRulesModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a rule row, which has no children.
    return parent.isValid() ? 0 : int(m_rules.size());
}

QVariant FilterRulesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rules.size())
        return {};
    const QVariantMap &rule = m_rules.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case DetailRole: {
        const RuleTexts::Description description = m_eventRules
                                                       ? RuleTexts::textFilterDescription(rule)
                                                       : RuleTexts::filterDescription(rule);
        return role == Qt::DisplayRole ? description.title : description.detail;
    }
    case OrderTextRole:
        return SmartListRules::orderText(rule);
    default:
        return {};
    }
}

void FilterRuleDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // With its text cleared, the style draws only the row's background and selection; the texts
    // are painted over it below.
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorRole text = selected ? QPalette::HighlightedText : QPalette::Text;
    const QRect area = option.rect.adjusted(8, 4, -8, -4);
    // A 44-high row less 4 above and below leaves 36, so each line gets 18.
    const int half = area.height() / 2;
    painter->save();
    painter->setPen(option.palette.color(text));
    painter->setFont(option.font);
    const QString order = index.data(FilterRulesModel::OrderTextRole).toString();
    // The connective's width plus a gap of 8 is taken from both lines, so long texts are elided
    // before they reach it.
    const int orderWidth = order.isEmpty() ? 0 : option.fontMetrics.horizontalAdvance(order) + 8;
    painter->drawText(QRect(area.left(), area.top(), area.width() - orderWidth, half),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight,
                                                    area.width() - orderWidth));
    if (!order.isEmpty())
        painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, order);
    // On a selected row the detail line keeps the highlighted text colour; otherwise it is dimmed.
    if (!selected)
        painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
    painter->drawText(
        QRect(area.left(), area.top() + half, area.width() - orderWidth, half),
        Qt::AlignLeft | Qt::AlignVCenter,
        option.fontMetrics.elidedText(index.data(FilterRulesModel::DetailRole).toString(),
                                      Qt::ElideRight, area.width() - orderWidth));
    painter->restore();
}

QSize FilterRuleDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), 44};
}

} // namespace jv
