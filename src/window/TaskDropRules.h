// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/List.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>

namespace jv {

class TaskEdits;

// What a task takes from the place it was moved to by hand (a move up or down, a drop between
// rows, a board drop): the fields that make the list's sort keys put it there. One rule per sort
// key that cuts or orders a list (priority, reminder list, due date, tag); each looks at the
// target section and at the items just above and below the new place, changes the item through
// the edit transactions and says whether the place is now fixed ("stop") or the next key decides.
//
// A rule that stops first settles the item: its manual order is removed and the per-item data
// uploaded. The pure outcome functions decide without changing anything, so they can be tested
// without a store. Main thread.
class TaskDropRules
{
public:
    // --- priority
    struct PriorityOutcome
    {
        std::optional<int> priority; // the new priority, none to keep it
        bool stop = false;
        friend bool operator==(const PriorityOutcome &, const PriorityOutcome &) = default;
    };
    static PriorityOutcome priorityOutcome(const QString &primaryKey, const JVItem &item,
                                           const JVItem *above, const JVItem *below,
                                           const QString &sectionKey);

    // --- due date
    struct DateSettings
    {
        bool timedFirst = false;
        // "jvNewTaskDefault": the days after today ("dueDate") and the time ("dueTime").
        qint64 newTaskDueDays = -100;
        std::optional<QTime> newTaskDueTime;
        QDate today;
    };
    struct DateOutcome
    {
        enum class Change { Keep, Clear, Set };
        Change change = Change::Keep;
        qint64 seconds = 0; // reference seconds of the new due date (Set)
        bool stop = false;
        friend bool operator==(const DateOutcome &, const DateOutcome &) = default;
    };
    // The date an item gets: the task's completion or due date, an event's start (0: none).
    static qint64 dateValue(const JVItem &item);
    // Where an item lands in a list sorted by date: its new neighbours (none at an end), the
    // direction of the sort and the day of the section it lands in.
    struct DateDrop
    {
        const JVItem *above = nullptr;
        const JVItem *below = nullptr;
        bool descending = false;
        std::optional<QDateTime> sectionDate{};
    };
    // A task due on a day without a time keeps it so: it takes the day of its new place only,
    // never a time (which would give it an alarm it did not have).
    static DateOutcome dateOutcome(const QString &primaryKey, const JVItem &item,
                                   const DateDrop &drop, const DateSettings &settings);
    static DateSettings currentDateSettings();

    // --- the rules, applied through the pane's edits
    static bool dropItemByPriority(TaskEdits &edits, const List *list, JVItem &item,
                                   const JVItem *above, const JVItem *below,
                                   const QString &sectionKey);
    struct ListResult
    {
        bool listChanged = false;
        bool stop = false;
    };
    static ListResult dropItemByList(TaskEdits &edits, const List *list, JVItem &item,
                                     const JVItem *above, const JVItem *below,
                                     const QString &sectionKey);
    static bool dropItemByDate(TaskEdits &edits, const List *list, JVItem &item,
                               const DateDrop &drop);
    static bool dropItemByTag(const List *list, JVItem &item, const JVItem *above,
                              const JVItem *below, const QString &sectionKey);

    // Goes through the list's sort keys in order and applies the rule of each until one stops;
    // "sort" calls `manualSort` and always stops. `listChanged` is the last list rule's answer.
    struct WalkResult
    {
        bool taken = false;
        std::optional<bool> listChanged; // none when no list rule ran
    };
    // Where an item lands: its new neighbours (none at an end), the key and day of its section,
    // and what saves the manual order.
    struct SortKeyDrop
    {
        const JVItem *above = nullptr;
        const JVItem *below = nullptr;
        QString sectionKey{};
        std::optional<QDateTime> sectionDate{};
        std::function<void()> manualSort{};
    };
    static WalkResult applySortKeys(TaskEdits &edits, const List &list, JVItem &item,
                                    const SortKeyDrop &drop);

    // The manual order of the item is removed and the per-item data uploaded.
    static void settle(const JVItem &item);

    // The tags rules compare: the list's own tags, else the tags of every list.
    static QStringList tagOrder(const List *list);
    // Whether the two items hold exactly the same tags of the tag order (no list: false).
    static bool haveSameTags(const List *list, const JVItem &a, const JVItem &b);

    // The position of each reminder list title the list ranks its lists by.
    static QStringList listTitleOrder(const List &list);

private:
    // The date of the new place as the neighbours give it, times of day included.
    static DateOutcome placeOutcome(const QString &primaryKey, const JVItem &item,
                                    const DateDrop &drop, const DateSettings &settings);
};

} // namespace jv
