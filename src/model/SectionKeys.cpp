// SPDX-License-Identifier: GPL-3.0-or-later

#include "SectionKeys.h"

#include "DateTexts.h"
#include "ItemStoreServices.h"
#include "ItemTags.h"
#include "JVItem.h"
#include "JVUser.h"
#include "List.h"
#include "ModelUtils.h"
#include "SettingsKeys.h"
#include "ViewKind.h"
#include "platform/DateConversion.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Decides under which section heading a task or event is listed. The public functions reduce a
// stored record, a reminder or a calendar event to a small bundle of parts, and eventKey or
// taskKey picks the kind of heading from the first sort key of the list. The dateSectionKey
// overloads skip that choice and group by date or the fixed event heading. Headings are translated
// text, and only those for a day also carry a date. The user settings, today's date and the tag
// order come from shared objects, so a key can change when those do.
enum class SortKind { Date, Priority, ListOrder, Tag, Other };

// Only the first sort key shapes the sections; later keys play no part. Both date sorts count as
// one kind, and an empty list of keys ends as Other, for which taskKey gives no section.
SortKind firstSortKind(const List *list)
{
    const QStringList keys = sortKeysForList(list);
    const QString first = keys.isEmpty() ? QString() : keys.first();
    if (first == QLatin1String("dateA") || first == QLatin1String("dateB"))
        return SortKind::Date;
    if (first == QLatin1String("priority"))
        return SortKind::Priority;
    if (first == QLatin1String("listOrder"))
        return SortKind::ListOrder;
    if (first == QLatin1String("tag"))
        return SortKind::Tag;
    return SortKind::Other;
}

bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

// The date travels with the text so that a day section can be handled by its date; headings such
// as "Overdue" leave it empty.
SectionKey dateKey(const QDateTime &date)
{
    return {oneLineDateString(date), date};
}

SectionKey noDueDate()
{
    return {QCoreApplication::translate("SectionKeys", "No Due Date"), std::nullopt};
}

// The moment before which an open task counts as overdue. It depends on the view: week and month
// views use the start of their period, so earlier days of the period keep their own sections.
std::optional<QDateTime> overdueAnchor(int currentView)
{
    const ItemStoreServices &state = ItemStoreServices::shared();
    switch (viewKindFromCode(currentView)) {
    case ViewKind::Week:
        return state.startingDateThisWeek();
    case ViewKind::Month:
        return state.startingDateThisMonthNextConsidered();
    default:
        return state.today();
    }
}

// Example: today is 10 June and the week view's anchor is 8 June. A task due 9 June keeps its date
// section there, but in the list view, where the anchor is today, it falls under "Overdue".
SectionKey openTaskKey(const std::optional<QDateTime> &due, int currentView)
{
    if (!due || !due->isValid())
        return noDueDate();
    const std::optional<QDateTime> anchor = overdueAnchor(currentView);
    // The comparison is strict, so a task due exactly at the anchor is not overdue. Without an
    // anchor, or with the setting off, late tasks stay under their own date.
    if (anchor && setting(SettingsKey::v3OverdueNow) && *anchor > *due)
        return {QCoreApplication::translate("SectionKeys", "Overdue"), std::nullopt};
    return dateKey(*due);
}

// A completed store reminder without a completion date has no date section. A record always has
// one: its 0 stands for the reference date itself (see `recordCompletionDate`).
SectionKey completedTaskKey(const std::optional<QDateTime> &completion)
{
    if (!completion || !completion->isValid())
        return noDueDate();
    return dateKey(*completion);
}

std::optional<QDateTime> recordDate(qint64 seconds)
{
    // For due dates 0 means none, whereas recordCompletionDate treats 0 as a real moment. The two
    // must not be swapped.
    if (seconds == 0)
        return std::nullopt;
    return fromReferenceSeconds(seconds);
}

// The completion date of a completed record as its date section reads it: seconds since the
// reference date, 0 included, so a task another program marked completed without saying when
// sits under the reference date's day rather than among the tasks without a due date.
QDateTime recordCompletionDate(qint64 seconds)
{
    // Adding the constant moves the count from the reference date to the Unix epoch: 0 gives the
    // reference date and 86400 one day later. The local time zone then decides which day the task
    // falls on.
    return QDateTime::fromSecsSinceEpoch(seconds + kReferenceDateUnixSeconds).toLocalTime();
}

QString priorityKey(int priority)
{
    // The order of the tests forms the ranges: 0 and below is none, 1 to 4 high, 5 mid, 6 and
    // above low. A smaller positive number means a higher priority, as in iCalendar.
    if (priority <= 0)
        return QCoreApplication::translate("SectionKeys", "No Priority");
    if (priority <= 4)
        return QCoreApplication::translate("SectionKeys", "High Priority");
    if (priority == 5)
        return QCoreApplication::translate("SectionKeys", "Mid Priority");
    return QCoreApplication::translate("SectionKeys", "Low Priority");
}

