// SPDX-License-Identifier: GPL-3.0-or-later

#include "CalendarStripHost.h"

#include "Appearance.h"
#include "NewTaskEntry.h"

#include "platform/NotificationCenter.h"
#include "views/DateStrip.h"
#include "window/MainWindowServices.h"
#include "window/WindowNotifications.h"

#include <QApplication>
#include <QBoxLayout>

namespace jv {

// Builds a date strip, places it at the top of a task list page and connects it to the
// application. Its colours start from the application palette and are overlaid with those of
// Appearance, once on attaching and again on each top-view refresh. Requests from the strip for a
// new task or event go on to the application's windows.
CalendarTheme CalendarStripHost::themeFromAppearance()
{
    const Appearance &appearance = Appearance::sharedInstance();
    CalendarTheme theme = CalendarTheme::fromPalette(QApplication::palette());
    // An invalid colour means the theme sets none, so the palette's value stays.
    const auto take = [](QColor &target, const QColor &source) {
        if (source.isValid())
            target = source;
    };
    take(theme.textColor, appearance.textColor());
    take(theme.subTextColor, appearance.subTextColor());
    take(theme.backgroundColor, appearance.backgroundColor());
    take(theme.subBackgroundLiteColor, appearance.subBackgroundLiteColor());
    take(theme.subBackgroundDarkColor, appearance.subBackgroundDarkColor());
    take(theme.subBackgroundBorderColor, appearance.subBackgroundBorderColor());
    take(theme.weekendHighlightColor, appearance.weekendHighlightColor());
    take(theme.todayCircleColor, appearance.todayCircleColor());
    take(theme.todayNumberColor, appearance.todayNumberColor());
    take(theme.todayNumberNotSelectedColor, appearance.todayNumberNotSelectedColor());
    take(theme.notTodayCircleColor, appearance.notTodayCircleColor());
    return theme;
}

DateStrip *CalendarStripHost::attach(QWidget *taskListPage, JVData &viewState, TaskEdits &edits)
{
    // A null page, a page without a layout and one with another kind of layout all end in nullptr,
    // before anything is created.
    auto *layout = taskListPage ? qobject_cast<QBoxLayout *>(taskListPage->layout()) : nullptr;
    if (!layout)
        return nullptr;
    // The page is the strip's parent and deletes it, so the caller must not.
    auto *strip = new DateStrip(viewState, edits, taskListPage);
    layout->insertWidget(0, strip);
    strip->setTheme(themeFromAppearance());
    // A theme change redraws the strip through "RefreshTopViewNotification"; take the new
    // colours then.
    NotificationCenter::defaultCenter().addObserver(
        WindowNotifications::RefreshTopView, strip,
        [strip](const Notification &) { strip->setTheme(themeFromAppearance()); });
    // The strip is both sender and context, so the connection ends with it and the handler needs
    // no other object to stay alive.
    QObject::connect(strip, &DateStrip::openNewTaskWindowWithDateRequested, strip,
                     [](const QDateTime &date, bool timeCounts) {
                         NewTaskEntry::openNewTaskWindowWithDate(date, timeCounts);
                     });
    QObject::connect(strip, &DateStrip::openNewEventSheetRequested, strip,
                     [](const QDateTime &date, bool allDay, bool exactTime) {
                         MainWindowServices::shared().openNewEventSheetWithDate(date, allDay,
                                                                                exactTime);
                     });
    return strip;
}

} // namespace jv
