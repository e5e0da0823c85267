// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowBarStrip.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

namespace jv {

namespace {

// Shows titles with optional icons as a single row of rounded chips and reports the row that was
// clicked. Entries go into a model, from which the delegate reads title and icon to measure and
// paint each chip. The delegate and the strip's own width calculation share one width formula, so
// the two stay in step. The spacing below likewise feeds the view, the height and the total width.
constexpr int kSpacing = 1;
constexpr int kIconSize = 18;
const QColor kChipColor(60, 60, 60);

// Width of an item: its title in the default font plus room for the image and the margins.
int itemWidth(const QFontMetrics &metrics, const QString &title, bool hasIcon)
{
    // A title 50 wide takes 86, or 108 with an icon. Painting then removes 2 for the chip's sides,
    // 16 for padding and 23 for the icon, leaving 67, so the title is not elided.
    return metrics.horizontalAdvance(title) + (hasIcon ? 22 : 0) + 6 + 30;
}

class StripDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool hasIcon = !index.data(Qt::DecorationRole).value<QIcon>().isNull();
        return {itemWidth(option.fontMetrics, index.data().toString(), hasIcon),
                WindowBarStrip::kItemHeight};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The view uses one painter for its items, so pen, brush and font must not leak into the
        // next chip.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The row may be taller than an item (room for the scroll bar): items keep their height.
        QRect chip = option.rect.adjusted(1, 0, -1, 0);
        chip.setHeight(std::min(chip.height(), WindowBarStrip::kItemHeight));
        QColor fill = kChipColor;
        // Hovering lifts the fill from 60 to 84 per channel.
        if (option.state & QStyle::State_MouseOver)
            fill = fill.lighter(140);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(chip, 6, 6);

        QRect text = chip.adjusted(8, 0, -8, 0);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull()) {
            // The + 1 makes up for center() rounding down: in a chip 30 high at y 0 the centre is
            // 14, so the icon starts at 6 and leaves 6 below.
            const QRect image(text.left(), chip.center().y() - kIconSize / 2 + 1, kIconSize,
                              kIconSize);
            icon.paint(painter, image);
            text.setLeft(image.right() + 6);
        }
        painter->setPen(Qt::white);
        painter->setFont(option.font);
        painter->drawText(
            text, Qt::AlignCenter | Qt::TextSingleLine,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }
};

} // namespace

WindowBarStrip::WindowBarStrip(QWidget *parent)
    : QListView(parent)
    , m_model(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("windowBarStrip"));
    setModel(m_model);
    setItemDelegate(new StripDelegate(this));
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setSpacing(kSpacing);
    // Widths differ by title; uniform sizes would let the view apply one item's size to the rest.
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(stripHeight(style()));
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        // Nothing stays highlighted after a touch.
        clearSelection();
        setCurrentIndex({});
        // Emitted last, so a receiver that refills or closes the strip finds nothing left to be
        // done here.
        emit chosen(index.row());
    });
}

void WindowBarStrip::setEntries(const QList<Entry> &entries)
{
    // The model owns its items: clearing deletes the old ones, and appendRow takes over the new.
    m_model->clear();
    for (const Entry &entry : entries) {
        auto *item = new QStandardItem(entry.icon, entry.title);
        item->setToolTip(entry.title);
        item->setEditable(false);
        m_model->appendRow(item);
    }
    // The size hint depends on the entries, so the surrounding layout has to ask again.
    updateGeometry();
}

int WindowBarStrip::stripHeight(const QStyle *style)
{
    // Scroll bar room is reserved even when no bar shows, so the height doesn't change with the
    // entries. An extent of 12 gives 30 + 2 + 12 = 44.
    return kItemHeight + 2 * kSpacing + style->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int WindowBarStrip::count() const
{
    return m_model->rowCount();
}

QString WindowBarStrip::title(int index) const
{
    // An index out of range yields a null item and thus an empty title.
    const QStandardItem *item = m_model->item(index);
    return item ? item->text() : QString();
}

int WindowBarStrip::contentWidth() const
{
    int width = 2 * frameWidth();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QStandardItem *item = m_model->item(row);
        // Spacing counts on both sides of an item: widths 86 and 108 add up to 88 + 110 = 198.
        width += itemWidth(fontMetrics(), item->text(), !item->icon().isNull()) + 2 * kSpacing;
    }
    return width;
}

QSize WindowBarStrip::sizeHint() const
{
    return {contentWidth(), height()};
}

} // namespace jv
