// SPDX-License-Identifier: GPL-3.0-or-later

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
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QCoreApplication>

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
    return JVUser::shared().boolValue(SettingsKey::automaticListOrder);
}

void uploadListsWhenSyncing(JVDB &store)
{
    if (!JVUser::shared().boolValue(SettingsKey::v3AutoSync))
        return;
    store.saveLists();
    SyncWriterServices::shared().uploadLists();
}

// Merges the descriptions that carry the same title: hidden members of a group stay (the
// visible ones go); without hidden members the first one a list names in `field` stays, else
// the first of the group. A description of a calendar this computer has (`present`) always
// stays: two calendars may share a title (one in each account, or two of a synced account
// told apart by their colour), and dropping one would give its list, and everything that
// names it, to the other calendar at the next check. True when the table changed.
bool mergeDuplicates(QMap<QString, CalendarDescription> &table, const QStringList &hidden,
                     const QSet<QString> &present, const QList<List> &lists,
                     std::optional<QStringList> List::*field)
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
        const bool anyPresent = std::any_of(
            group.cbegin(), group.cend(), [&](const QString &id) { return present.contains(id); });
        if (anyPresent) {
            qsizetype kept = 0;
            for (const QString &member : std::as_const(group)) {
                if (present.contains(member) || hidden.contains(member)) {
                    merged.insert(member, table.value(member));
                    ++kept;
                }
            }
            for (const QString &member : std::as_const(group))
                pending.remove(member);
            if (kept != group.size())
                changed = true;
            continue;
        }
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
    if (!m_listOrder.isEmpty()) {
        updateListOrder(true);
        return m_listOrder;
    }
    if (automaticListOrder()) {
        m_listOrder = singleListIdentifiers(m_listsArray);
        return m_listOrder;
    }
    m_listOrder.clear();
    for (auto it = m_calendars.connectedLists.cbegin(); it != m_calendars.connectedLists.cend();
         ++it) {
        if (!m_calendars.excludedLists.contains(it.key()))
            m_listOrder.append(it.key());
    }
    return m_listOrder;
}

void JVDB::updateListOrder(bool force)
{
    if (automaticListOrder()) {
        m_listOrder = singleListIdentifiers(m_listsArray);
        return;
    }
    const std::optional<CalendarSelection> selected = selectedRemindersLists();
    std::optional<QList<calstore::Calendar>> calendars;
    if (selected) {
        // Everything hidden counts as nothing hidden here, as the order lists every list.
        calendars = selected->calendars().isEmpty()
                        ? getAllRemindersLists().value_or(QList<calstore::Calendar>())
                        : selected->calendars();
    }
    if (!force && calendars.value_or(QList<calstore::Calendar>()).size() == m_listOrder.size())
        return;
    if (!calendars)
        return;

    QSet<QString> current;
    for (const calstore::Calendar &calendar : std::as_const(*calendars)) {
        const std::optional<QString> identifier =
            listIdentifierForCalendarIdentifier(calendar.calendarIdentifier);
        if (!identifier)
            continue;
        current.insert(*identifier);
        if (!m_listOrder.contains(*identifier))
            m_listOrder.append(*identifier);
    }
    if (m_listOrder.isEmpty())
        return;
    // A list whose calendar is missing keeps its place.
    for (const List &list : std::as_const(m_listsArray)) {
        if (list.type == ListType::Single && list.identifier &&
            !m_calendars.calendarIdentifiers.contains(*list.identifier) &&
            !m_calendars.excludedLists.contains(*list.identifier))
            current.insert(*list.identifier);
    }
    QStringList kept;
    QSet<QString> seen;
    for (const QString &identifier : std::as_const(m_listOrder)) {
        if (current.contains(identifier) && !seen.contains(identifier)) {
            kept.append(identifier);
            seen.insert(identifier);
        }
    }
    if (kept.size() != m_listOrder.size())
        m_listOrder = kept;
}

