// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardColumns.h"

#include "ComputeDates.h"
#include "ComputeServices.h"
#include "ComputeTypes.h"
#include "EventConditions.h"
#include "itemstore/SortDescriptors.h"
#include "itemstore/TagOrder.h"
#include "model/DateTexts.h"
#include "model/ItemStoreServices.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "model/ModelUtils.h"
#include "model/SettingsKeys.h"
#include "model/ViewKind.h"
#include "platform/DateFormatter.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <array>

namespace jv {

// --- BoardItems

QList<JVItem> BoardItems::toList() const
{
    // Without positions the column is the whole task array, so the return shares its storage and
    // copies no items.
    if (!m_positions)
        return m_tasks;
    QList<JVItem> items;
    items.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        items.append(at(i));
    return items;
}

QList<const JVItem *> BoardItems::refs() const
{
    QList<const JVItem *> refs;
    refs.reserve(size());
    // at() is const and hands out a reference into the shared arrays, so taking the address
    // neither copies an item nor detaches an array.
    for (qsizetype i = 0; i < size(); ++i)
        refs.append(&at(i));
    return refs;
}

QList<JVItem> &BoardItems::owned()
{
    // toList() reads the positions and both arrays, so it has to finish before they are cleared.
    // With 3 tasks and positions {4, 0}, the second event and the first task become a task array
    // of two. Positions are then dropped, because without them m_tasks is read whole and in order.
    if (m_positions) {
        m_tasks = toList();
        m_events = {};
        m_positions.reset();
    }
    // A column built from a whole list may still share storage with that list. Detaching gives the
    // caller a block of its own, so edits through the returned reference stay in this column.
    m_tasks.detach();
    return m_tasks;
}

BoardItems &BoardItems::operator<<(const JVItem &item)
{
    // The column becomes an owned list first, because a position can only name an item inside the
    // two source arrays and the new item may come from elsewhere.
    owned().append(item);
    return *this;
}

bool BoardItems::sharesArraysWith(const BoardItems &other) const
{
    // Positions may be mixed between two columns only if the same number means the same item in
    // both. That needs the same task count as well, since a position at or above it is read as an
    // event.
    return m_positions && other.m_positions && m_tasks.isSharedWith(other.m_tasks) &&
           m_tasks.size() == other.m_tasks.size() && m_events.isSharedWith(other.m_events) &&
           m_events.size() == other.m_events.size();
}

BoardItems BoardItems::joined(const QList<const BoardItems *> &columns)
{
    QList<const BoardItems *> shown;
    qsizetype total = 0;
    for (const BoardItems *column : columns) {
        // Empty columns are left out before the sources are compared. A default-built one has no
        // positions and would otherwise force the copying path for the rest.
        if (!column->isEmpty()) {
            shown.append(column);
            total += column->size();
        }
    }
    if (shown.isEmpty())
        return {};
    // One column is shared as it is.
    if (shown.size() == 1)
        return *shown.first();
    // The first column is compared with itself too, which fails when it has no positions. When
    // this holds, m_positions has a value in each shown column and can be dereferenced below.
    const bool oneSource =
        std::all_of(shown.cbegin(), shown.cend(), [first = shown.first()](const BoardItems *c) {
            return c->sharesArraysWith(*first);
        });
    if (oneSource) {
        QList<qsizetype> positions;
        positions.reserve(total);
        // The numbers need no shifting because the arrays are the same: {0, 2} and {1, 5} join to
        // {0, 2, 1, 5}. An item that stands in two columns appears twice in the result.
        for (const BoardItems *column : std::as_const(shown))
            positions += *column->m_positions;
        return BoardItems(shown.first()->m_tasks, shown.first()->m_events, std::move(positions));
    }
    // Columns from arrays of their own: copied into one block of the right size.
    QList<JVItem> items;
    items.reserve(total);
    for (const BoardItems *column : std::as_const(shown)) {
        for (const JVItem &item : *column)
            items.append(item);
    }
    return BoardItems(std::move(items));
}

bool BoardItems::sameItemsAs(const BoardItems &other) const
{
    // The task arrays must be the same storage, as equal copies are not looked into. The positions
    // are compared by value, so two columns computed separately over one list can still match.
    if (size() != other.size() || m_tasks.size() != other.m_tasks.size() ||
        !m_tasks.isSharedWith(other.m_tasks) || m_positions != other.m_positions ||
        m_events.size() != other.m_events.size())
        return false;
    if (m_events.isSharedWith(other.m_events))
        return true;
    // The events may sit in a newly built array, so they are compared by content. The whole event
    // array counts, not just the events this column points at: a changed event on another day of
    // the same board also gives false.
    for (qsizetype i = 0; i < m_events.size(); ++i) {
        if (!sameFields(m_events.at(i), other.m_events.at(i)))
            return false;
    }
    return true;
}

bool operator==(const BoardItems &a, const BoardItems &b)
{
    // The sizes are checked first because this form of std::equal reads as many items from `b` as
    // `a` has. How the items are held plays no part: an owned copy equals a column of positions
    // with the same items.
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
}

namespace {

using namespace ComputeDates;

// Bounds both the day setting and the fixed arrays of the date board, so the two cannot drift
// apart.
constexpr int kMaxDays = 10;

bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

// The day includes its start and excludes the next one, so a task completed exactly at midnight
// belongs to the day that begins then.
bool completedOn(const JVItem &item, qint64 dayStart, qint64 nextDay)
{
    return item.isCompleted && item.completionDateInt >= dayStart &&
           item.completionDateInt < nextDay;
}

// Open tasks that are not future occurrences, and with show completed the tasks completed
// today.
ItemRefs eligible(const QList<JVItem> &items, qint64 today, qint64 tomorrow, bool showCompleted)
{
    // The result points into `items`, which must stay alive and unmodified while the references
    // are in use.
    ItemRefs result;
    for (const JVItem &item : items) {
        if (item.isCompleted ? showCompleted && completedOn(item, today, tomorrow)
                             : !item.isFutureRecurring)
            result.append(&item);
    }
    return result;
}

ItemRefs sorted(const ItemRefs &items, const QList<SortDescriptor> &descriptors)
{
    // The sort yields positions into `items`, which are mapped back to pointers, so no task or
    // event is copied while sorting.
    const QList<qsizetype> positions = sortedPositions(items, descriptors);
    ItemRefs result;
    result.reserve(items.size());
    for (qsizetype position : positions)
        result.append(items.at(position));
    return result;
}

bool eventsLeadDayColumns(const List &list)
{
    if (!setting(SettingsKey::v3SeparateCalendarEvents))
        return false;
    // Only the leading sort key decides. With no keys, value(0) is an empty string that matches
    // neither branch below, and the tasks lead.
    const QString first = sortKeysForList(&list).value(0);
    // The list's own order counts only if it has sorts of its own; otherwise the user's general
    // setting applies.
    const qint64 order = list.sorts && !list.sorts->isEmpty()
                             ? list.sortOrder
                             : JVUser::shared().integer(SettingsKey::v3SortOrder);
    // Order 15 is where the two groups differ: with a leading date key the events come first, with
    // priority, list order or tag the tasks do.
    if (first == u"dateA" || first == u"dateB")
        return order == 11 || order == 15;
    if (first == u"priority" || first == u"listOrder" || first == u"tag")
        return order == 11;
    return false;
}

// The arrays a board's columns point into: the list's tasks and the events of its days.
class BoardSource
{
public:
    // Copying the QList shares its storage, so pointers taken from the caller's list also lie
    // inside m_tasks. This holds as long as neither list is modified, since a write would detach
    // it to another address.
    explicit BoardSource(const QList<JVItem> &tasks, QList<JVItem> events = {})
        : m_tasks(tasks)
        , m_events(std::move(events))
    {}

