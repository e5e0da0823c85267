// SPDX-License-Identifier: GPL-3.0-or-later

// Finding fetched objects and published tasks, and changing the published tasks in place.

#include "itemstore/JVDB.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DelayedPerform.h"

#include <QPointer>
#include <QThreadPool>

namespace jv {

namespace {

// Searches the published arrays from front to back and returns copies of what it finds, or nothing
// when no record fits; two further methods replace the published tasks and announce the change.
// Dates are compared as reference seconds, with an absent or invalid date counting as 0.
// removeItem does its work within the call, while upsertItem builds the new array on a pool thread
// and publishes it from the main queue. Both store the result through setTasksArray, whose
// generation count tells upsertItem whether another array was set in the meantime.
qint64 wholeSeconds(const std::optional<QDateTime> &date)
{
    return date && date->isValid() ? toReferenceSeconds(*date) : 0;
}

// `items` with `item` in place of the items of its identifier, or appended.
ItemArray withItem(ItemArray items, const JVItem &item)
{
    // Positions are collected first so that no element is written while the loop still walks the
    // array. An identifier listed twice gives two positions, and both get the new item.
    QList<qsizetype> positions;
    qsizetype position = 0;
    for (const JVItem &existing : std::as_const(items)) {
        if (existing.identifier == item.identifier)
            positions.append(position);
        ++position;
    }
    // Only the chunks that hold the item are copied.
    for (const qsizetype at : std::as_const(positions))
        items[at] = item;
    if (positions.isEmpty())
        items.append(item);
    return items;
}

} // namespace

std::optional<calstore::Reminder>
JVDB::reminderWithExternalIdentifier(const QString &identifier) const
{
    for (const calstore::Reminder &reminder : m_published.remindersArray) {
        // Reminders without an external identifier are passed over, so asking for an empty one
        // finds nothing.
        if (!reminder.calendarItemExternalIdentifier.isEmpty() &&
            reminder.calendarItemExternalIdentifier == identifier)
            return reminder;
    }
    return std::nullopt;
}

std::optional<calstore::Reminder>
JVDB::reminderWithTitleAndCreationDate(const QString &title, qint64 creationSeconds) const
{
    const QString wanted = title.toLower();
    for (const calstore::Reminder &reminder : m_published.remindersArray) {
        if (reminder.title.isEmpty() || reminder.title.toLower() != wanted)
            continue;
        // A reminder without a valid creation date matches only a request for 0 seconds.
        if (reminder.creationDate && reminder.creationDate->isValid()) {
            if (wholeSeconds(reminder.creationDate) == creationSeconds)
                return reminder;
        } else if (creationSeconds == 0) {
            return reminder;
        }
    }
    return std::nullopt;
}

std::optional<calstore::Event> JVDB::eventWithIdentifier(const QString &identifier) const
{
    for (const calstore::Event &event : m_published.calendarEventsArray) {
        if (event.calendarItemIdentifier == identifier)
            return event;
    }
    return std::nullopt;
}

std::optional<calstore::Event> JVDB::eventOccurrenceForItem(const QString &identifier,
                                                            const JVItem *item) const
{
    // The -1 is never compared: without an item, the first event with the identifier is returned
    // before any start is looked at.
    const qint64 wantedStart = item ? item->startDateInt : -1;
    for (const calstore::Event &event : m_published.calendarEventsArray) {
        if (event.calendarItemIdentifier != identifier)
            continue;
        // Occurrences of a repeating event share one identifier, so only they need their start
        // compared. A single event is returned even when its start differs from the item's.
        if (!event.hasRecurrenceRules() || !item)
            return event;
        if (event.startDate.isValid()) {
            if (toReferenceSeconds(event.startDate) == wantedStart)
                return event;
        } else if (wantedStart == 0) {
            return event;
        }
    }
    return std::nullopt;
}

std::optional<JVItem> JVDB::taskWithTitle(const QString &title) const
{
    const QString wanted = title.toLower();
    const JVItem *best = nullptr;
    for (const JVItem &item : m_published.tasksArray) {
        if (item.title.toLower() != wanted)
            continue;
        if (!best) {
            best = &item;
            continue;
        }
        // An open task beats a completed one. Among open tasks the earliest due date wins, and 0
        // means no due date and ranks last: dues of 0, 500 and 300 lead to 500, then 300. Among
        // completed tasks the latest completion wins; ties keep the task met first.
        if (best->isCompleted != item.isCompleted) {
            if (!item.isCompleted)
                best = &item;
        } else if (!item.isCompleted) {
            if (item.dueDateInt != 0 &&
                (best->dueDateInt == 0 || item.dueDateInt < best->dueDateInt))
                best = &item;
        } else if (item.completionDateInt > best->completionDateInt) {
            best = &item;
        }
    }
    return best ? std::optional<JVItem>(*best) : std::nullopt;
}

std::optional<JVItem> JVDB::recentlyCompletedTaskWithTitle(const QString &title) const
{
    const JVItem *best = nullptr;
    for (const JVItem &item : m_published.tasksArray) {
        // The title must match exactly here, including case, unlike in taskWithTitle.
        if (item.title != title)
            continue;
        if (!best) {
            best = &item;
            continue;
        }
        // The preference is the reverse of taskWithTitle: a completed task replaces an open one.
        if (best->isCompleted != item.isCompleted) {
            if (item.isCompleted)
                best = &item;
        } else if (item.isCompleted && item.completionDateInt > best->completionDateInt) {
            best = &item;
        }
    }
    if (!best)
        return std::nullopt;
    // Only the winner is tested, since no other completed task of this title was completed later.
    // With the clock at 10000 the limit is 6400: a completion at 6400 is returned, one at 6399 is
    // not.
    const qint64 hourAgo = toReferenceSeconds(Clock::currentDateTime()) - 3600;
    if (best->completionDateInt >= hourAgo)
        return *best;
    return std::nullopt;
}

void JVDB::removeItem(const JVItem &item)
{
    const qint64 future = JVUser::shared().integer(SettingsKey::recurringTasksFuture);
    const bool withOccurrences = future >= 0 && item.hasRecurrenceRules;
    QList<JVItem> remaining;
    remaining.reserve(m_published.tasksArray.size());
    for (const JVItem &task : std::as_const(m_published.tasksArray)) {
        // A future occurrence carries its reminder's identifier as its external identifier, so
        // removing a repeating task takes its occurrences along through that field.
        const bool goes =
            withOccurrences
                ? (!task.isFutureRecurring && task.identifier == item.identifier) ||
                      (task.isFutureRecurring && task.externalIdentifier == item.identifier)
                : task.identifier == item.identifier;
        if (!goes)
            remaining.append(task);
    }
    // Nothing matched, so the published array stays and no notice is sent.
    if (remaining.size() == m_published.tasksArray.size())
        return;
    // The tasks kept per list are dropped before the recount, and the new array is in place before
    // the notices go out, so that listeners read the new state.
    m_published.tasksInList.clear();
    refreshAllListCounts(remaining);
    setTasksArray(remaining);
    postTasksPublished();
    postListsRefreshed();
}

void JVDB::upsertItem(const JVItem &item)
{
    QPointer<JVDB> self(this);
    // An equal count later means that no setTasksArray ran since the copy was taken. If it was 7
    // here and a refresh makes it 8, the array built from the copy is dropped.
    const quint64 generation = m_tasksGeneration;
    QThreadPool::globalInstance()->start([self, item, tasks = m_published.tasksArray, generation] {
        ItemArray updated = withItem(tasks, item);
        MainQueue::async([self, item, generation, updated = std::move(updated)] {
            if (!self)
                return;
            // A publication since the copy was taken stays: the item goes into it instead.
            const ItemArray tasks = self->m_tasksGeneration == generation
                                        ? updated
                                        : withItem(self->tasksArray(), item);
            self->setTasksArray(tasks);
            self->clearListCache();
            self->refreshAllListCounts(tasks);
            self->postListsRefreshed();
            self->postTasksPublished();
        });
    });
}

} // namespace jv
