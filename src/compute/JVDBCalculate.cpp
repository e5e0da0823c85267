// SPDX-License-Identifier: GPL-3.0-or-later

#include "JVDBCalculate.h"

#include "ComputeDates.h"
#include "ComputeServices.h"
#include "DateSections.h"
#include "EventConditions.h"
#include "JVMainEx.h"
#include "KeySections.h"
#include "ListFilter.h"
#include "itemstore/ListComputationServices.h"
#include "itemstore/SortDescriptors.h"
#include "model/DateArithmetic.h"
#include "model/ItemStoreServices.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "model/SettingsKeys.h"
#include "model/ViewKind.h"

#include <QHash>

namespace jv {

namespace {

using namespace ComputeDates;

bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

// The tasks a view shows for its period and its counts.
struct TaskSelection
{
    // Pointers into the item list given to the selecting function; that list must stay alive and
    // unmodified while they are used.
    ItemRefs tasks;
    ItemRefs completed; // the list view's completed tasks when they follow the open ones
    int tasksCount = 0;
    int completedCount = 0;
    bool includeToday = false;
    // The list rules, and a date view of the current period, hide the events that are over.
    bool currentPeriod = false;
};

// Completed tasks are counted even when they aren't shown. With three open tasks, one of them
// future recurring, and two completed ones while showCompleted is false, `tasks` holds three,
// tasksCount is 2 and completedCount is 2.
TaskSelection listSelection(const QList<JVItem> &items, int view, bool showCompleted)
{
    TaskSelection s;
    s.currentPeriod = true;
    // Only the list view sets completed tasks apart; elsewhere they stay mixed with the open ones
    // in item order.
    const bool separate = showCompleted && viewKindFromCode(view) == ViewKind::List &&
                          setting(SettingsKey::separateCompleted);
    s.tasks.reserve(items.size());
    for (const JVItem &item : items) {
        if (item.isCompleted) {
            ++s.completedCount;
            if (separate)
                s.completed.append(&item);
            else if (showCompleted)
                s.tasks.append(&item);
            continue;
        }
        s.tasks.append(&item);
        // Future recurrences are shown but left out of the count.
        if (!item.isFutureRecurring)
            ++s.tasksCount;
    }
    return s;
}

// Whether a date lies in the shown period, with the week and month starts of each day looked
// up once per computation (items share few days).
class PeriodTest
{
public:
    // `date` has to be the start of the shown period, because contains compares it with the start
    // of the period an item's date belongs to.
    PeriodTest(ViewKind view, const QDateTime &date, bool fiveWeeks)
        : m_view(view)
        , m_date(date)
        , m_fiveWeeks(fiveWeeks)
    {}

    // The start of the period x belongs to: the day itself, its week or its month.
    std::optional<QDateTime> periodStart(const QDateTime &x)
    {
        // The day view needs no lookup: the date goes back with its time, and sameDay does the
        // comparison.
        if (m_view == ViewKind::Day)
            return x;
        const QDate day = x.toLocalTime().date();
        auto it = m_starts.constFind(day);
        if (it != m_starts.cend())
            return *it;
        ComputeServices &services = ComputeServices::shared();
        // The month lookup is reached only without the five weeks setting, as contains and
        // dateSelection both handle five weeks by counting days.
        const std::optional<QDateTime> start = m_view == ViewKind::Week
                                                   ? services.weekStartDate(x, true)
                                                   : services.monthStartDate(x, false);
        // The start depends on the day alone (a date on the first weekday keeps its time, but
        // the same-day test below looks at the day only).
        m_starts.insert(day, start);
        return start;
    }

