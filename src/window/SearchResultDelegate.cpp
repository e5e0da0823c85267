// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SearchResultDelegate.h"

#include "window/SearchResultsModel.h"

#include <QApplication>
#include <QPainter>

namespace jv {

// Paints one search result per call and splits the work by IsListRole: list rows go whole to the
// held sidebar delegate, for painting and for size, while item rows are drawn here in layers. The
// style first draws the background and selection, then come the mark, title and subtitle on top.
// Everything shown is read through model roles, and the two fonts are fixed at construction from
// the application font.
SearchResultDelegate::SearchResultDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_titleFont(QApplication::font())
    , m_subtitleFont(QApplication::font())
{
    // A font sized in pixels reports a point size of -1, so the floor gives 11 here and then 9 for
    // the subtitle.
    m_titleFont.setPointSize(std::max(m_titleFont.pointSize(), 11));
    m_subtitleFont.setPointSize(std::max(m_titleFont.pointSize() - 2, 8));
}

void SearchResultDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    if (index.data(SearchResultsModel::IsListRole).toBool()) {
        m_list.paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // With text and check indicator removed, the style draws just the row's background and
    // selection; otherwise its own text would lie under the lines drawn below.
    base.text.clear();
    base.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QRect rect = option.rect;
    const QColor color = index.data(SidebarListDelegate::ColorRole).value<QColor>();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QVariant check = index.data(Qt::CheckStateRole);
    const QRectF mark(rect.left() + 10, rect.top() + (rect.height() - 14) / 2.0, 14, 14);
    // The model returns an invalid value for events, so validity picks circle or bar, and the
    // value only decides whether the circle is filled.
    if (check.isValid()) {
        painter->setPen(QPen(color, 1.5));
        painter->setBrush(check.toInt() == Qt::Checked ? QBrush(color) : QBrush());
        painter->drawEllipse(mark);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawRoundedRect(QRectF(mark.left() + 5, rect.top() + 6, 4, rect.height() - 12), 2,
                                 2);
    }
    const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QColor secondary = text;
    secondary.setAlphaF(0.6f);
    const int left = rect.left() + 34;
    // In a 44 pixel row the title gets 20 pixels starting at 4, and the subtitle 18 starting at
    // 22.
    const QRect titleRect(left, rect.top() + 4, rect.right() - left - 8, rect.height() / 2 - 2);
    const QRect subtitleRect(left, rect.top() + rect.height() / 2, rect.right() - left - 8,
                             rect.height() / 2 - 4);
    painter->setPen(text);
    painter->setFont(m_titleFont);
    painter->drawText(
        titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(m_titleFont)
            .elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, titleRect.width()));
    painter->setPen(secondary);
    painter->setFont(m_subtitleFont);
    painter->drawText(subtitleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(m_subtitleFont)
                          .elidedText(index.data(SearchResultsModel::SubtitleRole).toString(),
                                      Qt::ElideRight, subtitleRect.width()));
    painter->restore();
}

QSize SearchResultDelegate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    if (index.data(SearchResultsModel::IsListRole).toBool())
        return m_list.sizeHint(option, index);
    return {option.rect.width(), 44};
}

} // namespace jv
