// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskDropRules.h"

#include "actions/TaskEdits.h"
#include "itemstore/JVDB.h"
#include "itemstore/NewTaskDefaults.h"
#include "itemstore/SyncWriterServices.h"
#include "itemstore/TagOrder.h"
#include "model/ItemStoreServices.h"
#include "model/ItemTags.h"
#include "model/JVUser.h"
#include "model/PerItemData.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Section keys are the translated titles themselves, so a comparison with a key has to go through
// the same translation context.
QString sectionText(const char *text)
{
    return QCoreApplication::translate("SectionKeys", text);
}

bool isDateKey(const QString &key)
{
    return key == QLatin1String("dateA") || key == QLatin1String("dateB");
}

// With no sort keys this is an empty string, which equals none of the key names, so each rule then
// acts as if its key were secondary.
QString primaryKeyOf(const List *list)
{
    return sortKeysForList(list).value(0);
}

QDateTime localTime(qint64 seconds)
{
    return fromReferenceSeconds(seconds).toLocalTime();
}

// The date plus the hour and minute, by the calendar (the date is the start of a day or a
// moment of it; the time is added to it).
std::optional<qint64> plusTime(qint64 seconds, const std::optional<QTime> &time)
{
    // No time means the date stays as it is, which differs from a time of 00:00 only in that no
    // date is built.
    if (!time)
        return seconds;
    const QDateTime base = localTime(seconds);
    // 14:30 adds 14 * 3600 + 30 * 60 = 52200 seconds, so a base at midnight becomes 14:30 that
    // day, while a base at 12:00 runs into the next day. Seconds of the time are dropped.
    const QDateTime moved = base.addSecs(qint64(time->hour()) * 3600 + qint64(time->minute()) * 60);
    if (!moved.isValid())
        return std::nullopt;
    return toReferenceSeconds(moved);
}

} // namespace

// --- priority

TaskDropRules::PriorityOutcome
TaskDropRules::priorityOutcome(const QString &primaryKey, const JVItem &item, const JVItem *above,
                               const JVItem *below, const QString &sectionKey)
{
    // An empty priority means no edit is needed; stop ends the walk over the remaining sort keys.
    // By the section titles below, 1 is high, 5 mid, 9 low and 0 none.
    PriorityOutcome outcome;
    const auto take = [&](int priority) {
        if (priority != item.priority)
            outcome.priority = priority;
    };
    const bool primary = primaryKey == QLatin1String("priority");
    // With no neighbours the section's title decides. stop is set even when the title is none of
    // the four, as in a section made by another key.
    if (!above && !below) {
        if (sectionKey == sectionText("High Priority"))
            take(1);
        else if (sectionKey == sectionText("Mid Priority"))
            take(5);
        else if (sectionKey == sectionText("Low Priority"))
            take(9);
        else if (sectionKey == sectionText("No Priority"))
            take(0);
        outcome.stop = true;
        return outcome;
    }
    if (above && below) {
        // Between high and low there is room for mid, and 5 already puts the item between the two,
        // so later keys aren't needed. The reverse pair, 9 above 1, goes to the next branch and
        // gives 9.
        if (above->priority == 1 && below->priority == 9) {
            take(5);
            outcome.stop = true;
        } else if (above->priority != 0) {
            take(above->priority);
        } else {
            // Above has no priority here, so the one below is taken: 0 above 5 gives 5, and two
            // zeros give 0.
            take(below->priority);
        }
        return outcome;
    }
    // At the end of a section, a primary priority key copies the neighbour above. As a secondary
    // key, an item with a priority loses it: that alone ends the walk when above has a priority,
    // while a zero above leaves the later keys to go on. An item without a priority under one that
    // has it isn't changed.
    if (above) {
        if (primary) {
            take(above->priority);
        } else if (above->priority == 0) {
            take(0);
        } else if (item.priority != 0) {
            take(0);
            outcome.stop = true;
        }
        return outcome;
    }
    // This is the start of a section. Over a neighbour without priority, an item that has one
    // keeps it and the walk stops; an item without one goes on to the later keys.
    if (primary) {
        take(below->priority);
    } else if (below->priority == 0) {
        outcome.stop = item.priority != 0;
    } else if (below->priority <= 4) {
        // A neighbour at 1 to 4 is matched, and later keys then order the two. For a higher
        // number, say 5, the item becomes 1, which settles the order by itself.
        take(below->priority);
    } else {
        take(1);
        outcome.stop = true;
    }
    return outcome;
}

