// SPDX-License-Identifier: GPL-3.0-or-later

#include "TodayPageDelegate.h"

#include "actions/TaskCheckAnimation.h"
#include "window/SymbolIcons.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace jv {

namespace {

constexpr int kCardMargin = 5;
constexpr int kCardInset = 10;
constexpr int kTop = 14;
constexpr int kTextLeft = 44;
constexpr int kDetailHeight = 20;
constexpr int kActionHeight = 40;
constexpr int kSelectionHeight = 60;
constexpr int kEmptyHeight = 100;
constexpr int kFinishedHeight = 128;

QRect cardRect(const QRect &rect)
{
    return rect.adjusted(kCardInset, kCardMargin, -kCardInset, -kCardMargin);
}

QColor markColour(TodayCardContent::Mark mark)
{
    return mark == TodayCardContent::Mark::High ? QColor(0xe0, 0x44, 0x3e)
                                                : QColor(0xf0, 0x8a, 0x24);
}

QString titleWithMark(const TodayCardContent &card)
{
    return card.markText + card.title;
}

// The bundled symbols of the card's icons, in the task list's order and by the task list's
// names: repeat, alarm, location, notes, attachments.
QStringList iconNames(const TodayCardContent &card)
{
    QStringList names;
    if (card.repeat)
        names << QStringLiteral("media-playlist-repeat");
    if (card.repeatAfter)
        names << QStringLiteral("media-repeat-single");
    if (card.alarm)
        names << QStringLiteral("alarm-symbolic");
    if (card.alarmDiff)
        names << QStringLiteral("chronometer-reset");
    if (card.location)
        names << QStringLiteral("mark-location");
    if (card.notesIcon)
        names << QStringLiteral("view-pim-notes");
    if (card.attachments)
        names << QStringLiteral("mail-attachment");
    return names;
}

} // namespace

TodayPageTheme TodayPageTheme::forDarkness(bool dark)
{
    TodayPageTheme theme;
    theme.dark = dark;
    theme.titleFont = QApplication::font();
    theme.titleFont.setPointSizeF(theme.titleFont.pointSizeF() * 1.15);
    theme.detailFont = QApplication::font();
    theme.detailFont.setPointSizeF(theme.detailFont.pointSizeF() * 0.9);
    if (dark) {
        theme.text = QColor(0xe9, 0xe9, 0xeb);
        theme.subText = QColor(0x98, 0x98, 0x9d);
        theme.background = QColor(30, 30, 30);
        theme.cardBackground = QColor(0x2c, 0x2c, 0x2e);
        theme.buttonBackground = QColor(0x3a, 0x3a, 0x3c);
        theme.appColor = QColor(0x5e, 0x9c, 0xff);
    }
    return theme;
}

TodayPageDelegate::TodayPageDelegate(const TodayPageTheme &theme, const TaskCheckAnimation &check,
                                     QObject *parent)
    : QStyledItemDelegate(parent)
    , m_theme(theme)
    , m_check(check)
{}

void TodayPageDelegate::setTheme(const TodayPageTheme &theme)
{
    m_theme = theme;
    m_heights.clear();
}

int TodayPageDelegate::textHeight(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return 0;
    const QFontMetrics metrics(font);
    return metrics.boundingRect(QRect(0, 0, kTextWidth, 20000), Qt::TextWordWrap, text).height();
}

int TodayPageDelegate::cardHeight(const TodayCardContent &card, const QFont &titleFont,
                                  const QFont &detailFont)
{
    int height = textHeight(titleWithMark(card), titleFont) + 118;
    if (!card.notes.isEmpty())
        height += textHeight(card.notes, detailFont) + 4;
    if (!card.currentSubtask.isEmpty())
        height += textHeight(card.currentSubtask, titleFont) + 4;
    if (!card.remainingSubtasks.isEmpty())
        height += textHeight(card.remainingSubtasks, detailFont) + 3;
    if (!card.currentSubtask.isEmpty() && card.remainingSubtasks.isEmpty())
        height += 14;
    return height;
}

