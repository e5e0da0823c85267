// The item store's archives in the shared container folder "data": the published tasks, the
// per-list cache and the events for the next start, and the open tasks and the tasks completed
// today, per list, for the widgets. Written when the application resigns active or quits and
// after outside edits; a fetch alone only marks them stale.

#include "itemstore/AppLifecycleServices.h"
#include "itemstore/ContainerFiles.h"
#include "itemstore/EKBridge.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QFileInfo>

namespace jv {

namespace {

using namespace ContainerFiles;

void report(const std::optional<QString> &error)
{
    if (error)
        qWarning("item store: %s", qUtf8Printable(*error));
}

// The file's bytes, or none; a file that cannot be read is reported.
std::optional<QByteArray> readReporting(const QString &path)
{
    QString error;
    std::optional<QByteArray> data = ContainerFiles::read(path, &error);
    if (!data && !error.isEmpty())
        report(error);
    return data;
}

void writeReporting(const QString &folder, const QString &name, const QByteArray &archive)
{
    // An archive that could not be made is skipped without a message.
    if (archive.isEmpty())
        return;
    report(writeAtomically(folder + QLatin1Char('/') + name, archive));
}

QList<JVItem> openTasks(const QList<JVItem> &tasks)
{
    QList<JVItem> open;
    for (const JVItem &task : tasks) {
        if (!task.isCompleted)
            open.append(task);
    }
    return open;
}

} // namespace

void JVDB::loadFiles()
{
    const std::optional<QString> folder = dataFolder();
    if (!folder)
        return;
    const QString tasksPath = *folder + QLatin1Char('/') + kTasks;
    if (!QFileInfo::exists(tasksPath)) {
        needFileSave = true;
    } else if (const auto data = readReporting(tasksPath)) {
        if (const auto items = itemsFromArchive(*data))
            setTasksArray(*items);
    }

    if (const auto data = readReporting(*folder + QLatin1Char('/') + kTasksInList)) {
        if (const auto map = itemsByListFromArchive(*data)) {
            _tasksInList = *map;
            for (List &list : listsArray) {
                int open = 0;
                int completed = 0;
                if (list.identifier) {
                    const QList<JVItem> items = map->value(*list.identifier);
                    for (const JVItem &item : items) {
                        if (item.isTask && !item.isCompleted)
                            ++open;
                        else if (item.isTask)
                            ++completed;
                    }
                }
                list.count = open;
                list.completedCount = completed;
            }
        }
    }

    if (const auto data = readReporting(*folder + QLatin1Char('/') + kEvents)) {
        if (const auto items = itemsFromArchive(*data))
            eventsArray = *items;
    }

    if (!isRunning) {
        // Jobs that wait for a delivered fetch go ahead with what was loaded.
        EKBridge &bridge = EKBridge::shared();
        bridge.tasksUpdated = true;
        bridge.eventsUpdated = true;
    }
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.post(QStringLiteral("FetchFinishedNotification"));
    center.post(QStringLiteral("RefreshListsNotification"));
}

// The open tasks for "tasks-w", the per-list open tasks for "tasksInList-w" and the per-list
// tasks completed after the start of today for "tasksInList-wc".
JVDB::WidgetFiles JVDB::prepareWidgetFiles()
{
    const std::optional<QDateTime> today = JVData::shared().today();
    const std::optional<qint64> todayStart =
        today ? std::optional<qint64>(toReferenceSeconds(*today)) : std::nullopt;
    QList<JVItem> open;
    QList<JVItem> completedToday;
    for (const JVItem &task : std::as_const(tasksArray)) {
        if (!task.isCompleted)
            open.append(task);
        else if (todayStart && task.completionDateInt > *todayStart)
            completedToday.append(task);
    }
    if (today)
        JVUser::shared().defaults().setValue(QStringLiteral("widgetCompletedCountDate"), *today);
    tasksArrayWidget = open;
    tasksInListWidget = tasksInListForAllLists(open);
    return {tasksInListForAllLists(completedToday)};
}

bool JVDB::saveFiles()
{
#ifdef JV_WIDGET_BUILD
    // The widgets write their own files only; the rest is the application's.
    return saveWidgetFiles();
#endif
    saveLists();
    if (!needFileSave)
        return false;
    // Cleared before anything can fail: a failed write waits for the next change.
    needFileSave = false;
    const std::optional<QString> folder = dataFolder();
    if (!folder)
        return false;
    report(makeFolder(*folder));
    const WidgetFiles widgetFiles = prepareWidgetFiles();
    writeReporting(*folder, kTasks, archiveItems(tasksArray));
    writeReporting(*folder, kTasksInList, archiveItemsByList(_tasksInList));
    writeReporting(*folder, kEvents, archiveItems(eventsArray));
    writeReporting(*folder, kTasksWidget, archiveItems(tasksArrayWidget));
    writeReporting(*folder, kTasksInListWidget, archiveItemsByList(tasksInListWidget));
    writeReporting(*folder, kTasksInListWidgetCompleted,
                   archiveItemsByList(widgetFiles.completedToday));

    if (actionRanOnDevice) {
        actionRanOnDevice = false;
        AppLifecycleServices::shared().saveCloudTriggerRecord();
    }
    return true;
}

bool JVDB::saveWidgetFiles()
{
    if (!needFileSave)
        return false;
    needFileSave = false;
    const std::optional<QString> folder = dataFolder();
    if (!folder)
        return false;
    report(makeFolder(*folder));
    const WidgetFiles widgetFiles = prepareWidgetFiles();
    writeReporting(*folder, kTasksWidget, archiveItems(tasksArrayWidget));
    writeReporting(*folder, kTasksInListWidget, archiveItemsByList(tasksInListWidget));
    writeReporting(*folder, kTasksInListWidgetCompleted,
                   archiveItemsByList(widgetFiles.completedToday));
    return true;
}

bool JVDB::checkFilesAndSave()
{
    const std::optional<QString> path = filePath(kTasks);
    if (!path)
        return false;
    const std::optional<QByteArray> data = readReporting(*path);
    if (!data)
        return false;
    const std::optional<QList<JVItem>> stored = itemsFromArchive(*data);
    if (!stored)
        return false;
    if (openTasks(*stored) == openTasks(tasksArray))
        return false;
    needFileSave = true;
    saveFiles();
    return true;
}

void JVDB::deleteCacheFiles()
{
    needFileSave = true;
    const std::optional<QString> folder = dataFolder();
    if (!folder || !QFileInfo(*folder).isDir())
        return;
    for (const QString &name : {kTasks, kTasksInList, kEvents, kCalendarCache})
        report(ContainerFiles::remove(*folder + QLatin1Char('/') + name));
}

} // namespace jv
