// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowFactory.h"

#include "AboutWindow.h"
#include "AppTaskEdits.h"
#include "ApplicationPrefServices.h"
#include "BoardPaneWidget.h"
#include "CalendarStripHost.h"
#include "DetailPaneWidget.h"
#include "FoundItemSelection.h"
#include "GoalsWindow.h"
#include "HelpWindow.h"
#include "IntroWindow.h"
#include "MainWindowPaneWidgets.h"
#include "NextPageWindow.h"
#include "PreferencesWindowServices.h"
#include "TodayPageWindow.h"
#include "WhatsNewWindow.h"
#include "WindowBarAppServices.h"
#include "itemstore/JVData.h"
#include "pages/PageWindow.h"
#include "pages/ReportsSheet.h"
#include "preferences/PrefTabs.h"
#include "window/MainWindow.h"
#include "window/PreviewDialog.h"

namespace jv {

MainWindowPanes WindowFactory::mainWindowPanes()
{
    // Each pane is handed the view state it shows and changes, and the edits it makes.
    JVData *viewState = &JVData::shared();
    // The closures below copy these two pointers rather than refer to the locals, since they can
    // be called after this function has returned. Each call of a closure makes a new widget
    // without a parent.
    TaskEdits *edits = &appTaskEdits();
    MainWindowPanes panes;
    panes.sidebar = [viewState, edits] { return new SidebarPaneWidget(*viewState, *edits); };
    panes.taskList = [viewState, edits] {
        auto *page = new TaskListPaneWidget(*viewState, *edits);
        // The strip is attached before the page is handed out, so a task list made through this
        // closure comes with it.
        CalendarStripHost::attach(page, *viewState, *edits);
        return page;
    };
    panes.board = [viewState, edits] { return new BoardPaneWidget(*viewState, *edits); };
    panes.detail = [viewState, edits] { return new DetailPaneWidget(*viewState, *edits); };
    return panes;
}

QWidget *WindowFactory::make(const QString &identifier)
{
    if (identifier == kMainWindow) {
        // Comes before the constructor below, so code that runs while the window is being built
        // already finds the application's services.
        WindowBarAppServices::installOnce();
        auto *window = new MainWindow(JVData::shared(), appTaskEdits(), mainWindowPanes());
        // Attachment previews ("OpenQuickLookNotification") open over the main window.
        PreviewDialog::observeQuickLookRequests(window);
        // Items found elsewhere are brought into view by the window.
        FoundItemSelection::install(window);
        return window;
    }
    if (identifier == kIntroWindow)
        return new IntroWindow;
    if (identifier == kAboutWindow)
        return new AboutWindow;
    if (identifier == kWhatsNewWindow)
        return new WhatsNewWindow;
    if (identifier == kHelpWindow)
        return new HelpWindow;
    if (identifier == kPreferencesWindow) {
        // Both installs precede the construction of the tabs, which may then rely on them from
        // their constructor on.
        PreferencesWindowServices::installOnce();
        ApplicationPrefServices::installOnce();
        return new PrefTabs(JVData::shared());
    }
    if (identifier == kTodayPageWindow)
        return TodayPageWindow::make();
    if (identifier == kNextPageWindow)
        return NextPageWindow::make();
    if (identifier == kGoalsWindow)
        return GoalsWindow::make();
    if (identifier == kReportsSheet)
        return new ReportsSheet(JVData::shared());
    // Reached by an empty or unknown identifier. The comparisons are case-sensitive, so
    // "aboutwindowcontroller" ends here too, and callers must check the result before using it.
    return nullptr;
}

QStringList WindowFactory::identifiers()
{
    // Kept by hand beside the comparisons in make(): a new window needs its constant, a branch
    // there and an entry here, or this list and what can be built drift apart.
    return {kMainWindow,        kIntroWindow,     kAboutWindow,    kWhatsNewWindow, kHelpWindow,
            kPreferencesWindow, kTodayPageWindow, kNextPageWindow, kGoalsWindow,    kReportsSheet};
}

} // namespace jv
