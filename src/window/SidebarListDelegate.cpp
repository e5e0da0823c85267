// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SidebarListDelegate.h"

#include "model/ColorUtils.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "window/SymbolIcons.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

namespace jv {

SidebarListDelegate::Options SidebarListDelegate::optionsFromSettings()
{
    const JVUser &user = JVUser::shared();
    Options options;
    options.showCount = user.boolValue(SettingsKey::showListCount);
    options.showCompletedCount = user.boolValue(SettingsKey::v3ShowCompletedCount);
    options.showIcon = user.boolValue(SettingsKey::showListIcon);
    options.fontSize = int(std::max<qint64>(user.integer(SettingsKey::v3DetailFontSizeMac), 13));
    return options;
}

SidebarListDelegate::SidebarListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
    setOptions(Options());
}

void SidebarListDelegate::setOptions(const Options &options)
{
    m_options = options;
    m_font = QApplication::font();
    m_font.setPointSize(std::max(options.fontSize, 13));
}

QPixmap SidebarListDelegate::iconPixmap(int icon, const QColor &tint, int size) const
{
    const QString key = QStringLiteral("%1/%2/%3")
                            .arg(icon)
                            .arg(tint.isValid() ? tint.name(QColor::HexArgb) : QString())
                            .arg(size);
    auto found = m_icons.constFind(key);
    if (found != m_icons.cend())
        return *found;
    // The list icons are bundled symbols, the same under every desktop icon theme.
    const QPixmap pixmap = SymbolIcons::pixmap(SymbolIcons::listIconName(icon), size, tint);
    m_icons.insert(key, pixmap);
    return pixmap;
}

void SidebarListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    base.text.clear();
    base.icon = QIcon();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
    const QRect rect = option.rect;
    // The list's colour, made to stand out from the row as an icon needs: on the selection
    // colour of a selected row too, where the list's own colour may vanish.
    const QColor listColor = index.data(ColorRole).value<QColor>();
    const QColor color =
        listColor.isValid()
            ? withContrast(listColor,
                           option.palette.color(selected ? QPalette::Highlight : QPalette::Base),
                           kIconContrast)
            : listColor;
    painter->save();
    painter->setFont(m_font);

    int titleLeft = rect.left() + 23;
    const int iconSize = 16;
    if (m_options.showIcon) {
        const int icon = index.data(IconRole).toInt();
        // Icons 19 and 20 ("All Lists") are in the text colour, whatever the list's colour.
        const QColor tint =
            color.isValid() && icon != 19 && icon != 20 ? color : option.palette.color(textRole);
        const QPixmap pixmap = iconPixmap(icon, tint, iconSize);
        painter->drawPixmap(rect.left() + 8, rect.top() + (rect.height() - iconSize) / 2, pixmap);
        titleLeft = rect.left() + 33;
    } else if (color.isValid()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawRoundedRect(
            QRectF(rect.left() + 8, rect.top() + (rect.height() - 10) / 2.0, 10, 10), 2.5, 2.5);
    }

    int right = rect.right() - 8;
    const QFontMetrics metrics(m_font);
    if (m_options.showCount) {
        const QVariant count = index.data(CountRole);
        const QVariant completed = index.data(CompletedCountRole);
        if (m_options.showCompletedCount) {
            const QString text =
                completed.isValid() ? QString::number(completed.toInt()) : QString();
            painter->setPen(option.palette.color(selected ? QPalette::HighlightedText
                                                          : QPalette::PlaceholderText));
            const int width = metrics.horizontalAdvance(text);
            painter->drawText(QRect(right - width, rect.top(), width, rect.height()),
                              Qt::AlignVCenter | Qt::AlignRight, text);
            right -= width + (text.isEmpty() ? 0 : 7);
        }
        const QString text = count.isValid() ? QString::number(count.toInt()) : QString();
        QColor secondary = option.palette.color(textRole);
        if (!selected)
            secondary.setAlphaF(0.6f);
        painter->setPen(secondary);
        const int width = metrics.horizontalAdvance(text);
        painter->drawText(QRect(right - width, rect.top(), width, rect.height()),
                          Qt::AlignVCenter | Qt::AlignRight, text);
        right -= width + 8;
    }
    painter->setPen(option.palette.color(textRole));
    const QRect titleRect(titleLeft, rect.top(), std::max(0, right - titleLeft), rect.height());
    painter->drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                      metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                         titleRect.width()));
    painter->restore();
}

QSize SidebarListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), 25};
}

} // namespace jv