bool TaskDropRules::dropItemByPriority(TaskEdits &edits, const List *list, JVItem &item,
                                       const JVItem *above, const JVItem *below,
                                       const QString &sectionKey)
{
    const PriorityOutcome outcome =
        priorityOutcome(primaryKeyOf(list), item, above, below, sectionKey);
    // Settling depends on stop alone, so it also happens when the priority itself needs no edit,
    // and it comes before the edit.
    if (outcome.stop)
        settle(item);
    if (outcome.priority)
        edits.changePriority(item, *outcome.priority);
    return outcome.stop;
}

// --- due date

qint64 TaskDropRules::dateValue(const JVItem &item)
{
    // Each kind of item is placed by a different date: calendar entries by their start, finished
    // tasks by completion, open tasks by when they are due. The callers treat 0 as no date.
    if (!item.isTask)
        return item.startDateInt;
    return item.isCompleted ? item.completionDateInt : item.dueDateInt;
}

TaskDropRules::DateSettings TaskDropRules::currentDateSettings()
{
    // Settings and today's date are read in one place, so dateOutcome depends on its arguments
    // alone.
    DateSettings settings;
    settings.timedFirst = JVUser::shared().boolValue(SettingsKey::timedFirst);
    const NewTaskDefaults defaults = NewTaskDefaults::read();
    settings.newTaskDueDays = defaults.dueDate;
    settings.newTaskDueTime = defaults.dueTime;
    settings.today = Clock::currentDateTime().date();
    return settings;
}

TaskDropRules::DateOutcome TaskDropRules::dateOutcome(const QString &primaryKey, const JVItem &item,
                                                      const DateDrop &drop,
                                                      const DateSettings &settings)
{
    DateOutcome outcome = placeOutcome(primaryKey, item, drop, settings);
    // An all-day item that already has a date stays on day starts whatever its neighbours gave: a
    // result of 15:20 becomes 00:00 of the same local day. An item without a date is exempt and
    // keeps the time found for it.
    if (outcome.change == DateOutcome::Change::Set && item.dueDateInt != 0 && item.isAllDay) {
        const QDateTime day = localTime(outcome.seconds).date().startOfDay();
        if (day.isValid())
            outcome.seconds = toReferenceSeconds(day);
    }
    return outcome;
}

