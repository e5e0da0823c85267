// SPDX-License-Identifier: GPL-3.0-or-later

#include "DateSections.h"

#include "ComputeDates.h"
#include "ComputeServices.h"
#include "KeySections.h"
#include "RuleValues.h"
#include "model/DateArithmetic.h"
#include "model/DateTexts.h"
#include "model/ItemStoreServices.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "model/ModelUtils.h"
#include "model/SectionKeys.h"
#include "model/SettingsKeys.h"
#include "model/ViewKind.h"
#include "platform/DateConversion.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <limits>

namespace jv {

namespace {

using namespace ComputeDates;

bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

// The sections as they are built: items in the order added, pairs in the order created.
class SectionBuilder
{
public:
    void add(const JVItem *item, const QString &key, const std::optional<QDateTime> &date)
    {
        auto it = m_sections.find(key);
        if (it == m_sections.end()) {
            m_sections.insert(key, {item});
            created(key, date);
        } else {
            it->append(item);
        }
    }

    void addEmptyDay(const QDateTime &day)
    {
        const QString key = oneLineDateString(day);
        if (m_sections.contains(key))
            return;
        m_sections.insert(key, {});
        created(key, day);
    }

    bool hasDay(const QDateTime &day) const { return m_daySet.contains(day); }
    QList<QDateTime> days() const { return m_days; }
    QHash<QString, ItemRefs> &sections() { return m_sections; }
    const QList<SectionDate> &pairs() const { return m_pairs; }

private:
    void created(const QString &key, const std::optional<QDateTime> &date)
    {
        m_pairs.append({key, date});
        if (date) {
            m_days.append(*date);
            m_daySet.insert(*date);
        }
    }

    QHash<QString, ItemRefs> m_sections;
    QList<SectionDate> m_pairs;
    QList<QDateTime> m_days;
    QSet<QDateTime> m_daySet;
};

// The local day numbers of instants without a time-zone lookup per instant: the zone's offset
// is looked up at both ends of each UTC day touched, and only a day with a change of offset in
// it is looked up per instant.
class LocalDays
{
public:
    qint64 dayNumber(qint64 referenceSeconds)
    {
        const qint64 unix = referenceSeconds + kReferenceDateUnixSeconds;
        const qint64 utcDay = floorDiv(unix, kDay);
        auto it = m_offsets.constFind(utcDay);
        if (it == m_offsets.cend()) {
            const int first = offsetAt(utcDay * kDay);
            const int last = offsetAt(utcDay * kDay + kDay - 1);
            it = m_offsets.insert(utcDay, first == last ? std::optional<int>(first) : std::nullopt);
        }
        const int offset = it->has_value() ? **it : offsetAt(unix);
        return floorDiv(unix + offset, kDay);
    }

private:
    static constexpr qint64 kDay = 86400;

    static qint64 floorDiv(qint64 a, qint64 b)
    {
        const qint64 quotient = a / b;
        return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
    }

    static int offsetAt(qint64 unix)
    {
        return QDateTime::fromSecsSinceEpoch(unix, Qt::LocalTime).offsetFromUtc();
    }

