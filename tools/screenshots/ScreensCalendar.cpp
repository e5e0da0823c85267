// SPDX-License-Identifier: GPL-3.0-or-later

// The date strip above the task list: the day, week and month views of a fortnight of tasks
// and events, with the weekend tint and the selected day's disc, light and dark.

#include "ScreenFixture.h"
#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "app/CalendarStripHost.h"
#include "app/MainWindowPaneWidgets.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "views/DateStrip.h"
#include "window/TaskListPage.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

using jv::screens::fetch;

// Writes tasks and events around today into a folder of the calendar store, fetches them, and
// saves the task list page with its date strip as day, week, month and five-week pictures.
// calendarScreens takes a copy of the shared view state first, switches to the All list, takes the
// shots, and puts the copy back before it removes the folder and fetches again. Each shot builds a
// fresh page from the shared data, so what it shows depends on the view state and defaults set
// just before.
const QString kFolder = QStringLiteral("screens-calendar");

QString stamp(const QDateTime &local)
{
    return jv::screens::icsStamp(local);
}

bool write(const QString &folder, const QString &name, const QString &kind, const QString &body)
{
    return jv::screens::writeIcsObject(folder, QStringLiteral("calendar-screens-"), name, kind,
                                       body);
}

// Tasks and events around today, so the screens look alike any day.
bool writeFixture(const QString &root)
{
    const QDate today = jv::Clock::today();
    // Two helpers give the two kinds of iCalendar time: this one a moment with a time of day, the
    // next one a bare date for all-day entries. Both accept negative offsets, as the laundry task
    // due yesterday shows.
    const auto at = [&](int days, int hour, int minute = 0) {
        return stamp(QDateTime(today.addDays(days), QTime(hour, minute)));
    };
    const auto day = [&](int days) {
        return today.addDays(days).toString(QStringLiteral("yyyyMMdd"));
    };
    const QString home = root + QStringLiteral("/home");
    const QString work = root + QStringLiteral("/work");
    const QString calendar = root + QStringLiteral("/events");
    bool ok = true;
    const auto meta = [&](const QString &folder, const char *title, const char *color) {
        QDir().mkpath(folder);
        QFile name(folder + QStringLiteral("/displayname"));
        QFile colour(folder + QStringLiteral("/color"));
        ok &= name.open(QIODevice::WriteOnly) && name.write(title) > 0;
        ok &= colour.open(QIODevice::WriteOnly) && colour.write(color) > 0;
    };
    meta(home, "Home", "#E0763A");
    meta(work, "Work", "#2E86DE");
    meta(calendar, "Team", "#8E44AD");
    const auto todo = [&](const QString &folder, const QString &name, const QString &title,
                          const QString &due) {
        // The two-argument arg fills both markers in one pass, so a title that itself held %2
        // would not be filled a second time.
        ok &= write(folder, name, QStringLiteral("VTODO"),
                    QStringLiteral("SUMMARY:%1\nDUE:%2\nSTATUS:NEEDS-ACTION").arg(title, due));
    };
    // Five tasks fall on today, and the others are spread from yesterday to nine days ahead. That
    // gives the day view a full day and leaves entries for the week and month views.
    todo(home, QStringLiteral("plants"), QStringLiteral("Water the plants"), at(0, 8));
    todo(home, QStringLiteral("bins"), QStringLiteral("Put out the bins"), at(0, 8, 30));
    todo(work, QStringLiteral("report"), QStringLiteral("Send the report"), at(0, 9, 15));
    todo(work, QStringLiteral("review"), QStringLiteral("Review the slides"), at(0, 14));
    todo(home, QStringLiteral("call"), QStringLiteral("Call Anna"), at(0, 18));
    todo(work, QStringLiteral("budget"), QStringLiteral("Budget draft"), at(1, 11));
    todo(home, QStringLiteral("gift"), QStringLiteral("Buy a gift"), at(2, 17));
    todo(work, QStringLiteral("invoice"), QStringLiteral("Invoice"), at(3, 10));
    todo(home, QStringLiteral("laundry"), QStringLiteral("Laundry"), at(-1, 19));
    todo(work, QStringLiteral("plan"), QStringLiteral("Plan next quarter"), at(6, 9));
    todo(home, QStringLiteral("dentist"), QStringLiteral("Dentist"), at(9, 15));
    ok &=
        write(calendar, QStringLiteral("sync"), QStringLiteral("VEVENT"),
              QStringLiteral("SUMMARY:Team sync\nDTSTART:%1\nDTEND:%2").arg(at(0, 16), at(0, 17)));
    // The end is written as hour 0 of the next day, because QTime has no hour 24.
    ok &= write(calendar, QStringLiteral("dinner"), QStringLiteral("VEVENT"),
                QStringLiteral("SUMMARY:Dinner\nDTSTART:%1\nDTEND:%2").arg(at(0, 20), at(1, 0)));
    // Starts tomorrow at 09:00 and ends at 17:00 three days from now, so it touches three days in
    // a row.
    ok &= write(calendar, QStringLiteral("offsite"), QStringLiteral("VEVENT"),
                QStringLiteral("SUMMARY:Offsite\nDTSTART:%1\nDTEND:%2").arg(at(1, 9), at(3, 17)));
    // The end date of an all-day event is exclusive: today to tomorrow covers today alone.
    ok &= write(calendar, QStringLiteral("fair"), QStringLiteral("VEVENT"),
                QStringLiteral("SUMMARY:Winter fair\nDTSTART;VALUE=DATE:%1\nDTEND;VALUE=DATE:%2")
                    .arg(day(0), day(1)));
    return ok;
}

