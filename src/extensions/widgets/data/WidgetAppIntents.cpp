// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/WidgetAppIntents.h"

#include "actions/StoreCompletion.h"
#include "extensions/widgets/data/JVWidgetManager.h"
#include "extensions/widgets/data/WidgetStore.h"
#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"
#include "platform/WidgetReloadStamp.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcWidgetData)

namespace jv::WidgetAppIntents {

namespace {

// The one reload stamp of an action, written when the action is through.
void requestReload()
{
    if (!WidgetReloadStamp::request({}))
        qCWarning(lcWidgetData, "cannot write the reload stamp %s",
                  qPrintable(WidgetReloadStamp::path()));
}

// The wait for `refreshFinished`: a look every step; after the last step the refresh counts
// as finished. Then `done`.
void waitForRefresh(const Timing &timing, std::function<void()> done)
{
    JVWidgetManager &manager = JVWidgetManager::shared();
    const auto finish = done;
    if (manager.refreshFinished()) {
        finish();
        return;
    }
    auto *timer = new QTimer(&manager);
    timer->setInterval(timing.stepMs);
    QObject::connect(timer, &QTimer::timeout, &manager, [timer, finish, timing, &manager] {
        const int count = manager.refreshRequestCount();
        if (count < timing.maxSteps - 1) {
            manager.setRefreshRequestCount(count + 1);
            if (!manager.refreshFinished())
                return;
        } else {
            manager.setRefreshRequestCount(0);
            manager.setRefreshFinished(true);
        }
        timer->stop();
        timer->deleteLater();
        finish();
    });
    timer->start();
}

// The store's task of that identifier: an open one, or any when `completedToo`.
std::optional<JVItem> storeTask(const QString &identifier, bool completedToo)
{
    const ItemArray &tasks = JVDB::shared().tasksArray();
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const JVItem &task = tasks.at(i);
        if (task.isTask && (completedToo || !task.isCompleted) && task.identifier == identifier)
            return task;
    }
    return std::nullopt;
}

bool storeDelivered()
{
    return WidgetStore::fetched() && StoreBridge::shared().tasksUpdated() &&
           StoreBridge::shared().eventsUpdated() && !JVDB::shared().isRunning();
}

// Completes (or undoes) once the store has delivered the process's own open tasks. In a
// process that has not loaded the caches the task is found there by identifier all the same.
void completeItem(const QString &identifier, const Timing &timing,
                  std::function<void(CompleteOutcome)> done)
{
    if (identifier.isEmpty()) {
        done(CompleteOutcome::noIdentifier);
        return;
    }
    // The tap is decided on the task as the store holds it now: a fetch that starts after the
    // tap (another program may have changed the task since the last one).
    const bool started = WidgetStore::started();
    WidgetStore::start();
    const int fetchWanted = WidgetStore::fetchCount() + (JVDB::shared().isRunning() ? 2 : 1);
    if (started)
        JVDB::shared().refreshData();
    JVWidgetManager &manager = JVWidgetManager::shared();
    auto *timer = new QTimer(&manager);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    timer->setInterval(timing.storePollMs);
    const auto act = [identifier, timing, done, &manager] {
        std::optional<JVItem> task = storeTask(identifier, true);
        // Only a task the store holds completed can have its completion taken back, and only
        // when this process made it; an open one is completed, whoever opened it again.
        const bool ownCompletion =
            task && task->isCompleted && manager.widgetCompletedItems().contains(identifier);
        if (task && !task->isCompleted)
            manager.widgetCompletedItems().removeAll(identifier);
        if (task && task->isCompleted && !ownCompletion)
            task.reset();
        if (!task) {
            qCWarning(lcWidgetData, "no open task %s in the calendar store (%lld tasks)",
                      qPrintable(identifier), qlonglong(JVDB::shared().tasksArray().size()));
            done(CompleteOutcome::notFound);
            return;
        }
        // Written before the call returns, over the task's file as it is now.
        CompleteOutcome outcome = CompleteOutcome::completed;
        StoreCompletion::Result written = StoreCompletion::Result::completed;
        if (ownCompletion) {
            manager.widgetCompletedItems().removeAll(identifier);
            // Only this task's own completion is taken back.
            written = StoreCompletion::reopen(*task);
            outcome = CompleteOutcome::undone;
        } else {
            written = StoreCompletion::completeFromWidget(*task);
            if (written == StoreCompletion::Result::subtaskCompleted)
                outcome = CompleteOutcome::subtaskCompleted;
        }
        if (written == StoreCompletion::Result::refused ||
            written == StoreCompletion::Result::notFound)
            outcome = CompleteOutcome::notWritten;
        QTimer::singleShot(0, &manager, [timing, done, outcome, identifier, &manager] {
            if (outcome == CompleteOutcome::completed)
                manager.widgetCompletedItems().append(identifier);
            // Done once the widgets' files hold the change (or, should the fetch never end,
            // after the store's wait), so that what reloads next draws without the task.
            auto once = std::make_shared<bool>(false);
            const auto finish = [once, done, outcome] {
                if (!std::exchange(*once, true))
                    done(outcome);
            };
            manager.refreshData(finish);
            QTimer::singleShot(timing.storeWaitMs, &manager, finish);
        });
    };
    QObject::connect(
        timer, &QTimer::timeout, &manager, [timer, waited, timing, act, done, fetchWanted] {
            if (storeDelivered() && WidgetStore::fetchCount() >= fetchWanted) {
                timer->stop();
                timer->deleteLater();
                act();
                return;
            }
            if (waited->elapsed() >= timing.storeWaitMs) {
                timer->stop();
                timer->deleteLater();
                qCWarning(lcWidgetData, "the calendar store did not deliver its tasks");
                done(CompleteOutcome::notFound);
            }
        });
    timer->start();
}

} // namespace

void performRefreshData(std::function<void()> done, const Timing &timing)
{
    JVWidgetManager &manager = JVWidgetManager::shared();
    manager.setRefreshFinished(false);
    manager.setRefreshRequestCount(0);
    manager.refreshData({});
    waitForRefresh(timing, [done = std::move(done)] {
        requestReload();
        done();
    });
}

void performCompleteTask(const QString &itemIdentifier, std::function<void(CompleteOutcome)> done,
                         const Timing &timing)
{
    JVWidgetManager &manager = JVWidgetManager::shared();
    manager.setRefreshFinished(false);
    manager.setRefreshRequestCount(0);
    // Both halves end before `done`: the wait for the refresh and the written edit.
    struct State
    {
        bool waited = false;
        std::optional<CompleteOutcome> outcome;
    };
    auto state = std::make_shared<State>();
    // The refresh may count as finished before the completion's own files are written (an
    // earlier refresh's flag, or its last step): the reload stamp waits for both halves, so that
    // every widget draws from the files that hold the change.
    const auto maybeDone = [state, done] {
        if (!state->waited || !state->outcome)
            return;
        requestReload();
        done(*state->outcome);
    };
    completeItem(itemIdentifier, timing, [state, maybeDone](CompleteOutcome outcome) {
        state->outcome = outcome;
        maybeDone();
    });
    waitForRefresh(timing, [state, maybeDone] {
        state->waited = true;
        maybeDone();
    });
}

} // namespace jv::WidgetAppIntents
