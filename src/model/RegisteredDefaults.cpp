#include "RegisteredDefaults.h"

#include "DefaultQuickActions.h"
#include "DefaultSmartAddRules.h"

namespace jv {

namespace {

QVariantMap ints(std::initializer_list<std::pair<const char *, qint64>> fields)
{
    QVariantMap map;
    for (const auto &[key, value] : fields)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

QVariantMap newTaskDefault()
{
    // -100 in a date field means no date.
    return {{QStringLiteral("list"), QString()},      {QStringLiteral("startDate"), qint64(-100)},
            {QStringLiteral("startTime"), QString()}, {QStringLiteral("dueDate"), qint64(-100)},
            {QStringLiteral("dueTime"), QString()},   {QStringLiteral("alertDate"), qint64(-100)},
            {QStringLiteral("alertTime"), QString()}};
}

QVariantMap appearance()
{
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

QVariantMap appearanceBoard()
{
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

QVariantList displayPresets()
{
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
    simple.insert(QStringLiteral("uuid"), QStringLiteral("SimpleUUIDExample"));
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
    relative.insert(QStringLiteral("uuid"), QStringLiteral("RelativeUUIDExample"));
    return {simple, relative};
}

QVariantMap appIconBadge()
{
    return {
        {QStringLiteral("appIconBadge"), true},    {QStringLiteral("listIdentifier"), QString()},
        {QStringLiteral("includeUndated"), false}, {QStringLiteral("includeTodayNoTime"), true},
        {QStringLiteral("includeToday"), false},   {QStringLiteral("forceSync"), false},
        {QStringLiteral("isAllItems"), false}};
}

QVariantMap widget()
{
    return {{QStringLiteral("listIdentifier"), QString()},
            {QStringLiteral("currentView"), qint64(1)},
            {QStringLiteral("listColorDarkness"), qint64(2)}};
}

QVariantMap routineTask(const QString &title, const QString &time)
{
    return {
        {QStringLiteral("taskTitle"), title},        {QStringLiteral("priority"), qint64(0)},
        {QStringLiteral("notes"), QString()},        {QStringLiteral("subtasks"), QVariantList{}},
        {QStringLiteral("startDate"), qint64(-100)}, {QStringLiteral("dueDate"), qint64(0)},
        {QStringLiteral("dueTime"), time},           {QStringLiteral("alertDate"), qint64(0)},
        {QStringLiteral("alertTime"), time}};
}

QVariantMap titleOnlyTask(const QString &title)
{
    return {{QStringLiteral("taskTitle"), title}};
}

// Template and task titles are not localised.
QVariantList templates()
{
    const QVariantMap daily{
        {QStringLiteral("title"), QStringLiteral("Daily Routine")},
        {QStringLiteral("tasks"),
         QVariantList{routineTask(QStringLiteral("Morning Meditation"), QStringLiteral("07:00")),
                      routineTask(QStringLiteral("Jogging"), QStringLiteral("08:00")),
                      routineTask(QStringLiteral("Journaling"), QStringLiteral("20:00"))}}};
    const QVariantMap weekdays{
        {QStringLiteral("title"), QStringLiteral("Weekdays")},
        {QStringLiteral("tasks"), QVariantList{titleOnlyTask(QStringLiteral("Study")),
                                               titleOnlyTask(QStringLiteral("Read some books")),
                                               titleOnlyTask(QStringLiteral("Exercise"))}}};
    return {daily, weekdays};
}

} // namespace

QVariantMap registeredSharedDefaults()
{
    return {
        {QStringLiteral("v3Sorts"),
         QVariantList{QStringLiteral("dateA"), QStringLiteral("priority"),
                      QStringLiteral("listOrder"), QStringLiteral("sort"),
                      QStringLiteral("createdTimeA")}},
        {QStringLiteral("v3Locations"), QVariantList{}},
        {QStringLiteral("jvQuickActions2"), defaultQuickActions()},
        {QStringLiteral("v3TagOnNotes"), true},
        {QStringLiteral("v3ShowCalendars"), true},
        {QStringLiteral("jvNewTaskDefault"), newTaskDefault()},
        {QStringLiteral("v3NewTaskContextualList"), true},
        {QStringLiteral("v3NewTaskContextualDate"), false},
        {QStringLiteral("v3NewTaskContextualTime"), false},
        {QStringLiteral("v3NewTaskContextualListSmart"), true},
        {QStringLiteral("v3SmartAddRules"), defaultSmartAddRules()},
        {QStringLiteral("v3SmartAdd"), true},
        {QStringLiteral("v3Appearance"), appearance()},
        {QStringLiteral("v3AppearanceBoard"), appearanceBoard()},
        {QStringLiteral("userTaskDisplayOptions"), displayPresets()},
        {QStringLiteral("v3AppIconBadge"), appIconBadge()},
        {QStringLiteral("v3Next7Days"), false},
        {QStringLiteral("v3StartWeek"), qint64(1)},
        {QStringLiteral("v3Widget"), widget()},
        {QStringLiteral("v3Watch"), QVariantMap{}},
        {QStringLiteral("v3DeleteNoPopUp"), false},
        {QStringLiteral("v3TitleFontSize"), qint64(14)},
        {QStringLiteral("v3DetailFontSize"), qint64(10)},
        {QStringLiteral("v3MenuFontSize"), qint64(16)},
        {QStringLiteral("v3TurnOffEdgeSwipe"), false},
        {QStringLiteral("v3DelayTimeAfterCompletion"), qint64(1)},
        {QStringLiteral("v3SeparateCalendarEvents"), true},
        {QStringLiteral("v3UseStartDate"), false},
        {QStringLiteral("v3OverdueNow"), true},
        {QStringLiteral("v3CaseSensitive"), false},
        {QStringLiteral("v3AutoSync"), true},
        {QStringLiteral("v3TitleFontSizeMac"), qint64(15)},
        {QStringLiteral("v3DetailFontSizeMac"), qint64(11)},
        {QStringLiteral("v3MenuFontSizeMac"), qint64(16)},
        {QStringLiteral("v3JV2EventIcon"), false},
        {QStringLiteral("v3AlwaysShowPastEvents"), false},
        {QStringLiteral("v3SubtasksCompleteTask"), true},
        {QStringLiteral("v3SubtasksCompleteSubtasks"), true},
        {QStringLiteral("v3SubtasksIncompleteSubtasks"), true},
        {QStringLiteral("v3SubtasksIncompleteSubtasksRecurrence"), true},
        {QStringLiteral("v3SmartButton"), true},
        {QStringLiteral("deleteAlertWhenCompleting"), false},
        {QStringLiteral("v3TaskSwipeLeft1"), qint64(4)},
        {QStringLiteral("v3TaskSwipeLeft2"), qint64(3)},
        {QStringLiteral("v3TaskSwipeRight1"), qint64(20)},
        {QStringLiteral("v3TaskSwipeRight2"), qint64(5)},
        {QStringLiteral("v3EventSwipeLeft1"), qint64(0)},
        {QStringLiteral("v3EventSwipeRight1"), qint64(10)},
        {QStringLiteral("v3ShowCompletedCount"), false},
        {QStringLiteral("v3SortOrder"), qint64(10)},
        {QStringLiteral("urlOpen"), qint64(1)},
        {QStringLiteral("sound1"), true},
        {QStringLiteral("sound2"), true},
        {QStringLiteral("sound3"), true},
        {QStringLiteral("haptic1"), true},
        {QStringLiteral("haptic2"), true},
        {QStringLiteral("haptic3"), true},
        {QStringLiteral("separateCompleted"), true},
        {QStringLiteral("v3Tags"), QVariantList{}},
        {QStringLiteral("pullTo"), qint64(0)},
        {QStringLiteral("showDeclinedEvents"), true},
        {QStringLiteral("timedFirst"), true},
        {QStringLiteral("alertTimeString"), QStringLiteral("09:00")},
        {QStringLiteral("alertMatchDueDate"), true},
        {QStringLiteral("quickActionRows"), qint64(3)},
        {QStringLiteral("highlightOverdueTitle"), true},
        {QStringLiteral("highlightTodaySection"), true},
        {QStringLiteral("highlightWeekend"), true},
        {QStringLiteral("showListCount"), true},
        {QStringLiteral("showListIcon"), true},
        {QStringLiteral("taskIcon"), qint64(1)},
        {QStringLiteral("dueTimeWhenAddingDueDate"), qint64(0)},
        {QStringLiteral("addButtonOnListsShowOptions"), true},
        {QStringLiteral("templates"), templates()},
        {QStringLiteral("goalCategories"),
         QVariantList{QStringLiteral("Health"), QStringLiteral("Career"), QStringLiteral("Wealth"),
                      QStringLiteral("Relationship"), QStringLiteral("Growth")}},
        {QStringLiteral("outlookMidPriority"), true},
        {QStringLiteral("favQuickActions2"), defaultFavouriteQuickActions()},
        {QStringLiteral("dateTypeSimple"), false},
        {QStringLiteral("tagType"), qint64(3)},
        {QStringLiteral("defaultView"), qint64(0)},
        {QStringLiteral("ignorePhoneNumber"), true},
        {QStringLiteral("hidePastCompletedTasks"), false},
        {QStringLiteral("automaticListOrder"), true},
        {QStringLiteral("next5Weeks"), false},
        {QStringLiteral("boardDateDays"), qint64(2)},
        {QStringLiteral("boardTapCurrentViewFirst"), true},
        {QStringLiteral("listViewHideEmptySections"), true},
        {QStringLiteral("listViewHideRelativeDate"), false},
        {QStringLiteral("listViewAddButton"), qint64(2)},
        {QStringLiteral("recurringTasksFuture"), qint64(0)},
        {QStringLiteral("notifications"), true},
        {QStringLiteral("notificationsSnooze"), qint64(10)},
        {QStringLiteral("notificationsSnooze2"), qint64(30)},
        {QStringLiteral("notificationsSnooze3"), qint64(60)},
        {QStringLiteral("autoSnoozeOff"), false},
        {QStringLiteral("autoSnoozeMinutes"), qint64(0)},
        {QStringLiteral("autoSnoozeTimes"), qint64(0)},
        {QStringLiteral("notificationsListsExclude"), false},
        {QStringLiteral("notificationsSound"), qint64(1)},
        {QStringLiteral("autoSnoozeListsExclude"), false},
        {QStringLiteral("notificationsLocation"), false},
        {QStringLiteral("todayNotificationsStart"), QStringLiteral("")},
        {QStringLiteral("todayNotificationsEnd"), QStringLiteral("")},
    };
}

} // namespace jv
