// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

namespace jv {

// The two actions the widgets' controls run inside the host: "Refresh Data" (fetch, rewrite
// the caches, reload every widget) and "Complete Task" (complete the task or its first open
// subtask, or undo this process's own completion of it, then the same). Both wait for the
// data holder's `refreshFinished` in steps of 1 s, at most twelve, and then write the reload
// stamp once.
namespace WidgetAppIntents {

struct Timing
{
    int stepMs = 1000;
    int maxSteps = 12;
    // The completion looks at the calendar store's fetch every 500 ms, for at most this long.
    int storePollMs = 500;
    int storeWaitMs = 60000;
};

// What the completion did, for the caller's report.
// `notWritten`: the store refused the write (or the task went before it): the file is as it was.
enum class CompleteOutcome {
    completed,
    subtaskCompleted,
    undone,
    notFound,
    noIdentifier,
    notWritten
};

void performRefreshData(std::function<void()> done, const Timing &timing = {});
void performCompleteTask(const QString &itemIdentifier, std::function<void(CompleteOutcome)> done,
                         const Timing &timing = {});

} // namespace WidgetAppIntents
} // namespace jv
