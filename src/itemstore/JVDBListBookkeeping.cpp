// Single-calendar lists as the calendar store's reminder lists come and go, the sidebar order,
// and the descriptions that tie calendars to lists.
//
// A list whose calendar the calendar check does not find (an account offline, a sync tool
// re-creating a folder, a reset of the calendar connection) is kept and marked missing, in its
// place in the order, with its settings and everything that names it; when the calendar is
// found again it simply carries on. Only the user's deletion of a list purges its references.

#include "itemstore/CalendarDescription.h"
#include "itemstore/JVDB.h"
#include "itemstore/ListOptions.h"
#include "itemstore/SyncWriterServices.h"
#include "model/ColorUtils.h"
#include "model/JVUser.h"
#include "model/ListDictionary.h"
#include "model/ModelUtils.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

namespace jv {

namespace {

List *singleList(QList<List> &lists, const QString &identifier)
{
    for (List &list : lists) {
        if (list.type == ListType::Single && list.identifier == identifier)
            return &list;
    }
    return nullptr;
}

QStringList singleListIdentifiers(const QList<List> &lists)
{
    QStringList identifiers;
    for (const List &list : lists) {
        if (list.type == ListType::Single && list.identifier)
            identifiers.append(*list.identifier);
    }
    return identifiers;
}

bool automaticListOrder()
{
    return JVUser::shared().boolValue(QStringLiteral("automaticListOrder"));
}

void uploadListsWhenSyncing(JVDB &store)
{
    if (!JVUser::shared().boolValue(QStringLiteral("v3AutoSync")))
        return;
    store.saveLists();
    SyncWriterServices::shared().uploadLists();
}

// Merges the descriptions that carry the same title: hidden members of a group stay (the
// visible ones go); without hidden members the first one a list names in `field` stays, else
// the first of the group. True when the table changed.
bool mergeDuplicates(QMap<QString, CalendarDescription> &table, const QStringList &hidden,
                     const QList<List> &lists, std::optional<QStringList> List::*field)
{
    using namespace CalendarDescriptions;
    const auto referenced = [&lists, field](const QString &identifier) {
        for (const List &list : lists) {
            const std::optional<QStringList> &names = list.*field;
            if (names && names->contains(identifier))
                return true;
        }
        return false;
    };

    QMap<QString, CalendarDescription> merged;
    QSet<QString> pending(table.keyBegin(), table.keyEnd());
    bool changed = false;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (!pending.contains(it.key()) || it.value().isEmpty() || !it.value().contains(kTitle))
            continue;
        const QString title = it.value().value(kTitle);
        QStringList group;
        for (auto other = table.cbegin(); other != table.cend(); ++other) {
            const auto otherTitle = other.value().constFind(kTitle);
            if (otherTitle != other.value().cend() && *otherTitle == title)
                group.append(other.key());
        }
        if (group.size() == 1) {
            merged.insert(it.key(), it.value());
            pending.remove(it.key());
            continue;
        }
        const bool anyHidden = std::any_of(group.cbegin(), group.cend(),
                                           [&](const QString &id) { return hidden.contains(id); });
        if (anyHidden) {
            for (const QString &member : std::as_const(group)) {
                if (hidden.contains(member))
                    merged.insert(member, table.value(member));
            }
        } else {
            QString survivor = group.first();
            for (const QString &member : std::as_const(group)) {
                if (referenced(member)) {
                    survivor = member;
                    break;
                }
            }
            merged.insert(survivor, table.value(survivor));
        }
        for (const QString &member : std::as_const(group))
            pending.remove(member);
        changed = true;
    }
    if (changed)
        table = merged;
    return changed;
}

} // namespace

// --- the sidebar order

QStringList JVDB::refreshListOrder()
{
    if (!listOrder.isEmpty()) {
        updateListOrder(true);
        return listOrder;
    }
    if (automaticListOrder()) {
        listOrder = singleListIdentifiers(listsArray);
        return listOrder;
    }
    listOrder.clear();
    for (auto it = connectedLists.cbegin(); it != connectedLists.cend(); ++it) {
        if (!excludedLists.contains(it.key()))
            listOrder.append(it.key());
    }
    return listOrder;
}

