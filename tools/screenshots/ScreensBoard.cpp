// SPDX-License-Identifier: GPL-3.0-or-later

// The board by date, priority, list and tag: the tasks of two reminder lists and a calendar,
// with a list memo in its first column on the board by date.

#include "ScreenFixture.h"
#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "app/BoardPaneWidget.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

using jv::screens::fetch;

// Fills the calendar store with a throwaway set of dated tasks and one event, then saves a picture
// of the board for each grouping, plus one dark one. boardScreens drives it all: it writes the
// fixture, fetches, points the shared view state at the All list, takes the shots, and then undoes
// the view state and the folder. The shots share the view state in JVData::shared(), so each one
// sets its view before it builds its own pane.
const QString kFolder = QStringLiteral("screens-board");

bool write(const QString &folder, const QString &name, const QString &kind, const QString &body)
{
    return jv::screens::writeIcsObject(folder, QStringLiteral("board-"), name, kind, body);
}

bool writeFixture(const QString &root)
{
    const QDate today = jv::Clock::today();
    // Dates are offsets from today in the iCalendar DATE form, so the fixture keeps its shape on
    // whatever day it runs. addDays carries over month ends: with today at 30 March, day(2) gives
    // 20xx0401.
    const auto day = [&](int days) {
        return today.addDays(days).toString(QStringLiteral("yyyyMMdd"));
    };
    const QString home = root + QStringLiteral("/home");
    const QString work = root + QStringLiteral("/work");
    const QString events = root + QStringLiteral("/events");
    // The lambdas below hold this flag by reference. One failed write turns it false for good,
    // while the later writes still run.
    bool ok = true;
    const auto meta = [&](const QString &folder, const char *title, const char *color) {
        QDir().mkpath(folder);
        QFile name(folder + QStringLiteral("/displayname"));
        QFile colour(folder + QStringLiteral("/color"));
        // The write is tried only if the file opened, and it must put out at least one byte, so an
        // empty title would count as a failure. The file is flushed and closed when the lambda
        // returns.
        ok &= name.open(QIODevice::WriteOnly) && name.write(title) > 0;
        ok &= colour.open(QIODevice::WriteOnly) && colour.write(color) > 0;
    };
    meta(home, "Home", "#2E86DE");
    meta(work, "Work", "#E0763A");
    meta(events, "Family", "#27AE60");
    const auto todo = [&](const QString &folder, const char *name, const QString &body) {
        // The status is joined on with its own leading line break, so a body passed in must not
        // end with one.
        ok &= write(folder, QString::fromLatin1(name), QStringLiteral("VTODO"),
                    body + QStringLiteral("\nSTATUS:NEEDS-ACTION"));
    };
    todo(home, "plants",
         QStringLiteral("SUMMARY:Water the plants #Home\nDUE;VALUE=DATE:%1\nPRIORITY:1")
             .arg(day(0)));
    todo(home, "plumber",
         QStringLiteral("SUMMARY:Call the plumber #Home\nDUE;VALUE=DATE:%1\n"
                        "PRIORITY:5\nDESCRIPTION:The kitchen tap drips")
             .arg(day(1)));
    todo(home, "bins",
         QStringLiteral("SUMMARY:Put the bins out\nDUE;VALUE=DATE:%1\nPRIORITY:9").arg(day(2)));
    // The one task here with neither a due date nor a priority.
    todo(home, "book", QStringLiteral("SUMMARY:Read a book #ToDo"));
    // The doubled backslash leaves a literal \n in the text, which iCalendar reads as a line break
    // inside the description. A real line break would end the property there.
    todo(work, "report",
         QStringLiteral("SUMMARY:Quarterly report #ToDo\nDUE;VALUE=DATE:%1\n"
                        "PRIORITY:1\nDESCRIPTION:[ ] Numbers\\n[x] Charts")
             .arg(day(0)));
    todo(work, "invoice",
         QStringLiteral("SUMMARY:Send the invoice #work\nDUE;VALUE=DATE:%1").arg(day(8)));
    todo(work, "review",
         QStringLiteral("SUMMARY:Review the slides\nDUE;VALUE=DATE:%1\nPRIORITY:5").arg(day(1)));
    // DTEND of an all-day event is exclusive, so this one fills tomorrow only.
    ok &= write(events, QStringLiteral("picnic"), QStringLiteral("VEVENT"),
                QStringLiteral("SUMMARY:Winter picnic\nDTSTART;VALUE=DATE:%1\nDTEND;VALUE=DATE:%2")
                    .arg(day(1), day(2)));
    return ok;
}

bool shoot(screenshots::Shooter &shooter, jv::ViewKind view, int theme, const QString &name)
{
    shooter.setTheme(theme);
    jv::JVData &data = jv::JVData::shared();
    // Only the view is replaced in the snapshot. The list and memo chosen by boardScreens carry
    // over from shot to shot.
    jv::screens::ViewStateValues state = jv::screens::snapshot(data.viewState());
    state.currentView = view;
    jv::screens::applyViewState(data, state);
    jv::BoardPaneWidget board(jv::JVData::shared(), jv::appTaskEdits());
    board.resize(1500, 640);
    board.refreshItems();
    QApplication::processEvents();
    return shooter.save(board, name);
}

bool boardScreens(screenshots::Shooter &shooter)
{
    const QString root = jv::Paths::calendarStoreRoot() + QLatin1Char('/') + kFolder;
    if (!writeFixture(root))
        return false;
    fetch();
    jv::JVData &data = jv::JVData::shared();
    const jv::screens::ViewStateValues saved = jv::screens::snapshot(data.viewState());
    jv::screens::ViewStateValues state = saved;
    // The loop does not stop at a match, so the last list of type All wins. With none, the list
    // that was current before stays.
    for (const jv::List &list : jv::JVDB::shared().listsArray()) {
        if (list.type == jv::ListType::All)
            state.currentList = list;
    }
    if (state.currentList)
        state.currentList->memo = QStringLiteral("Bins go out on Monday evening.");
    jv::screens::applyViewState(data, state);
    data.setCurrentDate(data.today());

    bool ok = true;
    // The operator &= does not short-circuit, so a failed shot lowers the result but the remaining
    // shots are still taken.
    ok &= shoot(shooter, jv::ViewKind::BoardByDate, 0, QStringLiteral("board-date"));
    ok &= shoot(shooter, jv::ViewKind::BoardByPriority, 0, QStringLiteral("board-priority"));
    ok &= shoot(shooter, jv::ViewKind::BoardByList, 0, QStringLiteral("board-list"));
    ok &= shoot(shooter, jv::ViewKind::BoardByTag, 0, QStringLiteral("board-tag"));
    ok &= shoot(shooter, jv::ViewKind::BoardByPriority, 1, QStringLiteral("board-priority-dark"));

    jv::screens::applyViewState(data, saved);
    // The folder goes before the last fetch, so that fetch runs on a store without the fixture.
    QDir(root).removeRecursively();
    fetch();
    return ok;
}

} // namespace

JV_SCREEN_SET(boardScreens);
