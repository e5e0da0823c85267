// SPDX-License-Identifier: GPL-3.0-or-later

// The Today page in its window: the greeting, the overdue, today, suggestions and templates
// stages, the day with a card whose subtasks are a (done), b and c, the finished page, the
// settings sheet, the pinned window and the dark theme; the cards show the alarm and location
// icons.

#include "ScreenFixture.h"
#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "pages/PageWindow.h"
#include "pages/TodayDayData.h"
#include "pages/TodayPage.h"
#include "pages/TodayStages.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>

namespace {

using jv::screens::fetch;

// Photographs the Today page stage by stage over a list written just for it. todayScreens writes
// and fetches that list, keeps copies of the stored day and of the settings it replaces, and
// points the page at the list. The first window is led from the greeting to the templates by
// calling the page's own actions; the later ones are built anew after the stored day has been
// moved to the stage wanted. That day is shared through JVData, so it must be changed before a
// window is built. The copies are written back at the end.
const QString kFolder = QStringLiteral("screens-today");

// Adds the STATUS line itself, so a body must not end with a line break. The prefix has to match
// the one in identifier().
bool write(const QString &folder, const QString &name, const QString &body)
{
    return jv::screens::writeIcsObject(folder, QStringLiteral("screens-today-"), name,
                                       QStringLiteral("VTODO"),
                                       body + QStringLiteral("\nSTATUS:NEEDS-ACTION"));
}

bool writeFixture(const QString &root)
{
    const QDate today = jv::Clock::today();
    // Turns an offset in days and a time into a stamp: at(-3, 9, 30) is 09:30 three days ago.
    const auto at = [&](int days, int hour, int minute = 0) {
        return jv::screens::icsStamp(QDateTime(today.addDays(days), QTime(hour, minute)));
    };
    const QString home = root + QStringLiteral("/home");
    QDir().mkpath(home);
    bool ok = true;
    // Both files stay open until this function returns, which closes and flushes them before the
    // caller fetches.
    QFile name(home + QStringLiteral("/displayname"));
    QFile colour(home + QStringLiteral("/color"));
    ok &= name.open(QIODevice::WriteOnly) && name.write("Home") > 0;
    ok &= colour.open(QIODevice::WriteOnly) && colour.write("#3B82F6") > 0;
    // Due three days ago and open, so it serves the overdue stage.
    ok &= write(home, QStringLiteral("plumber"),
                QStringLiteral("SUMMARY:Call the plumber about the boiler\nDUE:%1\nPRIORITY:1")
                    .arg(at(-3, 9, 30)));
    // An alarm at the due time and one on arriving home: the alarm and location icons.
    ok &= write(home, QStringLiteral("plants"),
                QStringLiteral("SUMMARY:Water the plants\nDUE:%1\n"
                               "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:x\nTRIGGER:PT0S\n"
                               "END:VALARM\nBEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:x\n"
                               "TRIGGER:PT0S\nX-APPLE-PROXIMITY:ARRIVE\n"
                               "X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-TITLE=Home;"
                               "X-APPLE-RADIUS=100:geo:52.5200,13.4050\nEND:VALARM")
                    .arg(at(0, 18)));
    // An alarm an hour before the due time: the other alarm icon.
    ok &= write(home, QStringLiteral("trip"),
                QStringLiteral("SUMMARY:Pack for the trip\nDUE:%1\nDESCRIPTION:Leave by noon, "
                               "the train goes at 12:40.\\n\\n[x] a\\n[ ] b\\n[ ] c\n"
                               "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:x\n"
                               "TRIGGER;VALUE=DATE-TIME:%2\nEND:VALARM")
                    .arg(at(0, 20), at(0, 19)));
    // This task and the two after it have no due date, so they belong to no day yet.
    ok &= write(home, QStringLiteral("shelf"), QStringLiteral("SUMMARY:Fix the kitchen shelf"));
    ok &= write(home, QStringLiteral("letters"),
                QStringLiteral("SUMMARY:Answer the letters\nPRIORITY:5"));
    ok &= write(home, QStringLiteral("books"),
                QStringLiteral("SUMMARY:Bring the books back to the library"));
    return ok;
}

// Gives the identifier of a task written by write(), for example "screens-today-trip" for "trip".
// The stored day refers to tasks by these strings.
QString identifier(const char *name)
{
    return QStringLiteral("screens-today-") + QLatin1String(name);
}

// A page together with its window, built fresh for each group of pictures.
struct TodayWindow
{
    // Must stay declared before the window: members are initialised in the order of their
    // declaration, and the window's initialiser uses this pointer.
    jv::TodayPage *page;
    jv::PageWindow window;
    TodayWindow()
        : page(new jv::TodayPage(jv::JVData::shared(), jv::appTaskEdits()))
        , window(QStringLiteral("Today"), jv::SettingsKey::isPinnedTodayPage, page)
    {
        // Without a fade, no picture can catch the page halfway between two stages.
        page->setFadeMilliseconds(0);
        // A fixed seed makes the page's random choices repeat from one run to the next.
        page->random().seed(7);
        window.resize(jv::PageWindow::kWidth, 680);
    }
    // The window and the page each take the appearance separately, so both have to be told.
    void dark(bool on)
    {
        window.applyAppearance(on);
        page->applyAppearance(on);
    }
};

bool todayScreens(screenshots::Shooter &shooter)
{
    const QString root = jv::Paths::calendarStoreRoot() + QLatin1Char('/') + kFolder;
    if (!writeFixture(root))
        return false;
    fetch();
    jv::JVData &data = jv::JVData::shared();
    jv::JVUser &user = jv::JVUser::shared();
    // All copies are taken before the first change below, since they are what gets written back at
    // the end.
    const QVariantMap savedDay = data.currentTodayData();
    const QVariant savedTemplates = user.object(jv::SettingsKey::templates);
    const QVariant savedList = user.object(jv::SettingsKey::todayListIdentifier);
    const QVariant savedRandomList = user.object(jv::SettingsKey::todayRandomListIdentifier);
    // Replaces the user's templates with two known ones, of three tasks and one task, so the
    // templates stage looks the same for everybody.
    user.setValue(
        jv::SettingsKey::templates,
        QVariantList{
            QVariantMap{
                {QStringLiteral("title"), QStringLiteral("Morning routine")},
                {QStringLiteral("tasks"),
                 QVariantList{QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Stretch")}},
                              QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Read")}},
                              QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Plan")}}}}},
            QVariantMap{{QStringLiteral("title"), QStringLiteral("Weekly review")},
                        {QStringLiteral("tasks"),
                         QVariantList{QVariantMap{
                             {QStringLiteral("taskTitle"), QStringLiteral("Review the week")}}}}}});
    // Only the fixture's list feeds the page.
    for (const jv::List &list : jv::JVDB::shared().listsArray()) {
        // The identifier is optional and is tested before it is dereferenced. Lists are matched by
        // title, so if several are called "Home", the last one is used.
        if (list.title == QStringLiteral("Home") && list.identifier) {
            user.setValue(jv::SettingsKey::todayListIdentifier, *list.identifier);
            user.setValue(jv::SettingsKey::todayRandomListIdentifier, *list.identifier);
        }
    }
    jv::TodayDayData day(data);
    // Starts from the greeting with no tasks chosen, whatever the stored day held.
    day.setCurrentViewState(jv::TodayStage::Start);
    day.setTasksArray({});
    bool ok = true;
    shooter.setTheme(0);
    {
        TodayWindow today;
        ok &= shooter.save(today.window, QStringLiteral("today-greeting"));
        // From here each picture depends on the steps before it: the actions move the page on by
        // one stage, and the row clicks make a choice on the new stage before it is saved. Leaving
        // one out would put the later pictures under the wrong names.
        today.page->actionButton();
        ok &= shooter.save(today.window, QStringLiteral("today-overdue"));
        today.page->actionRightButton();
        ok &= shooter.save(today.window, QStringLiteral("today-today"));
        today.page->actionRightButton();
        today.page->clickRow(0);
        ok &= shooter.save(today.window, QStringLiteral("today-suggestions"));
        today.page->actionRightButton();
        today.page->clickRow(0);
        ok &= shooter.save(today.window, QStringLiteral("today-templates"));
    }
    // Chooses the day's tasks directly, without the earlier stages. The trip comes first; it is
    // the one with subtasks.
    day.setTasksArray({identifier("trip"), identifier("plants"), identifier("plumber")});
    day.setText(QStringLiteral("startNotes"), QStringLiteral("Finish the boiler before lunch."));
    day.setText(QStringLiteral("endNotes"), QStringLiteral("The shelf can wait until Monday."));
    day.setCurrentViewState(jv::TodayStage::Day);
    {
        TodayWindow today;
        ok &= shooter.save(today.window, QStringLiteral("today-day"));
        today.page->openPreferences();
        // If no sheet opened, its picture is skipped and the result is unchanged. Otherwise the
        // sheet is closed before the pinned window is taken.
        if (QDialog *sheet = today.page->settingsSheet()) {
            ok &= shooter.save(*sheet, QStringLiteral("today-settings"));
            sheet->reject();
        }
        today.window.togglePinned();
        ok &= shooter.save(today.window, QStringLiteral("today-pinned"));
        // The second toggle undoes the first, so the window is left as it was found.
        today.window.togglePinned();
    }
    {
        // The theme is set before the window is built and goes back to 0 for the finished page.
        shooter.setTheme(1);
        TodayWindow today;
        today.dark(true);
        ok &= shooter.save(today.window, QStringLiteral("today-dark"));
        shooter.setTheme(0);
    }
    day.setCurrentViewState(jv::TodayStage::Finished);
    {
        TodayWindow today;
        ok &= shooter.save(today.window, QStringLiteral("today-finished"));
    }

    data.setCurrentTodayData(savedDay);
    user.setValue(jv::SettingsKey::templates, savedTemplates);
    // An invalid QVariant means the key had no value before, so it is removed instead of being
    // stored as an empty one.
    for (const auto &[key, value] :
         {std::pair{jv::SettingsKey::todayListIdentifier, savedList},
          std::pair{jv::SettingsKey::todayRandomListIdentifier, savedRandomList}}) {
        if (value.isValid())
            user.setValue(key, value);
        else
            user.remove(key);
    }
    // Deleted before the last fetch, so that the fetch no longer finds the fixture's tasks.
    QDir(root).removeRecursively();
    fetch();
    return ok;
}

} // namespace

JV_SCREEN_SET(todayScreens);
