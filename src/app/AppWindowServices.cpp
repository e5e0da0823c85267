#include "AppWindowServices.h"

#include "AppDelegate.h"
#include "Appearance.h"
#include "JVMain.h"
#include "LinkOpener.h"
#include "LuAnalytics.h"

namespace jv {

void AppWindowServices::checkFirstUpcomingDate()
{
    JVMain::shared().checkFirstUpcomingDate();
}

void AppWindowServices::countActivation()
{
    LuAnalytics::shared().logDailyEvent();
}

void AppWindowServices::saveUsageCounters()
{
    LuAnalytics::shared().saveData();
}

void AppWindowServices::openUpdateWindow()
{
    if (AppDelegate *app = AppDelegate::instance())
        app->openUpdateWindow();
}

void AppWindowServices::openLink(const QUrl &url)
{
    // The opener refuses every scheme that is not safe to open without asking.
    LinkOpener::open(url);
}

bool AppWindowServices::isDarkTheme() const
{
    return Appearance::sharedInstance().currentTheme() == 1;
}

} // namespace jv
