// The store's calendars as the item store sees them: all and selected ones, the focus filter,
// the identifier maps and the calendars new tasks and lists go to.

#include "itemstore/EKBridge.h"
#include "itemstore/JVDB.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"

#include <QSet>

namespace jv {

using calstore::Calendar;
using CalendarList = QList<Calendar>;

namespace {

std::optional<CalendarList> calendarsOfStore(std::optional<CalendarList> &cache,
                                             calstore::EntityType type)
{
    if (cache)
        return cache;
    calstore::CalendarStore *store = EKBridge::shared().eventStore();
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
    return calendarsOfStore(_allRemindersListsCache, calstore::EntityType::Reminder);
}

std::optional<CalendarList> JVDB::getAllEventCalendars()
{
    return calendarsOfStore(_allEventCalendarsCache, calstore::EntityType::Event);
}

std::optional<CalendarList> JVDB::selectedCalendars(std::optional<CalendarList> &cache,
                                                    const std::optional<CalendarList> &all,
                                                    const QStringList &excluded) const
{
    if (cache)
        return cache;
    if (!all)
        return std::nullopt;
    const QSet<QString> hidden = mappedIdentifiers(excluded, calendarIdentifiers);
    CalendarList selected;
    if (!hidden.isEmpty()) {
        for (const Calendar &calendar : *all) {
            if (!hidden.contains(calendar.calendarIdentifier))
                selected.append(calendar);
        }
    }
    cache = selected;
    return cache;
}

std::optional<CalendarList> JVDB::selectedRemindersLists()
{
    if (_selectedRemindersLists)
        return _selectedRemindersLists;
    return selectedCalendars(_selectedRemindersLists, getAllRemindersLists(), excludedLists);
}

std::optional<CalendarList> JVDB::selectedEventCalendars()
{
    if (_selectedEventCalendars)
        return _selectedEventCalendars;
    return selectedCalendars(_selectedEventCalendars, getAllEventCalendars(), excludedCalendars);
}

bool JVDB::hasSelectedEventCalendars()
{
    const std::optional<CalendarList> selected = selectedEventCalendars();
    if (!selected)
        return false;
    if (!selected->isEmpty() || excludedCalendars.isEmpty())
        return true;
    return !anyMapped(excludedCalendars, calendarIdentifiers);
}

bool JVDB::hasSelectedRemindersLists()
{
    const std::optional<CalendarList> selected = selectedRemindersLists();
    if (!selected)
        return false;
    if (!selected->isEmpty() || excludedLists.isEmpty())
        return true;
    return !anyMapped(excludedLists, calendarIdentifiers);
}

std::optional<CalendarList> JVDB::applyFocusFilter(const std::optional<CalendarList> &given,
                                                   const QString &key,
                                                   const std::optional<CalendarList> &all) const
{
    const JVUser &user = JVUser::shared();
    if (!user.boolValue(QStringLiteral("focusFilterActive")) || !isFocusFilterOn)
        return given;
    const CalendarList base = given ? *given : all.value_or(CalendarList());
    const QStringList chosen = SettingsValue::textList(user.object(key)).value_or(QStringList());
    const QSet<QString> mapped = mappedIdentifiers(chosen, calendarIdentifiers);
    if (mapped.isEmpty())
        return base; // a filter that names no known list lets everything through
    CalendarList filtered;
    for (const Calendar &calendar : base) {
        if (mapped.contains(calendar.calendarIdentifier))
            filtered.append(calendar);
    }
    return filtered;
}

std::optional<CalendarList> JVDB::applyFocusFilterToLists(const std::optional<CalendarList> &lists)
{
    return applyFocusFilter(lists, QStringLiteral("focusFilterLists"),
                            lists ? std::nullopt : getAllRemindersLists());
}

std::optional<CalendarList>
JVDB::applyFocusFilterToCalendars(const std::optional<CalendarList> &calendars)
{
    return applyFocusFilter(calendars, QStringLiteral("focusFilterCalendars"),
                            calendars ? std::nullopt : getAllEventCalendars());
}

// --- identifier maps

std::optional<QString>
JVDB::listIdentifierForCalendarIdentifier(const QString &calendarIdentifier,
                                          const std::optional<QMap<QString, QString>> &map) const
{
    return ItemConversion::listIdentifierForCalendarIdentifier(calendarIdentifier,
                                                               map ? *map : calendarIdentifiers);
}

std::optional<CalendarList> JVDB::workingRemindersLists()
{
    const std::optional<CalendarList> selected = selectedRemindersLists();
    if (!selected)
        return std::nullopt;
    return selected->isEmpty() ? getAllRemindersLists() : selected;
}

std::optional<CalendarList> JVDB::workingEventCalendars()
{
    const std::optional<CalendarList> selected = selectedEventCalendars();
    if (!selected)
        return std::nullopt;
    return selected->isEmpty() ? getAllEventCalendars() : selected;
}

namespace {

std::optional<Calendar> calendarIn(const std::optional<CalendarList> &calendars,
                                   const QString &identifier, const QMap<QString, QString> &map)
{
    if (!calendars)
        return std::nullopt;
    const QString calendarIdentifier = map.value(identifier);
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
    return calendarIn(workingRemindersLists(), identifier, calendarIdentifiers);
}

std::optional<Calendar> JVDB::eventCalendarForIdentifier(const QString &identifier)
{
    return calendarIn(workingEventCalendars(), identifier, calendarIdentifiers);
}

QString JVDB::listTitleForIdentifier(const QString &identifier)
{
    const std::optional<Calendar> calendar = calendarForListIdentifier(identifier);
    return calendar ? calendar->title : QString();
}

std::optional<Calendar> JVDB::remindersCalendarWithTitle(const QString &title)
{
    const std::optional<CalendarList> calendars = workingRemindersLists();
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
    for (const QString &identifier : std::as_const(listOrder)) {
        const QString calendarIdentifier = calendarIdentifiers.value(identifier);
        if (calendarIdentifier.isEmpty())
            continue;
        for (const Calendar &calendar : std::as_const(prefixed)) {
            if (calendar.calendarIdentifier == calendarIdentifier)
                return calendar;
        }
    }
    return std::nullopt;
}

std::optional<Calendar> JVDB::defaultCalendarForNewTasks()
{
    calstore::CalendarStore *store = EKBridge::shared().eventStore();
    if (!store)
        return std::nullopt;
    const QVariant list = JVUser::shared()
                              .dictionary(QStringLiteral("jvNewTaskDefault"))
                              .value(QStringLiteral("list"));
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

std::optional<QList<calstore::Source>> JVDB::writableSources()
{
    if (!EKBridge::shared().eventStore())
        return std::nullopt;
    const std::optional<CalendarList> selected = selectedRemindersLists();
    if (!selected)
        return QList<calstore::Source>();
    const CalendarList calendars =
        selected->isEmpty() ? getAllRemindersLists().value_or(CalendarList()) : *selected;
    QList<calstore::Source> sources;
    for (const Calendar &calendar : calendars) {
        if (calendar.immutable || !calendar.allowsContentModifications)
            continue;
        if (!sources.contains(calendar.source))
            sources.append(calendar.source);
    }
    return sources;
}

std::optional<calstore::Source> JVDB::defaultSourceForNewList()
{
    if (!EKBridge::shared().eventStore())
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
