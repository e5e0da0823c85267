// SPDX-License-Identifier: GPL-3.0-or-later

// The Next page in its window: two entries, one of them without a task, the page in a focus
// period, its settings sheet; the goals window in its four views and its categories sheet.

#include "ScreenFixture.h"
#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "itemstore/FocusPeriodFiles.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "pages/GoalCategoriesSheet.h"
#include "pages/GoalsPage.h"
#include "pages/NextPage.h"
#include "pages/PageWindow.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QDialog>
#include <QDir>
#include <QFile>

namespace {

using jv::screens::fetch;

// Writes two small task lists into the calendar store, fetches them, points the Next page's
// setting at them, and saves the Next and goals windows in turn. The fixture must be on disk
// before the fetch, and the fetch must precede the lookup of list identifiers, since those come
// from the database. At the end the settings and focus state are put back, the folder is deleted
// and a second fetch follows.
const QString kFolder = QStringLiteral("screens-next");

bool write(const QString &folder, const QString &name, const QString &body)
{
    return jv::screens::writeIcsObject(folder, QStringLiteral("screens-next-"), name,
                                       QStringLiteral("VTODO"), body);
}

// Describes a list by two files in its folder, "displayname" and "color". Both must open and take
// at least one byte, so an empty title or colour counts as failure. Existing files are truncated,
// which makes a repeated run harmless.
bool writeList(const QString &folder, const char *title, const char *colour)
{
    QDir().mkpath(folder);
    QFile name(folder + QStringLiteral("/displayname"));
    QFile color(folder + QStringLiteral("/color"));
    return name.open(QIODevice::WriteOnly) && name.write(title) > 0 &&
           color.open(QIODevice::WriteOnly) && color.write(colour) > 0;
}

bool writeFixture(const QString &root)
{
    const QDate today = jv::Clock::today();
    const QString work = root + QStringLiteral("/work");
    const QString errands = root + QStringLiteral("/errands");
    // The second list is skipped if the first fails, yet the tasks below are still attempted; the
    // combined result decides.
    bool ok = writeList(work, "Work", "#3B82F6") && writeList(errands, "Errands", "#E0443E");
    // In these strings "\n" ends a property line, while "\\n" puts a backslash and an n in the
    // file, the iCalendar escape for a line break inside a value. The description thus stays one
    // property with four checklist lines. Of the two alarms, the second adds a place and arrival.
    ok &= write(work, QStringLiteral("slides"),
                QStringLiteral("SUMMARY:Finish the quarterly slides\nPRIORITY:1\nDUE:%1\n"
                               "DESCRIPTION:Numbers from the finance sheet.\\n[x] Outline\\n"
                               "[ ] Charts\\n[ ] Speaker notes\\n[ ] Send to Anna\n"
                               "STATUS:NEEDS-ACTION\n"
                               "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:x\nTRIGGER:PT0S\n"
                               "END:VALARM\nBEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:x\n"
                               "TRIGGER:PT0S\nX-APPLE-PROXIMITY:ARRIVE\n"
                               "X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-TITLE=Office;"
                               "X-APPLE-RADIUS=100:geo:52.5200,13.4050\nEND:VALARM")
                    .arg(jv::screens::icsStamp(QDateTime(today, QTime(16, 0)))));
    ok &= write(work, QStringLiteral("mail"),
                QStringLiteral("SUMMARY:Answer the supplier\nSTATUS:NEEDS-ACTION"));
    // The single task in Errands was completed yesterday at 09:00, so that list has no open task
    // to offer.
    ok &= write(errands, QStringLiteral("post"),
                QStringLiteral("SUMMARY:Post the letter\nSTATUS:COMPLETED\nCOMPLETED:%1")
                    .arg(jv::screens::icsStamp(QDateTime(today.addDays(-1), QTime(9, 0)))));
    return ok;
}

// Returns the identifier of the first list with this exact title and type Single, or a null string
// if there is none. The identifier is optional and is tested before it is dereferenced.
QString listIdentifier(const QString &title)
{
    for (const jv::List &list : jv::JVDB::shared().listsArray()) {
        if (list.title == title && list.type == jv::ListType::Single && list.identifier)
            return *list.identifier;
    }
    return {};
}

// Members are initialised in declaration order, so page must stay above window, whose constructor
// receives it.
struct NextWindow
{
    jv::NextPage *page;
    jv::PageWindow window;
    NextWindow()
        : page(new jv::NextPage(jv::JVData::shared(), jv::appTaskEdits()))
        , window(QStringLiteral("Next Page"), jv::SettingsKey::isPinnedNextPage, page)
    {
        window.resize(jv::PageWindow::kWidth, 760);
    }
};

bool nextScreens(screenshots::Shooter &shooter)
{
    const QString root = jv::Paths::calendarStoreRoot() + QLatin1Char('/') + kFolder;
    // Leaves before any setting or focus state has been changed.
    if (!writeFixture(root))
        return false;
    fetch();
    jv::JVUser &user = jv::JVUser::shared();
    jv::JVData &data = jv::JVData::shared();
    // These three values are taken before the setting is replaced and a focus period starts, and
    // are put back at the end.
    const QVariant savedNext = user.object(jv::SettingsKey::jvNext);
    const QVariantMap savedFocus = data.currentFocusData();
    const bool savedRunning = data.viewState().isFocusRunning();
    user.setValue(
        jv::SettingsKey::jvNext,
        QVariantList{QVariantMap{{QStringLiteral("identifier"), listIdentifier("Work")},
                                 {QStringLiteral("view"), 0}},
                     QVariantMap{{QStringLiteral("identifier"), listIdentifier("Errands")},
                                 {QStringLiteral("view"), 1}}});
    bool ok = true;
    shooter.setTheme(0);
    {
        NextWindow next;
        ok &= shooter.save(next.window, QStringLiteral("next-page"));
        next.page->openSettings();
        // If no sheet exists, its picture is skipped and the result is left as it was.
        if (QDialog *sheet = next.page->settingsSheet()) {
            ok &= shooter.save(*sheet, QStringLiteral("next-settings"));
            sheet->close();
        }
        shooter.setTheme(1);
        next.window.applyAppearance(true);
        next.page->applyAppearance(true);
        ok &= shooter.save(next.window, QStringLiteral("next-dark"));
        shooter.setTheme(0);
        next.window.applyAppearance(false);
        next.page->applyAppearance(false);
        // Started after the light look is back, so the focus picture is light too.
        next.page->startFocus(0, false);
        ok &= shooter.save(next.window, QStringLiteral("next-focus"));
        // Left unsaved: the screen's period is no work of the user's.
        data.viewState().setFocusRunning(false);
        data.setCurrentFocusData({});
        jv::FocusPeriodFiles::removeActiveFocusFile();
    }
    {
        jv::GoalsPage goals;
        goals.resize(480, 720);
        // Indexed by the view number: 0 gives "goals-categories" and 3 "goals-all-time". The order
        // has to follow the View enum.
        const char *names[] = {"goals-categories", "goals-month", "goals-year", "goals-all-time"};
        for (int view = 0; view < 4; ++view) {
            goals.setView(jv::GoalsDocument::View(view));
            ok &= shooter.save(goals, QLatin1String(names[view]));
        }
        // The loop ends on view 3, so the page returns to categories before the sheet opens.
        goals.setView(jv::GoalsDocument::View::Categories);
        goals.openCategoriesSheet();
        if (QDialog *sheet = goals.categoriesSheet()) {
            ok &= shooter.save(*sheet, QStringLiteral("goals-categories-sheet"));
            sheet->close();
        }
    }

    data.setCurrentFocusData(savedFocus);
    data.viewState().setFocusRunning(savedRunning);
    // If the key had no value before, it is removed instead of being left with the sample entries.
    if (savedNext.isValid())
        user.setValue(jv::SettingsKey::jvNext, savedNext);
    else
        user.remove(jv::SettingsKey::jvNext);
    // Deletes the whole fixture folder first; the fetch that follows then reads the store without
    // it.
    QDir(root).removeRecursively();
    fetch();
    return ok;
}

} // namespace

JV_SCREEN_SET(nextScreens);
