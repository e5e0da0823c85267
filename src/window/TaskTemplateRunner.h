// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariantList>

#include <optional>

#include "platform/calstore/CalendarTypes.h"

namespace jv {

class List;

// Adds the tasks of a template (the shared setting "templates") on a day: each task is saved
// and committed at once, so it is on disk as soon as it is made; the store is asked to fetch
// after each one and the next follows 1.0 s later. Minutes of a task count from the moment of
// adding when `fromNow` is set (the Templates menu, the lists sidebar), else from the day.
// "SyncIndicatorNotification" {"boolValue": true} is posted before the first and again after
// the last; the fetch that follows turns the indicator off. The pauses run on the main loop's
// delayed performs, so the window stays live. A program that ends during a run first saves the
// tasks still waiting (`finishAll`), as it writes its queued edits. Main thread.
class TaskTemplateRunner : public QObject
{
    Q_OBJECT

public:
    // Starts the run of template `index` on `day` (minutes counted from now with `fromNow`: the
    // Templates menu; else from `day`: the views' add-template entries); false (nothing
    // happens) when the index names no template with a task array, or no reminder list can be
    // found for it.
    static bool start(int index, const QDateTime &day, const std::optional<List> &currentList,
                      bool fromNow = false);
    // Starts a run of `tasks` (template task records) into `calendar`.
    static void run(const QVariantList &tasks, const calstore::Calendar &calendar,
                    const std::optional<QDateTime> &day, bool fromNow);
    // Saves and commits at once every task still waiting in a run; the runs end.
    static void finishAll();

private:
    TaskTemplateRunner(QVariantList tasks, calstore::Calendar calendar,
                       std::optional<QDateTime> day, bool fromNow);
    ~TaskTemplateRunner() override;
    void saveNext();
    // Saves and commits the next task; false when none was left.
    bool saveOne();
    void end();

    QVariantList m_tasks;
    calstore::Calendar m_calendar;
    std::optional<QDateTime> m_day;
    bool m_fromNow = true;
    bool m_ended = false;
    qsizetype m_next = 0;
};

} // namespace jv
