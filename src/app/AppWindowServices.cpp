// SPDX-License-Identifier: GPL-3.0-or-later

#include "AppWindowServices.h"

#include "AppDelegate.h"
#include "Appearance.h"
#include "AutomationBannerView.h"
#include "GoalsWindow.h"
#include "JVMain.h"
#include "LinkOpener.h"
#include "NewTaskEntry.h"
#include "NextPageWindow.h"
#include "TodayPageWindow.h"
#include "UsageCounters.h"
#include "editors/NewEventSheet.h"
#include "itemstore/JVData.h"
#include "model/ViewKind.h"
#include "notifications/LocalNotificationServices.h"
#include "notifications/NotiManager.h"
#include "notifications/NoticeIdentifiers.h"
#include "pages/ReportsSheet.h"
#include "platform/Clock.h"
#include "platform/notices/LocalNotices.h"
#include "window/MainWindow.h"
#include "window/SearchPanel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolBar>

namespace jv {

namespace {

// The main window for a command that opens something over it: shown again first when the user
// had closed it, so the sheet or panel never sits on a hidden window.
QWidget *shownMainWindow()
{
    // May be null, and then nothing is shown; callers check the result before they build a sheet
    // or panel on it.
    QWidget *window = AppWindowServices::mainWindow();
    if (window && !window->isVisible()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    return window;
}

} // namespace

QWidget *AppWindowServices::mainWindow()
{
    // Once a delegate exists its answer is final, even when it is nullptr: the search through the
    // top-level windows below is for programs without one.
    if (const AppDelegate *app = AppDelegate::instance())
        return app->mainWindow();
    // Hidden windows are passed over here, so without a delegate `shownMainWindow()` gets nullptr
    // for a closed window instead of showing it again.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<MainWindow *>(window) && window->isVisible())
            return window;
    }
    return nullptr;
}

QPoint AppWindowServices::searchPanelAnchor(QWidget *window, const QSize &panelSize)
{
    // Null when the window has no action of that name; every bar then yields no button and the
    // corner position below is used. `window` itself must not be null.
    auto *search = window->findChild<QAction *>(QStringLiteral("search"));
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        QWidget *button = search ? bar->widgetForAction(search) : nullptr;
        if (button && button->isVisible())
            return button->mapToGlobal(QPoint(0, button->height()));
    }
    // `QRect::right()` is left + width - 1. A window at x 100, 1000 wide, with a panel 400 wide
    // gives 1099 - 400 - 12 = 687, so the panel ends 12 pixels inside the right edge.
    const QRect frame = window->geometry();
    return QPoint(frame.right() - panelSize.width() - 12, frame.top());
}

void AppWindowServices::checkFirstUpcomingDate()
{
    JVMain::shared().checkFirstUpcomingDate();
}

void AppWindowServices::removeDeliveredTodayNotices()
{
    // The cast fails when another implementation of the notification services is installed, and
    // the call then does nothing.
    if (auto *notices =
            dynamic_cast<LocalNotificationServices *>(&NotificationServices::shared())) {
        notices->notices().removeDelivered(
            {QString(NoticeIdentifiers::TodayStart), QString(NoticeIdentifiers::TodayEnd)});
    }
}

void AppWindowServices::scheduleTodayNotifications()
{
    if (auto *notices = dynamic_cast<LocalNotificationServices *>(&NotificationServices::shared()))
        notices->manager().scheduleTodayNotifications();
}

void AppWindowServices::countActivation()
{
    UsageCounters::shared().countActivation(viewCode(JVData::shared().currentView()));
}

void AppWindowServices::saveUsageCounters()
{
    UsageCounters::shared().saveData();
}

void AppWindowServices::openUpdateWindow()
{
    if (AppDelegate *app = AppDelegate::instance())
        app->openUpdateWindow();
}

