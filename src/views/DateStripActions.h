// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/ViewKind.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

class JVData;

// What the day, week and month views share beyond drawing: the cell under a click, the date a
// right-click adds on, the texts of that menu, the flags its openers get, stepping through the
// periods, the way back to today and the tasks of a template. The view state they read or
// change is the calling view's.
class DateStripActions
{
public:
    // The column of `x` in a width cut into `count` equal columns, clamped to the first and the
    // last; none for an empty width.
    static std::optional<int> column(double x, double width, int count);

    // The date a right-click on cell `cell` (see DateStripDrop) adds on: the hour in the day
    // view, the day in the week and month views; in the month view only a day of the shown
    // period. None without an anchor.
    static std::optional<QDateTime> rightClickDate(const JVData &data, ViewKind view, int cell);
    // "Add New Task: " and the others end in this: date and time in the day view, the date
    // alone in the others.
    static QString menuDateText(ViewKind view, const QDateTime &date);
    // The new-task window keeps the time of day only in the day view; the new-event sheet
    // starts at that time there and is all-day in the week and month views.
    static bool newTaskTimeCounts(ViewKind view) { return view == ViewKind::Day; }
    static bool newEventAllDay(ViewKind view) { return view != ViewKind::Day; }
    static bool newEventExactTime(ViewKind view) { return view == ViewKind::Day; }

    // The titles of the shared setting "templates", in its order; empty titles for entries
    // without one, and no titles when the setting is not a list.
    static QStringList templateTitles();
    // Adds the tasks of template `index` on `date`; false when nothing was started.
    static bool addTemplateTasks(const JVData &data, int index, const QDateTime &date);

    // One period back (-1) or forward (+1), then the view state of `data` announces its items
    // again; false when there was no period to step from.
    static bool shiftPeriod(JVData &data, int direction);
    // Today becomes the shown and the selected day.
    static void goToToday(JVData &data);
    // The click on a day of the week or month view: selects it, and makes it the shown date
    // unless the five-week month view keeps its period.
    static void selectDay(JVData &data, ViewKind view, QDate day);
    // "DateSelectedNotification" {"date": the day}, on which the task list scrolls to it.
    static void postDateSelected(QDate day);
};

} // namespace jv
