// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SidebarListDelegate.h"

#include "model/ColorUtils.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "window/SymbolIcons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QToolTip>

namespace jv {

// Draws a list row in layers: the style's item background first, then the icon or colour box, the
// counts and the title. places() works out the text rectangles and the elided title; paint() draws
// from them and helpEvent() uses them to see whether the title was cut, so tooltip and drawing
// agree. Options are changed through setOptions(), which also rebuilds the font used for measuring
// and drawing. Tinted icons are kept between paints in a cache filled by iconPixmap().
SidebarListDelegate::Options SidebarListDelegate::optionsFromSettings()
{
    const JVUser &user = JVUser::shared();
    Options options;
    options.showCount = user.boolValue(SettingsKey::showListCount);
    options.showCompletedCount = user.boolValue(SettingsKey::v3ShowCompletedCount);
    options.showIcon = user.boolValue(SettingsKey::showListIcon);
    // The larger value is taken in 64 bits before narrowing to int, so a stored zero or negative
    // size becomes 13.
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
    // The icon cache can stay: its keys hold the icon, tint and size, and so do not depend on the
    // options.
    m_options = options;
    m_font = QApplication::font();
    // Limited here as well, since options need not come from the settings. options() still returns
    // the size as it was given.
    m_font.setPointSize(std::max(options.fontSize, 13));
}

QPixmap SidebarListDelegate::iconPixmap(int icon, const QColor &tint, int size) const
{
    // The tint goes in with its alpha, so colours that differ only in opacity get entries of their
    // own. Icon 3 in opaque red at size 16 has the key "3/#ffff0000/16"; an invalid tint leaves
    // the middle part empty.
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
    // initStyleOption() has just filled in the text and icon from the model. They are emptied so
    // that the style paints only the rest of the item, such as the selection; otherwise both would
    // appear twice.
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
    // An invalid colour is passed on unchanged, because the code below takes it as "no colour":
    // the icon then uses the text colour, and the box is not drawn.
    const QColor color =
        listColor.isValid()
            ? withContrast(listColor,
                           option.palette.color(selected ? QPalette::Highlight : QPalette::Base),
                           kIconContrast)
            : listColor;
    painter->save();
    painter->setFont(m_font);

    const Places at = places(rect, index);
    if (m_options.showIcon) {
        const int icon = index.data(IconRole).toInt();
        const int iconSize = 16;
        // Icons 19 and 20 ("All Lists") are in the text colour, whatever the list's colour.
        const QColor tint =
            color.isValid() && icon != 19 && icon != 20 ? color : option.palette.color(textRole);
        const QPixmap pixmap = iconPixmap(icon, tint, iconSize);
        painter->drawPixmap(rect.left() + 8, rect.top() + (rect.height() - iconSize) / 2, pixmap);
    } else if (color.isValid()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        // Dividing by 2.0 keeps the half pixel: in a row 25 high the box starts 7.5 below the top,
        // which needs the antialiasing set above.
        painter->drawRoundedRect(
            QRectF(rect.left() + 8, rect.top() + (rect.height() - 10) / 2.0, 10, 10), 2.5, 2.5);
    }

    if (!at.completedText.isEmpty()) {
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(at.completed, Qt::AlignVCenter | Qt::AlignRight, at.completedText);
    }
    if (!at.countText.isEmpty()) {
        // The count is faded only on an unselected row; on the selection it keeps the full
        // highlighted text colour.
        QColor secondary = option.palette.color(textRole);
        if (!selected)
            secondary.setAlphaF(0.6f);
        painter->setPen(secondary);
        painter->drawText(at.count, Qt::AlignVCenter | Qt::AlignRight, at.countText);
    }
    // The pen has to be set again: the counts changed it, and after the colour box it is NoPen,
    // which would leave the title undrawn.
    painter->setPen(option.palette.color(textRole));
    painter->drawText(at.title, Qt::AlignVCenter | Qt::AlignLeft, at.shownTitle);
    painter->restore();
}

// Works from the right edge inwards, so the counts get their full width and the title what
// remains. With the default options, a row at 0 that is 200 wide and a count 8 wide, right starts
// at 199 - 8 = 191, the count takes 183 to 190, and the title runs from 33 with a width of 175 -
// 33 = 142.
SidebarListDelegate::Places SidebarListDelegate::places(const QRect &rect,
                                                        const QModelIndex &index) const
{
    Places at;
    const int titleLeft = rect.left() + (m_options.showIcon ? 33 : 23);
    int right = rect.right() - 8;
    const QFontMetrics metrics(m_font);
    // The completed count depends on this option too: with showCount off, neither number is shown.
    if (m_options.showCount) {
        if (m_options.showCompletedCount) {
            const QVariant completed = index.data(CompletedCountRole);
            at.completedText = completed.isValid() ? QString::number(completed.toInt()) : QString();
            const int width = metrics.horizontalAdvance(at.completedText);
            at.completed = QRect(right - width, rect.top(), width, rect.height());
            right -= width + (at.completedText.isEmpty() ? 0 : 7);
        }
        const QVariant count = index.data(CountRole);
        at.countText = count.isValid() ? QString::number(count.toInt()) : QString();
        const int width = metrics.horizontalAdvance(at.countText);
        at.count = QRect(right - width, rect.top(), width, rect.height());
        // These 8 pixels come off even when the count text is empty, unlike the gap of 7 above,
        // which needs a completed number.
        right -= width + 8;
    }
    // In a row too narrow for its counts the title gets width 0, not a negative one.
    at.title = QRect(titleLeft, rect.top(), std::max(0, right - titleLeft), rect.height());
    at.titleText = index.data(Qt::DisplayRole).toString();
    at.shownTitle = metrics.elidedText(at.titleText, Qt::ElideRight, at.title.width());
    return at;
}

bool SidebarListDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip && index.isValid() && view) {
        const Places at = places(option.rect, index);
        if (at.shownTitle != at.titleText) {
            // The name as plain text: list names come from the calendar folders.
            QToolTip::showText(event->globalPos(),
                               QStringLiteral("<qt>%1</qt>").arg(at.titleText.toHtmlEscaped()),
                               view->viewport(), option.rect);
            return true;
        }
    }
    // Other events, and tooltips for a name shown whole, get the standard handling.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize SidebarListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The height is fixed, so a larger font setting does not make the rows taller.
    return {option.rect.width(), 25};
}

} // namespace jv