int TodayPageDelegate::rowHeight(const TodayRow &row) const
{
    switch (row.kind) {
    case TodayRow::Kind::Selection:
    case TodayRow::Kind::Template:
        return kSelectionHeight;
    case TodayRow::Kind::Notes:
        return textHeight(row.text, m_theme.titleFont) + 25;
    case TodayRow::Kind::Card:
        return cardHeight(row.card, m_theme.titleFont, m_theme.detailFont);
    case TodayRow::Kind::Empty:
        return kEmptyHeight;
    case TodayRow::Kind::Finished:
        return kFinishedHeight;
    }
    return kSelectionHeight;
}

QSize TodayPageDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const auto *model = qobject_cast<const TodayPageModel *>(index.model());
    const TodayRow *row = model ? model->row(index.row()) : nullptr;
    if (!row)
        return {option.rect.width(), 0};
    auto found = m_heights.constFind(index.row());
    if (found == m_heights.cend())
        found = m_heights.insert(index.row(), rowHeight(*row));
    return {option.rect.width(), *found};
}

QRect TodayPageDelegate::buttonRect(const QRect &rect, const TodayRow &row, CardButton button) const
{
    if (row.kind != TodayRow::Kind::Card)
        return {};
    const QRect card = cardRect(rect);
    const int actionTop = card.bottom() - kActionHeight - 6;
    const auto actionButton = [&](int fromRight) {
        return QRect(card.right() - 14 - fromRight * 40 - 32, actionTop + 6, 32, 28);
    };
    switch (button) {
    case CardButton::Check: {
        int top = card.top() + kTop - 2;
        if (!row.card.currentSubtask.isEmpty()) {
            // Beside the current subtask, which the title's height puts below it.
            top = card.top() + kTop + textHeight(titleWithMark(row.card), m_theme.titleFont) + 4;
        }
        return QRect(card.left() + 12, top, 24, 24);
    }
    case CardButton::More:
        return actionButton(0);
    case CardButton::Link:
        return row.card.link ? actionButton(1) : QRect();
    case CardButton::Attachments:
        return row.card.attachments ? actionButton(row.card.link ? 2 : 1) : QRect();
    case CardButton::None:
        break;
    }
    return {};
}

TodayPageDelegate::CardButton TodayPageDelegate::buttonAt(const QRect &rect, const TodayRow &row,
                                                          const QPoint &point) const
{
    for (const CardButton button :
         {CardButton::Check, CardButton::More, CardButton::Link, CardButton::Attachments}) {
        if (buttonRect(rect, row, button).contains(point))
            return button;
    }
    return CardButton::None;
}

bool TodayPageDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *today = qobject_cast<const TodayPageModel *>(model);
    const TodayRow *row = today ? today->row(index.row()) : nullptr;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (!row || row->kind != TodayRow::Kind::Card || mouse->button() != Qt::LeftButton)
        return false;
    const CardButton button = buttonAt(option.rect, *row, mouse->position().toPoint());
    if (button == CardButton::None)
        return false;
    emit cardButtonClicked(index.row(), button, buttonRect(option.rect, *row, button));
    return true;
}

void TodayPageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const auto *model = qobject_cast<const TodayPageModel *>(index.model());
    const TodayRow *row = model ? model->row(index.row()) : nullptr;
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    switch (row->kind) {
    case TodayRow::Kind::Selection:
    case TodayRow::Kind::Template:
        paintSelection(painter, rect, *row);
        break;
    case TodayRow::Kind::Notes:
        painter->setFont(m_theme.titleFont);
        painter->setPen(m_theme.text);
        painter->drawText(rect.adjusted(kCardInset + 6, 10, -kCardInset, 0),
                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, row->text);
        break;
    case TodayRow::Kind::Card:
        paintCard(painter, rect, *row);
        break;
    case TodayRow::Kind::Empty:
        break;
    case TodayRow::Kind::Finished: {
        QFont title = QApplication::font();
        title.setBold(true);
        title.setPixelSize(14);
        QFont count = title;
        count.setPixelSize(13);
        painter->setPen(m_theme.appColor);
        painter->setFont(title);
        painter->drawText(QRect(rect.left(), rect.top() + 36, rect.width(), 24), Qt::AlignCenter,
                          row->title);
        painter->setFont(count);
        painter->drawText(QRect(rect.left(), rect.top() + 66, rect.width(), 22), Qt::AlignCenter,
                          row->line);
        break;
    }
    }
    painter->restore();
}

