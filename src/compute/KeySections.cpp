// SPDX-License-Identifier: GPL-3.0-or-later

#include "KeySections.h"

#include "ComputeServices.h"
#include "RuleValues.h"
#include "itemstore/SortDescriptors.h"
#include "itemstore/TagOrder.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "model/ModelUtils.h"
#include "model/SectionKeys.h"
#include "model/SettingsKeys.h"
#include "model/ViewKind.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace jv {

namespace {

bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

// A list with sorts of its own also brings its own sort order; any other list follows the global
// setting.
qint64 sortOrderOf(const List &list)
{
    return list.sorts && !list.sorts->isEmpty()
               ? list.sortOrder
               : JVUser::shared().integer(SettingsKey::v3SortOrder);
}

// Puts the latest completion first. The sort is stable, so items completed at the same second keep
// their earlier order. A missing section is left missing, not created.
void sortByCompletion(QHash<QString, ItemRefs> &sections, const QString &key)
{
    auto completed = sections.find(key);
    if (completed == sections.end())
        return;
    std::stable_sort(completed->begin(), completed->end(), [](const JVItem *a, const JVItem *b) {
        return a->completionDateInt > b->completionDateInt;
    });
}

// Sorts positions and then gathers the references in that order, so the items themselves are
// neither moved nor copied.
ItemRefs sortByDescriptors(const ItemRefs &items, const QList<SortDescriptor> &descriptors)
{
    const QList<qsizetype> positions = sortedPositions(items, descriptors);
    ItemRefs sorted;
    sorted.reserve(items.size());
    for (qsizetype position : positions)
        sorted.append(items.at(position));
    return sorted;
}

// The grouping the priority, list and tag sections share: each item (future occurrences of
// repeating tasks left out) under its section key, or "Completed" in the list view; keys in
// the order first seen.
struct Grouping
{
    QHash<QString, ItemRefs> sections;
    // The hash keeps no order of its own, so this list records it. `add` and `addEmpty` both
    // append a key only when they insert it into the hash, which keeps each key here exactly once.
    QStringList seen;

    void add(const JVItem *item, const QString &key)
    {
        auto it = sections.find(key);
        if (it == sections.end()) {
            sections.insert(key, {item});
            seen.append(key);
        } else {
            it->append(item);
        }
    }

    // Leaves a section that already has items untouched, so it may run before or after the items
    // are added.
    void addEmpty(const QString &key)
    {
        if (sections.contains(key))
            return;
        sections.insert(key, {});
        seen.append(key);
    }

    bool has(const QString &key) const { return sections.contains(key); }
};

// Keys already in the `grouping` passed in keep their place ahead of those the items bring; the
// tag sections use this to put the list's tags first.
Grouping group(const ItemRefs &items, const List &list, int view,
               const std::optional<QDateTime> &currentDate, Grouping grouping = {})
{
    const bool separate =
        setting(SettingsKey::separateCompleted) && viewKindFromCode(view) == ViewKind::List;
    // Sections are keyed by their translated titles. The text and context must therefore be the
    // same wherever a key is made or looked up, or the lookup for "Completed" or "Calendar Events"
    // finds nothing.
    const QString completed = QCoreApplication::translate("SectionKeys", "Completed");
    for (const JVItem *item : items) {
        if (item->isFutureRecurring)
            continue;
        QString key;
        // Tested before `sectionKey`, so in the list view a completed item leaves its priority,
        // list or tag section when the setting is on.
        if (separate && item->isCompleted) {
            key = completed;
        } else {
            const std::optional<SectionKey> section = sectionKey(*item, &list, view, currentDate);
            // Items for which there is no section key are gathered under one empty key.
            key = section ? section->key : QString();
        }
        grouping.add(item, key);
    }
    // The order set here lasts, because `sortSectionRefs` later passes over "Completed" unless the
    // list asks for its own sorts there.
    if (separate)
        sortByCompletion(grouping.sections, completed);
    return grouping;
}

// Steps 4 and 5 of the common grouping: events before or after the builder's own titles,
// "Completed" last.
SectionRefs finish(Grouping grouping, const QStringList &ownTitles, const List &list)
{
    // Both keys are placed here, so the builders must leave them out of `ownTitles`; otherwise the
    // title would appear twice.
    const QString events = QCoreApplication::translate("SectionKeys", "Calendar Events");
    const QString completed = QCoreApplication::translate("SectionKeys", "Completed");
    const bool eventsFirst = sortOrderOf(list) == 11;
    SectionRefs result;
    if (eventsFirst && grouping.has(events))
        result.sortedSections.append(events);
    result.sortedSections.append(ownTitles);
    if (!eventsFirst && grouping.has(events))
        result.sortedSections.append(events);
    if (grouping.has(completed))
        result.sortedSections.append(completed);
    // Has to run before the move on the next line, which takes the sections away from `grouping`.
    KeySections::sortSectionRefs(grouping.sections, list);
    result.sections = std::move(grouping.sections);
    return result;
}

} // namespace