void AppWindowServices::checkAutomation(QWidget *target)
{
    // One banner serves all calls and is only pointed at the newest target. Target and banner are
    // both set before the check, so a run that starts there already has somewhere to show itself.
    static const auto banner = std::make_shared<AppAutomationBanner>();
    banner->setTarget(target);
    AutomationRunner &runner = AutomationRunner::shared();
    runner.setBanner(banner);
    runner.checkAutomation();
}

void AppWindowServices::openLink(const QUrl &url)
{
    // The opener refuses every scheme that is not safe to open without asking.
    LinkOpener::open(url);
}

void AppWindowServices::openNewTaskWindow()
{
    NewTaskEntry::openNewTaskWindow();
}

void AppWindowServices::openNewEventSheet()
{
    // Starts from the present moment, neither all-day nor at an exact time.
    openNewEventSheetWithDate(Clock::currentDateTime(), false, false);
}

void AppWindowServices::openNewEventSheetWithDate(const QDateTime &date, bool allDay,
                                                  bool exactTime)
{
    QWidget *window = shownMainWindow();
    if (!window)
        return;
    // A new sheet for every request, window-modal on the main window; it closes itself.
    auto *sheet = new NewEventSheet(JVData::shared(), window);
    // Nothing here keeps the sheet, so closing must delete it; otherwise each closed sheet would
    // live on as a child until the main window goes.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // The request's values go in before `setup()`, so they are in place when the sheet is
    // prepared.
    sheet->targetDate = date;
    sheet->targetAllDay = allDay;
    sheet->targetExactTime = exactTime;
    sheet->setup();
    sheet->open();
}

void AppWindowServices::showSearchPanel()
{
    // `presentAt()` below runs its own event loop, so a second request can arrive while the first
    // call is still on the stack. It ends here instead of stacking another panel.
    if (m_searchPanel && m_searchPanel->isVisible()) {
        m_searchPanel->raise();
        m_searchPanel->activateWindow();
        m_searchPanel->searchField()->setFocus();
        return;
    }
    QWidget *window = shownMainWindow();
    if (!window)
        return;
    // The main window owns the panel and may be destroyed during the modal run. The QPointer then
    // turns null, which the check before `deleteLater()` relies on.
    QPointer<SearchPanel> panel = new SearchPanel(JVData::shared(), window);
    // Stored before the panel runs, since the member is what a request made meanwhile looks at.
    m_searchPanel = panel;
    // The panel runs modally until a result is opened, Escape or Close; the next request
    // makes a new one.
    panel->presentAt(searchPanelAnchor(window, panel->size()));
    if (panel)
        panel->deleteLater();
}

QPalette AppWindowServices::windowPalette() const
{
    const Appearance &appearance = Appearance::sharedInstance();
    // Starting from the application's palette keeps the roles not set below, such as the selection
    // colours.
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, appearance.subBackgroundLiteColor());
    palette.setColor(QPalette::WindowText, appearance.rawTextColor());
    palette.setColor(QPalette::Base, appearance.backgroundColor());
    palette.setColor(QPalette::AlternateBase, appearance.subBackgroundLiteColor());
    palette.setColor(QPalette::Text, appearance.rawTextColor());
    palette.setColor(QPalette::Button, appearance.subBackgroundDarkColor());
    palette.setColor(QPalette::ButtonText, appearance.rawTextColor());
    return palette;
}

void AppWindowServices::openPage(int favouriteType)
{
    // Counted before the type is looked at, so a type that opens nothing is counted too.
    UsageCounters::shared().countPageOpening(favouriteType);
    if (favouriteType == 4)
        TodayPageWindow::open();
    if (favouriteType == 5)
        NextPageWindow::open();
    if (favouriteType == 2)
        GoalsWindow::open();
    // The reports sheet, over the main window.
    if (favouriteType == 3 && mainWindow())
        ReportsSheet::openOn(JVData::shared(), mainWindow());
}

bool AppWindowServices::isDarkTheme() const
{
    // 1 is the number for which `Appearance::applyColours()` picks the dark colours; a followed
    // desktop is already resolved to 0 or 1 here.
    return Appearance::sharedInstance().currentTheme() == 1;
}

} // namespace jv
