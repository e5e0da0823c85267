// SPDX-License-Identifier: GPL-3.0-or-later

#include "DateStripDrop.h"

#include "CalendarMonthGrid.h"
#include "HourBars.h"

#include "actions/TaskEdits.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/DateArithmetic.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/DateConversion.h"
#include "platform/NotificationCenter.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QMimeData>

namespace jv {

namespace {

// Turns a drag of tasks and a cell tag into new due dates. The path runs from the identifiers in
// the CBOR payload, through a lookup in the item store, to newDueDate(), which builds on
// targetMoment(), and ends in TaskEdits::moveDueDate(). Each stage reports failure as an empty
// optional or an empty list, so a bad entry is skipped and the rest of the drag goes on. Anchors
// are converted to local time first, because cells stand for local calendar days.
std::optional<QDate> localDay(const std::optional<QDateTime> &moment)
{
    if (!moment || !moment->isValid())
        return std::nullopt;
    return moment->toLocalTime().date();
}

} // namespace

// Looks at the format names alone, so it is cheap enough for every drag move; the payload is
// decoded only in taskIdentifiers().
bool DateStripDrop::accepts(const QMimeData &data)
{
    // A drag of task rows carries their plain text beside the references; a subtask drag never
    // reaches the cells.
    return data.hasFormat(QString::fromLatin1(kTaskMimeType)) &&
           !data.hasFormat(QStringLiteral("application/x-jorvane.subtask"));
}

QStringList DateStripDrop::taskIdentifiers(const QMimeData &data)
{
    QStringList identifiers;
    if (!accepts(data))
        return identifiers;
    const QCborValue payload = QCborValue::fromCbor(data.data(QString::fromLatin1(kTaskMimeType)));
    // Data that does not decode to an array gives an empty list, and drop() then moves nothing.
    if (!payload.isArray())
        return identifiers;
    for (const QCborValue &entry : payload.toArray()) {
        if (!entry.isMap())
            continue;
        const QCborValue identifier = entry.toMap().value(QStringLiteral("identifier"));
        // Order and repeats are kept: an identifier that occurs twice in the drag is looked up and
        // handled twice by drop().
        if (identifier.isString() && !identifier.toString().isEmpty())
            identifiers.append(identifier.toString());
    }
    return identifiers;
}

std::optional<QDateTime> DateStripDrop::targetMoment(const JVData &data, ViewKind view, int tag)
{
    switch (view) {
    case ViewKind::Day: {
        const std::optional<QDate> day = localDay(data.currentDate());
        if (!day || tag < 0 || tag >= HourBars::kHours)
            return std::nullopt;
        return HourBars(*day).hourCell(tag);
    }
    case ViewKind::Week: {
        const std::optional<QDate> start = localDay(data.startingDateWeekView());
        if (!start || tag < 0 || tag >= 7)
            return std::nullopt;
        // Counts calendar days and then takes the start of the day, so a day of 23 or 25 hours
        // does not shift the result. A week starting on 3 June with tag 4 gives the start of 7
        // June.
        return start->addDays(tag).startOfDay();
    }
    case ViewKind::Month: {
        const std::optional<QDate> anchor = localDay(data.startingDateMonthViewNextConsidered());
        if (!anchor || tag < 0 || tag >= CalendarMonthGrid::kCells)
            return std::nullopt;
        // The same tag names another day when the anchor, the first weekday or the five-week
        // setting changes, so the grid is built afresh for each call. Days outside the shown
        // period are valid targets here; only rightClickDate() rules them out.
        const CalendarMonthGrid grid(*anchor,
                                     int(JVUser::shared().integer(SettingsKey::v3StartWeek)),
                                     JVUser::shared().boolValue(SettingsKey::next5Weeks));
        return grid.dayAt(tag).startOfDay();
    }
    default:
        return std::nullopt;
    }
}

std::optional<QDateTime> DateStripDrop::newDueDate(const JVData &data, ViewKind view, int tag,
                                                   const QDateTime &oldDue)
{
    const std::optional<QDateTime> target = targetMoment(data, view, tag);
    if (!target || !target->isValid() || !oldDue.isValid())
        return std::nullopt;
    // In the day view the cell's hour replaces the old time altogether: a task due at 14:30
    // dropped on hour 9 becomes due at 09:00 of the shown day. In the week and month views a task
    // due on 5 June at 14:30 dropped on 7 June becomes due on 7 June at 14:30.
    if (view == ViewKind::Day)
        return target;
    const QDateTime moment =
        localWallClockMoment(target->toLocalTime().date(), oldDue.toLocalTime().time());
    return moment.isValid() ? std::optional<QDateTime>(moment) : std::nullopt;
}

int DateStripDrop::drop(TaskEdits &edits, JVData &viewState, ViewKind view, int tag,
                        const QMimeData &data)
{
    int moved = 0;
    for (const QString &identifier : taskIdentifiers(data)) {
        std::optional<JVItem> task;
        // Walks the store's tasks once per dragged identifier and copies the match, so the task
        // remains usable after the loop.
        for (const JVItem &item : JVDB::shared().tasksArray()) {
            if (item.identifier == identifier) {
                task = item;
                break;
            }
        }
        // Tasks that are gone from the store or already completed are passed over without ending
        // the drop for the others.
        if (!task || task->isCompleted)
            continue;
        // A dueDateInt of 0 marks an undated task. The default due date then supplies the time of
        // day for the week and month views. The day view does not use its value but still needs it
        // to exist and be valid, so without a default an undated task stays where it is.
        const std::optional<QDateTime> oldDue =
            task->dueDateInt != 0 ? std::optional<QDateTime>(fromReferenceSeconds(task->dueDateInt))
                                  : viewState.newTaskDefaultDueDate();
        if (!oldDue)
            continue;
        const std::optional<QDateTime> due = newDueDate(viewState, view, tag, *oldDue);
        if (!due)
            continue;
        // Counts the tasks handed to moveDueDate(), including one dropped on the date it already
        // had.
        ++moved;
        edits.moveDueDate(*task, *due);
        viewState.viewState().requestItemsRefresh();
    }
    return moved;
}

} // namespace jv
