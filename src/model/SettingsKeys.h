// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace jv {

class Defaults;

// The settings and data sets kept in the defaults, each named by its stored key exactly as it
// is spelled on disk and between the programs. The shared ones live in the app-group suite
// (`JVUser`), with the values `registeredSharedDefaults()` gives them; the device ones in this
// computer's standard defaults (`DeviceDefaults::localDefaults()`).
// clang-format off
#define JV_SHARED_SETTINGS(X) \
    X(v3Sorts) \
    X(v3Locations) \
    X(jvQuickActions2) \
    X(v3TagOnNotes) \
    X(v3ShowCalendars) \
    X(jvNewTaskDefault) \
    X(v3NewTaskContextualList) \
    X(v3NewTaskContextualDate) \
    X(v3NewTaskContextualTime) \
    X(v3NewTaskContextualListSmart) \
    X(v3SmartAddRules) \
    X(v3SmartAdd) \
    X(v3Appearance) \
    X(v3AppearanceBoard) \
    X(userTaskDisplayOptions) \
    X(v3AppIconBadge) \
    X(v3Next7Days) \
    X(v3StartWeek) \
    X(v3Widget) \
    X(v3Watch) \
    X(v3DeleteNoPopUp) \
    X(v3TitleFontSize) \
    X(v3DetailFontSize) \
    X(v3MenuFontSize) \
    X(v3TurnOffEdgeSwipe) \
    X(v3DelayTimeAfterCompletion) \
    X(v3SeparateCalendarEvents) \
    X(v3UseStartDate) \
    X(v3OverdueNow) \
    X(v3CaseSensitive) \
    X(v3AutoSync) \
    X(v3TitleFontSizeMac) \
    X(v3DetailFontSizeMac) \
    X(v3MenuFontSizeMac) \
    X(v3JV2EventIcon) \
    X(v3AlwaysShowPastEvents) \
    X(v3SubtasksCompleteTask) \
    X(v3SubtasksCompleteSubtasks) \
    X(v3SubtasksIncompleteSubtasks) \
    X(v3SubtasksIncompleteSubtasksRecurrence) \
    X(v3SmartButton) \
    X(deleteAlertWhenCompleting) \
    X(v3TaskSwipeLeft1) \
    X(v3TaskSwipeLeft2) \
    X(v3TaskSwipeRight1) \
    X(v3TaskSwipeRight2) \
    X(v3EventSwipeLeft1) \
    X(v3EventSwipeRight1) \
    X(v3ShowCompletedCount) \
    X(v3SortOrder) \
    X(urlOpen) \
    X(sound1) \
    X(sound2) \
    X(sound3) \
    X(haptic1) \
    X(haptic2) \
    X(haptic3) \
    X(separateCompleted) \
    X(v3Tags) \
    X(pullTo) \
    X(showDeclinedEvents) \
    X(timedFirst) \
    X(alertTimeString) \
    X(alertMatchDueDate) \
    X(quickActionRows) \
    X(highlightOverdueTitle) \
    X(highlightTodaySection) \
    X(highlightWeekend) \
    X(showListCount) \
    X(showListIcon) \
    X(taskIcon) \
    X(dueTimeWhenAddingDueDate) \
    X(addButtonOnListsShowOptions) \
    X(templates) \
    X(goalCategories) \
    X(outlookMidPriority) \
    X(favQuickActions2) \
    X(dateTypeSimple) \
    X(tagType) \
    X(defaultView) \
    X(ignorePhoneNumber) \
    X(hidePastCompletedTasks) \
    X(automaticListOrder) \
    X(next5Weeks) \
    X(boardDateDays) \
    X(boardTapCurrentViewFirst) \
    X(listViewHideEmptySections) \
    X(listViewHideRelativeDate) \
    X(listViewAddButton) \
    X(recurringTasksFuture) \
    X(notifications) \
    X(notificationsSnooze) \
    X(notificationsSnooze2) \
    X(notificationsSnooze3) \
    X(autoSnoozeOff) \
    X(autoSnoozeMinutes) \
    X(autoSnoozeTimes) \
    X(notificationsListsExclude) \
    X(notificationsSound) \
    X(autoSnoozeListsExclude) \
    X(notificationsLocation) \
    X(todayNotificationsStart) \
    X(todayNotificationsEnd)

#define JV_DEVICE_SETTINGS(X) \
    X(themeMac) \
    X(theme) \
    X(themeAutoSwitch) \
    X(themeUser) \
    X(inWindowTaskDetail) \
    X(themeAutoSwitchDark) \
    X(syncLists) \
    X(syncAppIconBadge) \
    X(syncAppearance) \
    X(syncThemes) \
    X(syncQuickActions) \
    X(syncOthers) \
    X(syncAttachments) \
    X(RecentlySearchedM) \
    X(CloudTriggerOn) \
    X(analyticsOptOutD) \
    X(automations)

