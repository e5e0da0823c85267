#include "AppWindowServices.h"

#include "AppDelegate.h"
#include "Appearance.h"
#include "JVMain.h"
#include "LinkOpener.h"
#include "LuAnalytics.h"
#include "NewTaskEntry.h"

#include <QGuiApplication>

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

void AppWindowServices::openNewTaskWindow()
{
    NewTaskEntry::openNewTaskWindow();
}

QPalette AppWindowServices::windowPalette() const
{
    const Appearance &appearance = Appearance::sharedInstance();
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, appearance.subBackgroundLiteColor);
    palette.setColor(QPalette::WindowText, appearance.rawTextColor);
    palette.setColor(QPalette::Base, appearance.backgroundColor);
    palette.setColor(QPalette::AlternateBase, appearance.subBackgroundLiteColor);
    palette.setColor(QPalette::Text, appearance.rawTextColor);
    palette.setColor(QPalette::Button, appearance.subBackgroundDarkColor);
    palette.setColor(QPalette::ButtonText, appearance.rawTextColor);
    return palette;
}

bool AppWindowServices::isDarkTheme() const
{
    return Appearance::sharedInstance().currentTheme() == 1;
}

} // namespace jv
