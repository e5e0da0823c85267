// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardPaneWidget.h"

#include "LinkOpener.h"
#include "MainWindowPaneWidgets.h"
#include "NewTaskEntry.h"
#include "window/MainWindow.h"
#include "window/MainWindowServices.h"
#include "window/SplitView.h"

namespace jv {

// Connects the board's requests to the main window and the application's services, and gives the
// board its theme at construction and again on each applyAppearance(). Focus requests go to the
// split view of the window that holds the board, while new tasks, events and links go to shared
// entry points.
BoardPaneWidget::BoardPaneWidget(JVData &viewState, TaskEdits &edits, QWidget *parent)
    : BoardPage(viewState, edits, parent)
{
    setTheme(taskListThemeFromAppearance());
    // Looked up on each request rather than stored, because window() depends on where the board
    // sits at that moment. Outside a MainWindow the result is null and the focus request does
    // nothing.
    const auto splitView = [this]() -> SplitView * {
        auto *window = qobject_cast<MainWindow *>(this->window());
        return window ? window->splitView() : nullptr;
    };
    connect(this, &BoardPage::focusListPaneRequested, this, [splitView] {
        if (SplitView *split = splitView())
            split->focusListPane();
    });
    connect(this, &BoardPage::focusDetailPaneRequested, this, [splitView] {
        if (SplitView *split = splitView())
            split->focusDetailPane();
    });
    connect(this, &BoardPage::openNewTaskWindowRequested, this,
            [] { MainWindowServices::shared().openNewTaskWindow(); });
    // The false says that the time of day does not count, only the day.
    connect(this, &BoardPage::openNewTaskWindowWithDateRequested, this,
            [](const QDateTime &day) { NewTaskEntry::openNewTaskWindowWithDate(day, false); });
    // A date column's "Add New Event" stands for its whole day.
    connect(this, &BoardPage::openNewEventSheetRequested, this, [](const QDateTime &day) {
        MainWindowServices::shared().openNewEventSheetWithDate(day, true, false);
    });
    connect(this, &BoardPage::openLinkRequested, this,
            [this](const ItemLink &link) { LinkOpener::openItemLink(window(), link); });
}

void BoardPaneWidget::shareList(QWidget *anchor, const QRect &rect)
{
    shareCurrentList(anchor, rect);
}

void BoardPaneWidget::applyAppearance()
{
    setTheme(taskListThemeFromAppearance());
}

} // namespace jv
