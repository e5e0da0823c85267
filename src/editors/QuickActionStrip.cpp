// SPDX-License-Identifier: GPL-3.0-or-later

#include "QuickActionStrip.h"

#include "DetailLayout.h"
#include "itemstore/JVDB.h"
#include "itemstore/QuickActionTitles.h"

#include <QAbstractListModel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace jv {

namespace {

// Quick actions are shown as buttons in a list view: a model holds the action maps, a delegate
// paints them, and the view sizes them and moves those that don't fit into an overflow menu.
// setQuickActions drops untitled actions and resets the model, then updateItemSize works out how
// many fit and hides the other rows; a resize or a new layout shape repeats that calculation. A
// model row is also the index into quickActions(), and the rows from m_shown on are the ones the
// menu lists. Button clicks and menu choices both end in quickActionClicked, which carries the
// whole action map.
class StripModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // The colours are looked up here once, so painting needs no lookup, and a colour changed later
    // shows only after the next call. Each action adds one entry to m_dots, an invalid colour when
    // there is no dot, so both lists share their row numbers.
    void setActions(const QList<QVariantMap> &actions)
    {
        beginResetModel();
        m_actions = actions;
        m_dots.clear();
        for (const QVariantMap &action : actions) {
            QColor dot;
            const QString list = QuickActionStrip::listStepTitle(action);
            if (!list.isEmpty()) {
                if (const auto calendar = JVDB::shared().remindersCalendarWithTitle(list);
                    calendar && calendar->color)
                    dot = QColor(*calendar->color);
            }
            m_dots << dot;
        }
        endResetModel();
    }
    const QList<QVariantMap> &actions() const { return m_actions; }
    QColor dot(int row) const { return m_dots.value(row); }

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(m_actions.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_actions.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return QuickActionStrip::titleOf(m_actions.at(index.row()));
        // The decoration is the bare colour, not an icon; the delegate takes an invalid one as no
        // dot.
        if (role == Qt::DecorationRole)
            return m_dots.value(index.row());
        return {};
    }

private:
    QList<QVariantMap> m_actions;
    QList<QColor> m_dots;
};

class StripDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // One size serves every row, which setUniformItemSizes relies on. updateItemSize overwrites it
    // and must lay the items out again afterwards.
    QSize size{100, 60};

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return size;
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Items touch each other, as the spacing is 0, so this inset makes the 6 pixel gap between
        // neighbouring buttons.
        const QRectF box = QRectF(option.rect).adjusted(3, 3, -3, -3);
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        const bool selected = option.state & QStyle::State_Selected;
        QColor fill = option.palette.color(QPalette::AlternateBase);
        if (selected) {
            fill = option.palette.color(QPalette::Highlight);
            fill.setAlpha(90);
        }
        painter->fillPath(path, fill);
        QString title = index.data(Qt::DisplayRole).toString();
        const QColor dot = index.data(Qt::DecorationRole).value<QColor>();
        if (dot.isValid())
            title = QStringLiteral("\u25CF ") + title;
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        const QRect text = box.toRect().adjusted(4, 2, -4, -2);
        if (dot.isValid()) {
            // The dot in the list's colour, the title after it.
            const QFontMetrics metrics(option.font);
            // This takes off the two characters, dot and space, put before the title above; the
            // prefix and this number must change together.
            const QString rest = title.mid(2);
            const QString elided = metrics.elidedText(rest, Qt::ElideRight, text.width() - 12);
            const int width = metrics.horizontalAdvance(QStringLiteral("\u25CF ") + elided);
            // Dot and title are centred as one piece: with a centre at 60 and a joint width of 80
            // the dot starts at 20.
            const int left = text.center().x() - width / 2;
            painter->setPen(dot);
            painter->drawText(QRect(left, text.top(), width, text.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("\u25CF "));
            painter->setPen(option.palette.color(QPalette::Text));
            painter->drawText(QRect(left + metrics.horizontalAdvance(QStringLiteral("\u25CF ")),
                                    text.top(), width, text.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, elided);
        } else {
            // Without a dot the title may wrap over several lines, whereas a dotted title stays on
            // one line and is shortened.
            painter->drawText(text, Qt::AlignCenter | Qt::TextWordWrap, title);
        }
        painter->restore();
    }
};

} // namespace

QuickActionStrip::QuickActionStrip(QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("quickActionStrip"));
    // The other methods cast the model and the delegate to these two classes without a check, so
    // neither may be replaced by another type.
    setModel(new StripModel(this));
    setItemDelegate(new StripDelegate(this));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    // Without a frame the viewport starts at the strip's own origin, so the item widths counted in
    // updateItemSize also place the overflow button, a child of the strip.
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setSpacing(0);
    viewport()->setAutoFillBackground(false);
    connect(this, &QAbstractItemView::clicked, this, &QuickActionStrip::activate);
    m_overflow = new QToolButton(this);
    m_overflow->setObjectName(QStringLiteral("quickActionOverflow"));
    m_overflow->setText(QStringLiteral("\u22EF"));
    m_overflow->setToolTip(tr("More Quick Actions"));
    m_overflow->setAccessibleName(tr("More Quick Actions"));
    m_overflow->setAutoRaise(true);
    m_overflow->setFocusPolicy(Qt::NoFocus);
    m_overflow->setPopupMode(QToolButton::InstantPopup);
    // The button is its own sign; no arrow under it.
    m_overflow->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto *menu = new QMenu(m_overflow);
    menu->setObjectName(QStringLiteral("quickActionOverflowMenu"));
    m_overflow->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &QuickActionStrip::fillOverflowMenu);
    m_overflow->hide();
    // This comes last because it runs updateItemSize, which needs the model, the delegate and
    // m_overflow.
    setLayoutShape(false, 3);
}

