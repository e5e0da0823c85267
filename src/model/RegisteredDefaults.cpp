// SPDX-License-Identifier: GPL-3.0-or-later

#include "RegisteredDefaults.h"

#include "DefaultQuickActions.h"
#include "DefaultSmartAddRules.h"
#include "SettingsKeys.h"
#include "ViewKind.h"

namespace jv {

namespace {

// Builds the map of shared settings and their starting values. Small helpers each return one
// nested value, such as a display style, a new-task form or a set of templates, and the function
// at the end places them under their setting names beside the plain flags, numbers and strings.
// Integers are stored as qint64 throughout, and dates and times inside nested maps are numbers and
// strings, not date objects. The code keeps no state of its own, so each call builds the map anew.
QVariantMap ints(std::initializer_list<std::pair<const char *, qint64>> fields)
{
    // Taking qint64 in the signature lets callers write plain literals while each QVariant still
    // holds a 64-bit integer, the same type as the numbers cast by hand below.
    QVariantMap map;
    // Keys are read as Latin-1, so they should stay plain ASCII. A key given twice keeps its last
    // value, since insert replaces.
    for (const auto &[key, value] : fields)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

// Each date is paired with a time held as text, so a date can be set without a time. The field
// names differ in part from those of routineTask: this form has a "list" but no title, notes,
// priority or subtasks.
QVariantMap newTaskDefault()
{
    // -100 in a date field means no date.
    return {{QStringLiteral("list"), QString()},      {QStringLiteral("startDate"), qint64(-100)},
            {QStringLiteral("startTime"), QString()}, {QStringLiteral("dueDate"), qint64(-100)},
            {QStringLiteral("dueTime"), QString()},   {QStringLiteral("alertDate"), qint64(-100)},
            {QStringLiteral("alertTime"), QString()}};
}

// Has no "tagsType" field, unlike appearanceBoard and the display presets. Looking that key up in
// this map yields an invalid QVariant, so code that handles these maps alike has to allow for the
// gap.
QVariantMap appearance()
{
    // All values go through ints, so even the fields that look like switches, such as
    // "listNameHidden", are stored as the integers 0 and 1 and not as booleans.
    return ints({{"title", 2},
                 {"notes", 1},
                 {"notesLineBreak", 0},
                 {"listNameHidden", 0},
                 {"duration", 0},
                 {"subtasks", 1},
                 {"subtasksDetail", 3},
                 {"dateStatus", 0},
                 {"iconStatus", 0}});
}

// Shares its field names with appearance and adds "tagsType". A field added to one of the two
// usually concerns the other as well, because each map is written out in full and neither inherits
// from the other.
QVariantMap appearanceBoard()
{
    // Against appearance, this starts with the list name hidden (1 instead of 0) and "subtasks" at
    // 0 instead of 1, and "dateStatus" and "iconStatus" at 1 instead of 0.
    return ints({{"title", 0},
                 {"notes", 1},
                 {"notesLineBreak", 0},
                 {"listNameHidden", 1},
                 {"duration", 0},
                 {"subtasks", 0},
                 {"subtasksDetail", 3},
                 {"tagsType", 1},
                 {"dateStatus", 1},
                 {"iconStatus", 1}});
}

// Returns a list, so the presets have a fixed order: "Simple" first, then "Relative". Each entry
// holds the display fields together with its own name and identifier.
QVariantList displayPresets()
{
    // Not const, because ints can carry only numbers and the two text fields are inserted
    // afterwards.
    QVariantMap simple = ints({{"title", 0},
                               {"notes", 1},
                               {"notesLineBreak", 0},
                               {"listNameHidden", 1},
                               {"duration", 0},
                               {"subtasks", 1},
                               {"subtasksDetail", 0},
                               {"tagsType", 2},
                               {"dateStatus", 1},
                               {"iconStatus", 1}});
    simple.insert(QStringLiteral("name"), QStringLiteral("Simple"));
    // The identifier is a fixed string, so it is the same on each call and on each device.
    // Changing it would break the match with any copy of the preset saved under the old one.
    simple.insert(QStringLiteral("uuid"), QStringLiteral("SimpleUUIDExample"));
    // The only map here with a "dateFormat" field; "Simple" does not have it, so the two presets
    // do not share one set of keys.
    QVariantMap relative = ints({{"title", 1},
                                 {"notes", 1},
                                 {"notesLineBreak", 0},
                                 {"listNameHidden", 1},
                                 {"duration", 2},
                                 {"subtasks", 1},
                                 {"subtasksDetail", 0},
                                 {"tagsType", 0},
                                 {"dateStatus", 1},
                                 {"iconStatus", 1},
                                 {"dateFormat", 1}});
    relative.insert(QStringLiteral("name"), QStringLiteral("Relative"));
    // Has to differ from the identifier of "Simple", or the two presets could not be told apart by
    // it.
    relative.insert(QStringLiteral("uuid"), QStringLiteral("RelativeUUIDExample"));
    return {simple, relative};
}

// These switches are real booleans, unlike the 0 and 1 of the appearance maps. The inner
// "appIconBadge" is one flag of the map; the map as a whole is registered under the name of
// SettingsKey::v3AppIconBadge.
QVariantMap appIconBadge()
{
    // Of the two fields for today, only the one for items without a time starts on:
    // "includeTodayNoTime" is true while "includeToday" is false.
    return {
        {QStringLiteral("appIconBadge"), true},    {QStringLiteral("listIdentifier"), QString()},
        {QStringLiteral("includeUndated"), false}, {QStringLiteral("includeTodayNoTime"), true},
        {QStringLiteral("includeToday"), false},   {QStringLiteral("forceSync"), false},
        {QStringLiteral("isAllItems"), false}};
}

// The view is stored as the number that viewCode gives for the day view, not as the enum, so the
// setting holds a plain integer that viewKindFromCode can read back.
QVariantMap widget()
{
    return {{QStringLiteral("listIdentifier"), QString()},
            {QStringLiteral("currentView"), qint64(viewCode(ViewKind::Day))},
            {QStringLiteral("listColorDarkness"), qint64(2)}};
}

// Fills the full set of template fields, with one time used for both the due time and the alert.
// "07:00" thus gives a task that is due and alerts at 07:00.
QVariantMap routineTask(const QString &title, const QString &time)
{
    // "startDate" is -100, the value for no date, while "dueDate" and "alertDate" are 0 and so do
    // count as set. The empty QVariantList keeps "subtasks" a list; a default QVariant would be
    // invalid instead.
    return {
        {QStringLiteral("taskTitle"), title},        {QStringLiteral("priority"), qint64(0)},
        {QStringLiteral("notes"), QString()},        {QStringLiteral("subtasks"), QVariantList{}},
        {QStringLiteral("startDate"), qint64(-100)}, {QStringLiteral("dueDate"), qint64(0)},
        {QStringLiteral("dueTime"), time},           {QStringLiteral("alertDate"), qint64(0)},
        {QStringLiteral("alertTime"), time}};
}

// Stores the title and nothing else. Code that reads templates must therefore accept tasks without
// the fields that routineTask writes, and must not take a missing date for 0.
QVariantMap titleOnlyTask(const QString &title)
{
    return {{QStringLiteral("taskTitle"), title}};
}

// Template and task titles are not localised.
QVariantList templates()
{
    // The times run in ascending order, 07:00, 08:00 and 20:00, but nothing sorts them: the tasks
    // stay in the order written here.
    const QVariantMap daily{
        {QStringLiteral("title"), QStringLiteral("Daily Routine")},
        {QStringLiteral("tasks"),
         QVariantList{routineTask(QStringLiteral("Morning Meditation"), QStringLiteral("07:00")),
                      routineTask(QStringLiteral("Jogging"), QStringLiteral("08:00")),
                      routineTask(QStringLiteral("Journaling"), QStringLiteral("20:00"))}}};
    // The title is plain text that happens to match a repeat option; nothing in the template
    // itself limits it to certain days.
    const QVariantMap weekdays{
        {QStringLiteral("title"), QStringLiteral("Weekdays")},
        {QStringLiteral("tasks"), QVariantList{titleOnlyTask(QStringLiteral("Study")),
                                               titleOnlyTask(QStringLiteral("Read some books")),
                                               titleOnlyTask(QStringLiteral("Exercise"))}}};
    // The list order is the order of the templates, with the routine first.
    return {daily, weekdays};
}

} // namespace

QVariantMap registeredSharedDefaults()
{
    // Names come from settingsKeyName, so a default is found under the same string as the setting
    // it belongs to. An entry listed twice would keep the later value without any warning. Give
    // each value the type its reader expects: bool for flags, qint64 for numbers, "HH:mm" text
    // such as "09:00" for times. Some values steer other code directly: v3SeparateCalendarEvents
    // as true makes eventKey put events under one heading, v3OverdueNow as true allows the
    // "Overdue" section, and "dateA" is a sort that firstSortKind maps to date sections.
    return {
        {settingsKeyName(SettingsKey::v3Sorts),
         QVariantList{QStringLiteral("dateA"), QStringLiteral("priority"),
                      QStringLiteral("listOrder"), QStringLiteral("sort"),
                      QStringLiteral("createdTimeA")}},
        {settingsKeyName(SettingsKey::v3Locations), QVariantList{}},
        {settingsKeyName(SettingsKey::jvQuickActions2), defaultQuickActions()},
        {settingsKeyName(SettingsKey::v3TagOnNotes), true},
        {settingsKeyName(SettingsKey::v3ShowCalendars), true},
        {settingsKeyName(SettingsKey::jvNewTaskDefault), newTaskDefault()},
        {settingsKeyName(SettingsKey::v3NewTaskContextualList), true},
        {settingsKeyName(SettingsKey::v3NewTaskContextualDate), false},
        {settingsKeyName(SettingsKey::v3NewTaskContextualTime), false},
        {settingsKeyName(SettingsKey::v3NewTaskContextualListSmart), true},
        {settingsKeyName(SettingsKey::v3SmartAddRules), defaultSmartAddRules()},
        {settingsKeyName(SettingsKey::v3SmartAdd), true},
        {settingsKeyName(SettingsKey::v3Appearance), appearance()},
        {settingsKeyName(SettingsKey::v3AppearanceBoard), appearanceBoard()},
        {settingsKeyName(SettingsKey::userTaskDisplayOptions), displayPresets()},
        {settingsKeyName(SettingsKey::v3AppIconBadge), appIconBadge()},
        {settingsKeyName(SettingsKey::v3Next7Days), false},
        {settingsKeyName(SettingsKey::v3StartWeek), qint64(1)},
        {settingsKeyName(SettingsKey::v3Widget), widget()},
        {settingsKeyName(SettingsKey::v3Watch), QVariantMap{}},
        {settingsKeyName(SettingsKey::v3DeleteNoPopUp), false},
        {settingsKeyName(SettingsKey::v3TitleFontSize), qint64(14)},
        {settingsKeyName(SettingsKey::v3DetailFontSize), qint64(10)},
        {settingsKeyName(SettingsKey::v3MenuFontSize), qint64(16)},
        {settingsKeyName(SettingsKey::v3TurnOffEdgeSwipe), false},
        {settingsKeyName(SettingsKey::v3DelayTimeAfterCompletion), qint64(1)},
        {settingsKeyName(SettingsKey::v3SeparateCalendarEvents), true},
        {settingsKeyName(SettingsKey::v3UseStartDate), false},
        {settingsKeyName(SettingsKey::v3OverdueNow), true},
        {settingsKeyName(SettingsKey::v3CaseSensitive), false},
        {settingsKeyName(SettingsKey::v3AutoSync), true},
        {settingsKeyName(SettingsKey::v3TitleFontSizeMac), qint64(15)},
        {settingsKeyName(SettingsKey::v3DetailFontSizeMac), qint64(11)},
        {settingsKeyName(SettingsKey::v3MenuFontSizeMac), qint64(16)},
        {settingsKeyName(SettingsKey::v3JV2EventIcon), false},
        {settingsKeyName(SettingsKey::v3AlwaysShowPastEvents), false},
        {settingsKeyName(SettingsKey::v3SubtasksCompleteTask), true},
        {settingsKeyName(SettingsKey::v3SubtasksCompleteSubtasks), true},
        {settingsKeyName(SettingsKey::v3SubtasksIncompleteSubtasks), true},
        {settingsKeyName(SettingsKey::v3SubtasksIncompleteSubtasksRecurrence), true},
        {settingsKeyName(SettingsKey::v3SmartButton), true},
        {settingsKeyName(SettingsKey::deleteAlertWhenCompleting), false},
        {settingsKeyName(SettingsKey::v3TaskSwipeLeft1), qint64(4)},
        {settingsKeyName(SettingsKey::v3TaskSwipeLeft2), qint64(3)},
        {settingsKeyName(SettingsKey::v3TaskSwipeRight1), qint64(20)},
        {settingsKeyName(SettingsKey::v3TaskSwipeRight2), qint64(5)},
        {settingsKeyName(SettingsKey::v3EventSwipeLeft1), qint64(0)},
        {settingsKeyName(SettingsKey::v3EventSwipeRight1), qint64(10)},
        {settingsKeyName(SettingsKey::v3ShowCompletedCount), false},
        {settingsKeyName(SettingsKey::v3SortOrder), qint64(10)},
        {settingsKeyName(SettingsKey::urlOpen), qint64(1)},
        {settingsKeyName(SettingsKey::sound1), true},
        {settingsKeyName(SettingsKey::sound2), true},
        {settingsKeyName(SettingsKey::sound3), true},
        {settingsKeyName(SettingsKey::haptic1), true},
        {settingsKeyName(SettingsKey::haptic2), true},
        {settingsKeyName(SettingsKey::haptic3), true},
        {settingsKeyName(SettingsKey::separateCompleted), true},
        {settingsKeyName(SettingsKey::v3Tags), QVariantList{}},
        {settingsKeyName(SettingsKey::pullTo), qint64(0)},
        {settingsKeyName(SettingsKey::showDeclinedEvents), true},
        {settingsKeyName(SettingsKey::timedFirst), true},
        {settingsKeyName(SettingsKey::alertTimeString), QStringLiteral("09:00")},
        {settingsKeyName(SettingsKey::alertMatchDueDate), true},
        {settingsKeyName(SettingsKey::quickActionRows), qint64(3)},
        {settingsKeyName(SettingsKey::highlightOverdueTitle), true},
        {settingsKeyName(SettingsKey::highlightTodaySection), true},
        {settingsKeyName(SettingsKey::highlightWeekend), true},
        {settingsKeyName(SettingsKey::showListCount), true},
        {settingsKeyName(SettingsKey::showListIcon), true},
        {settingsKeyName(SettingsKey::taskIcon), qint64(1)},
        {settingsKeyName(SettingsKey::dueTimeWhenAddingDueDate), qint64(0)},
        {settingsKeyName(SettingsKey::addButtonOnListsShowOptions), true},
        {settingsKeyName(SettingsKey::templates), templates()},
        {settingsKeyName(SettingsKey::goalCategories),
         QVariantList{QStringLiteral("Health"), QStringLiteral("Career"), QStringLiteral("Wealth"),
                      QStringLiteral("Relationship"), QStringLiteral("Growth")}},
        {settingsKeyName(SettingsKey::outlookMidPriority), true},
        {settingsKeyName(SettingsKey::favQuickActions2), defaultFavouriteQuickActions()},
        {settingsKeyName(SettingsKey::dateTypeSimple), false},
        {settingsKeyName(SettingsKey::tagType), qint64(3)},
        {settingsKeyName(SettingsKey::defaultView), qint64(viewCode(ViewKind::List))},
        {settingsKeyName(SettingsKey::ignorePhoneNumber), true},
        {settingsKeyName(SettingsKey::hidePastCompletedTasks), false},
        {settingsKeyName(SettingsKey::automaticListOrder), true},
        {settingsKeyName(SettingsKey::next5Weeks), false},
        {settingsKeyName(SettingsKey::boardDateDays), qint64(2)},
        {settingsKeyName(SettingsKey::boardTapCurrentViewFirst), true},
        {settingsKeyName(SettingsKey::listViewHideEmptySections), true},
        {settingsKeyName(SettingsKey::listViewHideRelativeDate), false},
        {settingsKeyName(SettingsKey::listViewAddButton), qint64(2)},
        {settingsKeyName(SettingsKey::recurringTasksFuture), qint64(0)},
        {settingsKeyName(SettingsKey::notifications), true},
        {settingsKeyName(SettingsKey::notificationsSnooze), qint64(10)},
        {settingsKeyName(SettingsKey::notificationsSnooze2), qint64(30)},
        {settingsKeyName(SettingsKey::notificationsSnooze3), qint64(60)},
        {settingsKeyName(SettingsKey::autoSnoozeOff), false},
        {settingsKeyName(SettingsKey::autoSnoozeMinutes), qint64(0)},
        {settingsKeyName(SettingsKey::autoSnoozeTimes), qint64(0)},
        {settingsKeyName(SettingsKey::notificationsListsExclude), false},
        {settingsKeyName(SettingsKey::notificationsSound), qint64(1)},
        {settingsKeyName(SettingsKey::autoSnoozeListsExclude), false},
        {settingsKeyName(SettingsKey::notificationsLocation), false},
        {settingsKeyName(SettingsKey::todayNotificationsStart), QStringLiteral("")},
        {settingsKeyName(SettingsKey::todayNotificationsEnd), QStringLiteral("")},
    };
}

} // namespace jv
