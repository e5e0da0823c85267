#pragma once

#include "window/MainWindowServices.h"

namespace jv {

// What the main window asks of the application: the theme, the link opener, the usage
// counters, the coordinator's due-date check and the what's-new window. The neighbours that do
// not exist yet (notifications, settings sync, automations, the search window)
// keep the default, which does nothing.
class AppWindowServices : public MainWindowServices
{
public:
    void checkFirstUpcomingDate() override;
    void countActivation() override;
    void saveUsageCounters() override;
    void openUpdateWindow() override;
    void openLink(const QUrl &url) override;
    void openNewTaskWindow() override;
    bool isDarkTheme() const override;
    QPalette windowPalette() const override;
};

} // namespace jv
