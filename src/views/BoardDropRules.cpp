// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardDropRules.h"

#include "model/SettingsKeys.h"
#include "window/SidebarDropRules.h"

#include "platform/Defaults.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QMimeData>

namespace jv {

namespace {

// Packs dragged tasks into private CBOR data and decides what a drag may do over a column and what
// its drop does. read() turns the raw data into a Payload, leaving out malformed entries;
// validate() answers for the place under the drag, and plan() lists the work of a drop. Both look
// up dragged tasks in the column's items, through rowOf() where a row number is needed. They
// change nothing themselves: the caller carries out the plan.
QList<QCborMap> payloadMaps(const QMimeData &data, const char *type)
{
    QList<QCborMap> maps;
    const QString name = QString::fromLatin1(type);
    if (!data.hasFormat(name))
        return maps;
    const QCborValue value = QCborValue::fromCbor(data.data(name));
    if (!value.isArray())
        return maps;
    for (const QCborValue &entry : value.toArray()) {
        if (entry.isMap())
            maps.append(entry.toMap());
    }
    return maps;
}

bool isRowOfColumn(const QString &identifier, const BoardItems &items)
{
    for (const JVItem &item : items) {
        if (item.identifier == identifier)
            return true;
    }
    return false;
}

} // namespace

QByteArray BoardDropRules::encodeTasks(const QList<DraggedTask> &tasks)
{
    QCborArray array;
    for (const DraggedTask &task : tasks) {
        QCborMap map;
        map.insert(QStringLiteral("identifier"), task.identifier);
        // An empty row is left out of the map; read() gives an empty string for the missing key,
        // so the task comes back as it was.
        if (!task.row.isEmpty())
            map.insert(QStringLiteral("row"), task.row);
        array.append(map);
    }
    return array.toCborValue().toCbor();
}

// The new object has no parent, so the caller owns it until it passes it on, for instance to
// QDrag::setMimeData().
QMimeData *BoardDropRules::taskMimeData(const QList<DraggedTask> &tasks, const QString &text)
{
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(SidebarDropRules::kTaskMimeType), encodeTasks(tasks));
    if (!text.isEmpty())
        data->setText(text);
    return data;
}

BoardDropRules::Payload BoardDropRules::read(const QMimeData &data)
{
    Payload payload;
    // The two flags say only that a type is present. Data that cannot be parsed leaves its flag
    // true and its list empty, which is why plan() tests both.
    payload.hasTasks = data.hasFormat(QString::fromLatin1(SidebarDropRules::kTaskMimeType));
    payload.hasSubtasks = data.hasFormat(QString::fromLatin1(SidebarDropRules::kSubtaskMimeType));
    for (const QCborMap &map : payloadMaps(data, SidebarDropRules::kTaskMimeType)) {
        const QCborValue identifier = map.value(QStringLiteral("identifier"));
        if (!identifier.isString())
            continue;
        const QCborValue row = map.value(QStringLiteral("row"));
        // A missing or non-string row does not reject the task, since rowOf() can still find it by
        // its identifier.
        payload.tasks.append({identifier.toString(), row.isString() ? row.toString() : QString()});
    }
    for (const QCborMap &map : payloadMaps(data, SidebarDropRules::kSubtaskMimeType)) {
        const QCborValue title = map.value(QStringLiteral("title"));
        const QCborValue identifier = map.value(QStringLiteral("identifier"));
        if (!title.isString())
            continue;
        // Only the title is required. A subtask without a parent identifier is kept with an empty
        // one; when it comes first, validate() refuses it on a row but not between rows.
        payload.subtasks.append(
            {title.toString(), identifier.isString() ? identifier.toString() : QString()});
    }
    return payload;
}

// Reads the switches anew on each call and keeps none of them here.
BoardDropRules::Flags BoardDropRules::Flags::fromDefaults()
{
    const Defaults &defaults = Defaults::standard();
    Flags flags;
    flags.taskReorderOff = defaults.boolForKey(settingsKeyName(SettingsKey::dndTaskReorderOff));
    flags.taskToTaskOff = defaults.boolForKey(settingsKeyName(SettingsKey::dndTaskToTaskOff));
    flags.subtaskToTaskOff = defaults.boolForKey(settingsKeyName(SettingsKey::dndSubtaskToTaskOff));
    flags.subtaskToTasksListOff =
        defaults.boolForKey(settingsKeyName(SettingsKey::dndSubtaskToTasksListOff));
    return flags;
}

// The row is a hint that picks the right one among rows sharing an identifier. With items A, B, C
// and a dragged A whose row is "2", row 2 holds C, so the search answers 0. An empty or
// non-numeric row goes straight to the search.
std::optional<int> BoardDropRules::rowOf(const DraggedTask &task, const BoardItems &items)
{
    bool ok = false;
    const int row = task.row.toInt(&ok);
    // The row is read only when it still holds the dragged task: a stale row never moves
    // another task.
    if (ok && row >= 0 && row < items.size() && items.at(row).identifier == task.identifier)
        return row;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).identifier == task.identifier)
            return i;
    }
    return std::nullopt;
}