    QHash<qint64, std::optional<int>> m_offsets;
};

// What the section key of an item depends on. A task's key names the day of its due date (or
// completion date), or "Overdue" when that day lies before the view's first day, so every task
// of one day shares one answer; an event's key compares its exact start and end with today.
struct DateKeyInput
{
    bool isTask = false;
    bool isCompleted = false;
    bool hasList = false;
    qint64 first = 0;
    qint64 second = 0;
    friend bool operator==(const DateKeyInput &, const DateKeyInput &) = default;
};

size_t qHash(const DateKeyInput &input, size_t seed = 0)
{
    return qHashMulti(seed, input.isTask, input.isCompleted, input.hasList, input.first,
                      input.second);
}

DateKeyInput dateKeyInput(const JVItem &item, LocalDays &days)
{
    constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    DateKeyInput input{item.isTask, item.isCompleted, !item.calendarJVIdentifier.isEmpty(), 0, 0};
    if (!item.isTask) {
        input.first = item.startDateInt;
        input.second = item.dueDateInt;
        return input;
    }
    const qint64 date = item.isCompleted ? item.completionDateInt : item.dueDateInt;
    input.first = date == 0 ? kNone : days.dayNumber(date);
    return input;
}

struct Window
{
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
};

Window spreadWindow(ViewKind view, const std::optional<QDateTime> &currentDate, bool showCompleted)
{
    ComputeServices &services = ComputeServices::shared();
    const std::optional<QDateTime> today = services.today();
    Window window;
    switch (view) {
    case ViewKind::List:
        window.start = today;
        break;
    case ViewKind::Week:
    case ViewKind::Month: {
        if (!currentDate)
            break;
        const std::optional<QDateTime> period = view == ViewKind::Week
                                                    ? services.weekStartDate(*currentDate, true)
                                                    : services.monthStartDate(*currentDate, true);
        if (!period)
            break;
        window.start = showCompleted ? period : today;
        QDateTime end;
        if (view == ViewKind::Week)
            end = addDays(*period, 7);
        else
            end = setting(SettingsKey::next5Weeks) ? addDays(*period, 35) : addMonths(*period, 1);
        if (end.isValid())
            window.end = end.addSecs(-1);
        break;
    }
    default:
        break;
    }
    return window;
}

void addEmptyDays(SectionBuilder &builder, ViewKind view,
                  const std::optional<QDateTime> &currentDate,
                  const std::optional<QDateTime> &today)
{
    ComputeServices &services = ComputeServices::shared();
    auto addAfterToday = [&](const QDateTime &day) {
        if (!builder.hasDay(day) && *today < day)
            builder.addEmptyDay(day);
    };
    if (view == ViewKind::Month || view == ViewKind::Week) {
        if (!currentDate || !today)
            return;
        if (view == ViewKind::Month && !setting(SettingsKey::next5Weeks)) {
            const std::optional<QDateTime> start = services.monthStartDate(*currentDate, false);
            if (!start)
                return;
            const QDateTime end = addMonths(*start, 1);
            for (QDateTime day = *start; day < end; day = addDays(day, 1))
                addAfterToday(day);
            return;
        }
        const std::optional<QDateTime> start = view == ViewKind::Week
                                                   ? services.weekStartDate(*currentDate, true)
                                                   : services.monthStartDate(*currentDate, true);
        if (!start)
            return;
        QDateTime day = *start;
        for (int i = 0; i < (view == ViewKind::Week ? 7 : 35); ++i) {
            addAfterToday(day);
            day = addDays(day, 1);
        }
        return;
    }
    if (view != ViewKind::List)
        return;
    QList<QDateTime> days = builder.days();
    std::sort(days.begin(), days.end());
    if (days.size() < 2)
        return;
    const int steps = daysBetween(days.at(0), days.at(1)) > 35 ? 7 : 35;
    const QDateTime last = days.last();
    QDateTime day = days.first();
    for (int i = 0; i < steps; ++i) {
        day = addDays(day, 1);
        if (!builder.hasDay(day))
            builder.addEmptyDay(day);
        if (!(day < last))
            break;
    }
}

// Moves a key to a position counted after its removal; nothing when the key is absent.
void moveKey(QStringList &keys, const QString &key, qsizetype position)
{
    const qsizetype at = keys.indexOf(key);
    if (at < 0)
        return;
    keys.removeAt(at);
    keys.insert(std::clamp<qsizetype>(position, 0, keys.size()), key);
}

void moveLast(QStringList &keys, const QString &key)
{
    moveKey(keys, key, keys.size());
}

// Just before the current last key, or last when `anchor` (the key that was made last) is
// absent.
void moveBeforeLast(QStringList &keys, const QString &key, const QString &anchor)
{
    if (!keys.contains(anchor)) {
        moveLast(keys, key);
        return;
    }
    const qsizetype at = keys.indexOf(key);
    if (at < 0)
        return;
    keys.removeAt(at);
    keys.insert(keys.size() - 1, key);
}

} // namespace

QList<QDateTime> DateSections::dayStarts(const QDateTime &from, const QDateTime &through)
{
    QList<QDateTime> days;
    if (!from.isValid() || !through.isValid())
        return days;
    for (QDateTime day = startOfDay(from); day <= through; day = addDays(day, 1)) {
        if (!day.isValid())
            break;
        days.append(day);
    }
    return days;
}

bool DateSections::showsTodaySection(const List &list)
{
    if (list.filters.size() != 1)
        return true;
    const QVariantMap &rule = list.filters.first();
    return !(RuleValue::integer(rule, "type") == 1 && RuleValue::flag(rule, "tomorrow") &&
             !RuleValue::flag(rule, "tom"));
}

Sections DateSections::dateSections(const QList<JVItem> &items, const List &list,
                                    const DateSectionOptions &options)
{
    return dateSectionRefs(refsOf(items), list, options).copies();
}

SectionRefs DateSections::dateSectionRefs(const ItemRefs &items, const List &list,
                                          const DateSectionOptions &options)
{
    const int view = options.view;
    const std::optional<QDateTime> &currentDate = options.currentDate;
    const bool includeToday = options.includeToday;
    const bool descending = options.descending;
    const bool showCompleted = options.showCompleted;
    const bool separateCompleted = setting(SettingsKey::separateCompleted);
    const bool separateEvents = setting(SettingsKey::v3SeparateCalendarEvents);
    const QString completedKey = QCoreApplication::translate("SectionKeys", "Completed");
    const QString overdueKey = QCoreApplication::translate("SectionKeys", "Overdue");
    const QString eventsKey = QCoreApplication::translate("SectionKeys", "Calendar Events");
    const std::optional<QDateTime> today = ComputeServices::shared().today();

    const QString firstKey = sortKeysForList(&list).value(0);
    const bool spreading = !separateEvents && (firstKey == u"dateA" || firstKey == u"dateB");
    const ViewKind kind = viewKindFromCode(view);
    const Window window = spreading ? spreadWindow(kind, currentDate, showCompleted) : Window();

    // A section key with the day its section stands for (none for the undated sections).
    struct Placement
    {
        std::optional<QString> key;
        std::optional<QDateTime> day;
    };
    SectionBuilder builder;
    LocalDays localDays;
    QHash<DateKeyInput, Placement> placements;
    QHash<qint64, QString> dayKeys;
    auto dayKey = [&](const QDateTime &day) {
        const qint64 at = seconds(day);
        auto it = dayKeys.constFind(at);
        if (it == dayKeys.cend())
            it = dayKeys.insert(at, oneLineDateString(day));
        return *it;
    };
    for (const JVItem *item : items) {
        if (!item->isTask && spreading) {
            if (kind == ViewKind::Day) {
                if (currentDate)
                    builder.add(item, dayKey(*currentDate), currentDate);
                continue;
            }
            QDateTime start = dateOf(item->startDateInt);
            QDateTime end = dateOf(item->dueDateInt);
            if (item->isAllDay)
                end = end.addSecs(-1);
            if (window.start && start < *window.start)
                start = *window.start;
            if (window.end && end > *window.end)
                end = *window.end;
            const QList<QDateTime> days = dayStarts(start, end);
            for (const QDateTime &day : days)
                builder.add(item, dayKey(day), day);
            continue;
        }
        const DateKeyInput input = dateKeyInput(*item, localDays);
        auto known = placements.constFind(input);
        if (known == placements.cend()) {
            Placement placement;
            if (const std::optional<SectionKey> key = sectionKey(*item, &list, view, currentDate)) {
                placement.key = key->key;
                if (key->key != overdueKey && key->key != eventsKey && key->date)
                    placement.day = startOfDay(*key->date);
            }
            known = placements.insert(input, placement);
        }
        if (!known->key)
            continue;
        if (kind == ViewKind::List && separateCompleted && item->isCompleted)
            builder.add(item, completedKey, std::nullopt);
        else
            builder.add(item, *known->key, known->day);
    }

    QHash<QString, ItemRefs> &sections = builder.sections();
    if (separateCompleted && kind == ViewKind::List) {
        auto completed = sections.find(completedKey);
        if (completed != sections.end()) {
            std::stable_sort(completed->begin(), completed->end(),
                             [](const JVItem *a, const JVItem *b) {
                                 return a->completionDateInt > b->completionDateInt;
                             });
        }
    }

    if ((includeToday || (kind == ViewKind::List && showsTodaySection(list))) && today)
        builder.addEmptyDay(*today);

    if (!setting(SettingsKey::listViewHideEmptySections))
        addEmptyDays(builder, kind, currentDate, today);

    SectionRefs result;
    result.sortedSections =
        orderDateSections(builder.pairs(), view, descending, list, &result.sortedSectionsWithDate);
    if (options.keptSorts)
        KeySections::sortSectionRefs(sections, list, *options.keptSorts, options.previousSorts);
    else
        KeySections::sortSectionRefs(sections, list);
    result.sections = std::move(sections);
    return result;
}

QStringList DateSections::orderDateSections(const QList<SectionDate> &pairs, int view,
                                            bool descending, const List &list,
                                            QList<SectionDate> *sortedWithDate)
{
    QList<SectionDate> sorted = pairs;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const SectionDate &a, const SectionDate &b) {
        if (a.date && b.date)
            return descending ? *a.date > *b.date : *a.date < *b.date;
        return descending ? !a.date && b.date : a.date && !b.date;
    });
    QStringList keys;
    keys.reserve(sorted.size());
    for (const SectionDate &pair : std::as_const(sorted))
        keys.append(pair.key);
    if (sortedWithDate)
        *sortedWithDate = sorted;

    const QString overdue = QCoreApplication::translate("SectionKeys", "Overdue");
    const QString noDueDate = QCoreApplication::translate("SectionKeys", "No Due Date");
    const QString events = QCoreApplication::translate("SectionKeys", "Calendar Events");
    if (keys.contains(overdue)) {
        if (viewKindFromCode(view) != ViewKind::List) {
            moveKey(keys, overdue, descending ? keys.size() : 0);
        } else if (const std::optional<QDateTime> today = ComputeServices::shared().today()) {
            keys.removeAll(overdue);
            const qsizetype todayAt = keys.indexOf(oneLineDateString(*today));
            // Without a today section (a list that suppresses it) the overdue tasks still
            // need a place: first, or last when the days run backwards.
            if (todayAt < 0)
                keys.insert(descending ? keys.size() : 0, overdue);
            else
                keys.insert(descending ? todayAt + 1 : todayAt, overdue);
        }
    }

    const qint64 sortOrder = list.sorts && !list.sorts->isEmpty()
                                 ? list.sortOrder
                                 : JVUser::shared().integer(SettingsKey::v3SortOrder);
    if (!JVUser::shared().boolValue(SettingsKey::v3SeparateCalendarEvents)) {
        moveKey(keys, noDueDate, sortOrder == 10 ? keys.size() : 0);
    } else {
        switch (sortOrder) {
        case 10:
            moveLast(keys, events);
            moveBeforeLast(keys, noDueDate, events);
            break;
        case 11:
            moveKey(keys, events, 0);
            moveLast(keys, noDueDate);
            break;
        case 12:
            moveKey(keys, noDueDate, 0);
            moveLast(keys, events);
            break;
        case 13:
            moveKey(keys, noDueDate, 0);
            moveKey(keys, events, keys.contains(noDueDate) ? 1 : 0);
            break;
        case 14:
            moveLast(keys, noDueDate);
            moveBeforeLast(keys, events, noDueDate);
            break;
        case 15:
            moveKey(keys, events, 0);
            moveKey(keys, noDueDate, keys.contains(events) ? 1 : 0);
            break;
        default:
            break;
        }
    }
    moveLast(keys, QCoreApplication::translate("SectionKeys", "Completed"));
    return keys;
}

} // namespace jv
