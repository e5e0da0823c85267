// SPDX-License-Identifier: GPL-3.0-or-later

#include "MiddlePane.h"

#include "BoardPane.h"
#include "PeriodStepping.h"
#include "TaskListPane.h"
#include "WindowNotifications.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/NotificationNames.h"
#include "model/SettingsLookups.h"
#include "platform/NotificationCenter.h"

namespace jv {

MiddlePane::MiddlePane(JVData &viewState, QWidget *taskList, QWidget *board, QWidget *parent)
    : QStackedWidget(parent)
    , m_viewState(viewState)
{
    setObjectName(QStringLiteral("middlePane"));
    setMinimumWidth(300);
    addWidget(taskList ? taskList : new QWidget);
    addWidget(board ? board : new QWidget);
    // The task list page follows the publications and the refresh requests by itself; the
    // board is refreshed here while it is the page shown.
    connect(&JVDB::shared(), &JVDB::tasksPublished, this, &MiddlePane::fetchItemReceived);
    connect(&m_viewState.viewState(), &ViewState::itemsRefreshRequested, this,
            &MiddlePane::fetchItemReceived);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Settings that change which days a period shows (the first day of the week, the next 7
    // days, the next 5 weeks) and others the pages show ask for today anew: the shown date and
    // the week and month starts follow them at once, and the shown page is refreshed.
    center.addObserver(NotificationNames::MoveToToday, this,
                       [this](const Notification &) { PeriodStepping::moveToToday(m_viewState); });
    connect(&m_viewState.viewState(), &ViewState::listAndViewShown, this,
            &MiddlePane::rebuildOwedPage);
    connect(&m_viewState.viewState(), &ViewState::itemsRefreshAnnounced, this,
            [this] { currentListChanged(); });
}

TaskListPane *MiddlePane::taskList() const
{
    return dynamic_cast<TaskListPane *>(taskListPage());
}

BoardPane *MiddlePane::board() const
{
    return dynamic_cast<BoardPane *>(boardPage());
}

void MiddlePane::toggleTab()
{
    setCurrentIndex(currentIndex() == 0 ? 1 : 0);
}

void MiddlePane::fetchItemReceived()
{
    if (currentIndex() == 0)
        return;
    if (BoardPane *pane = board())
        pane->refreshItems();
}

void MiddlePane::currentListChanged()
{
    // A list shown together with its view: the view's announcement rebuilds the shown page
    // (`shownPageRebuilt`), or the end of the announcement does (`rebuildOwedPage`).
    const bool announced = m_viewState.viewState().showingListAndView() && !m_shownPageCurrent;
    setUpPages(!m_shownPageCurrent && !announced);
    if (!announced)
        return;
    m_rebuildOwed = true;
    // The board of a new list starts at the top of its columns: the rebuild that follows
    // keeps the columns' offsets, which are now at the top.
    if (currentIndex() != 0) {
        m_viewState.viewState().clearSavedBoardTableOffsetY();
        if (BoardPane *pane = board())
            pane->scrollColumnsToTop();
    }
}

void MiddlePane::shownPageRebuilt()
{
    m_rebuildOwed = false;
}

void MiddlePane::rebuildOwedPage()
{
    if (!m_rebuildOwed)
        return;
    m_rebuildOwed = false;
    setUpPages(true);
}

void MiddlePane::setUpPages(bool rebuildShown)
{
    const std::optional<List> &list = m_viewState.currentList();
    const bool listShown = currentIndex() == 0;
    if (TaskListPane *pane = taskList()) {
        if (list)
            pane->setDefaultAppearance(SettingsLookups::taskDisplayOptions(*list, false));
        if (listShown && rebuildShown)
            pane->currentListChanged();
    }
    BoardPane *pane = board();
    if (pane && list)
        pane->setDefaultAppearance(SettingsLookups::taskDisplayOptions(*list, true));
    if (listShown || !rebuildShown)
        return;
    m_viewState.viewState().clearSavedBoardTableOffsetY();
    if (pane) {
        pane->refreshItems();
        pane->scrollColumnsToTop();
    }
}

} // namespace jv