// Keys the programs store without registering a value first: a missing one reads as false, 0
// or empty. Data sets kept beside the settings are among them.
#define JV_SHARED_STORED_SETTINGS(X) \
    X(addMoreClearNotes) \
    X(addMoreClearOthers) \
    X(addMoreClearSubtasks) \
    X(attachmentsData) \
    X(badgeIdentifiers) \
    X(badgeNumber) \
    X(boardDateHideEmpty) \
    X(boardHideAdd) \
    X(boardHideListMemo) \
    X(boardListHideEmpty) \
    X(boardNoTagsFirst) \
    X(boardPriorityHideEmpty) \
    X(boardPriorityType) \
    X(boardTagHideEmpty) \
    X(bottomBarLists) \
    X(connectedLists) \
    X(contactsFolder) \
    X(favQuickActions) \
    X(firstUpcomingDate) \
    X(focusFilterActive) \
    X(focusFilterCalendars) \
    X(focusFilterLists) \
    X(hiddenCalendarEventEndDates) \
    X(hiddenCalendarEventIdentifiers) \
    X(hideTaskIcon) \
    X(jorvaneData) \
    X(jvCalendarDict) \
    X(jvCalendarIdentifiersLocal) \
    X(jvExcludedCalendars) \
    X(jvExcludedLists) \
    X(jvFavs) \
    X(jvListDict) \
    X(jvListOrder) \
    X(jvListsData) \
    X(jvNext) \
    X(jvQuickActions) \
    X(mapTileURL) \
    X(notificationsLists) \
    X(notificationsListsSmart) \
    X(placeSearchAgreed) \
    X(placeSearchURL) \
    X(prevColors) \
    X(prevSortOptions) \
    X(quickActionIsVertical) \
    X(readRemindersTags) \
    X(recurringTasksClearNotes) \
    X(recurringTasksMatchAlert) \
    X(showWindowBar) \
    X(taskDetailOrder) \
    X(todayAutoAdd) \
    X(todayEndNotes) \
    X(todayListIdentifier) \
    X(todayName) \
    X(todayProcessOverdue) \
    X(todayProcessRandom) \
    X(todayProcessTemplate) \
    X(todayRandomListIdentifier) \
    X(todayShowEvents) \
    X(todayStartNotes) \
    X(todayTemplates) \
    X(urlFromNotesLast) \
    X(widgetAction) \
    X(v3TimeZone) \
    X(widgetCompletedCountDate) \
    X(widgetThemes) \
    X(targetIdentifier)

#define JV_DEVICE_STORED_SETTINGS(X) \
    X(HandOff) \
    X(HandOffDict) \
    X(analyticsOptOut) \
    X(dockIcon) \
    X(isCompactMode) \
    X(dndSubtaskToTaskOption) \
    X(dndTaskToTaskOption) \
    X(RecentSearches) \
    X(URLOpenAddDict) \
    X(automationsLastRun) \
    X(bottomMarginPrint) \
    X(currentTags) \
    X(currentView) \
    X(dndListOff) \
    X(dndSubtaskToTaskOff) \
    X(dndSubtaskToTasksListOff) \
    X(dndSubtaskToTasksListOption) \
    X(dndTaskReorderOff) \
    X(dndTaskToTaskOff) \
    X(goalsSelectedRange) \
    X(hideCompletedSubtask) \
    X(hideListNameBottomBar) \
    X(isItemFocusMode) \
    X(isPinnedNextPage) \
    X(isPinnedTodayPage) \
    X(keepWindowInFront) \
    X(leftMarginPrint) \
    X(previousView) \
    X(reportsSelectedRange) \
    X(reportsShowDailyNotes) \
    X(reportsShowNotes) \
    X(reportsShowSubtasks) \
    X(rightMarginPrint) \
    X(showCompleted) \
    X(showListMemoPrint) \
    X(showSectionTitlePrint) \
    X(showUpdate) \
    X(showWatermarkPrint) \
    X(syncListsDate) \
    X(topMarginPrint) \
    X(syncTasksDate) \
    X(syncAppIconBadgeDate) \
    X(syncAppearanceDate) \
    X(syncThemesDate) \
    X(syncQuickActionsDate) \
    X(syncOthersDate) \
    X(syncFolder) \
    X(lastCleanDate)
// clang-format on

enum class SettingsKey {
#define JV_SETTINGS_ENUMERATOR(name) name,
    JV_SHARED_SETTINGS(JV_SETTINGS_ENUMERATOR) JV_DEVICE_SETTINGS(JV_SETTINGS_ENUMERATOR)
        JV_SHARED_STORED_SETTINGS(JV_SETTINGS_ENUMERATOR)
            JV_DEVICE_STORED_SETTINGS(JV_SETTINGS_ENUMERATOR)
#undef JV_SETTINGS_ENUMERATOR
};

enum class SettingsDomain { Shared, Device };

// The stored key.
QString settingsKeyName(SettingsKey key);
SettingsDomain settingsDomain(SettingsKey key);
// True for a key with a registered value, false for one stored without.
bool isRegisteredSetting(SettingsKey key);
// The registered setting stored under `name` in the domain; none for any other key.
std::optional<SettingsKey> settingsKeyForName(const QString &name, SettingsDomain domain);
// The registered settings, in the order of the enumerators.
QList<SettingsKey> allSettingsKeys();
// The keys stored without a registered value.
QList<SettingsKey> unregisteredSettingsKeys();

// Reports the changes of registered settings (not those of keys stored without a registered
// value) as typed signals, so a settings screen connects
// to the keys it shows with compile-checked calls. Changes made by other processes arrive as
// the defaults notice them.
class SettingsChangeNotifier : public QObject
{
    Q_OBJECT

public:
    // Watches the shared suite and this device's standard defaults.
    explicit SettingsChangeNotifier(QObject *parent = nullptr);
    SettingsChangeNotifier(Defaults &shared, Defaults &device, QObject *parent = nullptr);

signals:
    void changed(jv::SettingsKey key);
};

} // namespace jv
