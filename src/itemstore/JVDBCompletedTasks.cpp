// The completed-task cache: the completed tasks of the last changed fetch, kept in the
// container file "completedTasks". While it exists the bridge fetches only the open reminders
// and those completed in the last month, and the older completed tasks come from the cache.

#include "itemstore/ContainerFiles.h"
#include "itemstore/ItemStoreLog.h"
#include "itemstore/JVDB.h"
#include "platform/DateConversion.h"

namespace jv {

namespace {

void report(const std::optional<QString> &error)
{
    if (error)
        qCWarning(lcItemStore).noquote() << *error;
}

} // namespace

bool JVDB::loadCompletedTasksFile()
{
    if (!m_published.fileLoadedCompletedTasks.isEmpty())
        return true;
    const std::optional<QString> path = ContainerFiles::filePath(ContainerFiles::kCompletedTasks);
    if (!path)
        return false;
    m_published.fileLoadedCompletedTasks.clear();
    QString error;
    const std::optional<QByteArray> data = ContainerFiles::read(*path, &error);
    if (!data) {
        if (!error.isEmpty())
            report(error);
        return false;
    }
    const std::optional<QList<JVItem>> items = ContainerFiles::itemsFromArchive(*data);
    if (!items)
        return false;
    m_published.fileLoadedCompletedTasks = *items;
    return true;
}

QList<JVItem> JVDB::addCachedCompletedTasks(const QList<JVItem> &items, const QList<JVItem> &cached,
                                            const std::optional<QDateTime> &today,
                                            const std::function<bool(const JVItem &)> &belongs,
                                            const std::optional<qint64> &fetchedSince,
                                            const std::function<JVItem(const JVItem &)> &current)
{
    std::optional<qint64> earliest;
    QSet<QString> fetched;
    fetched.reserve(items.size());
    for (const JVItem &item : items) {
        if (item.isCompleted && (!earliest || item.completionDateInt < *earliest) &&
            (!fetchedSince || item.completionDateInt >= *fetchedSince))
            earliest = item.completionDateInt;
        fetched.insert(item.identifier);
        if (!item.externalIdentifier.isEmpty())
            fetched.insert(item.externalIdentifier);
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
    // The cached tasks to add are chosen first, so the merged array is made once at its size
    // rather than grown (and copied) step by step past the thousands of fetched items.
    QList<const JVItem *> added;
    for (const JVItem &item : cached) {
        if (!item.isCompleted || item.completionDateInt >= cutOff)
            continue;
        // Reopened, completed again or moved elsewhere: the fetch has the task as it is now.
        if (fetched.contains(item.identifier) ||
            (!item.externalIdentifier.isEmpty() && fetched.contains(item.externalIdentifier)))
            continue;
        if (belongs && !belongs(item))
            continue;
        added.append(&item);
    }
    if (added.isEmpty())
        return items;
    QList<JVItem> merged;
    merged.reserve(items.size() + added.size());
    merged.append(items);
    for (const JVItem *item : std::as_const(added))
        merged.append(current ? current(*item) : *item);
    return merged;
}

void JVDB::saveCompletedTasks(const QList<JVItem> &completed)
{
    writeCompletedTasks(completed, m_published.fileLoadedCompletedTasks);
}

void JVDB::writeCompletedTasks(const QList<JVItem> &completed, const QList<JVItem> &loaded)
{
    if (completed == loaded)
        return;
    const std::optional<QString> folder = ContainerFiles::dataFolder();
    if (!folder)
        return;
    report(ContainerFiles::makeFolder(*folder));
    const QByteArray archive = ContainerFiles::archiveItems(completed);
    if (archive.isEmpty())
        return;
    report(ContainerFiles::writeAtomically(
        *folder + QLatin1Char('/') + ContainerFiles::kCompletedTasks, archive));
}

void JVDB::clearCompletedTasksCache()
{
    m_published.fileLoadedCompletedTasks.clear();
    const std::optional<QString> path = ContainerFiles::filePath(ContainerFiles::kCompletedTasks);
    if (path)
        report(ContainerFiles::remove(*path));
}

} // namespace jv
