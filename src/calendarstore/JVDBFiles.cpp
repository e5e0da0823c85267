// The item store's files in the shared container, the completed-task cache and the quick
// actions. The container files come with the cache-file work; until then the store keeps
// nothing on disk beside the list keys, and behaves as without a container: every fetch reads
// all reminders.

#include "calendarstore/JVDB.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"

namespace jv {

void JVDB::loadFiles() {}

void JVDB::loadQuickActions()
{
    if (const auto actions =
            SettingsValue::mapList(JVUser::shared().object(QStringLiteral("jvQuickActions2"))))
        quickActions = *actions;
}

void JVDB::loadCalendarColorCache() {}

bool JVDB::needsListMigration() const
{
    const Defaults &suite = JVUser::shared().defaults();
    return suite.objectForKey(QStringLiteral("jvListsData")).typeId() == QMetaType::QByteArray &&
           SettingsValue::isMap(suite.objectForKey(QStringLiteral("connectedLists")));
}

void JVDB::migrateLists()
{
    // The older list storage is converted by the list migration; meanwhile the current keys
    // are read as they are.
    loadLists();
}

bool JVDB::loadCompletedTasksFile()
{
    return !fileLoadedCompletedTasks.isEmpty();
}

QList<JVItem> JVDB::addCachedCompletedTasks(const QList<JVItem> &items, const QList<JVItem> &cached,
                                            const std::optional<QDateTime> &today)
{
    std::optional<qint64> earliest;
    for (const JVItem &item : items) {
        if (item.isCompleted && (!earliest || item.completionDateInt < *earliest))
            earliest = item.completionDateInt;
    }
    const std::optional<qint64> todayStart =
        today ? std::optional<qint64>(toReferenceSeconds(*today)) : std::nullopt;
    qint64 cutOff = 0;
    if (earliest)
        cutOff = todayStart ? std::min(*earliest, *todayStart) : *earliest;
    else if (todayStart)
        cutOff = *todayStart;
    else
        return items;
    QList<JVItem> merged = items;
    for (const JVItem &item : cached) {
        if (item.isCompleted && item.completionDateInt < cutOff)
            merged.append(item);
    }
    return merged;
}

void JVDB::saveCompletedTasks(const QList<JVItem> &) {}

void JVDB::clearCompletedTasksCache()
{
    fileLoadedCompletedTasks.clear();
}

void JVDB::deleteCacheFiles()
{
    needFileSave = true;
}

void JVDB::saveFiles(bool skipLists)
{
    if (!skipLists)
        saveLists();
}

void JVDB::finalizeOtherJobsAction() {}

} // namespace jv