void TodayPageDelegate::paintCheck(QPainter *painter, const QRectF &rect, const QColor &colour,
                                   bool on, double scale) const
{
    const QPointF centre = rect.center();
    const double radius = rect.width() / 2.0 * scale;
    if (radius <= 0.1)
        return;
    painter->setPen(QPen(colour, 1.8));
    painter->setBrush(on ? colour : Qt::transparent);
    painter->drawEllipse(centre, radius - 1, radius - 1);
    if (!on)
        return;
    QPainterPath tick;
    tick.moveTo(centre + QPointF(-radius * 0.45, 0));
    tick.lineTo(centre + QPointF(-radius * 0.1, radius * 0.38));
    tick.lineTo(centre + QPointF(radius * 0.48, -radius * 0.36));
    painter->setPen(QPen(m_theme.dark ? m_theme.background : QColor(Qt::white), 2.0, Qt::SolidLine,
                         Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(tick);
}

void TodayPageDelegate::paintSelection(QPainter *painter, const QRect &rect,
                                       const TodayRow &row) const
{
    paintCheck(painter, QRectF(rect.left() + 18, rect.top() + 18, 22, 22), m_theme.appColor,
               row.selected, 1.0);
    const int left = rect.left() + 54;
    const int width = rect.right() - left - 10;
    const QFontMetrics titleMetrics(m_theme.titleFont);
    painter->setFont(m_theme.titleFont);
    int x = left;
    const int titleTop = rect.top() + 8;
    if (row.mark != TodayCardContent::Mark::None) {
        const QString mark = TodayCardContent::markTextFor(row.mark);
        painter->setPen(markColour(row.mark));
        painter->drawText(QRect(x, titleTop, width, titleMetrics.height()), Qt::AlignLeft, mark);
        x += titleMetrics.horizontalAdvance(mark);
    }
    painter->setPen(m_theme.text);
    painter->drawText(QRect(x, titleTop, left + width - x, titleMetrics.height()), Qt::AlignLeft,
                      titleMetrics.elidedText(row.title, Qt::ElideRight, left + width - x));
    painter->setFont(m_theme.detailFont);
    const QFontMetrics detailMetrics(m_theme.detailFont);
    const int lineTop = titleTop + titleMetrics.height() + 3;
    int lineX = left;
    if (!row.line.isEmpty()) {
        painter->setPen(m_theme.text);
        const QString line = detailMetrics.elidedText(row.line, Qt::ElideRight, width);
        painter->drawText(QRect(lineX, lineTop, width, detailMetrics.height()), Qt::AlignLeft,
                          line);
        lineX += detailMetrics.horizontalAdvance(line) + 10;
    }
    if (!row.detail.isEmpty() && lineX < left + width) {
        painter->setPen(row.listColour.isValid() ? row.listColour : m_theme.subText);
        painter->drawText(
            QRect(lineX, lineTop, left + width - lineX, detailMetrics.height()), Qt::AlignLeft,
            detailMetrics.elidedText(row.detail, Qt::ElideRight, left + width - lineX));
    }
}

void TodayPageDelegate::paintCard(QPainter *painter, const QRect &rect, const TodayRow &row) const
{
    const TodayCardContent &card = row.card;
    const QRect background = cardRect(rect);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_theme.cardBackground);
    painter->drawRoundedRect(background, 12, 12);

    const QColor listColour = row.listColour.isValid() ? row.listColour : m_theme.appColor;
    if (!card.isEvent) {
        const double scale =
            m_check.isAnimating(row.identifier) ? m_check.scale(row.identifier) : 1.0;
        paintCheck(painter, buttonRect(rect, row, CardButton::Check), listColour,
                   card.checked || m_check.shownCompleted(row.identifier).value_or(false), scale);
    }

    const int left = background.left() + kTextLeft;
    int y = background.top() + kTop;
    const auto block = [&](const QString &text, const QFont &font, const QColor &colour, int gap) {
        if (text.isEmpty())
            return;
        const int height = textHeight(text, font);
        painter->setFont(font);
        painter->setPen(colour);
        painter->drawText(QRect(left, y, kTextWidth, height), Qt::TextWordWrap, text);
        y += height + gap;
    };
    // The title, its priority mark in the mark's colour.
    const int titleHeight = textHeight(titleWithMark(card), m_theme.titleFont);
    painter->setFont(m_theme.titleFont);
    if (!card.markText.isEmpty()) {
        painter->setPen(markColour(card.mark));
        painter->drawText(QRect(left, y, kTextWidth, titleHeight), Qt::TextWordWrap, card.markText);
    }
    const QColor titleColour = card.titleHighlighted ? m_theme.highlightTitle : m_theme.text;
    painter->setPen(titleColour);
    // The mark is drawn as spaces' width before the title so both wrap as one text.
    QString padded = card.title;
    if (!card.markText.isEmpty()) {
        const QFontMetrics metrics(m_theme.titleFont);
        const int markWidth = metrics.horizontalAdvance(card.markText);
        QString spaces;
        while (metrics.horizontalAdvance(spaces) < markWidth)
            spaces += QChar(0x2009);
        padded = spaces + card.title;
    }
    painter->drawText(QRect(left, y, kTextWidth, titleHeight), Qt::TextWordWrap, padded);
    y += titleHeight + 4;
    block(card.currentSubtask, m_theme.titleFont, titleColour, 4);
    block(card.remainingSubtasks, m_theme.detailFont, m_theme.subText, 3);
    block(card.notes, m_theme.detailFont, m_theme.subText, 4);

    // The detail line: date and count, list, icons.
    if (card.detailLineShown()) {
        painter->setFont(m_theme.detailFont);
        const QFontMetrics metrics(m_theme.detailFont);
        int x = left;
        const int lineY = y + 4;
        const auto piece = [&](const QString &text, const QColor &colour) {
            if (text.isEmpty() || x >= left + kTextWidth)
                return;
            const QString shown = metrics.elidedText(text, Qt::ElideRight, left + kTextWidth - x);
            painter->setPen(colour);
            painter->drawText(QRect(x, lineY, left + kTextWidth - x, kDetailHeight),
                              Qt::AlignLeft | Qt::AlignVCenter, shown);
            x += metrics.horizontalAdvance(shown) + 10;
        };
        piece(card.dateText, card.dateInListColour ? listColour : m_theme.text);
        piece(card.listTitle, listColour);
        // The icons are symbols of the program's own, tinted in the list colour: no font of
        // the desktop needs to have them.
        const int iconSize = std::min(kDetailHeight, metrics.height());
        for (const QString &name : iconNames(card)) {
            if (x + iconSize > left + kTextWidth)
                break;
            painter->drawPixmap(
                QRect(x, lineY + (kDetailHeight - iconSize) / 2, iconSize, iconSize),
                SymbolIcons::pixmap(name, iconSize, listColour));
            x += iconSize + 4;
        }
    }

    // The buttons at the card's foot.
    QFont buttonFont = QApplication::font();
    buttonFont.setBold(true);
    painter->setFont(buttonFont);
    const auto button = [&](CardButton which, const QString &glyph) {
        const QRect area = buttonRect(rect, row, which);
        if (area.isEmpty())
            return;
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_theme.buttonBackground);
        painter->drawRoundedRect(area, 8, 8);
        painter->setPen(m_theme.subText);
        painter->drawText(area, Qt::AlignCenter, glyph);
    };
    if (!card.isEvent) {
        button(CardButton::More, QStringLiteral("\u22EF"));
        button(CardButton::Link, QStringLiteral("\u2197"));
        button(CardButton::Attachments, QStringLiteral("\u2709"));
    }
}

} // namespace jv