SectionRefs KeySections::prioritySectionRefs(const ItemRefs &items, const List &list, int view,
                                             const std::optional<QDateTime> &currentDate)
{
    Grouping grouping = group(items, list, view, currentDate);
    const QStringList bands = {QCoreApplication::translate("SectionKeys", "High Priority"),
                               QCoreApplication::translate("SectionKeys", "Mid Priority"),
                               QCoreApplication::translate("SectionKeys", "Low Priority"),
                               QCoreApplication::translate("SectionKeys", "No Priority")};
    // Adding the bands after the items only fills the gaps. With items of high and no priority,
    // all four titles are shown when empty sections are allowed, but just "High Priority" and "No
    // Priority" when they are hidden.
    if (!setting(SettingsKey::listViewHideEmptySections)) {
        for (const QString &band : bands)
            grouping.addEmpty(band);
    }
    QStringList titles;
    for (const QString &band : bands) {
        if (grouping.has(band))
            titles.append(band);
    }
    return finish(std::move(grouping), titles, list);
}

SectionRefs KeySections::listOrderSectionRefs(const ItemRefs &items, const List &list, int view,
                                              const std::optional<QDateTime> &currentDate)
{
    ComputeServices &services = ComputeServices::shared();
    Grouping grouping = group(items, list, view, currentDate);
    QStringList listTitles;
    const QStringList order = services.refreshListOrder();
    for (const QString &identifier : order)
        listTitles.append(services.listTitleForIdentifier(identifier));

    const QString events = QCoreApplication::translate("SectionKeys", "Calendar Events");
    const QString completed = QCoreApplication::translate("SectionKeys", "Completed");
    QStringList titles;
    // Chooses where the titles come from. With empty sections shown, and a list that is not a
    // single one, they are the titles of the list's own reminder calendars, or of all lists in the
    // refreshed order if it names none. Otherwise only titles that have items are used: in the
    // refreshed order if there are reminder lists, else in the order in which the items brought
    // them.
    if (!setting(SettingsKey::listViewHideEmptySections) && list.type != ListType::Single) {
        QStringList source = listTitles;
        if (list.reminderCalendars && !list.reminderCalendars->isEmpty()) {
            source.clear();
            for (const QString &identifier : *list.reminderCalendars)
                source.append(services.listTitleForIdentifier(identifier));
        }
        for (const QString &title : std::as_const(source)) {
            grouping.addEmpty(title);
            titles.append(title);
        }
    } else if (services.hasReminderLists()) {
        for (const QString &title : std::as_const(listTitles)) {
            if (grouping.has(title))
                titles.append(title);
        }
    } else {
        for (const QString &key : std::as_const(grouping.seen)) {
            if (key != events && key != completed)
                titles.append(key);
        }
    }
    return finish(std::move(grouping), titles, list);
}

SectionRefs KeySections::tagSectionRefs(const ItemRefs &items, const List &list, int view,
                                        const std::optional<QDateTime> &currentDate)
{
    ItemRefs ordered = items;
    // Titles follow the order in which keys are first seen, so sorting the items by tag first also
    // sorts the sections that the list's tags don't name. Without a tag descriptor the given order
    // stands.
    if (const std::optional<SortDescriptor> byTag =
            sortDescriptorForKey(QStringLiteral("tag"), &list))
        ordered = sortByDescriptors(items, {*byTag});
    Grouping grouping;
    if (!setting(SettingsKey::listViewHideEmptySections)) {
        // Must come before the grouping, so that these tags lead. If the list gives home and work,
        // and the items bring the keys work and zoo, the titles become home, work, zoo.
        for (const QString &tag : TagOrder::tagsForList(&list))
            grouping.addEmpty(tag);
    }
    grouping = group(ordered, list, view, currentDate, std::move(grouping));

    const QString events = QCoreApplication::translate("SectionKeys", "Calendar Events");
    const QString completed = QCoreApplication::translate("SectionKeys", "Completed");
    const QString noTags = QCoreApplication::translate("SectionKeys", "No Tags");
    QStringList titles;
    for (const QString &key : std::as_const(grouping.seen)) {
        if (key != events && key != completed && key != noTags && !titles.contains(key))
            titles.append(key);
    }
    // Held back from the loop above so that it follows the tags, wherever its first item stood.
    if (grouping.has(noTags))
        titles.append(noTags);
    return finish(std::move(grouping), titles, list);
}