// The tags the item holds, in the order of the list's tags (or the user's tag order).
template<typename HasTag>
QString tagKey(const List *list, HasTag hasTag)
{
    // A list with tags of its own replaces the user's tag order completely; the two are not
    // merged. An item whose tags are all outside the chosen list ends under "No Tags".
    QStringList tags;
    if (list && list->tags && !list->tags->isEmpty())
        tags = *list->tags;
    else
        tags = ItemStoreServices::shared().sortedTags();
    QStringList matching;
    // Walking the ordered tags, not the item's own, gives items with the same tags the same
    // heading. With the order a, b, c, an item holding c and a gets "a, c".
    for (const QString &tag : tags) {
        if (hasTag(tag))
            matching.append(tag);
    }
    if (matching.isEmpty())
        return QCoreApplication::translate("SectionKeys", "No Tags");
    return matching.join(QStringLiteral(", "));
}

// An event that began before today and still runs shows under today in the list and day views
// while they show today.
SectionKey eventDateKey(const QDateTime &start, const QDateTime &end, int currentView,
                        const std::optional<QDateTime> &currentDate)
{
    const std::optional<QDateTime> today = ItemStoreServices::shared().today();
    const ViewKind kind = viewKindFromCode(currentView);
    // An event from 8 to 12 June seen on 10 June goes under 10 June; in other views, or when
    // another date is shown, it goes under 8 June. Both ends count, so an event ending exactly at
    // today's value still qualifies.
    if ((kind == ViewKind::List || kind == ViewKind::Day) && currentDate && today &&
        *currentDate == *today && start <= *today && *today <= end)
        return dateKey(*today);
    return dateKey(start);
}

// What the section key of an event is made of: its start and end, the list and view shown (and
// the date shown), and whether the event holds a tag.
template<typename HasTag>
struct EventKeyParts
{
    // Several members are references, some to temporaries made in the call, as in sectionKey for a
    // JVItem. The object is meant for that one call and must not be stored. Designated
    // initialisers follow the declaration order, so moving a member means changing the callers
    // too.
    const QDateTime &start;
    const QDateTime &end;
    const List *list = nullptr;
    int currentView = 0;
    const std::optional<QDateTime> &currentDate;
    const HasTag &hasTag;
};

template<typename HasTag>
std::optional<SectionKey> eventKey(const EventKeyParts<HasTag> &event)
{
    const List *list = event.list;
    // Built up front because it is both the answer when events are kept apart and the fallback for
    // sorts that say nothing about events.
    const SectionKey events{QCoreApplication::translate("SectionKeys", "Calendar Events"),
                            std::nullopt};
    // This setting overrides the list's sorting, so tags and dates are not looked at while it is
    // on.
    if (setting(SettingsKey::v3SeparateCalendarEvents))
        return events;
    switch (firstSortKind(list)) {
    case SortKind::Tag:
        return SectionKey{tagKey(list, event.hasTag), std::nullopt};
    case SortKind::Date:
        return eventDateKey(event.start, event.end, event.currentView, event.currentDate);
    default:
        return events;
    }
}

// What the section key of a task is made of. `due` and `completion` give the dates only when
// asked: the conversion to local time is the costly part of a key, and only the date sections
// need it.
template<typename Due, typename Completion, typename HasTag>
struct TaskKeyParts
{
    bool completed = false;
    // A callable, not a date. It is held by reference like the other parts, so it has to live
    // until taskKey returns.
    const Due &due;
    const Completion &completion;
    int priority = 0;
    const QString &listTitle;
    const List *list = nullptr;
    int currentView = 0;
    const HasTag &hasTag;
};

template<typename Due, typename Completion, typename HasTag>
std::optional<SectionKey> taskKey(const TaskKeyParts<Due, Completion, HasTag> &task)
{
    // There is no default label, so a compiler can warn when a new SortKind is not handled here.
    switch (firstSortKind(task.list)) {
    case SortKind::Priority:
        return SectionKey{priorityKey(task.priority), std::nullopt};
    case SortKind::ListOrder:
        return SectionKey{task.listTitle, std::nullopt};
    case SortKind::Tag:
        return SectionKey{tagKey(task.list, task.hasTag), std::nullopt};
    case SortKind::Date:
        // Just one of the two callables runs: a completed task is filed by when it was done, an
        // open one by when it is due, and the overdue test never touches completed tasks.
        return task.completed ? completedTaskKey(task.completion())
                              : openTaskKey(task.due(), task.currentView);
    case SortKind::Other:
        break;
    }
    return std::nullopt;
}

