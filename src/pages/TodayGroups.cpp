// SPDX-License-Identifier: GPL-3.0-or-later

#include "TodayGroups.h"

#include "model/JVFormatter.h"
#include "model/JVUserValues.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <algorithm>

namespace jv {

namespace {

// Sorts tasks and events into the lists the Today page shows, with day limits taken from the local
// calendar day of `now`. compute builds a TodayGroups in one go, and pickSuggestions then works on
// that object's undated tasks and prunes them, so it has to come after compute. The other
// functions are static and depend only on their arguments, apart from the shared time format used
// for event lines. Due and start dates are compared as reference seconds, with 0 meaning no date.
qint64 startOfDaySeconds(const QDate &day)
{
    return toReferenceSeconds(day.startOfDay());
}

QList<JVItem> byDueDate(QList<JVItem> items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const JVItem &a, const JVItem &b) { return a.dueDateInt < b.dueDateInt; });
    return items;
}

} // namespace

TodayGroups TodayGroups::compute(const QList<JVItem> &all, const QList<JVItem> &suggestionSource,
                                 const QDateTime &now, const QVariant &storedTemplates,
                                 const QVariant &offeredTitles)
{
    TodayGroups groups;
    const QDate today = now.toLocalTime().date();
    const qint64 todayStart = startOfDaySeconds(today);
    QList<JVItem> dueToday;
    QList<JVItem> overdue;
    for (const JVItem &item : all) {
        // Tasks due after today pass this test but match neither branch below. With today a
        // Wednesday, Wednesday 09:00 is today's even at 15:00, Tuesday 23:00 is overdue and
        // Thursday is in no group.
        if (item.isCompleted || item.dueDateInt == 0)
            continue;
        // A task due earlier today belongs to today, not to the overdue tasks.
        if (fromReferenceSeconds(item.dueDateInt).toLocalTime().date() == today)
            dueToday << item;
        else if (item.dueDateInt < todayStart)
            overdue << item;
    }
    groups.overdueItems = byDueDate(overdue);
    groups.todayItems = byDueDate(dueToday);
    // The count has to be taken before the overdue tasks are appended. With 3 tasks due today and
    // 2 overdue, `todayItems` holds 5 and the count stays 3.
    groups.todayOwnCount = groups.todayItems.size();
    groups.todayItems << groups.overdueItems;

    for (const JVItem &item : suggestionSource) {
        if (item.dueDateInt == 0)
            groups.randomTargetItems << item;
    }

    if (storedTemplates.typeId() == QMetaType::QVariantList) {
        const std::optional<QStringList> titles = SettingsValue::textList(offeredTitles);
        for (const QVariant &record : storedTemplates.toList()) {
            if (record.typeId() != QMetaType::QVariantMap)
                continue;
            const QVariantMap map = record.toMap();
            const QVariant title = map.value(QStringLiteral("title"));
            // A missing or empty list of titles offers every template. Once there are titles, a
            // record whose title is not a string is skipped as well.
            if (titles && !titles->isEmpty() &&
                (title.typeId() != QMetaType::QString || !titles->contains(title.toString())))
                continue;
            groups.templates << map;
        }
    }
    return groups;
}

