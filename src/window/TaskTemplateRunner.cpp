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
#include "storewriter/JVEventKitEdit.h"

namespace jv {

namespace {

void postSyncIndicator()
{
    NotificationCenter::defaultCenter().post(NotificationNames::SyncIndicator, nullptr,
                                             {{QStringLiteral("boolValue"), true}});
}

} // namespace

bool TaskTemplateRunner::start(int index, const QDateTime &day,
                               const std::optional<List> &currentList)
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
    std::optional<calstore::Calendar> calendar = TemplateRecords::calendarOf(chosen);
    if (!calendar) {
        if (!currentList)
            return false;
        calendar = store.defaultCalendarForList(&*currentList);
    }
    if (!calendar)
        return false;

    postSyncIndicator();
    auto *run = new TaskTemplateRunner(*tasks, *calendar, day);
    run->saveNext();
    return true;
}

TaskTemplateRunner::TaskTemplateRunner(QVariantList tasks, calstore::Calendar calendar,
                                       QDateTime day)
    : m_tasks(std::move(tasks))
    , m_calendar(std::move(calendar))
    , m_day(std::move(day))
{}

void TaskTemplateRunner::saveNext()
{
    if (m_next >= m_tasks.size()) {
        JVEventKitEdit::shared().commit();
        JVDB::shared().refreshData();
        postSyncIndicator();
        deleteLater();
        return;
    }
    const QVariant task = m_tasks.at(m_next++);
    if (task.typeId() == QMetaType::QVariantMap)
        TemplateRecords::addTemplateTask(task.toMap(), m_calendar, m_day, false);
    JVDB::shared().refreshData();
    const bool last = m_next >= m_tasks.size();
    PerformScheduler::shared().perform(this, PerformNames::saveNextTemplateTask, last ? 0.0 : 1.0,
                                       [this] { saveNext(); });
}

} // namespace jv