    // A const reference keeps callers from detaching the array, so the addresses they take match
    // the ones itemsOf computes with.
    const QList<JVItem> &events() const { return m_events; }

    // The referenced items (of the two arrays) as positions into them.
    BoardItems itemsOf(const ItemRefs &refs) const
    {
        // std::less orders pointers into different arrays consistently, which the plain < operator
        // does not guarantee.
        const std::less<const JVItem *> before;
        const JVItem *tasks = m_tasks.constData();
        const JVItem *tasksEnd = tasks + m_tasks.size();
        QList<qsizetype> positions;
        positions.reserve(refs.size());
        for (const JVItem *item : refs) {
            // A pointer inside the task array gives its index; whatever else comes in is taken for
            // an event and counted on after the tasks. With 3 tasks, the second event becomes
            // position 3 + 1 = 4. References to items outside both arrays must not be passed.
            if (!before(item, tasks) && before(item, tasksEnd))
                positions.append(item - tasks);
            else
                positions.append(m_tasks.size() + (item - m_events.constData()));
        }
        return BoardItems(m_tasks, m_events, std::move(positions));
    }

private:
    QList<JVItem> m_tasks;
    QList<JVItem> m_events;
};

void addColumn(QList<BoardColumn> &columns, bool hideEmpty, const QString &title,
               const std::optional<QString> &subtitle, const BoardSource &source,
               const ItemRefs &items)
{
    // With hideEmpty off an empty column is still added, so the board keeps its full set of
    // columns.
    if (hideEmpty && items.isEmpty())
        return;
    columns.append({title, subtitle, source.itemsOf(items)});
}

// Takes the tasks unfiltered, unlike the other boards, because a future occurrence is shown here
// if it falls on one of the day columns.
QList<BoardColumn> dateBoard(const QList<JVItem> &items, const List &list, bool showCompleted,
                             const QDateTime &today)
{
    // The preferences store 1 to 10; a value outside would leave the tasks due after tomorrow
    // without a column, so it is held to that range.
    const int dayCount =
        int(std::clamp<qint64>(JVUser::shared().integer(SettingsKey::boardDateDays), 1, kMaxDays));
    // One entry more than there can be columns: starts[k + 1] is the end of day k, and the tenth
    // day needs one too. They are filled regardless of dayCount, so tomorrow's start exists even
    // on a board of one day.
    std::array<QDateTime, kMaxDays + 1> days;
    std::array<qint64, kMaxDays + 1> starts;
    for (int k = 0; k <= kMaxDays; ++k) {
        days[k] = addDays(today, k);
        starts[k] = seconds(days[k]);
    }
    const qint64 todayStart = starts[0];
    const qint64 tomorrowStart = starts[1];

    // The columns refer to the items and, with the list's calendars shown, to the events of
    // the days, all of them in one array after the tasks.
    std::array<ItemRefs, kMaxDays> dayItems;
    ItemRefs later;
    ItemRefs undated;
    for (const JVItem &item : items) {
        // A completed task can only land in today's column, by its completion and not its due
        // date. The `continue` keeps the others out of the day, later and undated columns.
        if (item.isCompleted) {
            if (showCompleted && completedOn(item, todayStart, tomorrowStart))
                dayItems[0].append(&item);
            continue;
        }
        if (item.dueDateInt == 0) {
            undated.append(&item);
            continue;
        }
        // There is no lower bound, so overdue tasks are gathered under today.
        if (item.dueDateInt < tomorrowStart) {
            dayItems[0].append(&item);
            continue;
        }
        // Day 0 is dealt with above, so the search starts at 1. With dayCount 3, a task due in two
        // days goes to bucket 2, and one due in four days finds none and goes to `later`. A future
        // occurrence without a bucket is dropped. With dayCount 1 the loop does not run, and
        // tomorrow's tasks count as later.
        int bucket = -1;
        for (int k = 1; k < dayCount && bucket < 0; ++k) {
            if (item.dueDateInt >= starts[k] && item.dueDateInt < starts[k + 1])
                bucket = k;
        }
        if (bucket > 0)
            dayItems[bucket].append(&item);
        else if (!item.isFutureRecurring)
            later.append(&item);
    }

    QList<JVItem> events;
    // Each day's events as their first place in `events` and their count; none for a day the
    // list's calendars give no events for.
    std::array<std::optional<std::pair<qsizetype, qsizetype>>, kMaxDays> dayEvents;
    const bool showCalendars = list.showCalendars.value_or(false);
    if (showCalendars) {
        const bool showDeclined = setting(SettingsKey::showDeclinedEvents);
        const bool keepPast = showCompleted || setting(SettingsKey::v3AlwaysShowPastEvents);
        for (int k = 0; k < dayCount; ++k) {
            std::optional<QList<JVItem>> day =
                EventConditions::eventsForWindow(1, days[k], list, 0);
            // No list and an empty list are kept apart here, because the tasks of a day are sorted
            // further down only if it had a list.
            if (!day)
                continue;
            if (!showDeclined)
                day->removeIf([](const JVItem &event) { return event.isDeclinedEvent; });
            // Past events are removed from today's window alone, as the other days lie ahead. An
            // event whose dueDateInt equals the current second already counts as past.
            if (k == 0 && !keepPast && !day->isEmpty()) {
                const qint64 now = nowSeconds();
                day->removeIf([now](const JVItem &event) { return event.dueDateInt <= now; });
            }
            // Recorded as indices, not pointers, because appending a later day can move the array.
            // If day 0 has 3 events, day 1 gives no list and day 2 has 2, the entries are {0, 3},
            // none and {3, 2}.
            dayEvents[k] = std::pair(events.size(), day->size());
            events.append(std::move(*day));
        }
    }
    // From here on the event array no longer changes, so pointers into it may be taken. They have
    // to come from source.events(), as `events` was moved from.
    const BoardSource source(items, std::move(events));
    if (showCalendars) {
        const bool separate = setting(SettingsKey::v3SeparateCalendarEvents);
        const bool eventsFirst = eventsLeadDayColumns(list);
        const QList<SortDescriptor> descriptors = sortDescriptorsForList(&list);
        for (int k = 0; k < dayCount; ++k) {
            // Such a day keeps its tasks in the order they came in, without the sort below.
            if (!dayEvents[k])
                continue;
            const auto [first, count] = *dayEvents[k];
            ItemRefs eventRefs;
            eventRefs.reserve(count);
            for (qsizetype i = first; i < first + count; ++i)
                eventRefs.append(&source.events().at(i));
            // Tasks and events are sorted as one sequence, so they mix by the list's sort keys.
            if (!separate) {
                dayItems[k] = sorted(dayItems[k] + eventRefs, descriptors);
                continue;
            }
            // Sorted apart and then put end to end, so the sort keys apply within each group and
            // eventsFirst alone decides which group leads.
            const ItemRefs tasks = sorted(dayItems[k], descriptors);
            const ItemRefs sortedEvents = sorted(eventRefs, descriptors);
            dayItems[k] = eventsFirst ? sortedEvents + tasks : tasks + sortedEvents;
        }
    }

    const bool hideEmpty = setting(SettingsKey::boardDateHideEmpty);
    const DateFormatter &subtitle = JVFormatter::shared().todayOneLineDateFormatter();
    QList<BoardColumn> columns;
    addColumn(columns, hideEmpty, QCoreApplication::translate("SectionKeys", "Today"),
              subtitle.string(days[0]), source, dayItems[0]);
    if (dayCount >= 2)
        addColumn(columns, hideEmpty, QCoreApplication::translate("SectionKeys", "Tomorrow"),
                  subtitle.string(days[1]), source, dayItems[1]);
    // From the third day on the title is derived from the date; the first two have fixed words.
    for (int k = 2; k < dayCount; ++k)
        addColumn(columns, hideEmpty, relativeDateText(days[k]), subtitle.string(days[k]), source,
                  dayItems[k]);
    // The last two columns have no single day, hence no subtitle. They hold tasks only, in the
    // order these came in.
    addColumn(columns, hideEmpty, QCoreApplication::translate("SectionKeys", "Later"), std::nullopt,
              source, later);
    addColumn(columns, hideEmpty, QCoreApplication::translate("SectionKeys", "No Due Date"),
              std::nullopt, source, undated);
    return columns;
}

QList<BoardColumn> priorityBoard(const BoardSource &source, const ItemRefs &items)
{
    const QString high = QCoreApplication::translate("SectionKeys", "High Priority");
    const QString mid = QCoreApplication::translate("SectionKeys", "Mid Priority");
    const QString low = QCoreApplication::translate("SectionKeys", "Low Priority");
    const QString none = QCoreApplication::translate("SectionKeys", "No Priority");
    QHash<QString, ItemRefs> bands;
    for (const JVItem *item : items) {
        const int p = item->priority;
        // 0 is no priority, 5 is mid, 6 and above is low, and whatever remains is high: 3 goes to
        // high, 9 to low.
        bands[p == 0 ? none : p == 5 ? mid : p >= 6 ? low : high].append(item);
    }
    QStringList order;
    switch (JVUser::shared().integer(SettingsKey::boardPriorityType)) {
    case 1:
        order = {none, low, mid, high};
        break;
    case 2:
        order = {none, high, mid, low};
        break;
    // A setting other than 1 or 2 falls back to high first.
    default:
        order = {high, mid, low, none};
        break;
    }
    const bool hideEmpty = setting(SettingsKey::boardPriorityHideEmpty);
    QList<BoardColumn> columns;
    // value() gives an empty list for a band without tasks, so its column still appears unless
    // empty ones are hidden.
    for (const QString &title : std::as_const(order))
        addColumn(columns, hideEmpty, title, std::nullopt, source, bands.value(title));
    return columns;
}

QList<BoardColumn> listBoard(const BoardSource &source, const ItemRefs &items, const List &list)
{
    ComputeServices &services = ComputeServices::shared();
    const QStringList order = services.refreshListOrder();
    QStringList identifiers;
    // Without a selection the board shows the lists in their full order. An empty selection does
    // the same, except that a single list shows just itself.
    if (!list.reminderCalendars) {
        identifiers = order;
    } else if (list.reminderCalendars->isEmpty()) {
        if (list.type == ListType::Single && list.identifier)
            identifiers = {*list.identifier};
        else
            identifiers = order;
    } else {
        const QSet<QString> named(list.reminderCalendars->cbegin(), list.reminderCalendars->cend());
        for (const QString &identifier : order) {
            // The comparison covers both meanings of the selection. With order A, B and A named,
            // excludeLists off keeps A and on keeps B. Walking `order` gives the columns its
            // sequence and drops named lists that it does not contain.
            if (named.contains(identifier) != list.excludeLists)
                identifiers.append(identifier);
        }
    }
    // Tasks are grouped by list before the columns are chosen, so a task whose list is not among
    // `identifiers` appears in no column.
    QHash<QString, ItemRefs> byList;
    for (const JVItem *item : items)
        byList[item->calendarJVIdentifier].append(item);
    const bool hideEmpty = setting(SettingsKey::boardListHideEmpty);
    QList<BoardColumn> columns;
    for (const QString &identifier : std::as_const(identifiers)) {
        addColumn(columns, hideEmpty, services.listTitleForIdentifier(identifier), std::nullopt,
                  source, byList.value(identifier));
    }
    return columns;
}

QList<BoardColumn> tagBoard(const BoardSource &source, const ItemRefs &items, const List &list)
{
    const QStringList tags = TagOrder::tagsForList(&list);
    const bool readRemindersTags = setting(SettingsKey::readRemindersTags);
    const bool hideEmpty = setting(SettingsKey::boardTagHideEmpty);
    QList<BoardColumn> columns;
    // Remembers, over the passes for the different tags, which tasks found a column. A task with
    // two of the tags is added to both columns, so its place in `items` is marked instead of being
    // removed.
    QList<bool> tagged(items.size(), false);
    for (const QString &tag : tags) {
        ItemRefs holding;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (TagOrder::itemHasTag(*items.at(i), tag, readRemindersTags)) {
                holding.append(items.at(i));
                tagged[i] = true;
            }
        }
        addColumn(columns, hideEmpty, tag, std::nullopt, source, holding);
    }
    // Untagged here means that none of `tags` matched. A task carrying just a tag that tagsForList
    // did not return ends up here too.
    ItemRefs untagged;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!tagged.at(i))
            untagged.append(items.at(i));
    }
    // Checked here because this column may go to the front, while addColumn can only append.
    if (hideEmpty && untagged.isEmpty())
        return columns;
    BoardColumn noTags{QCoreApplication::translate("SectionKeys", "No Tags"), std::nullopt,
                       source.itemsOf(untagged)};
    if (setting(SettingsKey::boardNoTagsFirst))
        columns.prepend(std::move(noTags));
    else
        columns.append(std::move(noTags));
    return columns;
}

} // namespace

QList<BoardColumn> BoardColumns::boardColumns(const QList<JVItem> &items, const List &list,
                                              int view, bool showCompleted)
{
    ComputeServices &services = ComputeServices::shared();
    // The references collected below point into this list, so it has to stay unmodified until the
    // columns are built.
    const QList<JVItem> current = services.itemsWithPendingEdits(items, list);
    const std::optional<QDateTime> today = services.today();
    const ViewKind kind = viewKindFromCode(view);
    if (!today || !isBoardView(kind))
        return {};
    // Branches off before the filter below, which would remove future occurrences that the day
    // columns are meant to show.
    if (kind == ViewKind::BoardByDate)
        return dateBoard(current, list, showCompleted, *today);
    const ItemRefs shown =
        eligible(current, seconds(*today), seconds(addDays(*today, 1)), showCompleted);
    // Shares the storage of `current`, so the references in `shown` resolve to positions. The
    // returned columns hold the array as well and keep it alive after `current` is gone.
    const BoardSource source(current);
    switch (kind) {
    case ViewKind::BoardByPriority:
        return priorityBoard(source, shown);
    case ViewKind::BoardByList:
        return listBoard(source, shown, list);
    default:
        return tagBoard(source, shown, list);
    }
}

} // namespace jv