QList<JVItem> TodayGroups::pickSuggestions(const QStringList &planned, QRandomGenerator &random)
{
    // Prunes the member itself, so a task dropped here stays out of later calls on this object,
    // even if it leaves the plan, until compute builds a new one.
    randomTargetItems.removeIf([&planned](const JVItem &item) {
        return item.isCompleted || planned.contains(item.externalIdentifier);
    });
    if (randomTargetItems.size() < 8)
        return randomTargetItems;
    QList<JVItem> shown;
    QList<qsizetype> drawn;
    while (shown.size() < 7) {
        // `bounded` gives every index the same chance.
        const qsizetype index = qsizetype(random.bounded(quint64(randomTargetItems.size())));
        // An index drawn before is drawn again without being counted, so `drawn` holds distinct
        // indexes and its size tells how many candidates were tried.
        if (drawn.contains(index))
            continue;
        drawn << index;
        const JVItem &candidate = randomTargetItems.at(index);
        // Two equal records (a task fetched twice) show once.
        if (std::find(shown.cbegin(), shown.cend(), candidate) != shown.cend()) {
            // Equal records can leave fewer than seven distinct tasks. With 8 candidates of which
            // 6 differ, `shown` stops at 6, and without this exit the loop would never end once
            // all 8 indexes are drawn.
            if (drawn.size() >= randomTargetItems.size())
                break;
            continue;
        }
        shown << candidate;
        // The last untried index can also bring a new task while fewer than seven are shown, so
        // the exit is needed on this path too.
        if (drawn.size() >= randomTargetItems.size())
            break;
    }
    return shown;
}

QList<JVItem> TodayGroups::dayItems(const QStringList &plan,
                                    const std::function<const JVItem *(const QString &)> &lookup,
                                    const QDateTime &now)
{
    QList<JVItem> items;
    // Steps by calendar day and not by 86400 seconds, because a day on which the clocks change is
    // shorter or longer.
    const qint64 limit = startOfDaySeconds(now.toLocalTime().date().addDays(1));
    for (const QString &identifier : plan) {
        const JVItem *task = lookup(identifier);
        // A planned task that `lookup` cannot find is skipped. An undated task passes because its
        // 0 is below the limit, and an overdue one passes as well.
        if (task && !task->isCompleted && task->dueDateInt < limit)
            items << *task;
    }
    return items;
}

QList<TodayGroups::EventLine> TodayGroups::eventLines(const QList<JVItem> &events,
                                                      const QDateTime &now)
{
    const QDate today = now.toLocalTime().date();
    const qint64 s0 = startOfDaySeconds(today);
    const qint64 s1 = startOfDaySeconds(today.addDays(1));
    QList<JVItem> todays;
    for (const JVItem &event : events) {
        const qint64 start = event.startDateInt;
        const qint64 end = event.dueDateInt;
        // The three tests are: starts today, ends today, or covers the whole day. An event from
        // yesterday 22:00 to tomorrow 08:00 is caught only by the third. One ending exactly at
        // today's midnight counts, one starting at tomorrow's does not.
        if ((start >= s0 && start < s1) || (end >= s0 && end < s1) || (start <= s0 && end >= s1))
            todays << event;
    }
    std::stable_sort(todays.begin(), todays.end(),
                     [](const JVItem &a, const JVItem &b) { return a.dueDateInt < b.dueDateInt; });
    const DateFormatter &time = JVFormatter::shared().timeFormatter();
    QList<EventLine> lines;
    for (const JVItem &event : std::as_const(todays)) {
        EventLine line;
        line.title = event.title;
        if (!event.isAllDay) {
            const QDateTime end = fromReferenceSeconds(event.dueDateInt);
            // An event without duration shows a single time; others show both, such as
            // "09:00~10:30", without a day even when one end lies on another day.
            if (event.dueDateInt == event.startDateInt)
                line.time = time.string(end);
            else
                line.time = time.string(fromReferenceSeconds(event.startDateInt)) +
                            QLatin1Char('~') + time.string(end);
        }
        lines << line;
    }
    return lines;
}

QDateTime TodayGroups::onDay(const QDateTime &date, const QDate &day)
{
    return QDateTime(day, date.toLocalTime().time());
}

QDateTime TodayGroups::tomorrowTarget(const JVItem &task, const QDateTime &now)
{
    // Tomorrow is counted from `now`, not from the old due date: a task due three days ago at
    // 09:30 moves to 09:30 tomorrow.
    const QDate tomorrow = now.toLocalTime().date().addDays(1);
    if (task.dueDateInt == 0)
        return tomorrow.startOfDay();
    return onDay(fromReferenceSeconds(task.dueDateInt), tomorrow);
}

} // namespace jv
