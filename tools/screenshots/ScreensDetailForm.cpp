// SPDX-License-Identifier: GPL-3.0-or-later

// The detail editor where the user meets it: the main window at its default size with a task
// selected (the detail pane as wide as the window gives it), the detail window of its own, and
// an event over three days in the pane; each light and dark.

#include "ScreenFixture.h"
#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "app/AppWindowServices.h"
#include "app/DetailPaneWidget.h"
#include "app/MainWindowPaneWidgets.h"
#include "app/WindowFactory.h"
#include "itemstore/JVData.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "window/MainWindow.h"
#include "window/MainWindowServices.h"
#include "window/MiddlePane.h"
#include "window/SplitView.h"

#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QTreeView>

namespace {

// Stores a yearly task and an event over several days, then saves the detail editor in three
// settings: in the main window's pane, in its own window and as a pane alone. detailFormScreens
// fetches the fixture, installs the window services and looks both items up once; the three shot
// functions then run for the light and the dark theme. They pass the item on through the selection
// in the shared view state, and let events settle before saving. The saved state, the services and
// the store folder are put back at the end.
const QString kFolder = QStringLiteral("screens-detail-form");
// Both titles are written into the fixture and used again for the lookup, so a change here keeps
// the two in step.
const QString kTask = QStringLiteral("Renew the passport at the citizens' office");
const QString kEvent = QStringLiteral("Spring conference in the harbour hall");

bool writeFixture(const QString &root)
{
    const QDate today = jv::Clock::today();
    const auto at = [&](int days, int hour, int minute = 0) {
        return jv::screens::icsStamp(QDateTime(today.addDays(days), QTime(hour, minute)));
    };
    const QString tasks = root + QStringLiteral("/tasks");
    const QString events = root + QStringLiteral("/events");
    // The folders come first, since opening a file for writing does not create the folder it lies
    // in.
    QDir().mkpath(tasks);
    QDir().mkpath(events);
    bool ok = true;
    const auto meta = [&](const QString &folder, const char *title, const char *color) {
        QFile name(folder + QStringLiteral("/displayname"));
        QFile colour(folder + QStringLiteral("/color"));
        ok &= name.open(QIODevice::WriteOnly) && name.write(title) > 0;
        ok &= colour.open(QIODevice::WriteOnly) && colour.write(color) > 0;
    };
    meta(tasks, "Errands and paperwork", "#D35400");
    meta(events, "Work", "#2E86C1");
    // The five values go in by number in a single pass: the title, due tomorrow at 09:30, created
    // ten days ago, changed yesterday, and an alarm at 08:45, which is 45 minutes before the due
    // time. The second alarm has no time of its own but a place to arrive at, with a radius of 150
    // around the given coordinates. Its X-TITLE stands in quotes because it contains a comma,
    // which iCalendar allows in a parameter value only when quoted.
    ok &= jv::screens::writeIcsObject(
        tasks, QStringLiteral("screens-detail-form-"), QStringLiteral("passport"),
        QStringLiteral("VTODO"),
        QStringLiteral(
            "SUMMARY:%1\nDUE:%2\nPRIORITY:1\nRRULE:FREQ=YEARLY;COUNT=3\n"
            "URL:https://citizens-office.example.org/appointments\n"
            "DESCRIPTION:Two photos, the old passport and the fee in cash. Opening hours on "
            "https://citizens-office.example.org\\n\\n[ ] Photos\\n[x] Appointment\\n"
            "[ ] Fee\nCREATED:%3\nLAST-MODIFIED:%4\nSTATUS:NEEDS-ACTION\n"
            "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:x\nTRIGGER;VALUE=DATE-TIME:%5\n"
            "END:VALARM\nBEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:x\nTRIGGER:PT0S\n"
            "X-APPLE-PROXIMITY:ARRIVE\nX-APPLE-STRUCTURED-LOCATION;VALUE=URI;"
            "X-TITLE=\"Citizens' office, Market Square 1\";X-APPLE-RADIUS=150:"
            "geo:52.5200,13.4050\nEND:VALARM")
            .arg(kTask, at(1, 9, 30), at(-10, 9), at(-1, 20), at(1, 8, 45)));
    // Runs from 09:15 two days from now to 17:45 four days from now, so the editor has to show a
    // range over three calendar days.
    ok &= jv::screens::writeIcsObject(
        events, QStringLiteral("screens-detail-form-"), QStringLiteral("conference"),
        QStringLiteral("VEVENT"),
        QStringLiteral("SUMMARY:%1\nDTSTART:%2\nDTEND:%3\nLOCATION:Harbour hall\n"
                       "DESCRIPTION:Programme: https://example.org/conference")
            .arg(kEvent, at(2, 9, 15), at(4, 17, 45)));
    return ok;
}

// Tasks are searched before events, and the first exact title match is returned as a copy, so it
// stays valid whatever later happens to the arrays. Future repeats of a task are skipped, as they
// may share its title.
std::optional<jv::JVItem> itemTitled(const QString &title)
{
    for (const jv::JVItem &item : jv::JVDB::shared().tasksArray()) {
        if (item.title == title && !item.isFutureRecurring)
            return item;
    }
    for (const jv::JVItem &item : jv::JVDB::shared().eventsArray()) {
        if (item.title == title)
            return item;
    }
    return std::nullopt;
}

// Changes the selection alone: the rest of the state is read back and applied as it was. Whatever
// was selected before is replaced.
void select(const jv::JVItem &item)
{
    jv::screens::ViewStateValues state = jv::screens::snapshot(jv::JVData::shared().viewState());
    state.currentSelectedItems = {item};
    jv::screens::applyViewState(jv::JVData::shared(), state);
}

// One round may leave work behind, since handling an event can post new ones. Five rounds give
// such follow-up work a chance to run, but they do not wait for timers that are not yet due.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The main window at its default size showing the task's list with the task selected.
bool shootMainWindow(screenshots::Shooter &shooter, const jv::JVItem &task, int theme,
                     const QString &name)
{
    shooter.setTheme(theme);
    jv::MainWindow window(jv::JVData::shared(), jv::appTaskEdits(),
                          jv::WindowFactory::mainWindowPanes());
    window.resize(1100, 700);
    window.applyWindowAppearance();
    // Added before the task is selected, so the pane is already there when the selection arrives.
    window.splitView()->addDetailPane();
    // Asks for the task's own list by identifier. The window must exist by now to react, and the
    // settling after it gives the page time to load the rows searched below.
    jv::NotificationCenter::defaultCenter().post(
        QStringLiteral("SelectCertainListNotification"), nullptr,
        {{QStringLiteral("identifier"), task.calendarJVIdentifier}});
    settle();
    // The cast gives null if the middle pane shows another kind of page; marking the row is then
    // skipped and the picture is still taken.
    if (auto *page = qobject_cast<jv::TaskListPaneWidget *>(
            window.splitView()->middlePane()->taskListPage())) {
        // A negative row means the task is not in the shown list, and no row is marked.
        const int row = page->model().rowOfIdentifier(task.identifier);
        if (row >= 0)
            page->tableView()->selectionModel()->select(page->model().index(row),
                                                        QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    }
    // Sets the selection in the shared state too, so the detail pane gets the task even when no
    // row could be marked.
    select(task);
    settle();
    return shooter.save(window, name);
}

// The detail window of its own, as the main window opens it.
bool shootDetailWindow(screenshots::Shooter &shooter, const jv::JVItem &task, int theme,
                       const QString &name)
{
    shooter.setTheme(theme);
    // Turned off before the window is built, so the detail is not placed inside it. The key is
    // removed again below, after the shot.
    jv::Defaults::standard().setBool(settingsKeyName(jv::SettingsKey::inWindowTaskDetail), false);
    jv::MainWindow window(jv::JVData::shared(), jv::appTaskEdits(),
                          jv::WindowFactory::mainWindowPanes());
    window.resize(1100, 700);
    window.applyWindowAppearance();
    // The task is selected first, so the detail window opens with an item to show.
    select(task);
    window.splitView()->showDetailWindow();
    settle();
    // Stays false when the split view has no detail window, so a window that failed to open is
    // reported as a failed shot.
    bool ok = false;
    if (QWidget *own = window.splitView()->detailWindow()) {
        // Saved before the close, while the window is still laid out and visible.
        ok = shooter.save(*own, name);
        own->close();
    }
    jv::Defaults::standard().removeObjectForKey(
        settingsKeyName(jv::SettingsKey::inWindowTaskDetail));
    return ok;
}

// The pane alone at the width the main window gives it by default.
bool shootPane(screenshots::Shooter &shooter, const jv::JVItem &item, int theme,
               const QString &name)
{
    shooter.setTheme(theme);
    select(item);
    jv::DetailPaneWidget pane(jv::JVData::shared(), jv::appTaskEdits());
    // The colours the main window gives its panes.
    pane.setPalette(jv::MainWindowServices::shared().windowPalette());
    pane.resize(300, 560);
    // The pane was built after the selection was made, so it is told by hand to load the item.
    pane.selectedItemChanged();
    settle();
    return shooter.save(pane, name);
}

bool detailFormScreens(screenshots::Shooter &shooter)
{
    const QString root = jv::Paths::calendarStoreRoot() + QLatin1Char('/') + kFolder;
    if (!writeFixture(root))
        return false;
    jv::screens::fetch();
    // One installation serves all shots, so it has to outlast the windows they create and is
    // undone only after the loop.
    jv::MainWindowServices::install(std::make_shared<jv::AppWindowServices>());
    jv::JVData &data = jv::JVData::shared();
    const jv::screens::ViewStateValues saved = jv::screens::snapshot(data.viewState());
    bool ok = true;
    const std::optional<jv::JVItem> task = itemTitled(kTask);
    const std::optional<jv::JVItem> event = itemTitled(kEvent);
    // Both items must have been found. The loop tests this flag before its first round, which
    // keeps the dereferences of task and event from reaching an empty optional.
    ok &= task && event;
    const QString suffix[2] = {QString(), QStringLiteral("-dark")};
    // The flag is tested once per round: if a light picture fails, the other light ones are still
    // taken, but the dark round is left out. A full run saves six pictures.
    for (int theme = 0; ok && theme < 2; ++theme) {
        ok &= shootMainWindow(shooter, *task, theme,
                              QStringLiteral("main-window-task-selected") + suffix[theme]);
        ok &= shootDetailWindow(shooter, *task, theme,
                                QStringLiteral("detail-window") + suffix[theme]);
        ok &=
            shootPane(shooter, *event, theme, QStringLiteral("detail-event-range") + suffix[theme]);
    }
    // The clean-up from here on also runs when an item was missing or a shot failed.
    shooter.setTheme(0);
    jv::screens::applyViewState(data, saved);
    jv::MainWindowServices::install(nullptr);
    // Deleted before the fetch, so the store is read again without the fixture.
    QDir(root).removeRecursively();
    jv::screens::fetch();
    return ok;
}

} // namespace

JV_SCREEN_SET(detailFormScreens);