    bool contains(const QDateTime &x)
    {
        if (m_view == ViewKind::Month && m_fiveWeeks) {
            // Five weeks are 35 days counted from m_date, which is day 0; day 34 is the last one
            // inside.
            const qint64 days = daysBetween(m_date, x);
            return days >= 0 && days <= 34;
        }
        const std::optional<QDateTime> start = periodStart(x);
        // A date whose period start is unknown counts as outside.
        return start && sameDay(*start, m_date);
    }

private:
    ViewKind m_view;
    QDateTime m_date;
    bool m_fiveWeeks;
    QHash<QDate, std::optional<QDateTime>> m_starts;
};

// Sorts the tasks by one of three rule sets, depending on whether the shown period is the current
// one, a past one or a later one. While today or the start of the current period is unknown, the
// selection stays empty with zero counts.
TaskSelection dateSelection(const QList<JVItem> &items, const List &list,
                            const ViewSectionOptions &options)
{
    const int view = options.view;
    const QDateTime &date = options.date;
    const bool showCompleted = options.showCompleted;
    const int moreDays = options.moreDays;
    TaskSelection s;
    ComputeServices &services = ComputeServices::shared();
    const std::optional<QDateTime> today = services.today();
    const bool fiveWeeks = setting(SettingsKey::next5Weeks);
    if (!today)
        return s;
    const ViewKind kind = viewKindFromCode(view);
    std::optional<QDateTime> currentStart;
    QDateTime end;
    switch (kind) {
    case ViewKind::Day:
        currentStart = today;
        // A negative moreDays is treated as 0; 2 puts the end three days after `date`.
        end = addDays(date, std::max(moreDays, 0) + 1);
        break;
    case ViewKind::Week:
        currentStart = services.weekStartDate(*today, true);
        end = addDays(date, 7);
        break;
    default:
        currentStart = services.monthStartDate(*today, fiveWeeks);
        end = fiveWeeks ? addDays(date, 35) : addMonths(date, 1);
        break;
    }
    if (!currentStart)
        return s;
    // The end is exclusive: a task due exactly then belongs to the next period.
    const qint64 endSeconds = seconds(end);
    PeriodTest period(kind, date, fiveWeeks);
    const bool overdueNow = setting(SettingsKey::v3OverdueNow);

    // The test is for exact equality, so `date` must be the very start of the period. A later time
    // on the same day would fall through to the rules for later periods.
    if (date == *currentStart) {
        s.includeToday = true;
        s.currentPeriod = true;
        const bool useStart = setting(SettingsKey::v3UseStartDate);
        // hideUndatedTasks holds the codes of the views that hide undated tasks; when it is unset,
        // they are shown.
        const bool showUndated = !list.hideUndatedTasks || !list.hideUndatedTasks->contains(view);
        const qint64 dateSeconds = seconds(date);
        for (const JVItem &item : items) {
            if (item.isCompleted) {
                // The completion date decides here, not the due date, and the count rises even if
                // the task itself isn't shown.
                if (period.contains(dateOf(item.completionDateInt))) {
                    ++s.completedCount;
                    if (showCompleted)
                        s.tasks.append(&item);
                }
                continue;
            }
            // A due date of 0 means none. It must be handled before the comparisons below, where 0
            // would pass as long overdue.
            if (item.dueDateInt == 0) {
                if (showUndated) {
                    s.tasks.append(&item);
                    ++s.tasksCount;
                }
                continue;
            }
            const qint64 due = item.dueDateInt;
            // A start equal to the due date adds no span, so such a task is judged by its due date
            // alone.
            const bool hasStart = useStart && item.startDateInt != 0 && item.startDateInt != due;
            bool shown = false;
            // Take a week from the 6th up to the 13th. A task due on the 2nd appears only with
            // v3OverdueNow. One starting on the 10th and due on the 20th appears either way if
            // start dates are used, as it begins before the end and isn't due before the 6th.
            if (overdueNow)
                shown = due < endSeconds || (hasStart && item.startDateInt < endSeconds);
            else
                shown = period.contains(dateOf(due)) ||
                        (hasStart && item.startDateInt < endSeconds && due >= dateSeconds);
            if (shown) {
                s.tasks.append(&item);
                ++s.tasksCount;
            }
        }
        return s;
    }

    // In a past period completed tasks are shown whatever showCompleted says. Open ones appear
    // only without v3OverdueNow, since that setting gathers them in the current period. Undated
    // open tasks are left out.
    if (date < *currentStart) {
        for (const JVItem &item : items) {
            if (item.isCompleted) {
                if (period.contains(dateOf(item.completionDateInt))) {
                    s.tasks.append(&item);
                    ++s.completedCount;
                }
            } else if (!overdueNow && item.dueDateInt != 0 &&
                       period.contains(dateOf(item.dueDateInt))) {
                s.tasks.append(&item);
                ++s.tasksCount;
            }
        }
        return s;
    }

    const bool useStart = setting(SettingsKey::v3UseStartDate);
    for (const JVItem &item : items) {
        // Later periods hold neither completed nor undated tasks, so completedCount stays 0.
        if (item.isCompleted || item.dueDateInt == 0)
            continue;
        const QDateTime due = dateOf(item.dueDateInt);
        bool shown = period.contains(due);
        if (!shown && useStart && item.startDateInt != 0 && item.startDateInt != item.dueDateInt) {
            const QDateTime start = dateOf(item.startDateInt);
            if (kind == ViewKind::Month && fiveWeeks) {
                const qint64 d = daysBetween(date, due);
                const qint64 st = daysBetween(date, start);
                // A due date on days 0 to 34 has already matched above. What remains is a start
                // inside the window, or a span across all of it, such as start day -3 and due day
                // 40.
                shown = (st >= 0 && st <= 34) || (st < 0 && d > 34);
            } else {
                const std::optional<QDateTime> dueStart = period.periodStart(due);
                const std::optional<QDateTime> startStart = period.periodStart(start);
                // The span test compares period starts. For the week of the 13th, a task from the
                // 8th to the 21st has the starts 6 and 20: 13 isn't after 20 and 6 is before 13,
                // so it is shown. sameDay also admits a start on the first day that carries a
                // later time.
                shown = dueStart && startStart && !(date > *dueStart) &&
                        (*startStart < date || sameDay(*startStart, date));
            }
        }
        if (shown) {
            s.tasks.append(&item);
            ++s.tasksCount;
        }
    }
    return s;
}

} // namespace

JVDBCalculate &JVDBCalculate::shared()
{
    // Created at the first call and kept until the program ends.
    static JVDBCalculate instance;
    return instance;
}

ViewSections JVDBCalculate::sectionsForCurrentView(const QList<JVItem> &items, const List &list,
                                                   const ViewSectionOptions &options) const
{
    const int view = options.view;
    const std::optional<QDateTime> &currentDate = options.currentDate;
    const QDateTime &date = options.date;
    const bool showCompleted = options.showCompleted;
    const int moreDays = options.moreDays;
    ViewSections result;
    // The references below point into these two arrays, which the record keeps.
    result.m_tasks = items;
    // Read through a const reference so that iterating doesn't detach the shared list, which would
    // move the items the references point to.
    const QList<JVItem> &tasks = result.m_tasks;
    const ViewKind kind = viewKindFromCode(view);
    const bool dateView = isDateView(kind);
    QList<JVItem> events;
    if (list.showCalendars.value_or(false)) {
        // No value means there is nothing to show yet or the fetch has just been moved; the view
        // is then cut without events.
        const std::optional<QList<JVItem>> found =
            dateView ? EventConditions::eventsForWindow(view, date, list, moreDays)
                     : EventConditions::scheduledEventsForList(list);
        if (found)
            events = *found;
    }
    if (!setting(SettingsKey::showDeclinedEvents)) {
        events.removeIf([](const JVItem &event) { return event.isDeclinedEvent; });
    }

    TaskSelection selection =
        dateView ? dateSelection(tasks, list, options) : listSelection(tasks, view, showCompleted);

    // The list view always counts as current, so ended events vanish there too. Asking for
    // completed items keeps them.
    if (selection.currentPeriod && !showCompleted && !events.isEmpty() &&
        !setting(SettingsKey::v3AlwaysShowPastEvents)) {
        // Taken once, so that all events are measured against the same moment. An event ending
        // exactly now is already over.
        const qint64 now = nowSeconds();
        events.removeIf([now](const JVItem &event) { return event.dueDateInt <= now; });
    }

    // Equal events reuse the previous array and thereby their old addresses. With a fresh array
    // the kept sorts could not recognise them by address.
    if (options.previous && sameItems(options.previous->m_events, events))
        result.m_events = options.previous->m_events;
    else
        result.m_events = events;
    ItemRefs shown = std::move(selection.tasks);
    if (kind == ViewKind::List && showCompleted && setting(SettingsKey::separateCompleted))
        shown.append(selection.completed);
    // m_events must have its final content before this loop, because the references point into it;
    // as_const keeps the loop from detaching it.
    for (const JVItem &event : std::as_const(result.m_events))
        shown.append(&event);

    // The previous cut's arrays live while it does, so a reference it sorted is, when the same
    // address comes again, the same unchanged item: its sections' orders may stand.
    auto sorts = std::make_shared<KeptSorts>(sortDescriptorsForList(&list));
    SectionRefs cut = sortAndSectionRefs(
        shown, list,
        {.view = view,
         .currentDate = currentDate,
         .includeToday = selection.includeToday,
         .showCompleted = showCompleted,
         .keptSorts = sorts.get(),
         .previousSorts = options.previous ? options.previous->m_sorts.get() : nullptr});
    // Handed over only after the cut, which filled it through the raw pointer. The next call reads
    // it through options.previous.
    result.m_sorts = std::move(sorts);
    result.sortedSections = std::move(cut.sortedSections);
    result.sortedSectionsWithDate = std::move(cut.sortedSectionsWithDate);
    result.sections = std::move(cut.sections);
    // Flattens the sections in display order. Keys without a section are skipped, and an event
    // spread over three days appears three times.
    for (const QString &key : std::as_const(result.sortedSections)) {
        const auto it = result.sections.constFind(key);
        if (it != result.sections.cend())
            result.itemsArray.append(*it);
    }
    result.tasksCount = selection.tasksCount;
    result.completedCount = selection.completedCount;
    // Counts an event once however many day sections it appears in, after declined and ended ones
    // have been removed.
    result.eventsCount = int(events.size());
    return result;
}

Sections JVDBCalculate::sortAndSection(const QList<JVItem> &items, const List &list,
                                       const SectionOptions &options) const
{
    // The references live only within this statement; copies() gives the caller items of its own.
    return sortAndSectionRefs(refsOf(items), list, options).copies();
}

SectionRefs JVDBCalculate::sortAndSectionRefs(const ItemRefs &items, const List &list,
                                              const SectionOptions &options) const
{
    const int view = options.view;
    const std::optional<QDateTime> &currentDate = options.currentDate;
    // Only the first sort key chooses the kind of sections. A list without sort keys gives a null
    // string here, which matches no case and ends at the title sections.
    const QString first = sortKeysForList(&list).value(0);
    if (first == u"dateA" || first == u"dateB") {
        // Of all the groupings only this one receives the kept sorts, the today flag and
        // showCompleted; the others work without them.
        return DateSections::dateSectionRefs(items, list,
                                             {.view = view,
                                              .currentDate = currentDate,
                                              .includeToday = options.includeToday,
                                              .descending = first == u"dateB",
                                              .showCompleted = options.showCompleted,
                                              .keptSorts = options.keptSorts,
                                              .previousSorts = options.previousSorts});
    }
    if (first == u"priority")
        return KeySections::prioritySectionRefs(items, list, view, currentDate);
    if (first == u"listOrder")
        return KeySections::listOrderSectionRefs(items, list, view, currentDate);
    if (first == u"tag")
        return KeySections::tagSectionRefs(items, list, view, currentDate);
    return KeySections::titleSectionRefs(items, list, view);
}

namespace {

// Connects the item store's computation interface to the static functions of this layer. It holds
// no state, so one shared instance can serve all lists.
class ComputedListServices : public ListComputationServices
{
public:
    QList<JVItem> tasksForList(List &list, const ItemArray &items, bool updateCounts) const override
    {
        return ListFilter::tasksForList(list, items, updateCounts);
    }
    std::optional<QList<qsizetype>> positionsForList(List &list, const ItemArray &items,
                                                     bool updateCounts) const override
    {
        return ListFilter::positionsForList(list, items, updateCounts);
    }
    void firstUpcomingDueDate() override { JVMainEx::firstUpcomingDueDate(); }
};

} // namespace

void installListComputations()
{
    // Until this has run, the item store has no access to the list computations through this
    // class, so it belongs in start-up, before lists are evaluated.
    ListComputationServices::install(std::make_shared<ComputedListServices>());
}

} // namespace jv