QMenu *QuickActionStrip::overflowMenu() const
{
    return m_overflow->menu();
}

void QuickActionStrip::fillOverflowMenu()
{
    QMenu *menu = m_overflow->menu();
    // Clearing also deletes the actions the menu owns, and with them their connections from the
    // previous opening.
    menu->clear();
    const QList<QVariantMap> &actions = quickActions();
    for (qsizetype row = m_shown; row < actions.size(); ++row) {
        QAction *action = menu->addAction(titleOf(actions.at(row)));
        // The quick action itself, not its place in the strip, which a reload may change.
        action->setData(actions.at(row));
        connect(action, &QAction::triggered, this,
                [this, action] { emit quickActionClicked(action->data().toMap()); });
    }
}

void QuickActionStrip::setQuickActions(const QList<QVariantMap> &quickActions)
{
    // A quick action with nothing to show gets no button.
    QList<QVariantMap> shown;
    for (const QVariantMap &quickAction : quickActions) {
        if (!titleOf(quickAction).isEmpty())
            shown << quickAction;
    }
    static_cast<StripModel *>(model())->setActions(shown);
    // A non-empty list shows at least one button, so 0 counts as a change and updateItemSize lays
    // out the new rows even when the button size stays the same.
    m_shown = 0;
    updateItemSize();
}

const QList<QVariantMap> &QuickActionStrip::quickActions() const
{
    return static_cast<StripModel *>(model())->actions();
}

// Both shapes flow from left to right; wrapping is what makes the grid. The new shape must be
// stored before updateItemSize reads it.
void QuickActionStrip::setLayoutShape(bool vertical, int rows)
{
    m_vertical = vertical;
    m_rows = rows;
    if (vertical) {
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        // One line of the buttons that fit; the others are in the overflow menu.
        setFlow(QListView::LeftToRight);
        setWrapping(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    updateItemSize();
}

// The result can be empty when there is neither a title nor a description; setQuickActions and
// activate both treat that as nothing to show.
QString QuickActionStrip::titleOf(const QVariantMap &quickAction)
{
    const QString own = quickAction.value(QStringLiteral("title")).toString();
    if (!own.isEmpty())
        return own;
    return QuickActionTitles::shared().stepDescriptions(quickAction);
}

QString QuickActionStrip::listStepTitle(const QVariantMap &quickAction)
{
    const QVariantList steps = quickAction.value(QStringLiteral("actions")).toList();
    if (steps.isEmpty())
        return {};
    // Only the first step is looked at, so a list step further on gives an empty string and no
    // dot.
    const QVariantMap first = steps.constFirst().toMap();
    if (first.value(QStringLiteral("type"), -1).toInt() != 8)
        return {};
    return titleOf(quickAction);
}

void QuickActionStrip::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    updateItemSize();
}

void QuickActionStrip::wheelEvent(QWheelEvent *event)
{
    // Neither the grid nor the line scrolls: the pane behind them does.
    event->ignore();
}

// For a line of 400 pixels, a usual width of 100 and 6 actions, (400 - 36) / 100 leaves 3 buttons,
// each 364 / 3 = 121 wide, and the overflow button starts at 365. With 2 actions each could have
// 200 but is held to 150, one and a half times the usual width.
void QuickActionStrip::updateItemSize()
{
    auto *delegate = static_cast<StripDelegate *>(itemDelegate());
    const int count = int(quickActions().size());
    QSize size = DetailLayout::stripItemSize(m_vertical, m_rows, width());
    int shown = count;
    if (!m_vertical) {
        // As many buttons of at least the usual width as the line holds, sharing its width;
        // when not all fit, the last place is the overflow button's.
        constexpr int kOverflowWidth = 36;
        const int usual = DetailLayout::stripItemSize(false, m_rows, width()).width();
        const int line = std::max(1, viewport()->width());
        // At least one button stays, however narrow the line. A single action therefore never
        // brings up the overflow button.
        if (count * usual > line)
            shown = std::max(1, (line - kOverflowWidth) / usual);
        const int room = shown < count ? line - kOverflowWidth : line;
        // An empty strip takes the usual width, which avoids dividing by zero.
        size = QSize(shown > 0 ? std::min(room / shown, usual * 3 / 2) : usual, kLineHeight);
        m_overflow->setVisible(shown < count);
        m_overflow->setGeometry(
            QRect(shown * size.width() + 2, 3, kOverflowWidth - 4, kLineHeight - 6));
    } else {
        m_overflow->hide();
    }
    const bool changed = m_shown != shown;
    m_shown = shown;
    // Rows are hidden rather than removed, so row numbers keep matching quickActions(). Rows that
    // fit again after a resize are shown by the same call.
    for (int row = 0; row < count; ++row)
        setRowHidden(row, row >= shown);
    // The layout is redone only when the size or the number shown differs, so repeated resize
    // events with the same result cost little.
    if (delegate->size != size || changed) {
        delegate->size = size;
        setGridSize(size);
        doItemsLayout();
    }
}

void QuickActionStrip::activate(const QModelIndex &index)
{
    if (!index.isValid() || titleOf(quickActions().value(index.row())).isEmpty())
        return;
    emit quickActionClicked(quickActions().value(index.row()));
    // The timer is tied to the strip, so it does not fire if the strip is destroyed within the 200
    // ms.
    QTimer::singleShot(200, this, [this] { clearSelection(); });
}

} // namespace jv