void JVDB::updateListOrder(bool force)
{
    if (automaticListOrder()) {
        listOrder = singleListIdentifiers(listsArray);
        return;
    }
    std::optional<QList<calstore::Calendar>> calendars = selectedRemindersLists();
    if (!force) {
        qsizetype count = 0;
        if (calendars)
            count = calendars->isEmpty()
                        ? getAllRemindersLists().value_or(QList<calstore::Calendar>()).size()
                        : calendars->size();
        if (count == listOrder.size())
            return;
    }
    if (!calendars)
        return;
    if (calendars->isEmpty())
        calendars = getAllRemindersLists().value_or(QList<calstore::Calendar>());

    QSet<QString> current;
    for (const calstore::Calendar &calendar : std::as_const(*calendars)) {
        const std::optional<QString> identifier =
            listIdentifierForCalendarIdentifier(calendar.calendarIdentifier);
        if (!identifier)
            continue;
        current.insert(*identifier);
        if (!listOrder.contains(*identifier))
            listOrder.append(*identifier);
    }
    if (listOrder.isEmpty())
        return;
    // A list whose calendar is missing keeps its place.
    for (const List &list : std::as_const(listsArray)) {
        if (list.type == ListType::Single && list.identifier &&
            !calendarIdentifiers.contains(*list.identifier) &&
            !excludedLists.contains(*list.identifier))
            current.insert(*list.identifier);
    }
    QStringList kept;
    QSet<QString> seen;
    for (const QString &identifier : std::as_const(listOrder)) {
        if (current.contains(identifier) && !seen.contains(identifier)) {
            kept.append(identifier);
            seen.insert(identifier);
        }
    }
    if (kept.size() != listOrder.size())
        listOrder = kept;
}

void JVDB::syncListsWithCalendars()
{
    QSet<QString> missing;
    for (const List &list : std::as_const(listsArray)) {
        if (list.type == ListType::Single && list.identifier &&
            !calendarIdentifiers.contains(*list.identifier))
            missing.insert(*list.identifier);
    }
    missingLists = missing;
}

void JVDB::removeExcludedListsFromOrder()
{
    if (!excludedLists.isEmpty()) {
        for (const QString &identifier : std::as_const(excludedLists))
            listOrder.removeOne(identifier);
        const QStringList excluded = excludedLists;
        for (const QString &identifier : excluded)
            removeList(identifier, false);
        removeDeletedListReferences(excluded);
    }
    clearCalendarCaches();
}

void JVDB::reloadCalendars()
{
    if (isRunning)
        return;
    clearCalendarCaches();
    updateListOrder(false);
    syncListsWithCalendars();
    removeExcludedListsFromOrder();
}

void JVDB::resetCalendarConnection()
{
    // The descriptions stay, in memory and stored: the check that follows ties each calendar
    // to its list and its identifier again, instead of giving it a new list that nothing names.
    Defaults &suite = JVUser::shared().defaults();
    for (const char *key : {"jvExcludedLists", "jvExcludedCalendars", "jvCalendarIdentifiersLocal"})
        suite.removeObjectForKey(QString::fromLatin1(key));
    Defaults::standard().removeObjectForKey(QStringLiteral("syncListsDate"));
    calendarIdentifiers.clear();
    excludedLists.clear();
    excludedCalendars.clear();
    listOrder.clear();

    reloadCalendars();
    refreshData();
    uploadListsWhenSyncing(*this);
}

// --- single-calendar lists and descriptions

void JVDB::mergeDuplicateConnectedLists()
{
    loadLists();
    const bool listsMerged =
        mergeDuplicates(connectedLists, excludedLists, listsArray, &List::reminderCalendars);
    const bool calendarsMerged =
        mergeDuplicates(connectedCalendars, excludedCalendars, listsArray, &List::eventCalendars);
    if (!listsMerged && !calendarsMerged)
        return;
    saveLists();
    if (JVUser::shared().boolValue(QStringLiteral("v3AutoSync")))
        SyncWriterServices::shared().uploadLists();
}

