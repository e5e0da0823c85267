// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskTemplateRunner.h"

#include "actions/TemplateRecords.h"
#include "itemstore/JVDB.h"
#include "itemstore/PerformScheduler.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "model/NotificationNames.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreWriter.h"

namespace jv {

namespace {

// The runs under way, so that the program's end can finish them.
QList<TaskTemplateRunner *> &runs()
{
    // A runner is listed from its constructor to its destructor, so an ended one stays here until
    // its deferred deletion.
    static QList<TaskTemplateRunner *> list;
    return list;
}

void postSyncIndicator()
{
    NotificationCenter::defaultCenter().post(NotificationNames::SyncIndicator, nullptr,
                                             {{QStringLiteral("boolValue"), true}});
}

} // namespace

// Nothing is posted or created until the template, its tasks and a calendar have all been found,
// so a false return leaves no trace.
bool TaskTemplateRunner::start(int index, const QDateTime &day,
                               const std::optional<List> &currentList, bool fromNow)
{
    const QVariantList templates = TemplateRecords::templates();
    if (index < 0 || index >= templates.size() ||
        templates.at(index).typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap chosen = templates.at(index).toMap();
    const std::optional<QVariantList> tasks = TemplateRecords::tasks(chosen);
    if (!tasks)
        return false;

    JVDB &store = JVDB::shared();
    // The template's own calendar wins; the current list is asked for its default only when there
    // is none.
    std::optional<calstore::Calendar> calendar = TemplateRecords::calendarOf(chosen);
    if (!calendar) {
        if (!currentList)
            return false;
        calendar = store.defaultCalendarForList(&*currentList);
    }
    if (!calendar)
        return false;

    run(*tasks, *calendar, day.isValid() ? std::optional<QDateTime>(day) : std::nullopt, fromNow);
    return true;
}

// The runner has no parent and deletes itself in end(). Its first task is handled before this
// returns.
void TaskTemplateRunner::run(const QVariantList &tasks, const calstore::Calendar &calendar,
                             const std::optional<QDateTime> &day, bool fromNow)
{
    postSyncIndicator();
    auto *runner = new TaskTemplateRunner(tasks, calendar, day, fromNow);
    runner->saveNext();
}

TaskTemplateRunner::TaskTemplateRunner(QVariantList tasks, calstore::Calendar calendar,
                                       std::optional<QDateTime> day, bool fromNow)
    : m_tasks(std::move(tasks))
    , m_calendar(std::move(calendar))
    , m_day(std::move(day))
    , m_fromNow(fromNow)
{
    runs().append(this);
}

TaskTemplateRunner::~TaskTemplateRunner()
{
    runs().removeAll(this);
}

void TaskTemplateRunner::finishAll()
{
    // The loop walks a copy, so a change to the list of runs meanwhile does not disturb it.
    for (TaskTemplateRunner *runner : QList<TaskTemplateRunner *>(runs())) {
        // The waiting step is cancelled first, or it would call saveNext() again on a run already
        // drained.
        PerformScheduler::shared().cancel(runner, PerformNames::saveNextTemplateTask);
        while (runner->saveOne()) {
        }
        runner->end();
    }
}

bool TaskTemplateRunner::saveOne()
{
    if (m_next >= m_tasks.size())
        return false;
    // The index moves on before the save, so a malformed record or one that adds nothing is
    // skipped, not tried again. The result is true even then: it means a record was used up, not
    // that a task was made.
    const QVariant task = m_tasks.at(m_next++);
    if (task.typeId() == QMetaType::QVariantMap &&
        !TemplateRecords::addTemplateTask(task.toMap(), m_calendar, m_day, m_fromNow).isEmpty())
        StoreWriter::shared().commit();
    return true;
}

void TaskTemplateRunner::end()
{
    // An ended run can be met again by finishAll() before it is deleted; the flag keeps the
    // refresh and the notification to one per run.
    if (m_ended)
        return;
    m_ended = true;
    JVDB::shared().refreshData();
    postSyncIndicator();
    // Deletion is deferred because callers up the stack are still running methods of this object.
    deleteLater();
}

void TaskTemplateRunner::saveNext()
{
    if (!saveOne()) {
        end();
        return;
    }
    JVDB::shared().refreshData();
    const bool last = m_next >= m_tasks.size();
    // After the last task the next step comes without a pause and only ends the run. Three tasks
    // are saved at about 0, 1 and 2 seconds, with the end right after the third; an empty array
    // ends at once.
    PerformScheduler::shared().perform(this, PerformNames::saveNextTemplateTask, last ? 0.0 : 1.0,
                                       [this] { saveNext(); });
}

} // namespace jv