TaskDropRules::DateOutcome TaskDropRules::placeOutcome(const QString &primaryKey,
                                                       const JVItem &item, const DateDrop &drop,
                                                       const DateSettings &settings)
{
    // Four cases follow: no neighbours, first, last, and between two. If a case calls neither set
    // nor clear, the item's date is left alone.
    const JVItem *const above = drop.above;
    const JVItem *const below = drop.below;
    const bool descending = drop.descending;
    const std::optional<QDateTime> &sectionDate = drop.sectionDate;
    using Change = DateOutcome::Change;
    DateOutcome outcome;
    const bool hasDue = item.dueDateInt != 0;
    // The item's own time; an undated item takes the time new tasks get, so that it never lands
    // on the time of the zero date.
    const std::optional<QTime> itemTime =
        hasDue ? std::optional<QTime>(localTime(item.dueDateInt).time()) : settings.newTaskDueTime;
    // An empty value, as plusTime gives for an invalid moment, leaves the outcome untouched.
    const auto set = [&](std::optional<qint64> seconds) {
        if (!seconds)
            return;
        outcome.change = Change::Set;
        outcome.seconds = *seconds;
    };
    // Clearing takes the due date, its alarm and its start; it is done only where the list is
    // ordered by date, and never to a repeating task, whose rule would go with its date.
    const auto clear = [&] {
        if (hasDue && isDateKey(primaryKey) && !item.hasRecurrenceRules)
            outcome.change = Change::Clear;
    };
    // Zero is tested first because it stands for no date, yet it would convert to a real day.
    const auto isToday = [&](qint64 seconds) {
        return seconds != 0 && localTime(seconds).date() == settings.today;
    };

    if (!above && !below) {
        // Alone in a section that has no date, there is nothing to take a date from.
        if (!sectionDate)
            return outcome;
        const qint64 base = toReferenceSeconds(*sectionDate);
        // An undated item gets the default time if new tasks are due the same day, otherwise the
        // bare section date. With a section at 3 May 00:00 and a default of 09:00, newTaskDueDays
        // 0 gives 3 May 09:00 and 1 gives 3 May 00:00. A dated item due at 18:00 goes to 3 May
        // 18:00.
        if (!hasDue)
            set(settings.newTaskDueDays == 0 ? plusTime(base, settings.newTaskDueTime) : base);
        else
            set(plusTime(base, itemTime));
        outcome.stop = outcome.change == Change::Set;
        return outcome;
    }

    // First in the section, so the item is fitted to the one below. If that one has no date, clear
    // applies under its own conditions.
    if (!above) {
        const qint64 value = dateValue(*below);
        if (value == 0) {
            clear();
            return outcome;
        }
        // Ascending, the neighbour's date is copied, except over an all-day task when timedFirst
        // is set: the item then takes that day with its own time and counts as a timed one, which
        // goes first.
        if (!descending) {
            if (!below->isTask)
                set(below->startDateInt);
            else if (below->isAllDay && settings.timedFirst)
                set(plusTime(value, itemTime));
            else
                set(value);
            return outcome;
        }
        // Descending, an undated item gets a date just when dateB is the primary key; under
        // another primary key it stays undated. For a dated item the timedFirst test is the
        // reverse of the ascending case.
        if (!hasDue) {
            if (primaryKey == QLatin1String("dateB"))
                set(below->isTask ? value : below->startDateInt);
        } else if (!below->isTask) {
            set(below->startDateInt);
        } else if (below->isAllDay && !settings.timedFirst) {
            set(plusTime(value, itemTime));
        } else {
            set(value);
        }
        return outcome;
    }

    // Last in the section, so the item is fitted to the one above.
    if (!below) {
        const qint64 value = dateValue(*above);
        if (value == 0) {
            clear();
            return outcome;
        }
        // Below a timed calendar entry that isn't due today, the item lands one minute beyond its
        // start: for 10:00 that is 10:01 ascending and 09:59 descending. An all-day entry gives
        // its start unchanged.
        if (hasDue) {
            if (above->isTask) {
                set(above->isAllDay && !settings.timedFirst ? plusTime(value, itemTime) : value);
            } else if (isToday(above->dueDateInt)) {
                set(descending ? above->startDateInt : above->dueDateInt);
            } else if (above->isAllDay) {
                set(above->startDateInt);
            } else {
                set(above->startDateInt + (descending ? -60 : 60));
            }
            return outcome;
        }
        // Ascending, an undated item takes a date when dateA is the primary key. Descending has no
        // such test, so there a date is set under a different primary key as well.
        if (!descending) {
            if (primaryKey != QLatin1String("dateA"))
                return outcome;
            if (!above->isTask)
                set(above->startDateInt + (above->isAllDay ? 0 : 60));
            else
                set(value);
            return outcome;
        }
        if (!above->isTask)
            set(above->startDateInt - (above->isAllDay ? 0 : 60));
        else if (above->isAllDay && settings.timedFirst)
            set(plusTime(value, itemTime));
        else
            set(value);
        return outcome;
    }

    const qint64 aboveValue = dateValue(*above);
    const qint64 belowValue = dateValue(*below);
    // Between two items, each pairing of dated and undated neighbours is settled before the two
    // dates are compared.
    if (aboveValue == 0 && belowValue == 0) {
        clear();
        return outcome;
    }
    // Where one neighbour has a date and the other none, an undated item fits beside the undated
    // one and stays as it is, while a dated item takes its date from the dated neighbour.
    if (aboveValue == 0) {
        if (hasDue)
            set(belowValue);
        return outcome;
    }
    if (belowValue == 0) {
        if (!hasDue)
            return outcome;
        if (above->isTask)
            set(aboveValue);
        else
            set(isToday(above->dueDateInt) ? above->dueDateInt : above->startDateInt + 60);
        return outcome;
    }
    // Equal dates are copied and the later keys order the items. After that a calendar entry below
    // gives its start, and one above a task leaves the date to that task.
    if (aboveValue == belowValue) {
        set(aboveValue);
    } else if (!below->isTask) {
        set(below->startDateInt);
    } else if (!above->isTask) {
        set(belowValue);
    } else if (!above->isAllDay && !below->isAllDay) {
        // Between two timed tasks the item takes the middle: 10:00 and 11:00 give 10:30. Using min
        // and max makes this work for both sort directions. The date alone then places the item,
        // so the walk stops.
        const qint64 earlier = std::min(aboveValue, belowValue);
        const qint64 later = std::max(aboveValue, belowValue);
        set(earlier + (later - earlier) / 2);
        outcome.stop = true;
    } else {
        set(aboveValue);
    }
    return outcome;
}

