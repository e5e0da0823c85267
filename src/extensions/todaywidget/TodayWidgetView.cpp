// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/todaywidget/TodayWidgetView.h"

#include "extensions/links/ExtensionLinks.h"
#include "extensions/todaywidget/TodayRowDelegate.h"
#include "extensions/todaywidget/TodayWidgetItems.h"
#include "extensions/todaywidget/TodayWidgetSettings.h"
#include "extensions/todaywidget/TodayWidgetStore.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/AppLinks.h"
#include "platform/plaintext/PlainTextLabels.h"

#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace jv {

// Shows the chosen list's rows in a list view and turns clicks into completions or links. A
// publication of the store or a refresh request leads, through the event loop, to
// refreshTodayList, which computes the rows and passes them to showItems. Clicks arrive in
// eventFilter: one on the check starts an animation and parks the item in m_ticked, and the end of
// that animation writes it through TodayWidgetStore; one elsewhere on the row opens the task's
// link.
TodayWidgetView::TodayWidgetView(QWidget *parent)
    : QWidget(parent)
    , m_opener([](const QUrl &url) { ExtensionLinks::open(url); })
{
    // List names and titles in its labels as they are.
    PlainTextLabels::install();
    setWindowTitle(tr("Jorvane Today"));
    m_list = new QListView(this);
    m_list->setModel(&m_model);
    m_delegate = new TodayRowDelegate(m_model, m_checks, this);
    m_list->setItemDelegate(m_delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMouseTracking(true);
    // A list view receives its mouse events on the viewport, so the filter has to sit there and
    // not on the view itself.
    m_list->viewport()->installEventFilter(this);

    // The label lies over the rows as a child of the viewport and outside any layout, so showItems
    // and eventFilter set its geometry by hand. Being transparent for the mouse, it does not take
    // clicks from the viewport.
    m_label = new QLabel(tr("No Items"), m_list->viewport());
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setForegroundRole(QPalette::PlaceholderText);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    // Uses the delegate, the label and the list, so it runs once all three exist; the minimum
    // height it sets is read by the resize at the end.
    applyFonts();

    // A change during the animation only repaints. The write comes once the identifier no longer
    // animates, and only if a tick of it is still parked.
    connect(&m_checks, &TaskCheckAnimation::changed, this, [this](const QString &identifier) {
        m_list->viewport()->update();
        if (!m_checks.isAnimating(identifier) && m_ticked.contains(identifier))
            saveCompletedReminder(identifier);
    });
    // Every fetch of the chosen list ends with the store's publication, and every applied
    // completion with a refresh request of the view state.
    const auto refreshSoon = [this] {
        // Runs from the event loop, so the model is not reset inside the sender's own call. With
        // `this` as context, a pending refresh is dropped when the view is destroyed.
        QTimer::singleShot(0, this, [this] { refreshTodayList(); });
    };
    connect(&JVDB::shared(), &JVDB::tasksPublished, this, refreshSoon);
    connect(&JVData::shared().viewState(), &ViewState::itemsRefreshRequested, this, refreshSoon);
    resize(340, m_list->minimumHeight());
}

TodayWidgetView::~TodayWidgetView() {}

void TodayWidgetView::applyFonts()
{
    const TodayWidgetSettings &settings = TodayWidgetSettings::shared();
    m_delegate->setFonts(settings.titleFont(), settings.detailFont());
    m_label->setFont(settings.titleFont());
    // At least ten rows of one title line and one date line.
    m_list->setMinimumHeight(10 * m_delegate->oneLineRowHeight());
}

void TodayWidgetView::refreshTodayList()
{
    const TodayWidgetSettings &settings = TodayWidgetSettings::shared();
    const std::optional<List> &list = settings.currentList();
    if (!list)
        return;
    const std::optional<QList<JVItem>> items = todayWidgetItems(
        JVDB::shared().tasksArray().toList(), *list, settings.currentView(), settings.moreDays());
    if (!items)
        return;
    showItems(*items);
}

void TodayWidgetView::showItems(const QList<JVItem> &items)
{
    // The fonts and the forgotten heights come before setItems, because the model reset makes the
    // list view measure its rows again.
    applyFonts();
    m_delegate->forgetHeights();
    m_checks.forgetShownStates();
    m_model.setItems(items,
                     TodayRowOptions::fromSettings(TodayWidgetSettings::shared().currentView()));
    m_label->setVisible(m_model.rowCount() == 0);
    m_label->setGeometry(m_list->viewport()->rect());
}

QRect TodayWidgetView::checkRect(int row) const
{
    const QRect rect = m_list->visualRect(m_model.index(row));
    return rect.isValid() ? m_delegate->checkRect(rect) : QRect();
}

QUrl TodayWidgetView::openUrl(const QString &identifier)
{
    return AppLinks::make(QStringLiteral("open"), {{QStringLiteral("uuid"), identifier}});
}

void TodayWidgetView::completeTaskWithAnimation(int row)
{
    const TodayWidgetRow *shown = m_model.row(row);
    const JVItem *item = m_model.item(row);
    if (!shown || !item || shown->currentIdentifier.isEmpty())
        return;
    // A completed row is reopened, as the task list does.
    if (!m_checks.start(shown->currentIdentifier, !shown->isCompleted))
        return;
    // The item is stored as a copy: a refresh during the animation replaces the model's lists, and
    // the pointer would then dangle.
    m_ticked.insert(shown->currentIdentifier, *item);
}

void TodayWidgetView::saveCompletedReminder(const QString &identifier)
{
    // Taking the entry out before the write keeps a further change signal or handOverTicks from
    // writing the same tick twice.
    const JVItem item = m_ticked.take(identifier);
    if (!item.isTask)
        return;
    // The parked copy holds the state from before the tick, so its opposite is the wanted one: an
    // open task is completed, a completed one reopened.
    TodayWidgetStore::completeTask(item, !item.isCompleted);
}

void TodayWidgetView::handOverTicks()
{
    // m_ticked is emptied before the first write, so an animation that ends meanwhile finds
    // nothing left to save, and the loop runs over a hash that no callback can change.
    const QHash<QString, JVItem> ticked = std::exchange(m_ticked, {});
    for (const JVItem &item : ticked) {
        if (item.isTask)
            TodayWidgetStore::completeTask(item, !item.isCompleted);
    }
}

void TodayWidgetView::openTaskInApp(int row)
{
    const TodayWidgetRow *shown = m_model.row(row);
    if (!shown || shown->currentIdentifier.isEmpty())
        return;
    m_opener(openUrl(shown->currentIdentifier));
}

bool TodayWidgetView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()) {
        if (event->type() == QEvent::Resize)
            m_label->setGeometry(m_list->viewport()->rect());
        // Other buttons and clicks below the last row return false and stay with the list view; a
        // release handled here returns true and goes no further.
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            const QPoint at = mouse->position().toPoint();
            const QModelIndex index = m_list->indexAt(at);
            if (!index.isValid())
                return false;
            // The check takes clicks up to 6 pixels beyond each edge: one that spans x 10 to 25
            // reacts from 4 to 31.
            if (checkRect(index.row()).adjusted(-6, -6, 6, 6).contains(at))
                completeTaskWithAnimation(index.row());
            else
                openTaskInApp(index.row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace jv
