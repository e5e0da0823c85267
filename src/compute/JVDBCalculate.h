// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ComputeTypes.h"

#include <QDateTime>
#include <QList>

#include <memory>
#include <optional>

namespace jv {

class KeptSorts;
class List;

// What a view shows of a list for one date: the sections in display order, the items in that
// order and three counts.
//
// The sections refer to the items they show instead of copying them (a view of 10,000 tasks
// is cut on every refresh). The record holds the arrays the references point into, shared
// with the caller's and never changed, so the references stay valid as long as the record or
// a copy of it lives.
class ViewSections
{
public:
    QHash<QString, ItemRefs> sections;
    QStringList sortedSections;
    QList<SectionDate> sortedSectionsWithDate; // date sections only
    ItemRefs itemsArray;
    int tasksCount = 0;     // open tasks (future occurrences of repeating tasks not counted)
    int completedCount = 0; // completed tasks of the period
    int eventsCount = 0;

    // Whether the record's tasks are `tasks` (the same shared array).
    bool madeFrom(const QList<JVItem> &tasks) const { return m_tasks.isSharedWith(tasks); }

private:
    friend class JVDBCalculate;
    QList<JVItem> m_tasks;
    QList<JVItem> m_events;
    // The sections' sorts, which refer into the two arrays above (date sections only).
    std::shared_ptr<const KeptSorts> m_sorts;
};

// The list computations' service: one shared object without state. The task list, the Next
// page and the widgets ask it for a list's sections on every refresh; the operations run on
// the caller's thread and read the settings, the view state and the published events.
//
// The other computations live in their own classes: TaskRules (one smart-list rule),
// ListFilter (a list's tasks), EventConditions (a list's events), DateSections and KeySections
// (the section builders), BoardColumns, JVMainEx (badge, first upcoming date) and ViewTexts.
// What `JVDBCalculate::sectionsForCurrentView` computes the view for besides the items and
// the list: the view code, the view state's current date, the start of the shown period, and
// how many days more a day view shows.
struct ViewSectionOptions
{
    int view = 0;
    std::optional<QDateTime> currentDate{};
    QDateTime date{};
    bool showCompleted = false;
    int moreDays = 0;
    // An earlier cut the caller keeps: when the period's events are those of `previous` in
    // every field, its array is taken again, so that references of the two cut from the same
    // tasks agree item for item.
    const ViewSections *previous = nullptr;
};

// What `JVDBCalculate::sortAndSection` cuts the items for besides the items and the list.
struct SectionOptions
{
    int view = 0;
    std::optional<QDateTime> currentDate{};
    bool includeToday = false;
    bool showCompleted = false;
    KeptSorts *keptSorts = nullptr; // as in `DateSectionOptions`
    const KeptSorts *previousSorts = nullptr;
};

class JVDBCalculate
{
public:
    static JVDBCalculate &shared();

    // The list's calendar events for the shown period (when it shows calendars), the tasks
    // the view shows for the period starting at `date`, cut into sections. `view`: 0 list,
    // 1 day, 2 week, 3 month, 10-13 boards (which take the list rules). `moreDays` widens a
    // day view.
    ViewSections sectionsForCurrentView(const QList<JVItem> &items, const List &list,
                                        const ViewSectionOptions &options) const;

    // The section builder chosen by the list's first sort key: "dateA"/"dateB" date sections,
    // "priority", "listOrder", "tag", and by title for any other key.
    Sections sortAndSection(const QList<JVItem> &items, const List &list,
                            const SectionOptions &options) const;
    // The same on references to items the caller keeps unchanged meanwhile.
    SectionRefs sortAndSectionRefs(const ItemRefs &items, const List &list,
                                   const SectionOptions &options) const;
};

// Hands the item store the list filter and the first upcoming due date (its
// ListComputationServices); the application calls it once at start.
void installListComputations();

} // namespace jv
