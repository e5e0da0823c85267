// SPDX-License-Identifier: GPL-3.0-or-later

// The task detail editor: a repeating task with dates, an alert, subtasks and links, the same
// in the dark theme, and an event with attendees.

#include "ScreenFixture.h"
#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "app/AppWindowServices.h"
#include "app/DetailPaneWidget.h"
#include "app/WindowFactory.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/NotificationNames.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "window/MainWindow.h"
#include "window/SplitView.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

using jv::screens::fetch;

// Stores one repeating task and one event with attendees, then saves the detail editor for them,
// first as a pane of its own and then inside the main window. The shots find their item by title
// in JVDB and make it the sole selection in the shared view state, which the editor takes its item
// from. detailScreens fetches before the first lookup, and at the end restores the theme and view
// state, deletes the folder and fetches once more.
const QString kFolder = QStringLiteral("screens-detail");

QString stamp(const QDateTime &local)
{
    return jv::screens::icsStamp(local);
}

bool write(const QString &folder, const QString &name, const QString &kind, const QString &body)
{
    return jv::screens::writeIcsObject(folder, QStringLiteral("screens-detail-"), name, kind, body);
}

bool writeFixture(const QString &root)
{
    const QDate today = jv::Clock::today();
    const auto at = [&](int days, int hour, int minute = 0) {
        return stamp(QDateTime(today.addDays(days), QTime(hour, minute)));
    };
    const QString tasks = root + QStringLiteral("/tasks");
    const QString events = root + QStringLiteral("/events");
    // Both folders must exist before meta runs, because QFile::open creates a file but not its
    // missing parent folder.
    QDir().mkpath(tasks);
    QDir().mkpath(events);
    bool ok = true;
    const auto meta = [&](const QString &folder, const char *title, const char *color) {
        QFile name(folder + QStringLiteral("/displayname"));
        QFile colour(folder + QStringLiteral("/color"));
        // A file that does not open is never written to, and a write of zero bytes counts as a
        // failure too.
        ok &= name.open(QIODevice::WriteOnly) && name.write(title) > 0;
        ok &= colour.open(QIODevice::WriteOnly) && colour.write(color) > 0;
    };
    meta(tasks, "Garden", "#3A9E5C");
    meta(events, "Office", "#8E44AD");
    // The title has to stay equal to the one detailScreens looks up, or the shots find no item.
    // Counted from today, the task is due tomorrow at 18:00 and its alarm rings at 17:30, half an
    // hour earlier; it was created ten days ago and last changed yesterday. The doubled
    // backslashes stay in the file as iCalendar's \n, so the notes and the [ ] and [x] lines
    // remain one DESCRIPTION property.
    ok &= write(
        tasks, QStringLiteral("plants"), QStringLiteral("VTODO"),
        QStringLiteral("SUMMARY:Water the plants on the balcony\nDUE:%1\nPRIORITY:1\n"
                       "RRULE:FREQ=WEEKLY;BYDAY=MO,TH\nURL:https://example.org/garden/watering\n"
                       "DESCRIPTION:The fern by the window needs more than the others. Soil from "
                       "https://shop.example.org/soil or call +49 30 1234567\\n\\n[ ] Fern\\n"
                       "[x] Cactus\\n[ ] Basil and the mint by the door\\n[ ] Tomatoes\n"
                       "CREATED:%2\nLAST-MODIFIED:%3\nSTATUS:NEEDS-ACTION\n"
                       "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:x\nTRIGGER;VALUE=DATE-TIME:%4\n"
                       "END:VALARM")
            .arg(at(1, 18), at(-10, 9), at(-1, 20), at(1, 17, 30)));
    // The three attendees cover three answers: accepted, tentative and none given yet. The
    // organizer is listed a second time as an attendee, since iCalendar keeps the two roles in
    // separate properties.
    ok &= write(events, QStringLiteral("review"), QStringLiteral("VEVENT"),
                QStringLiteral("SUMMARY:Budget review\nDTSTART:%1\nDTEND:%2\n"
                               "DESCRIPTION:Slides: https://example.org/budget\n"
                               "ORGANIZER;CN=Boss:mailto:boss@example.org\n"
                               "ATTENDEE;CN=Boss;PARTSTAT=ACCEPTED:mailto:boss@example.org\n"
                               "ATTENDEE;CN=Kim;PARTSTAT=TENTATIVE:mailto:kim@example.org\n"
                               "ATTENDEE;CN=Me;PARTSTAT=NEEDS-ACTION:mailto:me@example.org")
                    .arg(at(2, 14), at(2, 15)));
    return ok;
}