SectionRefs KeySections::titleSectionRefs(const ItemRefs &items, const List &list, int view)
{
    const QString untitled;
    const QString events = QCoreApplication::translate("SectionKeys", "Calendar Events");
    const QString completed = QCoreApplication::translate("SectionKeys", "Completed");
    const bool separateEvents = setting(SettingsKey::v3SeparateCalendarEvents);
    const bool separate =
        setting(SettingsKey::separateCompleted) && viewKindFromCode(view) == ViewKind::List;

    SectionRefs result;
    // The untitled section is listed from the start, even if no item falls into it. Empty input
    // thus gives one title without an entry in `sections`, and a reader must look the key up with
    // that in mind.
    result.sortedSections.append(untitled);
    // With neither split wanted there is nothing to tell apart, and the whole array becomes one
    // section.
    if (!separateEvents && !separate) {
        if (!items.isEmpty())
            result.sections.insert(untitled, items);
        sortSectionRefs(result.sections, list);
        return result;
    }
    for (const JVItem *item : items) {
        QString key = untitled;
        // The order of these tests matters. An event is settled first, and a completed task goes
        // to "Completed" before the test for future occurrences could drop it.
        if (!item->isTask)
            key = events;
        else if (separate && item->isCompleted)
            key = completed;
        else if (item->isFutureRecurring)
            continue;
        auto it = result.sections.find(key);
        if (it == result.sections.end()) {
            result.sections.insert(key, {item});
            if (key != untitled)
                result.sortedSections.append(key);
        } else {
            it->append(item);
        }
    }
    if (separateEvents && result.sections.contains(events)) {
        result.sortedSections.removeAll(events);
        // Index 1 is valid because the untitled section is always listed. From untitled,
        // "Completed", events, a sort order of 10 makes untitled, events, "Completed"; any other
        // value puts events at the front.
        result.sortedSections.insert(sortOrderOf(list) == 10 ? 1 : 0, events);
    }
    if (separate)
        sortByCompletion(result.sections, completed);
    sortSectionRefs(result.sections, list);
    return result;
}

Sections KeySections::prioritySections(const QList<JVItem> &items, const List &list, int view,
                                       const std::optional<QDateTime> &currentDate)
{
    // The references point into `items`, which the caller keeps alive during the call; `copies`
    // then makes a result that no longer depends on it. The three functions below work the same
    // way.
    return prioritySectionRefs(refsOf(items), list, view, currentDate).copies();
}

Sections KeySections::listOrderSections(const QList<JVItem> &items, const List &list, int view,
                                        const std::optional<QDateTime> &currentDate)
{
    return listOrderSectionRefs(refsOf(items), list, view, currentDate).copies();
}

Sections KeySections::tagSections(const QList<JVItem> &items, const List &list, int view,
                                  const std::optional<QDateTime> &currentDate)
{
    return tagSectionRefs(refsOf(items), list, view, currentDate).copies();
}

Sections KeySections::titleSections(const QList<JVItem> &items, const List &list, int view)
{
    return titleSectionRefs(refsOf(items), list, view).copies();
}

void KeySections::sortSectionRefs(QHash<QString, ItemRefs> &sections, const List &list)
{
    const QString completed = QCoreApplication::translate("SectionKeys", "Completed");
    // "Completed" is sorted like the other sections only if the list has its own sorts and a
    // filter rule of type 9. Otherwise it keeps the order it arrived with, such as the one by
    // completion date.
    const bool sortCompleted =
        list.sorts && !list.sorts->isEmpty() &&
        std::any_of(list.filters.cbegin(), list.filters.cend(),
                    [](const QVariantMap &rule) { return RuleValue::integer(rule, "type") == 9; });
    const QList<SortDescriptor> descriptors = sortDescriptorsForList(&list);
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        if (it.key() == completed && !sortCompleted)
            continue;
        if (it->size() > 1)
            *it = sortByDescriptors(*it, descriptors);
    }
}

// Takes each section's order from `kept`, which is given the section's key and the earlier sorts,
// instead of sorting by descriptors here. The condition for "Completed" matches the other
// overload's, and the two must change together or the same list would show that section in
// different orders.
void KeySections::sortSectionRefs(QHash<QString, ItemRefs> &sections, const List &list,
                                  KeptSorts &kept, const KeptSorts *previous)
{
    const QString completed = QCoreApplication::translate("SectionKeys", "Completed");
    const bool sortCompleted =
        list.sorts && !list.sorts->isEmpty() &&
        std::any_of(list.filters.cbegin(), list.filters.cend(),
                    [](const QVariantMap &rule) { return RuleValue::integer(rule, "type") == 9; });
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        if (it.key() == completed && !sortCompleted)
            continue;
        if (it->size() > 1)
            *it = kept.sorted(it.key(), *it, previous);
    }
}

SectionMap KeySections::sortSectionItems(const SectionMap &sections, const List &list)
{
    // These references point into the lists held by `sections`, so the copies have to be made
    // before the function returns; the input itself is not reordered.
    QHash<QString, ItemRefs> refs;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        refs.insert(it.key(), refsOf(it.value()));
    sortSectionRefs(refs, list);
    SectionMap sorted;
    for (auto it = refs.cbegin(); it != refs.cend(); ++it)
        sorted.insert(it.key(), copiesOf(it.value()));
    return sorted;
}

// Sorts one array as a whole, so completed items get no separate treatment here.
ItemRefs KeySections::sortedRefs(const ItemRefs &items, const List &list)
{
    return sortByDescriptors(items, sortDescriptorsForList(&list));
}

} // namespace jv
