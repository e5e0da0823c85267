// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1StringView>

// The names of the delayed performs (`PerformScheduler`, `DelayedPerform`, `JVAction`). A perform
// is cancelled by the name it was made with, so each name is spelled once, here: a misspelt
// cancel would compile and leave the perform armed. A name ends in a colon where its action
// takes an argument.
namespace jv::PerformNames {

// The quick actions and the completion of ticked tasks (`JVAction`); the completion performs take
// the task's identifier as their object, so one task's cancel leaves the others' armed.
inline constexpr QLatin1StringView mainQueue{"mainQueue"};
inline constexpr QLatin1StringView delayRefreshData{"delayRefreshData"};
inline constexpr QLatin1StringView runActionAction{"runActionAction:"};
inline constexpr QLatin1StringView completeTaskCommitAction{"completeTaskCommitAction:"};
inline constexpr QLatin1StringView completeRecurrenceTaskAction{"completeRecurrenceTaskAction:"};
inline constexpr QLatin1StringView runAction{"runAction"};
inline constexpr QLatin1StringView storeLeftActionItems{"storeLeftActionItems"};
inline constexpr QLatin1StringView pendingCompleteAfterAction{"pendingCompleteAfterAction:"};
inline constexpr QLatin1StringView pendingCompleteAfterActionFalse{
    "pendingCompleteAfterActionFalse:"};
inline constexpr QLatin1StringView finishPendingWrites{"finishPendingWrites"};
inline constexpr QLatin1StringView removeAllUndoActions{"removeAllUndoActions"};
inline constexpr QLatin1StringView reRunFinalizeAddingWithDelay{"reRunFinalizeAddingWithDelay:"};

// The automations and their banner (`AutomationRunner`); a report and a template task add a
// running number, so each is a perform of its own.
inline constexpr QLatin1StringView checkAutomation{"checkAutomation"};
inline constexpr QLatin1StringView finishBanner{"finishBanner"};
inline constexpr QLatin1StringView addTemplateTask{"addTemplateTask"};
inline constexpr QLatin1StringView finishAction{"finishAction"};
inline constexpr QLatin1StringView finalizeBanner{"finalizeBanner"};
inline constexpr QLatin1StringView hideBanner{"hideBanner"};

// The item store and the calendar store bridge.
inline constexpr QLatin1StringView writeContainerFiles{"writeContainerFiles"};
inline constexpr QLatin1StringView reloadWidgets{"reloadWidgets"};
inline constexpr QLatin1StringView refreshData{"refreshData"};
inline constexpr QLatin1StringView focusFilterActiveChanged{"focusFilterActiveChanged"};

// The store writers and the intents.
inline constexpr QLatin1StringView saveNext{"saveNext"};
inline constexpr QLatin1StringView finalizeOtherJobsAction{"finalizeOtherJobsAction"};

// The application.
inline constexpr QLatin1StringView receiveWakeNotiAction{"receiveWakeNotiAction"};
inline constexpr QLatin1StringView miniaturizeMainWindow{"miniaturizeMainWindow"};
inline constexpr QLatin1StringView startConverting{"startConverting"};
inline constexpr QLatin1StringView closeView{"closeView"};

// The main window (which checks the automations too, `checkAutomation`), the views and the
// editors.
inline constexpr QLatin1StringView subtaskCompleteStatusChangeFinal{
    "subtaskCompleteStatusChangeFinal:"};
inline constexpr QLatin1StringView openFavWithList{"openFav:"};
inline constexpr QLatin1StringView openFav{"openFav"};
inline constexpr QLatin1StringView rememberedDropChoice{"rememberedDropChoice"};
inline constexpr QLatin1StringView refreshItemDelay{"refreshItemDelay"};
inline constexpr QLatin1StringView scrollToSelected{"scrollToSelected"};
inline constexpr QLatin1StringView savePastedLine{"savePastedLine"};
inline constexpr QLatin1StringView addNextPastedTask{"addNextPastedTask"};
inline constexpr QLatin1StringView saveNextTemplateTask{"saveNextTemplateTask"};
inline constexpr QLatin1StringView dropAction{"dropAction"};
inline constexpr QLatin1StringView refreshItems{"refreshItems"};
inline constexpr QLatin1StringView openTask{"openTask"};
inline constexpr QLatin1StringView delayRefreshListOrder{"delayRefreshListOrder"};
inline constexpr QLatin1StringView dropSubtasks{"dropSubtasks"};
inline constexpr QLatin1StringView openUpdate{"openUpdate"};
inline constexpr QLatin1StringView sendModeChangedWithoutAnimation{
    "sendModeChangedWithoutAnimation"};
inline constexpr QLatin1StringView checkIfRefreshNeeded{"checkIfRefreshNeeded"};
inline constexpr QLatin1StringView saveFileAndDoNextJobs{"saveFileAndDoNextJobs"};
inline constexpr QLatin1StringView refreshWidget{"refreshWidget"};

} // namespace jv::PerformNames
