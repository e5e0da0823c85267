// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariantList>

#include "platform/calstore/CalendarTypes.h"

namespace jv {

class List;

// Adds the tasks of a template (the shared setting "templates") on a day: each task is saved
// without a commit, the store is asked to fetch after each one, the next follows 1.0 s later,
// and after the last the store is committed once. "SyncIndicatorNotification" {"boolValue":
// true} is posted before the first and again after the commit; the fetch that follows turns the
// indicator off. The pauses run on the main loop's delayed performs, so the window stays live.
class TaskTemplateRunner : public QObject
{
    Q_OBJECT

public:
    // Starts the run of template `index` on `day`; false (nothing happens) when the index names
    // no template with a task array, or no reminder list can be found for it.
    static bool start(int index, const QDateTime &day, const std::optional<List> &currentList);

private:
    TaskTemplateRunner(QVariantList tasks, calstore::Calendar calendar, QDateTime day);
    void saveNext();

    QVariantList m_tasks;
    calstore::Calendar m_calendar;
    QDateTime m_day;
    qsizetype m_next = 0;
};

} // namespace jv
