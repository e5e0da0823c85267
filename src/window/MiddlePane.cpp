// SPDX-License-Identifier: GPL-3.0-or-later

#include "MiddlePane.h"

#include "BoardPane.h"
#include "TaskListPane.h"
#include "WindowNotifications.h"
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
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(NotificationNames::FetchFinished, this,
                       [this](const Notification &) { fetchItemReceived(); });
    center.addObserver(WindowNotifications::RefreshItems, this,
                       [this](const Notification &) { currentListChanged(); });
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
    if (currentIndex() != 0) {
        if (BoardPane *pane = board())
            pane->refreshItems();
    } else if (TaskListPane *pane = taskList()) {
        pane->refreshItems();
    }
}

void MiddlePane::currentListChanged()
{
    const std::optional<List> &list = m_viewState.currentList();
    const bool listShown = currentIndex() == 0;
    if (TaskListPane *pane = taskList()) {
        if (list)
            pane->setDefaultAppearance(SettingsLookups::taskDisplayOptions(*list, false));
        if (listShown && !m_shownPageCurrent)
            pane->currentListChanged();
    }
    BoardPane *pane = board();
    if (pane && list)
        pane->setDefaultAppearance(SettingsLookups::taskDisplayOptions(*list, true));
    if (listShown || m_shownPageCurrent)
        return;
    m_viewState.clearSavedBoardTableOffsetY();
    if (pane) {
        pane->refreshItems();
        pane->scrollColumnsToTop();
    }
}

} // namespace jv
