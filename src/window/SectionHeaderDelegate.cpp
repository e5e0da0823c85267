// SPDX-License-Identifier: GPL-3.0-or-later

#include "SectionHeaderDelegate.h"

#include "TaskListModel.h"

#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QMouseEvent>
#include <QPainter>

namespace jv {

namespace {

// Draws the task list's section headers and turns presses on their add button into addClicked.
// Each call maps the row to a section through SectionRole and reads that section's header from the
// model. Painting and hit testing share addButtonRect, and painting and sizeHint share lineBottom,
// so the picture, the clickable area and the row height move together. The button style and font
// size are read from the user settings on each use, so a changed setting applies at the next paint
// or click.
qint64 addButtonStyle()
{
    return JVUser::shared().integer(SettingsKey::listViewAddButton);
}

} // namespace

// Model and theme are kept as references, so both must outlive the delegate.
SectionHeaderDelegate::SectionHeaderDelegate(const TaskListModel &model, const TaskListTheme &theme,
                                             QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_theme(theme)
{}

QFont SectionHeaderDelegate::headerFont(const QFont &base)
{
    QFont font = base;
    const qint64 size = JVUser::shared().integer(SettingsKey::v3DetailFontSizeMac);
    // A stored size of 0 or any value under 13 yields 13 pixels.
    font.setPixelSize(int(std::max<qint64>(13, size)));
    font.setWeight(QFont::Medium);
    return font;
}

QSize SectionHeaderDelegate::sizeHint(const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const int section = m_model.data(index, TaskListModel::SectionRole).toInt();
    // Six pixels follow the separator, so a header is 38 high with items and 56 without.
    return {option.rect.width(), lineBottom(m_model.header(section).hasItems) + 6};
}

QRect SectionHeaderDelegate::addButtonRect(const QRect &rowRect) const
{
    const int padding = addButtonStyle() == 0 ? 22 : 13;
    const int side = 22;
    // For a row whose right() is 399, style 0 puts the left edge at 399 - 22 - 11 = 366; other
    // styles put it 9 pixels further right.
    return {rowRect.right() - padding - side / 2, rowRect.top() + 8, side, side};
}

bool SectionHeaderDelegate::addButtonShown(int section) const
{
    return m_model.header(section).mayAdd;
}

bool SectionHeaderDelegate::addButtonEnabled(int section) const
{
    // Style 2 switches clicks off even where the section may add.
    return addButtonShown(section) && addButtonStyle() != 2;
}

void SectionHeaderDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const int section = m_model.data(index, TaskListModel::SectionRole).toInt();
    const TaskListModel::Header &header = m_model.header(section);
    const QRect rect = option.rect;
    painter->save();
    painter->fillRect(rect, m_theme.backgroundColor);
    const QFont font = headerFont(m_theme.detailFont);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QRect add = addButtonRect(rect);
    const int textLeft = rect.left() + 20;
    const int textRight = add.left() - 6;
    // In a very narrow row the button's left edge can pass the text's start, hence the floor of 0
    // on the width.
    const QRect line(textLeft, rect.top() + 8, std::max(0, textRight - textLeft), 22);
    // Every header sets its title colour, so a header drawn after today's never keeps its
    // highlight.
    painter->setPen(header.isToday ? m_theme.highlightSectionTitleColor : m_theme.labelColor);
    const QString title = metrics.elidedText(header.title, Qt::ElideRight, line.width());
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, title);
    if (!header.relativeDay.isEmpty() && !header.relativeDayHidden) {
        // Measured on the elided title, so the relative day starts 10 pixels after what was really
        // drawn.
        const int used = metrics.horizontalAdvance(title) + 10;
        painter->setPen(m_theme.secondaryLabelColor);
        painter->drawText(line.adjusted(used, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(header.relativeDay, Qt::ElideRight,
                                             std::max(0, line.width() - used)));
    }
    // The plus is drawn for style 0 only, whereas editorEvent accepts clicks for every style but
    // 2.
    if (addButtonShown(section) && addButtonStyle() == 0) {
        painter->setPen(m_theme.secondaryLabelColor);
        QFont plus = font;
        plus.setPixelSize(font.pixelSize() + 5);
        painter->setFont(plus);
        painter->drawText(add, Qt::AlignCenter, QStringLiteral("+"));
    }
    painter->fillRect(
        QRect(textLeft, rect.top() + lineBottom(header.hasItems), rect.right() - textLeft - 12, 1),
        m_theme.subBackgroundBorderColor);
    painter->restore();
}

bool SectionHeaderDelegate::editorEvent(QEvent *event, QAbstractItemModel *,
                                        const QStyleOptionViewItem &option,
                                        const QModelIndex &index)
{
    // Qt delivers the second press of a double click as its own event type, so a double click
    // emits addClicked once.
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const int section = m_model.data(index, TaskListModel::SectionRole).toInt();
    // False leaves the press to the view's normal handling.
    if (!addButtonRect(option.rect).contains(mouse->position().toPoint()))
        return false;
    // A press on a disabled button is consumed without a signal.
    if (!addButtonEnabled(section))
        return true;
    const bool right =
        mouse->button() == Qt::RightButton || (mouse->modifiers() & Qt::ControlModifier);
    emit addClicked(section, right, mouse->globalPosition().toPoint());
    return true;
}

} // namespace jv
