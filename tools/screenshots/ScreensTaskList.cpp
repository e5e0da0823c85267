// SPDX-License-Identifier: GPL-3.0-or-later

// The task list page: a week of overdue, open, completed and repeating tasks with a tentative
// and an all-day event, in normal and compact rows, light and dark.

#include "ScreenFixture.h"
#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "app/Appearance.h"
#include "app/MainWindowPaneWidgets.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "window/PaneState.h"
#include "window/TaskListPage.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

using jv::screens::fetch;

// Puts a small set of tasks and events into the calendar store, photographs the task list page
// over it three times and then clears up. taskListScreens leads: it writes the objects, fetches,
// adjusts settings and view state, and calls shoot once per variant. The settings, the compact
// flag and the view state are shared by the whole process, so the view state is copied before it
// is changed and applied again after the last shot. The objects live in a folder of their own
// under the store's root, which lets one recursive delete remove them.
const QString kFolder = QStringLiteral("screens-tasklist");

QString stamp(const QDateTime &local)
{
    return jv::screens::icsStamp(local);
}

bool write(const QString &folder, const QString &name, const QString &kind, const QString &body)
{
    return jv::screens::writeIcsObject(folder, QStringLiteral("screens-"), name, kind, body);
}

bool writeFixture(const QString &root)
{
    const QDate today = jv::Clock::today();
    // Times are counted from the clock's today, so the page shows the same mix whatever the date:
    // at(-2, 9) is 09:00 two days ago and at(1, 17, 30) is 17:30 tomorrow.
    const auto at = [&](int days, int hour, int minute = 0) {
        return stamp(QDateTime(today.addDays(days), QTime(hour, minute)));
    };
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    const QString inbox = root + QStringLiteral("/tasks");
    const QString calendar = root + QStringLiteral("/events");
    QDir().mkpath(inbox);
    QDir().mkpath(calendar);
    QFile::remove(inbox + QStringLiteral("/displayname"));
    bool ok = true;
    // Writes the two small files that give a collection its name and colour. A file that can't be
    // opened is not written to, and either failure clears ok, which is captured by reference. Both
    // files are closed when the lambda returns.
    const auto meta = [&](const QString &folder, const char *title, const char *color) {
        QFile name(folder + QStringLiteral("/displayname"));
        QFile colour(folder + QStringLiteral("/color"));
        ok &= name.open(QIODevice::WriteOnly) && name.write(title) > 0;
        ok &= colour.open(QIODevice::WriteOnly) && colour.write(color) > 0;
    };
    meta(inbox, "Household", "#E0763A");
    meta(calendar, "Team", "#8E44AD");
    // Due two days ago and still open, which makes it the overdue task.
    ok &= write(inbox, QStringLiteral("rent"), QStringLiteral("VTODO"),
                QStringLiteral("SUMMARY:Pay rent\nDUE:%1\nSTATUS:NEEDS-ACTION").arg(at(-2, 9)));
    ok &= write(inbox, QStringLiteral("plants"), QStringLiteral("VTODO"),
                QStringLiteral("SUMMARY:Water the plants #home\nDUE:%1\nPRIORITY:1\n"
                               "DESCRIPTION:The fern by the window needs more than the others\n"
                               "STATUS:NEEDS-ACTION")
                    .arg(at(0, 18)));
    // Completed at 09:40 today, before it was due at 11:00.
    ok &= write(inbox, QStringLiteral("flights"), QStringLiteral("VTODO"),
                QStringLiteral("SUMMARY:Book flights\nDUE:%1\nCOMPLETED:%2\nSTATUS:COMPLETED")
                    .arg(at(0, 11), at(0, 9, 40)));
    // The daily rule supplies the repeating task whose later occurrences appear as previews.
    ok &= write(inbox, QStringLiteral("stretch"), QStringLiteral("VTODO"),
                QStringLiteral("SUMMARY:Stretch for ten minutes\nDUE:%1\nRRULE:FREQ=DAILY\n"
                               "STATUS:NEEDS-ACTION")
                    .arg(at(0, 8)));
    // The doubled backslashes leave a literal \n in the file, which is a line break inside the
    // DESCRIPTION value, while a single \n ends the property. The five checklist lines, one of
    // them ticked, therefore stay in one description.
    ok &= write(inbox, QStringLiteral("anna"), QStringLiteral("VTODO"),
                QStringLiteral("SUMMARY:Call Anna about the weekend\nDUE:%1\nPRIORITY:5\n"
                               "DESCRIPTION:[ ] Find her number\\n[x] Check the calendar\\n"
                               "[ ] Ask about Sunday\\n[ ] Bring the map\\n[ ] Book a table\n"
                               "URL:https://example.org/weekend\nSTATUS:NEEDS-ACTION")
                    .arg(at(1, 17, 30)));
    ok &= write(calendar, QStringLiteral("sync"), QStringLiteral("VEVENT"),
                QStringLiteral("SUMMARY:Team sync\nDTSTART:%1\nDTEND:%2\nSTATUS:TENTATIVE\n"
                               "LOCATION:Room 4")
                    .arg(at(1, 10), at(1, 11)));
    // An all-day DTEND is exclusive, so the picnic lasts one day: with today at 20260310 it runs
    // from 20260312 to 20260313.
    ok &= write(calendar, QStringLiteral("picnic"), QStringLiteral("VEVENT"),
                QStringLiteral("SUMMARY:Winter picnic\nDTSTART;VALUE=DATE:%1\nDTEND;VALUE=DATE:%2")
                    .arg(QDate::fromString(day, QStringLiteral("yyyyMMdd"))
                             .addDays(2)
                             .toString(QStringLiteral("yyyyMMdd")),
                         QDate::fromString(day, QStringLiteral("yyyyMMdd"))
                             .addDays(3)
                             .toString(QStringLiteral("yyyyMMdd"))));
    return ok;
}

