// SPDX-License-Identifier: GPL-3.0-or-later

// The follow-up of edits made outside the views (Siri and Shortcuts): once a fetch has brought
// the edit in, the notifications, the badge, the first upcoming due date, the container files
// and the widgets catch up.

#include "itemstore/AppLifecycleServices.h"
#include "itemstore/ItemStoreLog.h"
#include "itemstore/JVDB.h"
#include "itemstore/ListComputationServices.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/StoreBridge.h"

namespace jv {

namespace {

const QString kFinalize = QStringLiteral("finalizeOtherJobsAction");

constexpr double kRetrySeconds = 5.0;
// A store that never delivers (access withdrawn, a folder that cannot be read) must not keep
// a chain polling for ever: after two minutes the jobs are left to the next refresh.
constexpr int kMaxRounds = 24;

} // namespace

void JVDB::finalizeOtherJobsAction()
{
    finalizeOtherJobs(0);
}

void JVDB::finalizeOtherJobs(int round)
{
    const StoreBridge &bridge = StoreBridge::shared();
    if (bridge.tasksUpdated() && bridge.eventsUpdated() && !m_refresh.isRunning &&
        !m_refresh.isWaiting) {
        NotificationServices::shared().scheduleNotifications(false);
        AppLifecycleServices::shared().setupAppIconBadge();
        ListComputationServices::shared().firstUpcomingDueDate();
        // The widgets are asked to reload once the file queue has written the files.
        checkFilesAndSave();
        return;
    }
    if (round + 1 >= kMaxRounds) {
        qCWarning(lcItemStore,
                  "no fetch delivered within %d s; the follow-up of an outside edit "
                  "is left to the next refresh",
                  int(kRetrySeconds * kMaxRounds));
        return;
    }
    if (!m_refresh.isRunning && !m_refresh.isWaiting)
        refreshData();
    PerformScheduler::shared().perform(this, kFinalize, kRetrySeconds,
                                       [this, round] { finalizeOtherJobs(round + 1); });
}

void JVDB::reloadWidgets()
{
    AppLifecycleServices::shared().reloadWidgetTimelines();
}

} // namespace jv
