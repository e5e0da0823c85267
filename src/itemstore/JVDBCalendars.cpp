// SPDX-License-Identifier: GPL-3.0-or-later

// The store's calendars as the item store sees them: all and selected ones, the focus filter,
// the identifier maps and the calendars new tasks and lists go to.

#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"

#include <QSet>

namespace jv {

using calstore::Calendar;
using CalendarList = QList<Calendar>;

namespace {

// Returns the list held in the given cache slot, or asks the store for it and fills the slot. An
// empty list counts as cached, because the test is whether the optional holds a value, not whether
// it has entries. Without a store the slot is left untouched, so a later call tries again.
std::optional<CalendarList> calendarsOfStore(std::optional<CalendarList> &cache,
                                             calstore::EntityType type)
{
    if (cache)
        return cache;
    calstore::CalendarStore *store = StoreBridge::shared().eventStore();
    if (!store)
        return std::nullopt;
    cache = store->calendars(type);
    return cache;
}

// The store calendar identifiers the map gives these identifiers, skipping unknown ones.
QSet<QString> mappedIdentifiers(const QStringList &identifiers, const QMap<QString, QString> &map)
{
    QSet<QString> mapped;
    for (const QString &identifier : identifiers) {
        const QString calendarIdentifier = map.value(identifier);
        if (!calendarIdentifier.isEmpty())
            mapped.insert(calendarIdentifier);
    }
    return mapped;
}

bool anyMapped(const QStringList &identifiers, const QMap<QString, QString> &map)
{
    return !mappedIdentifiers(identifiers, map).isEmpty();
}

} // namespace

std::optional<CalendarList> JVDB::getAllRemindersLists()
{
    return calendarsOfStore(m_calendarSets.allRemindersLists, calstore::EntityType::Reminder);
}

std::optional<CalendarList> JVDB::getAllEventCalendars()
{
    return calendarsOfStore(m_calendarSets.allEventCalendars, calstore::EntityType::Event);
}

// Builds a selection from the full list minus the excluded identifiers and keeps it in the
// caller's slot. With calendars A, B and C and one exclusion that maps to B, the result is only(A,
// C). An unknown full list gives nullopt and is not cached.
std::optional<CalendarSelection> JVDB::selectedCalendars(std::optional<CalendarSelection> &cache,
                                                         const std::optional<CalendarList> &all,
                                                         const QStringList &excluded) const
{
    if (cache)
        return cache;
    if (!all)
        return std::nullopt;
    // Exclusions are kept under the map's own identifiers and must be translated before they can
    // be compared with calendars. Those the map doesn't know drop out, so a list made up solely of
    // unknown exclusions ends in all().
    const QSet<QString> hidden = mappedIdentifiers(excluded, m_calendars.calendarIdentifiers);
    if (hidden.isEmpty()) {
        cache = CalendarSelection::all();
        return cache;
    }
    CalendarList selected;
    for (const Calendar &calendar : *all) {
        if (!hidden.contains(calendar.calendarIdentifier))
            selected.append(calendar);
    }
    cache = CalendarSelection::only(selected);
    return cache;
}

std::optional<CalendarSelection> JVDB::selectedRemindersLists()
{
    // Looks at the cache before the call below, since getAllRemindersLists() is evaluated as an
    // argument and could otherwise query the store even when the selection is already known.
    if (m_calendarSets.selectedRemindersLists)
        return m_calendarSets.selectedRemindersLists;
    return selectedCalendars(m_calendarSets.selectedRemindersLists, getAllRemindersLists(),
                             m_calendars.excludedLists);
}

std::optional<CalendarSelection> JVDB::selectedEventCalendars()
{
    if (m_calendarSets.selectedEventCalendars)
        return m_calendarSets.selectedEventCalendars;
    return selectedCalendars(m_calendarSets.selectedEventCalendars, getAllEventCalendars(),
                             m_calendars.excludedCalendars);
}

// False in two cases: the selection can't be determined, or it is none while at least one
// exclusion maps to a calendar identifier. A none selection without such an exclusion still counts
// as true, because nothing was hidden on purpose.
bool JVDB::hasSelectedEventCalendars()
{
    const std::optional<CalendarSelection> selected = selectedEventCalendars();
    if (!selected)
        return false;
    if (!selected->isNone() || m_calendars.excludedCalendars.isEmpty())
        return true;
    return !anyMapped(m_calendars.excludedCalendars, m_calendars.calendarIdentifiers);
}

bool JVDB::hasSelectedRemindersLists()
{
    const std::optional<CalendarSelection> selected = selectedRemindersLists();
    if (!selected)
        return false;
    if (!selected->isNone() || m_calendars.excludedLists.isEmpty())
        return true;
    return !anyMapped(m_calendars.excludedLists, m_calendars.calendarIdentifiers);
}

// Narrows a selection to the calendars chosen under the given key, and can only remove entries,
// never add them. If the selection is A and B and the choice maps to B and C, the result is
// only(B). If the choice maps to C alone, the result is an empty explicit selection. Both the
// stored setting and m_isFocusFilterOn must be on, otherwise the selection passes through
// unchanged.
CalendarSelection JVDB::applyFocusFilter(const CalendarSelection &given, SettingsKey key,
                                         const std::optional<CalendarList> &all) const
{
    const JVUser &user = JVUser::shared();
    if (!user.boolValue(SettingsKey::focusFilterActive) || !m_isFocusFilterOn)
        return given;
    const CalendarList base = given.resolve(all.value_or(CalendarList()));
    const QStringList chosen = SettingsValue::textList(user.object(key)).value_or(QStringList());
    const QSet<QString> mapped = mappedIdentifiers(chosen, m_calendars.calendarIdentifiers);
    if (mapped.isEmpty())
        return CalendarSelection::only(
            base); // a filter that names no known list lets everything through
    CalendarList filtered;
    for (const Calendar &calendar : base) {
        if (mapped.contains(calendar.calendarIdentifier))
            filtered.append(calendar);
    }
    return CalendarSelection::only(filtered);
}

CalendarSelection JVDB::applyFocusFilterToLists(const CalendarSelection &lists)
{
    // The full list is needed just to expand an all selection, so an explicit one is passed on
    // without fetching it.
    return applyFocusFilter(lists, SettingsKey::focusFilterLists,
                            lists.isAll() ? getAllRemindersLists() : std::nullopt);
}

CalendarSelection JVDB::applyFocusFilterToCalendars(const CalendarSelection &calendars)
{
    return applyFocusFilter(calendars, SettingsKey::focusFilterCalendars,
                            calendars.isAll() ? getAllEventCalendars() : std::nullopt);
}

// --- identifier maps

std::optional<QString>
JVDB::listIdentifierForCalendarIdentifier(const QString &calendarIdentifier,
                                          const std::optional<QMap<QString, QString>> &map) const
{
    // A map supplied by the caller replaces the current one entirely, even when it is empty. There
    // is no second lookup in the member map.
    return ItemConversion::listIdentifierForCalendarIdentifier(
        calendarIdentifier, map ? *map : m_calendars.calendarIdentifiers);
}

// Everything a hidden-everything selection hides is still looked up: a task may name any list.
std::optional<CalendarList> JVDB::workingRemindersLists()
{
    const std::optional<CalendarSelection> selected = selectedRemindersLists();
    if (!selected)
        return std::nullopt;
    // The fallback applies only when the selection carries no calendars of its own. A partial
    // selection is returned as it is, so lookups built on it don't find a list that was excluded
    // individually.
    return selected->calendars().isEmpty() ? getAllRemindersLists() : selected->calendars();
}

std::optional<CalendarList> JVDB::workingEventCalendars()
{
    const std::optional<CalendarSelection> selected = selectedEventCalendars();
    if (!selected)
        return std::nullopt;
    return selected->calendars().isEmpty() ? getAllEventCalendars() : selected->calendars();
}

namespace {

std::optional<Calendar> calendarIn(const std::optional<CalendarList> &calendars,
                                   const QString &identifier, const QMap<QString, QString> &map)
{
    if (!calendars)
        return std::nullopt;
    const QString calendarIdentifier = map.value(identifier);
    // A missing key yields an empty string, which must not go on to be compared with the
    // calendars' identifiers.
    if (calendarIdentifier.isEmpty())
        return std::nullopt;
    for (const Calendar &calendar : *calendars) {
        if (calendar.calendarIdentifier == calendarIdentifier)
            return calendar;
    }
    return std::nullopt;
}

} // namespace

std::optional<Calendar> JVDB::calendarForListIdentifier(const QString &identifier)
{
    return calendarIn(workingRemindersLists(), identifier, m_calendars.calendarIdentifiers);
}

std::optional<Calendar> JVDB::eventCalendarForIdentifier(const QString &identifier)
{
    return calendarIn(workingEventCalendars(), identifier, m_calendars.calendarIdentifiers);
}

QString JVDB::listTitleForIdentifier(const QString &identifier)
{
    const std::optional<Calendar> calendar = calendarForListIdentifier(identifier);
    return calendar ? calendar->title : QString();
}

// Finds a list by title, ignoring case. The first exact match wins at once; otherwise the titles
// that start with the text compete, and m_listOrder decides. For "wor" with lists Work and
// Workshop, Workshop is returned if it comes first in that order.
std::optional<Calendar> JVDB::remindersCalendarWithTitle(const QString &title)
{
    const std::optional<CalendarList> calendars = workingRemindersLists();
    // Every title starts with an empty string, so an empty search text would otherwise match all
    // lists.
    if (!calendars || title.isEmpty())
        return std::nullopt;
    const QString wanted = title.toLower();
    CalendarList prefixed;
    for (const Calendar &calendar : *calendars) {
        const QString candidate = calendar.title.toLower();
        if (candidate == wanted)
            return calendar;
        if (candidate.startsWith(wanted))
            prefixed.append(calendar);
    }
    // A prefix match whose calendar isn't reached through m_listOrder and the identifier map is
    // not returned.
    for (const QString &identifier : std::as_const(m_listOrder)) {
        const QString calendarIdentifier = m_calendars.calendarIdentifiers.value(identifier);
        if (calendarIdentifier.isEmpty())
            continue;
        for (const Calendar &calendar : std::as_const(prefixed)) {
            if (calendar.calendarIdentifier == calendarIdentifier)
                return calendar;
        }
    }
    return std::nullopt;
}

// Tries the configured list, then the store's own default, then the first of all lists. The
// configured list is looked up among the working lists, while the two later steps ignore the
// selection and may give an excluded list.
std::optional<Calendar> JVDB::defaultCalendarForNewTasks()
{
    calstore::CalendarStore *store = StoreBridge::shared().eventStore();
    if (!store)
        return std::nullopt;
    const QVariant list =
        JVUser::shared().dictionary(SettingsKey::jvNewTaskDefault).value(QStringLiteral("list"));
    if (SettingsValue::isText(list) && !list.toString().isEmpty()) {
        if (const std::optional<Calendar> calendar = calendarForListIdentifier(list.toString()))
            return calendar;
    }
    if (const std::optional<Calendar> calendar = store->defaultCalendarForNewReminders())
        return calendar;
    const std::optional<CalendarList> all = getAllRemindersLists();
    if (all && !all->isEmpty())
        return all->first();
    return std::nullopt;
}

// Picks the calendar a new task in this list goes to. For types other than Single, only the first
// entry of reminderCalendars is tried, and none when excludeLists is set. If that lookup fails,
// the general default is used rather than the second entry.
std::optional<Calendar> JVDB::defaultCalendarForList(const List *list)
{
    if (!list)
        return defaultCalendarForNewTasks();
    std::optional<Calendar> calendar;
    if (list->type == ListType::Single) {
        if (list->identifier)
            calendar = calendarForListIdentifier(*list->identifier);
    } else if (list->reminderCalendars && !list->reminderCalendars->isEmpty() &&
               !list->excludeLists) {
        calendar = calendarForListIdentifier(list->reminderCalendars->first());
    }
    return calendar ? calendar : defaultCalendarForNewTasks();
}

// Collects the distinct sources of modifiable calendars in order of first appearance, so calendars
// from S1, S2 and S1 give S1, S2. Nullopt means there is no store, while an unknown selection
// gives an empty list.
std::optional<QList<calstore::Source>> JVDB::writableSources()
{
    if (!StoreBridge::shared().eventStore())
        return std::nullopt;
    const std::optional<CalendarSelection> selected = selectedRemindersLists();
    if (!selected)
        return QList<calstore::Source>();
    const CalendarList calendars = selected->calendars().isEmpty()
                                       ? getAllRemindersLists().value_or(CalendarList())
                                       : selected->calendars();
    QList<calstore::Source> sources;
    for (const Calendar &calendar : calendars) {
        if (calendar.immutable || !calendar.allowsContentModifications)
            continue;
        if (!sources.contains(calendar.source))
            sources.append(calendar.source);
    }
    return sources;
}

// Prefers the source of the default calendar, and turns to the first writable source when that
// calendar can't be modified. Without any default calendar it gives up before looking at the
// writable sources.
std::optional<calstore::Source> JVDB::defaultSourceForNewList()
{
    if (!StoreBridge::shared().eventStore())
        return std::nullopt;
    const std::optional<Calendar> calendar = defaultCalendarForNewTasks();
    if (!calendar)
        return std::nullopt;
    if (!calendar->immutable && calendar->allowsContentModifications)
        return calendar->source;
    const std::optional<QList<calstore::Source>> sources = writableSources();
    if (!sources || sources->isEmpty())
        return std::nullopt;
    return sources->first();
}

} // namespace jv