BoardDropRules::Answer BoardDropRules::validate(const Payload &payload, const Target &over,
                                                const Flags &flags)
{
    const bool memoColumn = over.memoColumn;
    const bool fromThisProcess = over.fromThisProcess;
    const Place place = over.place;
    const BoardItems &items = over.items;
    const QSet<QString> &storeTasks = over.storeTasks;
    const bool cancelLongPressMove = over.cancelLongPressMove;
    // A foreign drag never names our tasks, whatever it carries.
    if (memoColumn || !fromThisProcess)
        return Answer::None;
    const int count = int(items.size());
    if (payload.hasSubtasks) {
        // Between rows the switch alone decides; the subtasks themselves are not looked at.
        if (!place.onRow)
            return flags.subtaskToTasksListOff ? Answer::None : Answer::Move;
        // The range is tested first, so that items.at() is reached only with a row the column has.
        if (place.row < 0 || place.row >= count || !items.at(place.row).isTask ||
            payload.subtasks.isEmpty())
            return Answer::None;
        // A subtask cannot be dropped onto the task that holds it.
        if (payload.subtasks.first().parentIdentifier.isEmpty() ||
            payload.subtasks.first().parentIdentifier == items.at(place.row).identifier)
            return Answer::None;
        return flags.subtaskToTaskOff ? Answer::None : Answer::Link;
    }
    if (!payload.hasTasks)
        return Answer::None;
    // Stands after the subtask branch, so a cancelled long press refuses task drags but leaves
    // subtask drags alone.
    if (cancelLongPressMove)
        return Answer::None;
    bool fromThisColumn = false;
    for (const DraggedTask &task : payload.tasks) {
        // One dragged task that is both in the store and in this column makes the whole drag count
        // as the column's own, even when others come from elsewhere.
        if (storeTasks.contains(task.identifier) && isRowOfColumn(task.identifier, items))
            fromThisColumn = true;
    }
    // Answered before the place and the switches are read: tasks from elsewhere get Copy on a row
    // as well as between rows, even with reordering switched off.
    if (!fromThisColumn)
        return Answer::Copy;
    if (!place.onRow)
        return flags.taskReorderOff ? Answer::None : Answer::Move;
    if (flags.taskToTaskOff || place.row < 0 || place.row >= count)
        return Answer::None;
    const JVItem &target = items.at(place.row);
    if (!target.isTask || target.isFutureRecurring)
        return Answer::None;
    for (const DraggedTask &task : payload.tasks) {
        // One match refuses the whole drag: rows 1 and 3 dragged onto row 3 get None, not a link
        // for row 1 alone.
        const std::optional<int> row = rowOf(task, items);
        if (row && *row == place.row)
            return Answer::None; // onto itself
    }
    return Answer::Link;
}

int BoardDropRules::dropAction(Answer answer)
{
    switch (answer) {
    case Answer::Copy:
        return Qt::CopyAction;
    case Answer::Link:
        return Qt::LinkAction;
    case Answer::Move:
        return Qt::MoveAction;
    case Answer::None:
        break;
    }
    return Qt::IgnoreAction;
}

// Sorts the dragged tasks into rows of this column and identifiers from elsewhere, then picks one
// kind for the whole drop. Callers must go by `kind`, because the lists can be filled while it
// stays Nothing.
BoardDropRules::Plan BoardDropRules::plan(const Payload &payload, Place place,
                                          const BoardItems &items, const QSet<QString> &storeTasks)
{
    Plan plan;
    const int count = int(items.size());
    if (payload.hasTasks && !payload.tasks.isEmpty()) {
        bool fromThisColumn = false;
        for (const DraggedTask &task : payload.tasks) {
            if (!storeTasks.contains(task.identifier))
                continue;
            const std::optional<int> row = rowOf(task, items);
            if (!row) {
                // Keeps each task from elsewhere once, even if the payload names it twice.
                if (!plan.identifiers.contains(task.identifier))
                    plan.identifiers << task.identifier;
                continue;
            }
            fromThisColumn = true;
            // A task dropped on itself, or into the gap just above itself, needs no move.
            if (*row == place.row)
                continue;
            // Rows dragged upwards go to the front, so the moves keep their order.
            if (!place.onRow && *row >= place.row)
                plan.rows.prepend(*row);
            else
                plan.rows.append(*row);
        }
        if (fromThisColumn) {
            if (place.onRow) {
                // When the target is an event, or no row is left because the task was dropped on
                // itself, the kind stays Nothing.
                if (place.row < count && items.at(place.row).isTask && !plan.rows.isEmpty()) {
                    plan.kind = Plan::Kind::TasksOnTask;
                    plan.targetRow = place.row;
                }
            } else {
                // `rows` may be empty here, and targetRow stays -1: the gap has to be taken from
                // the Place given to plan().
                plan.kind = Plan::Kind::MoveWithin;
            }
            return plan;
        }
        if (!plan.identifiers.isEmpty())
            plan.kind = Plan::Kind::FromElsewhere;
        return plan;
    }
    if (payload.hasSubtasks && !payload.subtasks.isEmpty()) {
        plan.subtasks = payload.subtasks;
        if (!place.onRow) {
            plan.kind = Plan::Kind::SubtasksInList;
            // Here targetRow is a gap, not a row dropped on: it equals the row count for a drop
            // after the last row.
            plan.targetRow = place.row;
        } else if (place.row >= 0 && place.row < count && items.at(place.row).isTask) {
            plan.kind = Plan::Kind::SubtasksOnTask;
            plan.targetRow = place.row;
        }
    }
    return plan;
}

} // namespace jv
