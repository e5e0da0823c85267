// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefTabs.h"

#include "PrefAdvancedPane.h"
#include "PrefAppearancePane.h"
#include "PrefGeneralPane.h"
#include "PrefListsPane.h"
#include "PrefNewTaskPane.h"
#include "PrefNotiPane.h"
#include "PrefQuickActionsPane.h"
#include "PrefSortPane.h"
#include "PrefSyncPane.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/TagOrder.h"
#include "model/NotificationNames.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "sync/SettingsSync.h"
#include "window/ScreenFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace jv {

QList<PrefTabs::Tab> PrefTabs::tabs()
{
    return {
        {QStringLiteral("General"), [](JVData &data) { return new PrefGeneralPane(data); }},
        {QStringLiteral("Notifications"), [](JVData &) { return new PrefNotiPane; }},
        {QStringLiteral("New Task"), [](JVData &) { return new PrefNewTaskPane; }},
        {QStringLiteral("Sort"), [](JVData &data) { return new PrefSortPane(data.viewState()); }},
        {QStringLiteral("Lists"), [](JVData &) { return new PrefListsPane; }},
        {QStringLiteral("Appearance"),
         [](JVData &data) { return new PrefAppearancePane(data.viewState()); }},
        {QStringLiteral("Quick Actions"), [](JVData &) { return new PrefQuickActionsPane; }},
        {QStringLiteral("Sync"), [](JVData &data) { return new PrefSyncPane(data.viewState()); }},
        {QStringLiteral("Advanced"), [](JVData &) { return new PrefAdvancedPane; }},
    };
}

PrefTabs::PrefTabs(JVData &data, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_data(data)
{
    setObjectName(QStringLiteral("PrefTabs"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("prefTabs"));
    layout->addWidget(m_tabs);
    for (const Tab &tab : tabs()) {
        if (!tab.make)
            continue;
        QWidget *pane = tab.make(data);
        m_labels.append(tab.label);
        m_makers.append(tab.make);
        m_tabs->addTab(pane, tr(tab.label.toUtf8().constData()));
    }
    // The first tab is selected before the window shows: its size is recorded, the window keeps
    // its opening size.
    if (!m_labels.isEmpty()) {
        willSelect(0);
        setWindowTitle(m_tabs->tabText(0));
    }
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        willSelect(index);
        didSelect(index);
    });
    // Settings that arrive from another computer show in the open panes at once.
    connect(&SettingsSync::shared(), &SettingsSync::applied, this, [this](const QString &category) {
        if (category != QLatin1String("_tasks"))
            rebuildPanes();
    });
}

void PrefTabs::rebuildPanes()
{
    // A sheet or alert open on the current pane keeps that pane; the others are made anew.
    const bool keepCurrent = QApplication::activeModalWidget() != nullptr;
    const int current = m_tabs->currentIndex();
    const QSignalBlocker blocker(m_tabs);
    for (int index = 0; index < m_tabs->count() && index < m_makers.size(); ++index) {
        if (keepCurrent && index == current)
            continue;
        QWidget *old = m_tabs->widget(index);
        const QString text = m_tabs->tabText(index);
        m_tabs->removeTab(index);
        m_tabs->insertTab(index, m_makers.at(index)(m_data), text);
        old->deleteLater();
    }
    m_tabs->setCurrentIndex(current);
}

QWidget *PrefTabs::pane(const QString &label) const
{
    const int index = m_labels.indexOf(label);
    return index < 0 ? nullptr : m_tabs->widget(index);
}

void PrefTabs::selectTab(const QString &label)
{
    const int index = m_labels.indexOf(label);
    if (index >= 0)
        m_tabs->setCurrentIndex(index);
}

void PrefTabs::willSelect(int index)
{
    const QString label = m_labels.value(index);
    QWidget *page = m_tabs->widget(index);
    if (label.isEmpty() || !page)
        return;
    if (!m_originalSizes.contains(label))
        m_originalSizes.insert(label, page->sizeHint());
    // Other panes change what these show.
    static const QStringList refreshed = {QStringLiteral("Sort"), QStringLiteral("New Task"),
                                          QStringLiteral("Lists")};
    if (refreshed.contains(label) && page->metaObject()->indexOfMethod("refreshForTab()") >= 0)
        QMetaObject::invokeMethod(page, "refreshForTab");
}

void PrefTabs::didSelect(int index)
{
    if (!isVisible())
        return;
    setWindowTitle(m_tabs->tabText(index));
    const QSize page = m_originalSizes.value(m_labels.value(index));
    // The window's left and top edges stay; it grows or shrinks downwards. It is never narrower
    // than the row of tab labels, nor larger than the screen, and it stays whole on the screen.
    QSize size = page + m_chrome;
    size.setWidth(std::max(size.width(), tabLabelsWidth()));
    setFixedSize(fittingSize(size));
    keepWhole();
}

void PrefTabs::keepWhole()
{
    // Where the window grew past the bottom (or the side) of its screen, it moves up (or left)
    // as far as it must to be whole, and no further.
    const QRect frame = frameGeometry();
    const QRect whole = ScreenFit::fitted(frame, ScreenFit::availableGeometryOf(this));
    if (whole.topLeft() != frame.topLeft())
        move(pos() + (whole.topLeft() - frame.topLeft()));
}

int PrefTabs::tabLabelsWidth() const
{
    // The tab bar's own preferred width is that of all its labels; the window adds its margins
    // and the tab widget's frame.
    const QMargins margins = layout()->contentsMargins();
    return m_tabs->tabBar()->sizeHint().width() + margins.left() + margins.right() +
           2 * m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs) + 4;
}

QSize PrefTabs::fittingSize(const QSize &size) const
{
    return ScreenFit::clamped(size, ScreenFit::availableGeometryOf(this),
                              frameGeometry().size() - this->size());
}

QSize PrefTabs::openingSize() const
{
    return {std::max(kOpeningSize.width(), tabLabelsWidth()), kOpeningSize.height()};
}

void PrefTabs::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFixedSize(fittingSize(openingSize()));
    keepWhole();
    if (QWidget *page = m_tabs->currentWidget()) {
        layout()->activate();
        m_chrome = size() - page->size();
    }
}

void PrefTabs::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        windowWillClose();
}

void PrefTabs::windowWillClose()
{
    JVDB &store = JVDB::shared();
    if (store.needSaveQuickActions()) {
        store.saveQuickActions();
        store.setNeedSaveQuickActions(false);
    }
    TagOrder::refreshTagsArray();
    const std::optional<QDateTime> today = m_data.today();
    m_data.viewState().setSelectedDate(today);
    m_data.setCurrentDate(today);
    m_data.viewState().setCurrentListAllItems({});
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.post(QString(NotificationNames::RefreshTopView));
    m_data.viewState().announceItemsRefresh();
    m_data.viewState().announceSelectedItems();
    store.scheduleEventStoreRefresh();
    store.refreshData();
}

} // namespace jv
