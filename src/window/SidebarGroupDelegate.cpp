// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SidebarGroupDelegate.h"

#include "window/SidebarModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace jv {

// Paints a group heading in a bold font of its own, beside an arrow drawn by the widget's style.
// setFontSize() builds the font that paint() both measures and draws with, so the title is elided
// to the width it really takes. The row height is fixed and does not follow the font.
SidebarGroupDelegate::SidebarGroupDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
    setFontSize(13);
}

void SidebarGroupDelegate::setFontSize(int windowTextSize)
{
    m_font = QApplication::font();
    m_font.setBold(true);
    // 13 gives 11 and 16 gives 14; anything below 13 stays at 11.
    m_font.setPointSize(std::max(windowTextSize - 2, 11));
}

void SidebarGroupDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const QRect rect = option.rect;
    const bool collapsed = index.data(SidebarModel::CollapsedRole).toBool();
    painter->save();
    QColor text = option.palette.color(QPalette::Text);
    text.setAlphaF(0.65f);
    painter->setPen(text);
    painter->setFont(m_font);
    QStyleOption arrow;
    // Centred and then moved down by 4, because the title's top inset of 8 lowers its centre by
    // the same amount. In a row 35 high the arrow starts at 11 + 4 = 15.
    arrow.rect = QRect(rect.left() + 6, rect.top() + (rect.height() - 12) / 2 + 4, 12, 12);
    arrow.palette = option.palette;
    // Which of the two roles colours the arrow is up to the style, so both get the faded text
    // colour.
    arrow.palette.setColor(QPalette::ButtonText, text);
    arrow.palette.setColor(QPalette::WindowText, text);
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(collapsed ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowDown,
                         &arrow, painter, option.widget);
    const QRect titleRect = rect.adjusted(22, 8, -8, 0);
    painter->drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(m_font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                      Qt::ElideRight, titleRect.width()));
    painter->restore();
}

QSize SidebarGroupDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), 35};
}

} // namespace jv
