// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/List.h"
#include "model/Subtask.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace jv {

// One row of the Next page: the stored entry of "jvNext" ({"identifier", "view" and, in the
// default entry, "followListOrder", "ignoreSubtasks", "isSingle"}) and the task that is next in
// the entry's list, if any. The task is never stored.
struct NextEntry
{
    QVariantMap entry;
    std::optional<JVItem> item;

    QString identifier() const;
    // The entry's "view" when it is an integer.
    std::optional<int> view() const;
    bool flag(const char *key) const; // a missing or non-Boolean value is false
};

// The rules of the Next page that need no window: repairing the stored entries, choosing each
// entry's next task and the texts of a card's header.
namespace NextEntries {

inline const QString kWidgetKind = QStringLiteral("com.lumbrook.jorvane.JVWidget.next");

// The stored entries when "jvNext" holds a non-empty array of dictionaries; none otherwise.
std::optional<QList<QVariantMap>> storedEntries(const QVariant &stored);

// What the page writes to "jvNext" when it opens: the entries whose list still exists when some
// were dropped, or the default entry for the first list that is neither a folder nor a
// separator when there are none. None when nothing is to be written, and always none before the
// lists have loaded (an empty or partial list set would empty the stored entries).
std::optional<QVariantList> repairedEntries(const QVariant &stored, const QList<List> &lists,
                                            bool listsLoaded);

// The tasks of a list, filtered and sorted by its rules with queued edits laid over; none for a
// list that does not exist.
using TasksForList = std::function<std::optional<QList<JVItem>>(const QString &identifier)>;
// The tasks of a list cut into its view's sections, flattened in section order; none when the
// view yields no sections.
using SectionedTasks = std::function<std::optional<QList<JVItem>>(const QList<JVItem> &tasks,
                                                                  const List &list, int view)>;

// What `computeCurrentItems` chooses from: the entries, the lists, their tasks and sections,
// the identifiers of the tasks the page itself just completed (`completed`) and where the
// indices whose task changed go (`changed`, none when not wanted).
struct CurrentItemsChoice
{
    const QList<NextEntry> &entries;
    const QList<List> &lists;
    const TasksForList &tasksForList;
    const SectionedTasks &sectioned;
    QStringList completed;
    QList<int> *changed = nullptr;
};

// Recomputes every entry's next task: the first task in section order that is neither an event,
// completed nor pending completion. A task the page itself just completed stays on its row,
// marked pending completion. Entries without a text identifier or whose list is gone are left
// out. `changed` receives the indices whose task changed.
QList<NextEntry> computeCurrentItems(const CurrentItemsChoice &choice);

// The header's view text: "Day", "Week", "Month" for 1 to 3, "List" for any other number, empty
// without a view.
QString viewText(const std::optional<int> &view);

// --- the card's commands

// "Set to" of the More menu: the start of the next hour, one more when the task is due then.
QDateTime nextHourTarget(const QDateTime &now, const std::optional<QDateTime> &due);
// The priority item: the mark its title ends in and the priority it sets, stepping down one
// level (Exchange lists: high to none). None when the task has no priority to step down.
struct PriorityStep
{
    QString mark;
    int target = 0;
};
std::optional<PriorityStep> priorityStep(int priority, bool exchange);
// The first open subtask moved behind the second open one, or to the end of the whole list.
// None with fewer than two open subtasks. `moved` receives the moved subtask's title.
std::optional<QList<Subtask>> moveSubtaskToNext(const QList<Subtask> &subtasks, QString *moved);
std::optional<QList<Subtask>> moveSubtaskToLast(const QList<Subtask> &subtasks, QString *moved);
// The action record of a focus period: {"type", "time", "title", "identifier",
// "calendarTitle"} and "subtaskTitle" when given.
QVariantMap actionRecord(const QString &type, const JVItem &item, const QDateTime &now,
                         const QString &subtaskTitle = {});

// --- the settings sheet

// The lists the settings sheet offers: all but the members of the "Recent Searches" folder and
// lists without an identifier or a title; `titles` receives their titles, made unique by
// trailing spaces.
QList<List> offeredLists(const QList<List> &lists, QStringList *titles);

} // namespace NextEntries

// The reorder of a settings table by dragging rows `from` (in drag order) above row `row`.
template<typename T>
void moveRows(QList<T> &items, const QList<int> &from, int row)
{
    int down = 0;
    int up = 0;
    for (const int index : from) {
        if (index < row) {
            const int source = index + down;
            if (source < 0 || source >= items.size() || row - 1 >= items.size())
                continue;
            items.move(source, row - 1);
            --down;
        } else {
            const int target = row + up;
            if (index >= items.size() || target >= items.size())
                continue;
            items.move(index, target);
            ++up;
        }
    }
}

} // namespace jv
