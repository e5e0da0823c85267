#include "QuickActionStrip.h"

#include "DetailLayout.h"
#include "itemstore/JVDB.h"
#include "itemstore/QuickActionTitles.h"

#include <QAbstractListModel>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWheelEvent>

namespace jv {

namespace {

class StripModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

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
        const QRectF box = QRectF(option.rect).adjusted(3, 3, -3, -3);
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillPath(path, selected ? QColor(213, 213, 213)
                                         : option.palette.color(QPalette::AlternateBase));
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
            const QString rest = title.mid(2);
            const QString elided = metrics.elidedText(rest, Qt::ElideRight, text.width() - 12);
            const int width = metrics.horizontalAdvance(QStringLiteral("\u25CF ") + elided);
            const int left = text.center().x() - width / 2;
            painter->setPen(dot);
            painter->drawText(QRect(left, text.top(), width, text.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("\u25CF "));
            painter->setPen(option.palette.color(QPalette::Text));
            painter->drawText(QRect(left + metrics.horizontalAdvance(QStringLiteral("\u25CF ")),
                                    text.top(), width, text.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, elided);
        } else {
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
    setModel(new StripModel(this));
    setItemDelegate(new StripDelegate(this));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setSpacing(0);
    viewport()->setAutoFillBackground(false);
    connect(this, &QAbstractItemView::clicked, this, &QuickActionStrip::activate);
    setLayoutShape(false, 3);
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
}

const QList<QVariantMap> &QuickActionStrip::quickActions() const
{
    return static_cast<StripModel *>(model())->actions();
}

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
        // The band: `rows` lines of buttons that scroll sideways.
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    updateItemSize();
}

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
    if (m_vertical) {
        event->ignore();
        return;
    }
    QListView::wheelEvent(event);
}

void QuickActionStrip::updateItemSize()
{
    auto *delegate = static_cast<StripDelegate *>(itemDelegate());
    const QSize size = DetailLayout::stripItemSize(m_vertical, m_rows, width());
    if (delegate->size != size) {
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
    QTimer::singleShot(200, this, [this] { clearSelection(); });
}

} // namespace jv
