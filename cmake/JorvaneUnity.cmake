# SPDX-License-Identifier: GPL-3.0-or-later

# The files that JV_UNITY compiles alone, outside the groups of their target: helpers of the
# same name in the anonymous namespaces of two files of one target, or a file whose names
# become ambiguous beside another's. Listing them here keeps the sources as they are.

# jv_compile_alone(TARGET FILES...): FILES (relative to the source tree) stay out of TARGET's
# groups.
function(jv_compile_alone target)
  if(NOT JV_UNITY OR NOT TARGET ${target})
    return()
  endif()
  foreach(file ${ARGN})
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/${file} TARGET_DIRECTORY ${target}
                 PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

jv_compile_alone(jvactions src/actions/ActionStoreAccess.cpp src/actions/CompletionRules.cpp
                 src/actions/JVActionRecurrence.cpp src/actions/JVQuickActionRunner.cpp
                 src/actions/QuickActionServices.cpp src/actions/SmartAddSnippets.cpp
                 src/actions/StoreCompletion.cpp)
jv_compile_alone(jvapp src/app/AppMenus.cpp src/app/GoalsWindow.cpp src/app/ImportStore.cpp
                 src/app/JVMain.cpp src/app/NewTaskOpener.cpp src/app/NextPageWindow.cpp
                 src/app/SystemAppearance.cpp)
jv_compile_alone(jvcalstore src/platform/calstore/CalendarStore.cpp
                 src/platform/calstore/IcsItemReader.cpp
                 src/platform/calstore/OccurrenceExpander.cpp)
jv_compile_alone(jvcompute src/compute/BoardColumns.cpp src/compute/JVDBCalculate.cpp
                 src/compute/KeySections.cpp src/compute/TaskRules.cpp)
jv_compile_alone(jveditors src/editors/DetailMoreMenu.cpp src/editors/EditorLinks.cpp
                 src/editors/NewTaskSections.cpp)
jv_compile_alone(jvitemstore src/itemstore/AppLifecycleServices.cpp
                 src/itemstore/ContainerFileWriter.cpp src/itemstore/EditTransactionServices.cpp
                 src/itemstore/ItemStoreSyncServices.cpp src/itemstore/JVDBCompletedTasks.cpp
                 src/itemstore/JVDBListMigration.cpp src/itemstore/JVDataFocus.cpp
                 src/itemstore/JVDataToday.cpp src/itemstore/JVEvent.cpp
                 src/itemstore/ListComputationServices.cpp src/itemstore/NotificationServices.cpp
                 src/itemstore/QuickActionTitles.cpp src/itemstore/SmartAddServices.cpp
                 src/itemstore/SyncWriterServices.cpp)
jv_compile_alone(jvlists src/lists/AddSmartListDialog.cpp src/lists/ListEditorOptions.cpp
                 src/lists/RuleTexts.cpp)
jv_compile_alone(jvmodel src/model/EditServices.cpp src/model/ItemStoreServices.cpp
                 src/model/JVActionItem.cpp src/model/List.cpp)
jv_compile_alone(jvpages src/pages/GoalsDocument.cpp src/pages/NextEntries.cpp
                 src/pages/TodaySettingsSheet.cpp)
jv_compile_alone(jvplatform src/platform/KeyedArchive.cpp)
jv_compile_alone(jvposition src/platform/position/LocationServiceAlert.cpp)
jv_compile_alone(jvpreferences src/preferences/FavouriteEditing.cpp
                 src/preferences/PrefEditActionDialog.cpp
                 src/preferences/PrefGeneralRows.cpp src/preferences/PrefSheets.cpp
                 src/preferences/PrefSortSheets.cpp src/preferences/PrefSortPane.cpp
                 src/preferences/PrefTaskDisplayDialog.cpp
                 src/preferences/PrefTemplatesDialog.cpp
                 src/preferences/PreferencesServices.cpp src/preferences/StepRows.cpp
                 src/preferences/StepValues.cpp src/preferences/TemplateEditing.cpp)
jv_compile_alone(jvrendering src/rendering/StyledText.cpp)
jv_compile_alone(jvstorewriter src/storewriter/TemplateTasks.cpp src/storewriter/UrlSchemeTasks.cpp)
jv_compile_alone(jvviews src/views/BoardColumnView.cpp)
jv_compile_alone(jvwidgets src/extensions/widgets/BoardWidgetCommandLine.cpp
                 src/extensions/widgets/BoardWidgetView.cpp
                 src/extensions/widgets/ListWidgetView.cpp
                 src/extensions/widgets/NextWidgetView.cpp)
jv_compile_alone(jvwindow src/window/PaneState.cpp src/window/MainWindow.cpp
                 src/window/PreviewContent.cpp src/window/RowTexts.cpp src/window/ShareServices.cpp
                 src/window/TaskDropActions.cpp src/window/TaskDropValidation.cpp
                 src/window/TaskPasteRunner.cpp src/window/TaskRowDelegate.cpp
                 src/window/TaskListPage.cpp src/window/WindowBarServices.cpp)
jv_compile_alone(screenshots tools/screenshots/ScreensBoard.cpp
                 tools/screenshots/ScreensCalendar.cpp tools/screenshots/ScreensDetail.cpp
                 tools/screenshots/ScreensDetailForm.cpp tools/screenshots/ScreensNext.cpp
                 tools/screenshots/ScreensReports.cpp tools/screenshots/ScreensTaskList.cpp
                 tools/screenshots/ScreensToday.cpp tools/screenshots/ScreensWidgets.cpp)
