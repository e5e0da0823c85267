// SPDX-License-Identifier: GPL-3.0-or-later

// Tasks made from a line of text: their list, due and start dates, alarm, priority and tags
// from the view the user looks at and the new-task defaults.

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/JVEvent.h"
#include "itemstore/NewTaskDefaults.h"
#include "itemstore/StoreDates.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "model/ViewKind.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreWriter.h"
#include "storewriter/StoreWriterSupport.h"

namespace jv {

using namespace EditSupport;

namespace {

// Turns a line of text into a reminder, taking what the text doesn't say from the list, the view
// and the new-task settings. Both entry points work in the same order: calendar, dates, then the
// list's rules for priority and tags. Start date and alarms are derived from the due date, so the
// due date has to be set before them. addTaskFromText commits its reminder and may ask the view to
// switch lists, while addTaskInCurrentList leaves the commit to its caller. A list with a type
// other than Single, Folder or Blank counts as smart.
bool isSmartList(const List &list)
{
    return list.type && *list.type != ListType::Single && *list.type != ListType::Folder &&
           *list.type != ListType::Blank;
}

// Only a real bool counts: a missing key, the number 1 or the text "true" all read as false.
bool flag(const QVariantMap &rule, const char *key)
{
    const QVariant value = rule.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::Bool && value.toBool();
}

std::optional<qint64> integer(const QVariantMap &rule, const char *key)
{
    return SettingsValue::integer(rule.value(QString::fromLatin1(key)));
}

// Without a calendar the reminder keeps the one it had.
void setCalendar(calstore::Reminder &reminder, const std::optional<calstore::Calendar> &calendar)
{
    if (calendar)
        reminder.calendarIdentifier = calendar->calendarIdentifier;
}

// The day a smart list's scheduled rules imply for a new task: 0 today, 1 tomorrow.
std::optional<int> scheduledDayOffset(const List &list)
{
    bool tomorrow = false;
    for (const QVariantMap &rule : list.filters) {
        // An empty optional never equals 1, so a rule without a readable type is skipped here too.
        if (integer(rule, "type") != 1)
            continue;
        // Today wins whatever the order of the rules, which is why tomorrow is only remembered
        // while the loop goes on. A count of 0 or more, such as 3 for "ndays", also gives today; a
        // missing one becomes -1 and doesn't match.
        if (flag(rule, "today") || integer(rule, "ndays").value_or(-1) >= 0 ||
            integer(rule, "nweeks").value_or(-1) >= 0)
            return 0;
        if (flag(rule, "tomorrow"))
            tomorrow = true;
    }
    return tomorrow ? std::optional<int>(1) : std::nullopt;
}

} // namespace

// Tries to take the calendar from the list and otherwise ends at the default for new tasks.
// `force` uses the list even when the contextual setting is off.
void StoreWriter::applyNewTaskList(calstore::Reminder &reminder, const List *list, bool force)
{
    JVDB &itemStore = JVDB::shared();
    const bool contextual = JVUser::shared().boolValue(SettingsKey::v3NewTaskContextualList);
    if ((contextual || force) && list) {
        if (list->type == ListType::Single) {
            if (list->identifier) {
                if (const auto calendar = itemStore.calendarForListIdentifier(*list->identifier)) {
                    setCalendar(reminder, calendar);
                    return;
                }
            }
        } else if (list->reminderCalendars && !list->reminderCalendars->isEmpty()) {
            const QStringList &lists = *list->reminderCalendars;
            if (!list->excludeLists) {
                // Only the first list is tried. If it has no calendar, the task goes to the
                // default one, not to the second list.
                if (const auto calendar = itemStore.calendarForListIdentifier(lists.first())) {
                    setCalendar(reminder, calendar);
                    return;
                }
            } else {
                // A new reminder has no calendar yet, so the store's default stands in for it when
                // testing against the excluded lists.
                QString present = reminder.calendarIdentifier;
                if (present.isEmpty()) {
                    if (calstore::CalendarStore *connection = store()) {
                        if (const auto calendar = connection->defaultCalendarForNewReminders())
                            present = calendar->calendarIdentifier;
                    }
                }
                bool presentExcluded = false;
                // An identifier missing from the map gives an empty string; the check for an empty
                // `present` keeps that from matching a calendar that isn't set.
                for (const QString &identifier : lists)
                    presentExcluded =
                        presentExcluded ||
                        (!present.isEmpty() &&
                         itemStore.calendarMaps().calendarIdentifiers.value(identifier) == present);
                if (presentExcluded) {
                    // With the order A, B, C and both A and B excluded, the task goes to C. A list
                    // without a calendar is passed over.
                    for (const QString &identifier : itemStore.listOrder()) {
                        if (lists.contains(identifier))
                            continue;
                        if (const auto calendar = itemStore.calendarForListIdentifier(identifier)) {
                            setCalendar(reminder, calendar);
                            return;
                        }
                    }
                }
            }
        }
    }
    setCalendar(reminder, itemStore.defaultCalendarForNewTasks());
}

// A reminder that has a due date is moved to `day`, keeping its time. One without gets the default
// time on that day or, failing that, a day taken from the view or the list's rules. If none
// applies, it stays undated.
void StoreWriter::applyDefaultDueDate(const QDateTime &day, const QDateTime &now,
                                      calstore::Reminder *reminder, int view, const List *list)
{
    if (!reminder)
        return;
    if (reminder->dueDateComponents) {
        const calstore::DateComponents &existing = *reminder->dueDateComponents;
        // A task due at 14:30 and moved to 5 May is due on 5 May at 14:30; missing hours or
        // minutes count as 0.
        const QTime offset(existing.hour.value_or(0), existing.minute.value_or(0));
        const QDateTime due = StoreDates::addingTimeOfDay(day, offset);
        if (!due.isValid())
            return;
        reminder->dueDateComponents = StoreDates::underDateOnlyRule(due);
        applyDefaultStartDate(reminder);
        JVEvent::shared().adjustAlarmsToDueDate(false, reminder, false);
        return;
    }

    const NewTaskDefaults defaults = NewTaskDefaults::read();
    std::optional<QDateTime> due;
    if (defaults.dueDate != NewTaskDefaults::kNone && defaults.dueTime) {
        due = StoreDates::addingTimeOfDay(day, *defaults.dueTime);
        const QDateTime localNow = now.toLocalTime();
        // At 14:20 a default of 9:00 for today gives way to nextFullHour of the present time,
        // while for tomorrow it stays 9:00. A default of 00:00 is exempt, although it has passed
        // on any day.
        if (JVUser::shared().boolValue(SettingsKey::v3NewTaskContextualTime) &&
            defaults.dueTimeText != QLatin1String("00:00") &&
            due->toLocalTime().date() == localNow.date() && *due < localNow)
            due = StoreDates::nextFullHour(localNow);
    }
    // Outside a list view the shown day itself becomes the due date when there is no default.
    const bool listView = viewKindFromCode(view) == ViewKind::List;
    if (!due && !listView)
        due = day;
    // In a list view only the scheduled rules of a NewFilter list can still give a date. It counts
    // from today, not from `day`.
    if (!due && listView && list && list->type == ListType::NewFilter && !list->filters.isEmpty()) {
        const std::optional<QDateTime> today = JVData::shared().today();
        if (const std::optional<int> offset = scheduledDayOffset(*list); offset && today)
            due = today->addDays(*offset);
    }
    if (!due || !due->isValid())
        return;
    reminder->dueDateComponents = StoreDates::underDateOnlyRule(*due);
    applyDefaultStartDate(reminder);
    JVEvent::shared().adjustAlarmsToDueDate(true, reminder, true);
}

// Works from the due date already on the reminder, so it has to run after each change of that
// date.
void StoreWriter::applyDefaultStartDate(calstore::Reminder *reminder)
{
    if (!reminder || !reminder->dueDateComponents)
        return;
    const NewTaskDefaults defaults = NewTaskDefaults::read();
    const std::optional<QDateTime> due = StoreDates::dateOf(reminder->dueDateComponents);
    // Without a default start the task has none: a start equal to the due date would show
    // in other programs as a start the user never set.
    if (defaults.startDate == NewTaskDefaults::kNone || !defaults.startTime || !due)
        return;
    // Both settings count days, so their difference is the distance from the due date. With
    // defaults of 1 for the start and 3 for the due date it is -2, and a task due on 10 May starts
    // on 8 May at the default start time. A result equal to the due date sets no start.
    const qint64 offset = defaults.startDate - defaults.dueDate;
    const QDateTime candidate =
        StoreDates::addingTimeOfDay(StoreDates::startOfDay(*due), *defaults.startTime)
            .addDays(offset);
    // A start never lies after the due date.
    if (candidate.isValid() && candidate < *due)
        reminder->startDateComponents = StoreDates::allComponents(candidate);
}

// Sets the priority on the reminder but only returns the tags, since addTagText decides where they
// go.
QString StoreWriter::applyListRules(calstore::Reminder &reminder, const List *list)
{
    if (!list || list->filters.isEmpty())
        return {};
    QString tags;
    QStringList taken;
    for (const QVariantMap &rule : list->filters) {
        const std::optional<qint64> type = integer(rule, "type");
        if (type == 6) {
            // A rule that excludes a tag says nothing about which tag a new task should carry.
            if (flag(rule, "not"))
                continue;
            const QVariant text = rule.value(QStringLiteral("text"));
            if (!SettingsValue::isText(text) || text.toString().isEmpty() ||
                taken.contains(text.toString()))
                continue;
            // Each tag is added once, with a space before it: rules for "work", "home" and "work"
            // give " work home", ready to append to a text.
            taken.append(text.toString());
            tags += QLatin1Char(' ') + text.toString();
        } else if (type == 7) {
            // Within a rule the first flag set wins, from high down to normal. With several
            // priority rules the last one that sets a flag decides.
            if (flag(rule, "high"))
                reminder.priority = 1;
            else if (flag(rule, "mid"))
                reminder.priority = 5;
            else if (flag(rule, "low"))
                reminder.priority = 9;
            else if (flag(rule, "normal"))
                reminder.priority = 0;
        }
    }
    return tags;
}

// Appends the text as it is, because it already begins with a space.
void StoreWriter::addTagText(calstore::Reminder &reminder, const QString &tags) const
{
    if (tags.isEmpty())
        return;
    if (JVUser::shared().boolValue(SettingsKey::v3TagOnNotes))
        reminder.notes = reminder.notes.value_or(QString()) + tags;
    else
        reminder.title += tags;
}

// Looks only at the calendar, not at the list's rules for dates, tags or priority. A smart list
// that names no calendars counts as showing the task.
bool StoreWriter::newTaskShowsInCurrentList(const calstore::Reminder &reminder) const
{
    const std::optional<List> &current = JVData::shared().currentList();
    const std::optional<QString> identifier =
        JVDB::shared().listIdentifierForCalendarIdentifier(reminder.calendarIdentifier);
    if (!current || !identifier)
        return false;
    if (current->type == ListType::Single)
        return current->identifier == *identifier;
    if (!isSmartList(*current))
        return false;
    if (!current->reminderCalendars || current->reminderCalendars->isEmpty())
        return true;
    // The two bools have to differ. In an excluding list that names the calendar, true != true is
    // false and the task doesn't show; in an including one, true != false is true.
    return current->reminderCalendars->contains(*identifier) != current->excludeLists;
}

void StoreWriter::addTaskFromText(const QString &title, const QString &notes, bool useDefaults)
{
    calstore::CalendarStore *connection = store();
    if (!connection)
        return;
    markDirectWrite(true);
    JVData &view = JVData::shared();
    // A copy, so that the pointer below doesn't hang on the view's own list, which can change.
    const std::optional<List> currentList = view.currentList();
    const List *list = currentList ? &*currentList : nullptr;

    calstore::Reminder reminder;
    reminder.title = title;
    if (!notes.isEmpty())
        reminder.notes = notes;
    // Comes before the dates because the Exchange check below reads the calendar chosen here.
    applyNewTaskList(reminder, list, true);

    if (useDefaults) {
        const NewTaskDefaults defaults = NewTaskDefaults::read();
        const std::optional<QDateTime> today = view.today();
        if (defaults.dueDate != NewTaskDefaults::kNone && defaults.dueTime && today) {
            // With today at 5 May and defaults of 2 days and 9:00, the task is due on 7 May at
            // 9:00. The day shown in the view plays no part here.
            const QDateTime due =
                StoreDates::addingTimeOfDay(*today, *defaults.dueTime).addDays(defaults.dueDate);
            if (due.isValid()) {
                // Exchange accounts keep a midnight due date timed.
                const std::optional<calstore::Calendar> calendar =
                    connection->calendarWithIdentifier(reminder.calendarIdentifier);
                const bool exchange =
                    calendar && calendar->source.sourceType == calstore::SourceType::Exchange;
                reminder.dueDateComponents =
                    exchange ? StoreDates::allComponents(due) : StoreDates::underDateOnlyRule(due);
                applyDefaultStartDate(&reminder);
                JVEvent::shared().adjustAlarmsToDueDate(true, &reminder, true);
            }
        }
    } else if (view.currentDate()) {
        applyDefaultDueDate(*view.currentDate(), Clock::currentDateTime(), &reminder,
                            viewCode(view.currentView()), list);
    }
    addTagText(reminder, applyListRules(reminder, list));

    scheduleEventStoreRefresh();
    const calstore::StoreResult result = connection->saveReminder(reminder, true);
    if (!result.ok()) {
        printFailure(result);
        showEventStoreFailedAlert();
        return;
    }
    // Beyond this point the new task is saved but doesn't show in the current list, so the default
    // list is selected instead, provided the setting holds one as text.
    if (reminder.calendarIdentifier.isEmpty() ||
        JVUser::shared().boolValue(SettingsKey::v3NewTaskContextualList) ||
        newTaskShowsInCurrentList(reminder))
        return;
    const QVariant defaultList = NewTaskDefaults::read().list;
    if (SettingsValue::isText(defaultList))
        NotificationCenter::defaultCenter().post(
            NotificationNames::SelectCertainList, nullptr,
            {{QStringLiteral("listIdentifier"), defaultList.toString()}});
}

// Saves without a commit, so the caller has to commit afterwards. A refused save is only printed,
// with no alert.
void StoreWriter::addTaskInCurrentList(const QString &title, const std::optional<List> &list,
                                       int view, const std::optional<QDateTime> &date)
{
    calstore::CalendarStore *connection = store();
    if (!connection)
        return;
    markDirectWrite(true);
    const List *shown = list ? &*list : nullptr;
    calstore::Reminder reminder;
    reminder.title = title;
    // The lists and calendars are the item store's, on the main thread; the save is the
    // caller's, on its own thread.
    runOnMainThread([&] {
        applyNewTaskList(reminder, shown, true);
        // Without a date the due date is left out entirely, even if the settings have a default.
        if (date)
            applyDefaultDueDate(*date, Clock::currentDateTime(), &reminder, view, shown);
        addTagText(reminder, applyListRules(reminder, shown));
    });
    // The block above fills `reminder` by reference, so this save relies on runOnMainThread
    // returning only once the block has run.
    const calstore::StoreResult result = connection->saveReminder(reminder, false);
    if (!result.ok())
        printFailure(result);
}

} // namespace jv