void JVDB::syncListsWithCalendars()
{
    // A folder seen while it held nothing counts as a reminder list; once a sync engine has
    // filled it with events it is a calendar of events ("…:events" beside the "…:reminders"
    // that is gone), and the list it was taken for goes. A list whose folder is gone or holds
    // nothing known stays, missing.
    QSet<QString> events;
    for (const calstore::Calendar &calendar :
         getAllEventCalendars().value_or(QList<calstore::Calendar>()))
        events.insert(calendar.calendarIdentifier);
    const QString remindersSuffix = QStringLiteral(":reminders");
    QSet<QString> missing;
    QStringList turnedToEvents;
    for (const List &list : std::as_const(m_listsArray)) {
        if (list.type != ListType::Single || !list.identifier ||
            m_calendars.calendarIdentifiers.contains(*list.identifier))
            continue;
        const QString before = m_calendars.prevCalendarIdentifiers.value(*list.identifier);
        if (before.endsWith(remindersSuffix) &&
            events.contains(before.chopped(remindersSuffix.size()) + QStringLiteral(":events")))
            turnedToEvents.append(*list.identifier);
        else
            missing.insert(*list.identifier);
    }
    m_missingLists = missing;
    // The list leaves the sidebar's order too: the order was brought up to date before this,
    // while the list still stood there, missing.
    for (const QString &identifier : std::as_const(turnedToEvents)) {
        removeList(identifier, false);
        m_listOrder.removeAll(identifier);
    }
    // What the calendars now hold decided this, not the user: it is stored as worked out, so
    // that the settings sync neither dates it as this computer's edit nor lets it outweigh a
    // change made to the lists on another computer.
    if (!turnedToEvents.isEmpty())
        saveWorkedOutLists();
}

void JVDB::removeExcludedListsFromOrder()
{
    if (!m_calendars.excludedLists.isEmpty()) {
        for (const QString &identifier : std::as_const(m_calendars.excludedLists))
            m_listOrder.removeOne(identifier);
        const QStringList excluded = m_calendars.excludedLists;
        for (const QString &identifier : excluded)
            removeList(identifier, false);
        removeDeletedListReferences(excluded);
    }
    clearCalendarCaches();
}

void JVDB::reloadCalendars()
{
    if (m_refresh.isRunning)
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
    for (const SettingsKey key : {SettingsKey::jvExcludedLists, SettingsKey::jvExcludedCalendars,
                                  SettingsKey::jvCalendarIdentifiersLocal})
        suite.removeObjectForKey(settingsKeyName(key));
    Defaults::standard().removeObjectForKey(settingsKeyName(SettingsKey::syncListsDate));
    m_calendars.calendarIdentifiers.clear();
    m_calendars.excludedLists.clear();
    m_calendars.excludedCalendars.clear();
    m_listOrder.clear();

    reloadCalendars();
    refreshData();
    uploadListsWhenSyncing(*this);
}

// --- single-calendar lists and descriptions

void JVDB::mergeDuplicateConnectedLists()
{
    // The identifiers tied to a calendar the store has now, by the map in memory (the last
    // check's) and by the stored one.
    const auto present = [this](const std::optional<QList<calstore::Calendar>> &calendars) {
        QSet<QString> inStore;
        for (const calstore::Calendar &calendar : calendars.value_or(QList<calstore::Calendar>()))
            inStore.insert(calendar.calendarIdentifier);
        QSet<QString> identifiers;
        for (auto it = m_calendars.calendarIdentifiers.cbegin();
             it != m_calendars.calendarIdentifiers.cend(); ++it) {
            if (!it.value().isEmpty() && inStore.contains(it.value()))
                identifiers.insert(it.key());
        }
        return identifiers;
    };
    QSet<QString> presentLists = present(getAllRemindersLists());
    QSet<QString> presentCalendars = present(getAllEventCalendars());
    loadLists();
    presentLists.unite(present(getAllRemindersLists()));
    presentCalendars.unite(present(getAllEventCalendars()));
    const bool listsMerged = mergeDuplicates(m_calendars.connectedLists, m_calendars.excludedLists,
                                             presentLists, m_listsArray, &List::reminderCalendars);
    const bool calendarsMerged =
        mergeDuplicates(m_calendars.connectedCalendars, m_calendars.excludedCalendars,
                        presentCalendars, m_listsArray, &List::eventCalendars);
    if (!listsMerged && !calendarsMerged)
        return;
    saveLists();
    if (JVUser::shared().boolValue(SettingsKey::v3AutoSync))
        SyncWriterServices::shared().uploadLists();
}