// Takes one picture. The theme and the view state are set before the page is built, and the strip
// is attached before the page is sized and refreshed, so the picture shows both in their final
// state.
bool shoot(screenshots::Shooter &shooter, jv::ViewKind view, int theme, const QString &name)
{
    shooter.setTheme(theme);
    jv::JVData &data = jv::JVData::shared();
    jv::screens::ViewStateValues state = jv::screens::snapshot(data.viewState());
    state.currentView = view;
    // Each shot selects today anew, so the selected day does not depend on the shot before it.
    state.selectedDate = data.today();
    jv::screens::applyViewState(data, state);
    data.setCurrentDate(data.today());
    jv::TaskListPaneWidget page(jv::JVData::shared(), jv::appTaskEdits());
    jv::CalendarStripHost::attach(&page, jv::JVData::shared(), jv::appTaskEdits());
    page.resize(620, 620);
    page.refreshItems();
    // Lets pending layout and paint events run before the page is captured.
    QApplication::processEvents();
    return shooter.save(page, name);
}

bool calendarScreens(screenshots::Shooter &shooter)
{
    // A subfolder of its own under the store root lets the clean-up at the end delete the whole
    // folder without touching its neighbours.
    const QString root = jv::Paths::calendarStoreRoot() + QLatin1Char('/') + kFolder;
    if (!writeFixture(root))
        return false;
    fetch();
    jv::JVData &data = jv::JVData::shared();
    const jv::screens::ViewStateValues saved = jv::screens::snapshot(data.viewState());
    jv::screens::ViewStateValues state = saved;
    // Without a break the last list of type All is taken; if there is none, the list of the saved
    // state stays current.
    for (const jv::List &list : jv::JVDB::shared().listsArray()) {
        if (list.type == jv::ListType::All)
            state.currentList = list;
    }
    jv::screens::applyViewState(data, state);

    bool ok = true;
    ok &= shoot(shooter, jv::ViewKind::Day, 0, QStringLiteral("calendar-day"));
    ok &= shoot(shooter, jv::ViewKind::Week, 0, QStringLiteral("calendar-week"));
    ok &= shoot(shooter, jv::ViewKind::Month, 0, QStringLiteral("calendar-month"));
    // This default is the only difference between the five-week picture and the month picture
    // before it, as both use the Month view. It has to be removed again right after the shot, or
    // the dark month picture below would be taken with it still on.
    jv::JVUser::shared().defaults().setBool(QStringLiteral("next5Weeks"), true);
    ok &= shoot(shooter, jv::ViewKind::Month, 0, QStringLiteral("calendar-five-weeks"));
    jv::JVUser::shared().defaults().removeObjectForKey(QStringLiteral("next5Weeks"));
    ok &= shoot(shooter, jv::ViewKind::Week, 1, QStringLiteral("calendar-week-dark"));
    ok &= shoot(shooter, jv::ViewKind::Month, 1, QStringLiteral("calendar-month-dark"));

    // The saved state goes back while the fixture still exists; the folder is then removed, and
    // the last fetch runs without it.
    jv::screens::applyViewState(data, saved);
    data.setCurrentDate(data.today());
    QDir(root).removeRecursively();
    fetch();
    return ok;
}

} // namespace

JV_SCREEN_SET(calendarScreens);
