// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QPalette>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

class QWidget;

namespace jv {

// What the main window asks of the application and of subsystems that live above or beside it
// (notifications, settings sync, usage counters, automations, the secondary windows). The
// application installs its own implementation; the default one does nothing, so the window
// stands and runs its cycles on its own in tests.
class MainWindowServices
{
public:
    virtual ~MainWindowServices() = default;

    static MainWindowServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<MainWindowServices> services);

    // --- activation and deactivation
    virtual void removeDeliveredTodayNotices() {}
    virtual void scheduleTodayNotifications() {}
    // The settings sync's step on activation: everything with "v3AutoSync", else the per-item
    // data file; true when that made the item store refetch.
    virtual void syncOnActivation() {}
    virtual void startContainerWatch() {}
    virtual void stopContainerWatch() {}
    virtual void uploadPendingCategories() {}
    virtual void checkFirstUpcomingDate() {}
    virtual void countActivation() {}
    virtual void saveUsageCounters() {}
    // Runs the automations that are due; `target` hosts their progress banner.
    virtual void checkAutomation(QWidget *target) { (void)target; }
    virtual void openUpdateWindow() {}

    // --- deletion
    // Drops the deleted task's per-item data and attachment copies.
    virtual void removeItemData(const QString &externalIdentifier) { (void)externalIdentifier; }

    // --- links found in text: opened through the program's one link opener
    virtual void openLink(const QUrl &url) { (void)url; }

    // --- the windows and sheets the main window opens
    virtual void openNewTaskWindow() {}
    // The new-event sheet starting now, not all-day (menus, the sidebar, URLs, favourites).
    virtual void openNewEventSheet() {}
    // The new-event sheet on `date`: a whole day (`allDay`), or starting at its exact time
    // (`exactTime`), else at 08:00 of that day or the next full hour.
    virtual void openNewEventSheetWithDate(const QDateTime &date, bool allDay, bool exactTime)
    {
        (void)date;
        (void)allDay;
        (void)exactTime;
    }
    virtual void showSearchPanel() {}
    // 2 goals, 3 reports, 4 Today page, 5 Next page.
    virtual void openPage(int favouriteType) { (void)favouriteType; }

    // --- theme: true for the dark theme, and the window's colours in it
    virtual bool isDarkTheme() const;
    virtual QPalette windowPalette() const;
};

} // namespace jv