// Builds a new page for each picture, after the theme and the compact flag are set, so no state of
// an earlier page carries over. Pending events are handled before the save so that queued layout
// and updates are done.
bool shoot(screenshots::Shooter &shooter, bool compact, int theme, const QString &name)
{
    shooter.setTheme(theme);
    jv::PaneState::shared().setCompact(compact);
    jv::TaskListPage page(jv::JVData::shared(), jv::appTaskEdits());
    page.setTheme(jv::taskListThemeFromAppearance());
    page.resize(460, compact ? 760 : 980);
    page.refreshItems();
    QApplication::processEvents();
    return shooter.save(page, name);
}

bool taskListScreens(screenshots::Shooter &shooter)
{
    const QString root = jv::Paths::calendarStoreRoot() + QLatin1Char('/') + kFolder;
    if (!writeFixture(root))
        return false;
    // The next week's occurrences of repeating tasks, shown as previews.
    jv::JVUser::shared().defaults().setValue(QStringLiteral("recurringTasksFuture"), 3);
    fetch();
    jv::Defaults::standard().setBool(QStringLiteral("showCompleted"), true);
    jv::JVUser::shared().defaults().setBool(QStringLiteral("highlightOverdueTitle"), true);
    jv::JVUser::shared().defaults().setValue(QStringLiteral("listViewAddButton"), 0);

    jv::JVData &data = jv::JVData::shared();
    const jv::screens::ViewStateValues saved = jv::screens::snapshot(data.viewState());
    jv::screens::ViewStateValues state = saved;
    // If no list has the type All, the current list from the snapshot stays in place.
    for (const jv::List &list : jv::JVDB::shared().listsArray()) {
        if (list.type == jv::ListType::All)
            state.currentList = list;
    }
    state.currentView = jv::ViewKind::Week;
    jv::screens::applyViewState(data, state);
    data.setCurrentDate(data.today());

    bool ok = true;
    ok &= shoot(shooter, false, 0, QStringLiteral("task-list-week"));
    ok &= shoot(shooter, true, 0, QStringLiteral("task-list-week-compact"));
    ok &= shoot(shooter, false, 1, QStringLiteral("task-list-week-dark"));

    // Put everything back for the sets that follow.
    jv::PaneState::shared().setCompact(false);
    jv::screens::applyViewState(data, saved);
    // These keys are removed, not set to an earlier value, so later sets find them unset.
    jv::Defaults::standard().removeObjectForKey(QStringLiteral("showCompleted"));
    for (const char *key : {"highlightOverdueTitle", "listViewAddButton", "recurringTasksFuture"})
        jv::JVUser::shared().defaults().removeObjectForKey(QString::fromLatin1(key));
    // The folder has to go before the fetch, or the fetch would read the fixture again.
    QDir(root).removeRecursively();
    fetch();
    return ok;
}

} // namespace

JV_SCREEN_SET(taskListScreens);