// Searches the tasks before the events and returns a copy of the first exact match, so a task
// hides an event of the same title. The result is empty when neither has it.
std::optional<jv::JVItem> itemTitled(const QString &title)
{
    for (const jv::JVItem &item : jv::JVDB::shared().tasksArray()) {
        // Entries flagged as future repeats are passed over, since they can carry the same title
        // as the task that repeats.
        if (item.title == title && !item.isFutureRecurring)
            return item;
    }
    for (const jv::JVItem &item : jv::JVDB::shared().eventsArray()) {
        if (item.title == title)
            return item;
    }
    return std::nullopt;
}

bool shoot(screenshots::Shooter &shooter, const QString &title, int theme, const QString &name)
{
    const std::optional<jv::JVItem> item = itemTitled(title);
    // A missing item ends the shot before the theme or the view state has been touched.
    if (!item)
        return false;
    shooter.setTheme(theme);
    jv::screens::ViewStateValues state = jv::screens::snapshot(jv::JVData::shared().viewState());
    // Replaces the whole selection, so an item selected by an earlier shot does not linger.
    state.currentSelectedItems = {*item};
    jv::screens::applyViewState(jv::JVData::shared(), state);
    jv::DetailPaneWidget editor(jv::JVData::shared(), jv::appTaskEdits());
    editor.resize(380, 820);
    // Called by hand, because the selection was already made before this editor existed.
    editor.selectedItemChanged();
    QApplication::processEvents();
    return shooter.save(editor, name);
}

// The main window at its first width with the detail in its own pane (Window > Integrate Panel).
bool shootIntegrated(screenshots::Shooter &shooter, const QString &title, int theme,
                     const QString &name)
{
    const std::optional<jv::JVItem> item = itemTitled(title);
    if (!item)
        return false;
    shooter.setTheme(theme);
    // The services and the default below are in place before the window is built, and both are
    // taken back after it is gone.
    jv::MainWindowServices::install(std::make_shared<jv::AppWindowServices>());
    jv::Defaults &defaults = jv::Defaults::standard();
    defaults.setBool(QStringLiteral("inWindowTaskDetail"), true);
    bool ok = false;
    {
        // The window lives in a block of its own, so it is destroyed before the default is removed
        // and the services are uninstalled.
        jv::MainWindow window(jv::JVData::shared(), jv::appTaskEdits(),
                              jv::WindowFactory::mainWindowPanes());
        window.resize(1100, 680);
        window.applyWindowAppearance();
        window.splitView()->applyDetailPlacement();
        jv::screens::ViewStateValues state =
            jv::screens::snapshot(jv::JVData::shared().viewState());
        // Here the selection is made after the window is built, the other way round from the shot
        // of the single pane; the events processed next let the window follow it before the
        // picture is taken.
        state.currentSelectedItems = {*item};
        jv::screens::applyViewState(jv::JVData::shared(), state);
        QApplication::processEvents();
        ok = shooter.save(window, name);
    }
    // Removes the key instead of storing false, so later code meets the default as unset.
    defaults.removeObjectForKey(QStringLiteral("inWindowTaskDetail"));
    jv::MainWindowServices::install(nullptr);
    return ok;
}

bool detailScreens(screenshots::Shooter &shooter)
{
    const QString root = jv::Paths::calendarStoreRoot() + QLatin1Char('/') + kFolder;
    if (!writeFixture(root))
        return false;
    fetch();
    jv::JVData &data = jv::JVData::shared();
    // Taken before the first shot, because each shot overwrites the selection in the shared state.
    const jv::screens::ViewStateValues saved = jv::screens::snapshot(data.viewState());
    bool ok = true;
    // Each result is added with &=, which evaluates its right side in any case, so one failed
    // picture does not stop the others.
    ok &= shoot(shooter, QStringLiteral("Water the plants on the balcony"), 0,
                QStringLiteral("detail-task"));
    ok &= shoot(shooter, QStringLiteral("Water the plants on the balcony"), 1,
                QStringLiteral("detail-task-dark"));
    ok &= shoot(shooter, QStringLiteral("Budget review"), 0, QStringLiteral("detail-event"));
    ok &= shootIntegrated(shooter, QStringLiteral("Water the plants on the balcony"), 0,
                          QStringLiteral("main-window-detail-integrated"));
    ok &= shootIntegrated(shooter, QStringLiteral("Water the plants on the balcony"), 1,
                          QStringLiteral("main-window-detail-integrated-dark"));
    // The last shot leaves the dark theme on, so it is set back for whatever runs next.
    shooter.setTheme(0);
    jv::screens::applyViewState(data, saved);
    QDir(root).removeRecursively();
    fetch();
    return ok;
}

} // namespace

JV_SCREEN_SET(detailScreens);
