// SPDX-License-Identifier: GPL-3.0-or-later

// The board widget (by date, by priority, by tag) and the Next widget (small and medium, with
// and without a running focus period), light and dark, laid out as `jorvane-widgets --render`
// draws them.

#include "ScreenSet.h"
#include "extensions/widgets/BoardWidgetProvider.h"
#include "extensions/widgets/BoardWidgetView.h"
#include "extensions/widgets/NextWidgetProvider.h"
#include "extensions/widgets/NextWidgetView.h"
#include "extensions/widgets/WidgetWindow.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

namespace {

// Builds widget entries by hand from a few made-up tasks, lays them out through the widget views
// and saves each as a picture, with no calendar store involved. The first loop draws three boards
// in two colour schemes, which makes six pictures; the second draws the Next widget in two sizes,
// with and without focus, in two schemes, which makes eight. Due times come from this function as
// offsets from today in local time, so at(1, 9) is nine o'clock tomorrow.
qint64 at(int days, int hour, int minute = 0)
{
    return jv::toReferenceSeconds(QDateTime(jv::Clock::today().addDays(days), QTime(hour, minute)));
}

// The identifier is read as Latin-1 and the title as UTF-8, so only the title may hold characters
// beyond Latin-1. Every task gets the same list identifier, which is also the current list of the
// board entries.
jv::JVItem task(const char *id, const char *title, qint64 due, int priority = 0)
{
    jv::JVItem item;
    item.identifier = QString::fromLatin1(id);
    item.title = QString::fromUtf8(title);
    item.isTask = true;
    item.dueDateInt = due;
    item.priority = priority;
    item.calendarJVIdentifier = QStringLiteral("L-inbox");
    return item;
}

// The tasks are the same for each board; the view changes only priorities. With view 11 the first
// task of column 0 gets 1, the report in column 1 gets 5 and the tasks of the last column get 9.
// With the other views these stay at 0.
QList<jv::JVItem> boardItems(int column, int view)
{
    QList<jv::JVItem> items;
    if (column == 0) {
        items << task("b-call", "Call the plumber", at(0, 15), view == 11 ? 1 : 0);
        jv::JVItem trip = task("b-trip", "Pack for the trip", at(0, 18));
        trip.subtasks = {jv::Subtask(QStringLiteral("Passport"), true),
                         jv::Subtask(QStringLiteral("Tickets"), false)};
        items << trip;
        jv::JVItem plants = task("b-plants", "Water the plants", at(0, 0));
        // The due time above is midnight, and this flag marks it as a date without a time of day.
        plants.isAllDay = true;
        plants.hasRecurrenceRules = true;
        items << plants;
    } else if (column == 1) {
        jv::JVItem report = task("b-report", "Send the report", at(1, 9), view == 11 ? 5 : 0);
        report.realNotes = QStringLiteral("Figures from March");
        items << report << task("b-bike", "Fix the bike", at(1, 17));
    } else {
        // Eight tasks, due at 08:00 on the days from three to ten days ahead, so none falls on
        // today or tomorrow.
        for (int i = 0; i < 8; ++i) {
            jv::JVItem read = task("b-read", "Read a chapter", at(i + 3, 8), view == 11 ? 9 : 0);
            // The index makes the identifiers distinct, b-read0 to b-read7; without it all eight
            // tasks would share one.
            read.identifier += QString::number(i);
            items << read;
        }
    }
    return items;
}

bool renderBoardAndNextScreens(screenshots::Shooter &shooter)
{
    bool ok = true;
    struct Board
    {
        const char *name;
        int view;
        // The size matches the loop over columns below, which reads exactly three titles.
        const char *titles[3];
    };
    const Board boards[] = {
        {"widget-board-date", 10, {"Today", "Tomorrow", "Later"}},
        {"widget-board-priority", 11, {"High Priority", "Medium Priority", "Low Priority"}},
        {"widget-board-tag", 13, {"#errands", "#home", "No Tags"}},
    };
    for (const Board &board : boards) {
        jv::WidgetConfig config;
        config.id = QStringLiteral("screens");
        config.kind = jv::BoardWidgetProvider::kKind;
        config.family = jv::WidgetFamily::extraLarge;
        jv::BoardWidgetEntry entry;
        entry.date = jv::Clock::currentDateTime();
        entry.listTitle = QStringLiteral("Inbox");
        entry.currentListIdentifier = QStringLiteral("L-inbox");
        entry.currentView = board.view;
        entry.openView = board.view;
        // Adds up the columns as they are filled: 3 + 2 + 8 gives 13 for each board.
        int total = 0;
        for (int c = 0; c < 3; ++c) {
            entry.columns[c].title = QString::fromUtf8(board.titles[c]);
            entry.columns[c].items = boardItems(c, board.view);
            total += int(entry.columns[c].items.size());
        }
        // Only the board by date has a first column that stands for a single day, so only it gets
        // the short day name as a subtitle.
        if (board.view == 10)
            entry.columns[0].subtitle = jv::Clock::today().toString(QStringLiteral("ddd"));
        entry.totalItemsCount = total;
        // The entry is built once and drawn twice, so the light and dark pictures differ in
        // nothing but the scheme.
        for (const auto scheme : {jv::WidgetColorScheme::light, jv::WidgetColorScheme::dark}) {
            jv::WidgetWindow window(config);
            window.showLayout(
                jv::BoardWidgetView::layout(jv::BoardWidgetView::input(entry, scheme)));
            // The light picture keeps the plain name, and the dark one becomes, for example,
            // widget-board-tag-dark.
            const QString suffix =
                scheme == jv::WidgetColorScheme::dark ? QStringLiteral("-dark") : QString();
            ok &= shooter.save(window, QString::fromLatin1(board.name) + suffix);
        }
    }

    // The Next widget's task: notes, a date, an open subtask and a link.
    jv::JVItem next = task("n-trip", "Pack for the trip", at(0, 18), 5);
    next.realNotes = QStringLiteral("Check the weather first");
    next.urlString = QStringLiteral("https://example.org/packing-list");
    next.subtasks = {jv::Subtask(QStringLiteral("Passport"), true),
                     jv::Subtask(QStringLiteral("Tickets"), false)};
    for (const auto family : {jv::WidgetFamily::small, jv::WidgetFamily::medium}) {
        for (const bool focus : {false, true}) {
            jv::WidgetConfig config;
            config.id = QStringLiteral("screens");
            config.kind = jv::NextWidgetProvider::kKind;
            config.family = family;
            jv::NextWidgetEntry entry;
            entry.date = jv::Clock::currentDateTime();
            entry.listTitle = QStringLiteral("TRAVEL");
            entry.listIconString = QStringLiteral("airplane");
            entry.listColor = QColor(0, 122, 255);
            entry.currentListIdentifier = QStringLiteral("L-travel");
            entry.item = next;
            // Puts the start 42 * 60 + 7 = 2527 seconds before the entry's date, a period that has
            // run for 42 minutes and 7 seconds. Counting from entry.date and not from a second
            // clock reading keeps that difference exact.
            if (focus)
                entry.focusDate = entry.date.addSecs(-(42 * 60 + 7));
            for (const auto scheme : {jv::WidgetColorScheme::light, jv::WidgetColorScheme::dark}) {
                jv::WidgetWindow window(config);
                window.showLayout(
                    jv::NextWidgetView::layout(jv::NextWidgetView::input(family, entry, scheme)));
                // Each combination needs its own name, since all eight go through the same save
                // call. The medium size with focus in the dark scheme gives
                // widget-next-medium-focus-dark.
                const QString name =
                    QStringLiteral("widget-next-") +
                    (family == jv::WidgetFamily::small ? QStringLiteral("small")
                                                       : QStringLiteral("medium")) +
                    (focus ? QStringLiteral("-focus") : QString()) +
                    (scheme == jv::WidgetColorScheme::dark ? QStringLiteral("-dark") : QString());
                // A failed save is remembered, but the loops go on to the other combinations.
                ok &= shooter.save(window, name);
            }
        }
    }
    return ok;
}

} // namespace

JV_SCREEN_SET(renderBoardAndNextScreens);
