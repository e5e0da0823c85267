// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/MainWindowServices.h"
#include "window/SearchPanel.h"

#include <QPointer>

class QWidget;

namespace jv {

// What the main window asks of the application: the theme, the link opener, the usage
// counters, the coordinator's due-date check, the what's-new window, the new-task window, the
// new-event sheet, the search panel and the daily automations. The settings sync's steps come
// from `installSyncNeighbours()`, which installs a subclass over this one; the neighbours that
// do not exist yet keep the default, which does nothing.
class AppWindowServices : public MainWindowServices
{
public:
    // The application's main window: the delegate's, or else the visible main window (a
    // program without the delegate, such as the screenshot tool); nullptr when none is open.
    static QWidget *mainWindow();
    // Where the search panel's top-left corner goes: under the window's search button, or,
    // while the button is not shown, under the top right of the window.
    static QPoint searchPanelAnchor(QWidget *window, const QSize &panelSize);

    void checkFirstUpcomingDate() override;
    void countActivation() override;
    void saveUsageCounters() override;
    void openUpdateWindow() override;
    void removeDeliveredTodayNotices() override;
    void scheduleTodayNotifications() override;
    void openLink(const QUrl &url) override;
    // Runs the due automations (once a day), their banner over `target`.
    void checkAutomation(QWidget *target) override;
    void openNewTaskWindow() override;
    void openNewEventSheet() override;
    void openNewEventSheetWithDate(const QDateTime &date, bool allDay, bool exactTime) override;
    // Opens the search panel over the main window and runs it until it closes; while one is
    // open, a further request only puts the focus into its search field.
    void showSearchPanel() override;
    // 4 opens the Today page (or raises it); the other pages are not part of this program.
    void openPage(int favouriteType) override;
    // The open search panel, or nullptr.
    SearchPanel *searchPanel() const { return m_searchPanel; }
    bool isDarkTheme() const override;
    QPalette windowPalette() const override;

private:
    QPointer<SearchPanel> m_searchPanel;
};

} // namespace jv