bool TaskDropRules::dropItemByDate(TaskEdits &edits, const List *list, JVItem &item,
                                   const DateDrop &drop)
{
    // The outcome is worked out before anything is written, since the edits below change the date
    // it is based on.
    const DateOutcome outcome = dateOutcome(primaryKeyOf(list), item, drop, currentDateSettings());
    if (outcome.stop)
        settle(item);
    switch (outcome.change) {
    case DateOutcome::Change::Keep:
        break;
    case DateOutcome::Change::Clear:
        edits.changeDueDate(item, std::nullopt, true, true);
        break;
    case DateOutcome::Change::Set:
        // A date equal to the present one causes no edit, though the item may have been settled
        // above.
        if (outcome.seconds != item.dueDateInt)
            edits.moveDueDate(item, fromReferenceSeconds(outcome.seconds));
        break;
    }
    return outcome.stop;
}

// --- list

QStringList TaskDropRules::listTitleOrder(const List &list)
{
    // An empty result makes each indexOf in dropItemByList -1, so no item counts as being in
    // place.
    if (!list.reminderCalendars)
        return {};
    JVDB &store = JVDB::shared();
    if (list.type == ListType::Single) {
        if (!list.identifier)
            return {};
        return {store.listTitleForIdentifier(*list.identifier)};
    }
    // An empty reminderCalendars stands for all lists, in the store's order.
    const QStringList identifiers =
        list.reminderCalendars->isEmpty() ? store.listOrder() : *list.reminderCalendars;
    QStringList titles;
    for (const QString &identifier : identifiers)
        titles.append(store.listTitleForIdentifier(identifier));
    return titles;
}

TaskDropRules::ListResult TaskDropRules::dropItemByList(TaskEdits &edits, const List *list,
                                                        JVItem &item, const JVItem *above,
                                                        const JVItem *below,
                                                        const QString &sectionKey)
{
    JVDB &store = JVDB::shared();
    const bool secondary = primaryKeyOf(list) != QLatin1String("listOrder");
    const bool listOff = Defaults::standard().boolForKey(settingsKeyName(SettingsKey::dndListOff));
    ListResult result;
    // With no neighbours the section title is looked up as a list title, which makes sense just
    // when listOrder is the primary key and the sections are lists. The dndListOff setting turns
    // this case off.
    if (!above && !below) {
        if (secondary || listOff)
            return result;
        const std::optional<calstore::Calendar> calendar =
            store.remindersCalendarWithTitle(sectionKey);
        if (!calendar)
            return result;
        settle(item);
        edits.changeList(item, *calendar);
        return {true, true};
    }
    // dndListOff blocks a secondary list key here, but a primary one still moves the item to its
    // neighbour's list.
    if (secondary && listOff)
        return result;
    const JVItem &reference = above ? *above : *below;
    if (secondary && list) {
        const QStringList order = listTitleOrder(*list);
        const qsizetype mine = order.indexOf(item.calendarTitle);
        const qsizetype up = above ? order.indexOf(above->calendarTitle) : -1;
        const qsizetype down = below ? order.indexOf(below->calendarTitle) : -1;
        bool inPlace = false;
        // With the order Home, Work, Errands, an item of Work between Home and Errands has 0 < 1 <
        // 2 and keeps its list, and the walk ends. A title missing from the order gives -1 and
        // fails the test. So does a neighbour of the same list, which leaves the ordering to later
        // keys.
        if (above && below)
            inPlace = mine >= 0 && up >= 0 && down >= 0 && up < mine && mine < down;
        else if (above)
            inPlace = mine >= 0 && up >= 0 && up < mine;
        else
            inPlace = mine >= 0 && down >= 0 && mine < down;
        if (inPlace) {
            settle(item);
            result.stop = true;
            return result;
        }
    }
    if (item.calendarJVIdentifier == reference.calendarJVIdentifier)
        return result;
    const std::optional<calstore::Calendar> calendar =
        store.calendarForListIdentifier(reference.calendarJVIdentifier);
    if (!calendar)
        return result;
    edits.changeList(item, *calendar);
    result.listChanged = true;
    return result;
}

// --- tags

QStringList TaskDropRules::tagOrder(const List *list)
{
    // The shown list's own tags come first if it has some; otherwise the general tag order
    // applies.
    if (list && list->tags && !list->tags->isEmpty())
        return *list->tags;
    return TagOrder::sortedTags();
}

