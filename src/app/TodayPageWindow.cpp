// SPDX-License-Identifier: GPL-3.0-or-later

#include "TodayPageWindow.h"

#include "AppTaskEdits.h"
#include "AppWindowServices.h"
#include "FrameAutosave.h"
#include "LinkOpener.h"
#include "itemstore/JVData.h"
#include "model/NotificationNames.h"
#include "pages/PageWindow.h"
#include "pages/TodayPage.h"
#include "platform/NotificationCenter.h"
#include "window/MainWindow.h"
#include "window/MainWindowServices.h"
#include "window/SplitView.h"

#include <QPointer>

namespace jv::TodayPageWindow {

namespace {

// The pointer turns null by itself when the window is destroyed, so open() then makes a new one
// and no closing code has to clear it.
QPointer<PageWindow> &openWindow()
{
    static QPointer<PageWindow> window;
    return window;
}

// Does nothing when there is no main window, when it is of another class or when it has no split
// view.
void refreshMainWindowTodayButton()
{
    if (auto *window = qobject_cast<MainWindow *>(AppWindowServices::mainWindow())) {
        if (SplitView *split = window->splitView())
            split->refreshTodayPageButton();
    }
}

} // namespace

// Wires up a window but does not record it as the open one; open() does that. The connections use
// the window as their context, so they end with it and the lambdas never run on a deleted window.
PageWindow *make()
{
    auto *page = new TodayPage(JVData::shared(), appTaskEdits());
    auto *window = new PageWindow(QObject::tr("Today"), SettingsKey::isPinnedTodayPage, page);
    window->setObjectName(QStringLiteral("todayPageWindow"));
    window->applyAppearance(MainWindowServices::shared().isDarkTheme());
    QObject::connect(page, &TodayPage::togglePinRequested, window, &PageWindow::togglePinned);
    // Reads the theme again at the moment of the change instead of keeping the value from
    // construction.
    QObject::connect(page, &TodayPage::settingsChanged, window, [window] {
        window->applyAppearance(MainWindowServices::shared().isDarkTheme());
    });
    QObject::connect(page, &TodayPage::openLinkRequested, window,
                     [window](const ItemLink &link) { LinkOpener::openItemLink(window, link); });
    QObject::connect(page, &TodayPage::dayStateChanged, window, &refreshMainWindowTodayButton);
    // The handler captures no window: refresh() looks up the one recorded by open().
    NotificationCenter::defaultCenter().addObserver(QString(NotificationNames::AppearanceChanged),
                                                    window,
                                                    [](const Notification &) { refresh(); });
    FrameAutosave::installCentred(window, QStringLiteral("todayPanel"));
    return window;
}

QWidget *open()
{
    // Taken by reference, so the assignment below fills the shared slot that current() and
    // refresh() read.
    QPointer<PageWindow> &window = openWindow();
    if (!window)
        window = make();
    // Runs for a new window and an existing one alike, so a repeated open() brings back the same
    // window.
    PageWindow::present(window);
    return window;
}

QWidget *current()
{
    return openWindow();
}

// Does nothing while no window is open. The window takes the theme first, then the page is
// reloaded.
void refresh()
{
    PageWindow *window = openWindow();
    if (!window)
        return;
    window->applyAppearance(MainWindowServices::shared().isDarkTheme());
    if (auto *page = qobject_cast<TodayPage *>(window->page()))
        page->reloadPage();
}

} // namespace jv::TodayPageWindow