void JVDB::removeList(const QString &identifier, bool cleanReferences)
{
    QList<List> lists = m_listsArray;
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
    // The list's place in the sidebar order goes with it: an order naming a list that no
    // longer exists would be saved and offered to the other programs.
    if (marked >= 0) {
        lists.removeAt(marked);
        m_listOrder.removeAll(identifier);
    }
    m_listsArray = lists;
    m_missingLists.remove(identifier);
    if (cleanReferences)
        removeDeletedListReferences({identifier});
}

void JVDB::addListForNewCalendar(const QString &identifier, const calstore::Calendar &calendar,
                                 const ListOptions &options)
{
    List list = List::make({.identifier = identifier,
                            .title = calendar.title,
                            .icon = options.icon,
                            .color = calendarColor(&calendar),
                            .reminderCalendars = QStringList(),
                            .eventCalendars = options.eventCalendars.value_or(QStringList()),
                            .type = ListType::Single,
                            .hideUndatedTasks = options.hideUndatedTasks,
                            .showCalendars = options.showCalendars,
                            .defaultView = options.defaultView,
                            .taskDisplay = options.taskDisplay,
                            .taskDisplayBoard = options.taskDisplayBoard});
    list.sortOrder = options.sortOrder;
    if (options.sorts)
        list.sorts = options.sorts;
    if (options.tags)
        list.tags = options.tags;
    const std::optional<qsizetype> at =
        indexAfterFolder(QCoreApplication::translate("Jorvane", "Lists"), m_listsArray);
    m_listsArray.insert(at.value_or(m_listsArray.size()), list);
    const CalendarDescription description = CalendarDescriptions::of(calendar);
    if (!description.isEmpty())
        m_calendars.connectedLists.insert(identifier, description);
    saveLists();
    postListsRefreshed();
}

void JVDB::updateListForCalendar(const calstore::Calendar &calendar, const ListOptions &options)
{
    const QString identifier =
        listIdentifierForCalendarIdentifier(calendar.calendarIdentifier).value_or(QString());
    List *list = singleList(m_listsArray, identifier);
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
    auto entry = m_calendars.connectedLists.find(identifier);
    if (entry != m_calendars.connectedLists.end()) {
        entry->insert(CalendarDescriptions::kTitle, calendar.title);
        const QString hash = CalendarDescriptions::colorHash(calendar);
        if (!hash.isEmpty())
            entry->insert(CalendarDescriptions::kColorHash, hash);
    }
    postListsRefreshed();
    saveLists();
}

void JVDB::updateListTitleAndColor(const QString &identifier, const calstore::Calendar &calendar)
{
    if (List *list = singleList(m_listsArray, identifier)) {
        list->title = calendar.title;
        list->color = calendarColor(&calendar);
    }
}

void JVDB::addListIfMissing(const QString &identifier, const calstore::Calendar &calendar)
{
    if (singleList(m_listsArray, identifier))
        return;
    const List list = List::make({.identifier = identifier,
                                  .title = calendar.title,
                                  .color = calendarColor(&calendar),
                                  .reminderCalendars = QStringList(),
                                  .eventCalendars = QStringList(),
                                  .type = ListType::Single});
    if (const std::optional<qsizetype> index =
            indexAfterFolder(QCoreApplication::translate("Jorvane", "Lists"), m_listsArray)) {
        m_listsArray.insert(*index, list);
        return;
    }
    // Without the lists folder a trailing separator after the last list gives way.
    const qsizetype count = m_listsArray.size();
    if (count > 2 && m_listsArray.last().type == ListType::Blank &&
        m_listsArray.at(count - 2).type == ListType::Single)
        m_listsArray.removeLast();
    m_listsArray.append(list);
}

} // namespace jv