std::optional<QDateTime> dueDate(const calstore::Reminder &reminder)
{
    if (!reminder.dueDateComponents)
        return std::nullopt;
    // Components may fail to form a date; such a reminder is treated as having none and ends under
    // "No Due Date".
    const QDateTime due = reminder.dueDateComponents->toDateTime();
    return due.isValid() ? std::optional<QDateTime>(due) : std::nullopt;
}

} // namespace

QString dateSectionKey(const JVItem &item, int currentView)
{
    if (!item.isTask)
        return QCoreApplication::translate("SectionKeys", "Calendar Events");
    if (!item.isCompleted)
        return openTaskKey(recordDate(item.dueDateInt), currentView).key;
    // Goes straight to dateKey, because a record's completion date is always present, even for 0.
    return dateKey(recordCompletionDate(item.completionDateInt)).key;
}

std::optional<SectionKey> sectionKey(const JVItem &item, const List *list, int currentView,
                                     const std::optional<QDateTime> &currentDate)
{
    // A record without a calendar identifier gets no section at all, matching the null calendar
    // checks of the overloads below.
    if (item.calendarJVIdentifier.isEmpty())
        return std::nullopt;
    const auto hasTag = [&item](const QString &tag) { return hasTagText(item, tag); };
    if (!item.isTask) {
        // For an event, dueDateInt holds the end. Both dates are converted on the spot, while the
        // task branch below passes lambdas that convert only on demand.
        return eventKey(EventKeyParts{.start = fromReferenceSeconds(item.startDateInt),
                                      .end = fromReferenceSeconds(item.dueDateInt),
                                      .list = list,
                                      .currentView = currentView,
                                      .currentDate = currentDate,
                                      .hasTag = hasTag});
    }
    return taskKey(
        TaskKeyParts{.completed = item.isCompleted,
                     .due = [&item] { return recordDate(item.dueDateInt); },
                     .completion = [&item] { return recordCompletionDate(item.completionDateInt); },
                     .priority = item.priority,
                     .listTitle = item.calendarTitle,
                     .list = list,
                     .currentView = currentView,
                     .hasTag = hasTag});
}

// Unlike a record, a completed reminder may lack a completion date; completedTaskKey then gives
// "No Due Date".
QString dateSectionKey(const calstore::Reminder &reminder, int currentView)
{
    if (reminder.isCompleted)
        return completedTaskKey(reminder.completionDate).key;
    return openTaskKey(dueDate(reminder), currentView).key;
}

// Takes the unnamed view argument only so that events can be called in the same way as reminders
// and records.
QString dateSectionKey(const calstore::Event &, int)
{
    return QCoreApplication::translate("SectionKeys", "Calendar Events");
}

std::optional<QString> sectionKey(const calstore::Reminder &reminder,
                                  const calstore::Calendar *calendar, const List *list,
                                  int currentView, const std::optional<QDateTime> &currentDate)
{
    // Tasks are not placed by the date shown; the parameter keeps this signature in line with the
    // event overload.
    Q_UNUSED(currentDate);
    // The calendar's title is read below for list order sections, so this check must come first.
    if (!calendar)
        return std::nullopt;
    const auto hasTag = [&reminder](const QString &tag) { return hasTagText(reminder, tag); };
    const auto key =
        taskKey(TaskKeyParts{.completed = reminder.isCompleted,
                             .due = [&reminder] { return dueDate(reminder); },
                             .completion = [&reminder] { return reminder.completionDate; },
                             .priority = reminder.priority,
                             .listTitle = calendar->title,
                             .list = list,
                             .currentView = currentView,
                             .hasTag = hasTag});
    // Only the text is handed on; the date that a day section carries is dropped here, unlike in
    // the JVItem overload.
    return key ? std::optional<QString>(key->key) : std::nullopt;
}

std::optional<QString> sectionKey(const calstore::Event &event, const calstore::Calendar *calendar,
                                  const List *list, int currentView,
                                  const std::optional<QDateTime> &currentDate)
{
    // The calendar only has to exist: nothing is read from it, as event headings do not use the
    // list title.
    if (!calendar)
        return std::nullopt;
    const auto hasTag = [&event](const QString &tag) { return hasTagText(event, tag); };
    const auto key = eventKey(EventKeyParts{.start = event.startDate,
                                            .end = event.endDate,
                                            .list = list,
                                            .currentView = currentView,
                                            .currentDate = currentDate,
                                            .hasTag = hasTag});
    return key ? std::optional<QString>(key->key) : std::nullopt;
}

} // namespace jv