bool TaskDropRules::haveSameTags(const List *list, const JVItem &a, const JVItem &b)
{
    if (!list)
        return false;
    // Tags outside the order aren't compared, so two items that differ in such a tag still count
    // as the same.
    for (const QString &tag : tagOrder(list)) {
        if (hasTagText(a, tag) != hasTagText(b, tag))
            return false;
    }
    return true;
}

bool TaskDropRules::dropItemByTag(const List *list, JVItem &item, const JVItem *above,
                                  const JVItem *below, const QString &sectionKey)
{
    const QStringList order = tagOrder(list);
    // This section clears the tags in the order, whichever key is primary, and leaves others in
    // the text. The walk goes on, as it can't place the item among other untagged ones.
    if (sectionKey == sectionText("No Tags")) {
        for (const QString &tag : order) {
            if (hasTagText(item, tag))
                removeTagText(item, tag);
        }
        return false;
    }
    // The section key lists its tags: for "b, c" an item tagged a and b loses a, keeps b and gets
    // c.
    if (primaryKeyOf(list) == QLatin1String("tag")) {
        // The other tags go first, so that the column's tags are appended at the end of the
        // text rather than leaving a gap where a tag was taken out before them.
        const QStringList sectionTags = sectionKey.split(QStringLiteral(", "), Qt::SkipEmptyParts);
        for (const QString &tag : order) {
            if (!sectionTags.contains(tag) && hasTagText(item, tag))
                removeTagText(item, tag);
        }
        for (const QString &tag : sectionTags) {
            if (!hasTagText(item, tag))
                addTagText(item, tag);
        }
        if (!above && !below) {
            settle(item);
            return true;
        }
        return false;
    }
    if (!above && !below)
        return false;
    // With tags as a secondary key the item is given the same tags, of those in the order, as the
    // neighbour above, or the one below if it is first.
    const JVItem &reference = above ? *above : *below;
    // Taken out first, then appended, as above.
    for (const QString &tag : order) {
        if (!hasTagText(reference, tag) && hasTagText(item, tag))
            removeTagText(item, tag);
    }
    for (const QString &tag : order) {
        if (hasTagText(reference, tag) && !hasTagText(item, tag))
            addTagText(item, tag);
    }
    return false;
}

// --- the walk and settling

TaskDropRules::WalkResult TaskDropRules::applySortKeys(TaskEdits &edits, const List &list,
                                                       JVItem &item, const SortKeyDrop &drop)
{
    const JVItem *const above = drop.above;
    const JVItem *const below = drop.below;
    const QString &sectionKey = drop.sectionKey;
    const std::optional<QDateTime> &sectionDate = drop.sectionDate;
    const std::function<void()> &manualSort = drop.manualSort;
    WalkResult result;
    // The keys run in the list's sort order until one of them fixes the place. All work on the
    // same item, so a later rule sees what an earlier one changed, and keys after the stop leave
    // their values alone.
    for (const QString &key : sortKeysForList(&list)) {
        bool stop = false;
        if (key == QLatin1String("priority")) {
            stop = dropItemByPriority(edits, &list, item, above, below, sectionKey);
        } else if (key == QLatin1String("listOrder")) {
            const ListResult listResult =
                dropItemByList(edits, &list, item, above, below, sectionKey);
            result.listChanged = listResult.listChanged;
            stop = listResult.stop;
        } else if (isDateKey(key)) {
            stop = dropItemByDate(edits, &list, item,
                                  {.above = above,
                                   .below = below,
                                   .descending = key == QLatin1String("dateB"),
                                   .sectionDate = sectionDate});
        } else if (key == QLatin1String("tag")) {
            stop = dropItemByTag(&list, item, above, below, sectionKey);
        } else if (key == QLatin1String("sort")) {
            // Manual order ends the walk even without a callback, so keys listed after it aren't
            // applied.
            if (manualSort)
                manualSort();
            stop = true;
        }
        if (stop) {
            // taken stays unset when every key let the walk go on, which tells the caller that no
            // single key fixed the place.
            result.taken = true;
            break;
        }
    }
    return result;
}

void TaskDropRules::settle(const JVItem &item)
{
    // The value is saved before the upload is asked for, so that the upload can include it.
    PerItemData::saveSort(item, -1);
    SyncWriterServices::shared().uploadTasks();
}

} // namespace jv