void JVDB::removeList(const QString &identifier, bool cleanReferences)
{
    QList<List> lists = listsArray;
    qsizetype marked = -1;
    bool referencesChanged = false;
    for (qsizetype i = 0; i < lists.size(); ++i) {
        List &list = lists[i];
        if (list.type == ListType::Single && list.identifier == identifier) {
            marked = i;
        } else if (list.reminderCalendars && list.reminderCalendars->contains(identifier)) {
            list.reminderCalendars->removeOne(identifier);
            referencesChanged = true;
        }
    }
    if (marked < 0 && !referencesChanged)
        return;
    if (marked >= 0)
        lists.removeAt(marked);
    listsArray = lists;
    missingLists.remove(identifier);
    if (cleanReferences)
        removeDeletedListReferences({identifier});
}

void JVDB::addListForNewCalendar(const QString &identifier, const calstore::Calendar &calendar,
                                 const ListOptions &options)
{
    List list = List::make(identifier, calendar.title, options.icon, calendarColor(&calendar),
                           QStringList(), options.eventCalendars.value_or(QStringList()),
                           ListType::Single, std::nullopt, std::nullopt, options.hideUndatedTasks,
                           std::nullopt, options.showCalendars, false, false, options.defaultView,
                           options.taskDisplay, options.taskDisplayBoard, {}, {});
    list.sortOrder = options.sortOrder;
    if (options.sorts)
        list.sorts = options.sorts;
    if (options.tags)
        list.tags = options.tags;
    const std::optional<qsizetype> at = indexAfterFolder(localized("Lists"), listsArray);
    listsArray.insert(at.value_or(listsArray.size()), list);
    const CalendarDescription description = CalendarDescriptions::of(calendar);
    if (!description.isEmpty())
        connectedLists.insert(identifier, description);
    saveLists();
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshListsNotification"));
}

void JVDB::updateListForCalendar(const calstore::Calendar &calendar, const ListOptions &options)
{
    const QString identifier =
        listIdentifierForCalendarIdentifier(calendar.calendarIdentifier).value_or(QString());
    List *list = singleList(listsArray, identifier);
    if (!list)
        return;
    list->title = calendar.title;
    list->color = calendarColor(&calendar);
    list->eventCalendars = options.eventCalendars;
    list->showCalendars = options.showCalendars;
    list->hideUndatedTasks = options.hideUndatedTasks;
    list->sorts = options.sorts;
    list->defaultView = options.defaultView;
    list->taskDisplay = options.taskDisplay;
    list->taskDisplayBoard = options.taskDisplayBoard;
    list->sortOrder = options.sortOrder;
    list->tags = options.tags;
    list->icon = options.icon;
    auto entry = connectedLists.find(identifier);
    if (entry != connectedLists.end()) {
        entry->insert(CalendarDescriptions::kTitle, calendar.title);
        const QString hash = CalendarDescriptions::colorHash(calendar);
        if (!hash.isEmpty())
            entry->insert(CalendarDescriptions::kColorHash, hash);
    }
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshListsNotification"));
    saveLists();
}

void JVDB::updateListTitleAndColor(const QString &identifier, const calstore::Calendar &calendar)
{
    if (List *list = singleList(listsArray, identifier)) {
        list->title = calendar.title;
        list->color = calendarColor(&calendar);
    }
}

void JVDB::addListIfMissing(const QString &identifier, const calstore::Calendar &calendar)
{
    if (singleList(listsArray, identifier))
        return;
    const List list =
        List::make(identifier, calendar.title, 0, calendarColor(&calendar), QStringList(),
                   QStringList(), ListType::Single, std::nullopt, std::nullopt, std::nullopt,
                   std::nullopt, false, false, false, 0, QString(), QString(), {}, {});
    if (const std::optional<qsizetype> index = indexAfterFolder(localized("Lists"), listsArray)) {
        listsArray.insert(*index, list);
        return;
    }
    // Without the lists folder a trailing separator after the last list gives way.
    const qsizetype count = listsArray.size();
    if (count > 2 && listsArray.last().type == ListType::Blank &&
        listsArray.at(count - 2).type == ListType::Single)
        listsArray.removeLast();
    listsArray.append(list);
}

} // namespace jv
