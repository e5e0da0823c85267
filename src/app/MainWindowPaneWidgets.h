// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>

#include "window/SidebarPane.h"
#include "window/SidebarWidget.h"
#include "window/TaskListPage.h"
#include "window/TaskListPane.h"
#include "window/TaskListTheme.h"

namespace jv {

// The task list's colours and fonts from the application's theme.
TaskListTheme taskListThemeFromAppearance();

// The share menu of what the current list shows (its title and its tasks as text: copied,
// mailed or saved), popped up under `rect` of `anchor`.
void shareCurrentList(QWidget *anchor, const QRect &rect);
// The same with the entries and switches of its styled text.
void shareCurrentList(QWidget *anchor, const QRect &rect, const QList<PageEntry> &entries,
                      const PageSwitches &switches);

// The lists sidebar as the main window's first pane: the window's calls reach the sidebar, and
// the sidebar's requests (focus, new task, list editors, pages) reach the window and the sheets
// that the application builds.
class SidebarPaneWidget : public SidebarWidget, public SidebarPane
{
    Q_OBJECT

public:
    SidebarPaneWidget(JVData &viewState, TaskEdits &edits, QWidget *parent = nullptr);

    QStringList listTitles() const;

    // --- SidebarPane
    void focusTable() override { focusList(); }
    void applyAppearance() override { SidebarWidget::applyAppearance(); }
    void refreshTodayPageButton() override { SidebarWidget::refreshTodayPageButton(); }
    void setNextDotVisible(bool) override { refreshNextDot(); }
    int selectedRow() const override { return SidebarWidget::selectedRow(); }
    int rowCount() const override;
    int rowOfList(const QString &identifier) const override;
    bool isSelectableRow(int row) const override;
    void restoreToTarget(int row, int view) override { SidebarWidget::restoreToTarget(row, view); }
    void selectListFromDictionary(const QVariantMap &description) override
    {
        SidebarWidget::selectListFromDictionary(description);
    }

private:
    void openListEditor(ListType kind, const QString &identifier);
};

// The task list page as the main window's middle pane. It refreshes itself after each
// publication and refresh request as the page does anywhere; a new current list is the middle
// pane's to show (it rebuilds the shown page once for a list and its view). Logs
// what it shows each time that changes: the start's first painted window, for the start
// benchmark and the end-to-end test.
class TaskListPaneWidget : public TaskListPage, public TaskListPane
{
    Q_OBJECT

public:
    TaskListPaneWidget(JVData &viewState, TaskEdits &edits, QWidget *parent = nullptr);

    // --- TaskListPane
    void refreshItems() override { TaskListPage::refreshItems(); }
    void currentListChanged() override { TaskListPage::currentListChanged(); }
    void changeCurrentView(bool) override { TaskListPage::currentListChanged(); }
    void applyAppearance() override;
    void focusTable() override;
    void selectFirstRowIfNoneSelected() override { TaskListPage::selectFirstRowIfNoneSelected(); }
    void scrollSelectedRowToVisible() override { TaskListPage::scrollSelectedRowToVisible(); }
    void openPreviousDate() override { TaskListPage::openPreviousDate(); }
    void openNextDate() override { TaskListPage::openNextDate(); }
    void completeSubtask() override { TaskListPage::completeSubtask(); }
    void openPrintOptions() override { TaskListPage::openPrintOptions(); }
    void moveCurrentItemUp() override { TaskListPage::moveCurrentItemUp(); }
    void moveCurrentItemDown() override { TaskListPage::moveCurrentItemDown(); }
    // The share menu of the list shown: copy, e-mail or save its tasks as text.
    void shareList(QWidget *anchor, const QRect &rect) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openLink(const ItemLink &link);
    void reportPlaces();

    QString m_paintedSummary;
    QString m_reportedPlaces;
    QPointer<QWidget> m_watchedSidebar;
};

} // namespace jv
