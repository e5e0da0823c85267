// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardPrinting.h"

#include "PagePrinter.h"
#include "TaskRendering.h"

#include <QMarginsF>

namespace jv {

// Turns a board's options and items into printable HTML and passes it on to the printer, keeping
// no state between calls. The result of `itemsOfSeveralLists` suits the `severalLists` argument
// here, and the `Display` built from it steers `html`, which filters the items and sets the
// renderer's switches. `print` then takes that HTML together with the margins.
BoardPrinting::Display
BoardPrinting::displayOptions(const std::optional<QMap<QString, qint64>> &boardOptions,
                              bool severalLists, bool showCompleted)
{
    Display display;
    display.hideCompleted = !showCompleted;
    display.showListNames = severalLists;
    if (!boardOptions)
        return display;
    const QMap<QString, qint64> &options = *boardOptions;
    // The fallback -1 matches none of the hiding values, so a missing key leaves its part shown.
    display.showDates = options.value(QStringLiteral("dateStatus"), -1) != 2;
    display.showSubtasks = options.value(QStringLiteral("subtasks"), -1) != 0;
    display.showNotes = options.value(QStringLiteral("notes"), -1) != 0;
    display.showListNames =
        severalLists && options.value(QStringLiteral("listNameHidden"), -1) != 1;
    return display;
}

bool BoardPrinting::itemsOfSeveralLists(const QList<JVItem> &items)
{
    // Comparing with the first item is enough to find a second list. An empty list never enters
    // the loop, so `first()` is not reached and the answer is false.
    for (const JVItem &item : items) {
        if (item.calendarJVIdentifier != items.first().calendarJVIdentifier)
            return true;
    }
    return false;
}

QString BoardPrinting::html(const Content &content, const Options &options, const Display &display)
{
    QList<PageEntry> entries;
    // The memo is added even when the options hide it; `showMemo` carries that choice to the
    // renderer.
    if (content.memo && !content.memo->isEmpty())
        entries.append(PageEntry::memo(*content.memo));
    for (const JVItem &item : content.items) {
        // Only tasks are dropped as completed; an event stays whatever its flag says.
        if (display.hideCompleted && item.isTask && item.isCompleted)
            continue;
        entries.append(PageEntry::ofItem(item));
    }
    PageSwitches switches;
    switches.showMemo = options.showListMemo;
    switches.showSectionTitles = options.showSectionTitle;
    switches.showNotes = display.showNotes;
    switches.showSubtasks = display.showSubtasks;
    // Open tasks stay in the list, so their completed subtasks need this switch of their own.
    switches.hideCompletedSubtasks = display.hideCompleted;
    switches.showListNames = display.showListNames;
    switches.showDayNotes = false;
    switches.showDates = display.showDates;
    switches.showFooter = options.showWatermark;
    return TaskRendering::printStringsForSections(content.title, content.subtitle, entries,
                                                  switches)
        .htmlString;
}

void BoardPrinting::print(const QString &html, const Options &options, QPrinter &printer)
{
    PagePrinter::print(
        html,
        QMarginsF(options.leftMargin, options.topMargin, options.rightMargin, options.bottomMargin),
        printer);
}

} // namespace jv
