// SPDX-License-Identifier: GPL-3.0-or-later

// The item store's archives in the shared container folder "data": the published tasks, the
// per-list cache and the events, and the open tasks and the tasks completed today, per list,
// for the widgets. Written when the application resigns active or quits and after outside
// edits; a fetch alone only marks them stale. The main thread only hands the published arrays
// over (shared, never copied); the file queue writes what changed (ContainerFileWriter), and
// builds nothing when the files on disk were made from the same inputs (ContainerFileInputs).
//
// The program reads its own archives at start-up only while the calendar store has no index
// from an earlier run: with one, the store's own index gives the first paint sooner and
// without decoding tens of megabytes.

#include "itemstore/AppLifecycleServices.h"
#include "itemstore/ContainerFileInputs.h"
#include "itemstore/ContainerFileWriter.h"
#include "itemstore/ContainerFiles.h"
#include "itemstore/ItemStoreLog.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/ListComputationServices.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/SortDescriptors.h"
#include "itemstore/StoreBridge.h"
#include "model/JVUser.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "platform/AtomicFile.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/DelayedPerform.h"
#include "platform/calstore/CalendarStore.h"
#include "platform/calstore/IndexFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <future>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <unistd.h>

namespace jv {

namespace {

using namespace ContainerFiles;

void report(const std::optional<QString> &error)
{
    if (error)
        qCWarning(lcItemStore).noquote() << *error;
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

// The item stores whose widgets are asked to reload a moment after a write that changed the
// files, until they are asked (on the main thread only).
QSet<const JVDB *> &reloadsOwed()
{
    static QSet<const JVDB *> owed;
    return owed;
}

// Whether both arrays hold the same open tasks in the same order, without copying them.
bool sameOpenTasks(const ItemArray &a, const ItemArray &b)
{
    auto at = a.begin();
    auto bt = b.begin();
    const auto skipCompleted = [](auto &it, const auto &end) {
        while (it != end && it->isCompleted)
            ++it;
    };
    for (;;) {
        skipCompleted(at, a.end());
        skipCompleted(bt, b.end());
        if (at == a.end() || bt == b.end())
            return at == a.end() && bt == b.end();
        if (!(*at == *bt))
            return false;
        ++at;
        ++bt;
    }
}

// The files the application writes, in the order they were always written: the item arrays
// and the list maps interleaved.
const QStringList &containerFileNames()
{
    static const QStringList names{kTasks,       kTasksInList,       kEvents,
                                   kTasksWidget, kTasksInListWidget, kTasksInListWidgetCompleted};
    return names;
}

// The first write of a run removes the temporary files a process that ended during a write
// left behind (the end of the program does not wait for it).
void prepareFolder(const QString &folder)
{
    report(makeFolder(folder));
    static std::atomic_bool cleaned{false};
    if (!cleaned.exchange(true))
        AtomicFile::removeStaleTemporaryFiles(folder);
}

// Whether any file's content changed. When every file was written or found unchanged, records
// that they hold what `inputs` make.
bool writeFilesNow(ContainerFileWriter &writer, const std::atomic_bool &cancel,
                   const QString &folder, const QList<ContainerFileWriter::File> &files,
                   const QByteArray &inputs, QElapsedTimer taken)
{
    // Left behind when the program ends before the files are written: the next start writes
    // them.
    const QString pending = folder + QLatin1Char('/') + kWritesPending;
    if (!QFileInfo::exists(pending))
        report(writeAtomically(pending, QByteArray()));
    if (writer.write(folder, files, &cancel)) {
        report(ContainerFiles::remove(pending));
        if (writer.lastStats().stamps.size() == files.size())
            report(ContainerFileInputs::record(folder, inputs, writer.lastStats().stamps));
    }
    const ContainerFileWriter::Stats &stats = writer.lastStats();
    qCDebug(lcItemStore,
            "container files: %d written, %d unchanged, %lld records encoded, "
            "%lld copied, in %lld ms",
            stats.filesWritten, stats.filesUnchanged, qlonglong(stats.recordsEncoded),
            qlonglong(stats.recordsCopied), qlonglong(taken.elapsed()));
    ContainerFiles::releaseFreeMemory();
    return stats.filesWritten > 0;
}

// The open tasks ("tasks-w") and the tasks completed after the start of today, as runs of the
// published array: they share its records instead of copying them.
struct WidgetArrays
{
    ItemArray open;
    ItemArray completedToday;
};

WidgetArrays widgetArrays(const ItemArray &tasks, std::optional<qint64> todayStart)
{
    enum class Kind { Other, Open, CompletedToday };
    const auto kindOf = [todayStart](const JVItem &task) {
        if (!task.isCompleted)
            return Kind::Open;
        return todayStart && task.completionDateInt > *todayStart ? Kind::CompletedToday
                                                                  : Kind::Other;
    };
    WidgetArrays arrays;
    qsizetype runStart = 0;
    Kind runKind = Kind::Other;
    qsizetype index = 0;
    const auto endRun = [&] {
        if (runKind == Kind::Open)
            arrays.open.append(tasks, runStart, index);
        else if (runKind == Kind::CompletedToday)
            arrays.completedToday.append(tasks, runStart, index);
    };
    for (const JVItem &task : tasks) {
        const Kind kind = kindOf(task);
        if (kind != runKind) {
            endRun();
            runStart = index;
            runKind = kind;
        }
        ++index;
    }
    endRun();
    return arrays;
}

// Each list's open and completed-today tasks in the order the list sorts them, as the digest
// of the inputs picked them: the build of the widget files' maps takes them from here instead
// of filtering and sorting every list again (a second at 100,000 tasks). A list is its places
// in the open or completed tasks, or its items where the computations give items only.
struct WidgetListOrder
{
    using Picked = std::variant<QList<qsizetype>, QList<JVItem>>;
    bool filled = false;
    QList<std::pair<QString, Picked>> open;
    QList<std::pair<QString, Picked>> completedToday;

    static ItemsByList mapOf(const QList<std::pair<QString, Picked>> &picked,
                             const ItemArray &items)
    {
        ItemsByList map;
        for (const auto &[identifier, list] : picked) {
            if (const auto *positions = std::get_if<QList<qsizetype>>(&list)) {
                QList<JVItem> sorted;
                sorted.reserve(positions->size());
                for (const qsizetype position : *positions)
                    sorted.append(items.at(position));
                map.insert(identifier, std::move(sorted));
            } else {
                map.insert(identifier, std::get<QList<JVItem>>(list));
            }
        }
        return map;
    }
};

// The digest of everything the six files follow from: the published tasks and events, the
// per-list cache, and for the widget files each list's open and completed-today tasks in the
// order the list sorts them (which is where the settings, the rules and the time of day come
// in). The lists so picked are left in `order` for the build.
QByteArray containerInputs(const ItemArray &tasks, const ItemArray &events,
                           const QHash<QString, JVDB::ListTasks> &cached, const QList<List> &lists,
                           const ListSorts &sorts, bool compact, const WidgetArrays &widget,
                           WidgetListOrder &order)
{
    ContainerFileInputs::Digest digest;
    for (const QString &name : containerFileNames())
        digest.add(name);
    digest.add(tasks);
    digest.add(events);

    QStringList keys = cached.keys();
    keys.sort();
    digest.add(qint64(keys.size()));
    for (const QString &key : std::as_const(keys)) {
        const JVDB::ListTasks &entry = *cached.constFind(key);
        digest.add(key);
        if (entry.positions && entry.from.isSharedWith(tasks)) {
            // Places in the tasks digested above.
            digest.add(qint64(1));
            digest.add(*entry.positions);
        } else if (entry.positions) {
            digest.add(qint64(2));
            digest.add(qint64(entry.positions->size()));
            for (const qsizetype position : std::as_const(*entry.positions))
                digest.add(entry.from.at(position));
        } else {
            digest.add(qint64(3));
            digest.add(entry.from);
        }
    }

    digest.add(qint64(compact));
    if (compact)
        return digest.result();
    const ListComputationServices &computations = ListComputationServices::shared();
    for (const List &list : lists) {
        if (!list.identifier)
            continue;
        digest.add(*list.identifier);
        const QList<SortDescriptor> descriptors = sorts.value(*list.identifier);
        for (const ItemArray *items : {&widget.open, &widget.completedToday}) {
            auto &kept = items == &widget.open ? order.open : order.completedToday;
            List copy = list;
            const std::optional<QList<qsizetype>> picked =
                computations.positionsForList(copy, *items, false);
            if (!picked) {
                // Computations that give the items only: the list's items themselves.
                QList<JVItem> sorted =
                    sortItems(computations.tasksForList(copy, *items, false), descriptors);
                digest.add(qint64(2));
                digest.add(ItemArray(sorted));
                kept.append({*list.identifier, std::move(sorted)});
                continue;
            }
            QList<const JVItem *> pointers;
            pointers.reserve(picked->size());
            for (const qsizetype position : *picked)
                pointers.append(&items->at(position));
            const QList<qsizetype> order = sortedPositions(pointers, descriptors);
            QList<qsizetype> sorted;
            sorted.reserve(order.size());
            for (const qsizetype k : order)
                sorted.append(picked->at(k));
            // Places in the open or completed tasks, which follow from the tasks and today.
            digest.add(qint64(1));
            digest.add(sorted);
            kept.append({*list.identifier, std::move(sorted)});
        }
    }
    order.filled = true;
    return digest.result();
}

// The files' content and the digest of what it follows from, both made on the file queue;
// `inputs` first, so that files already built from the same inputs are not built again.
struct FileWrite
{
    std::function<QByteArray()> inputs;
    std::function<QList<ContainerFileWriter::File>()> build;
};

// Runs on the file queue; whether any file's content changed.
bool runFileWrite(ContainerFileWriter &writer, const std::atomic_bool &cancel,
                  const QString &folder, const FileWrite &write)
{
    QElapsedTimer taken;
    taken.start();
    prepareFolder(folder);
    const QByteArray inputs = write.inputs();
    if (cancel.load())
        return false;
    // A write left unfinished may have replaced some files and not others: the mark says so
    // even where the stamps would not.
    if (!QFileInfo::exists(folder + QLatin1Char('/') + kWritesPending) &&
        ContainerFileInputs::standFor(folder, inputs, containerFileNames())) {
        qCDebug(lcItemStore,
                "container files: made from the same inputs as the files on disk; nothing "
                "built, in %lld ms",
                qlonglong(taken.elapsed()));
        // What the start freed since (the store's load, the conversion) goes back to the
        // system here as after a write.
        ContainerFiles::releaseFreeMemory();
        return false;
    }
    const QList<ContainerFileWriter::File> files = write.build();
    if (cancel.load())
        return false;
    return writeFilesNow(writer, cancel, folder, files, inputs, taken);
}

} // namespace

// What the container files held at start-up; nullopt where a file was missing or unreadable.
struct JVDB::LoadedFiles
{
    bool tasksFileExists = false;
    std::optional<QList<JVItem>> tasks;
    std::optional<ItemsByList> tasksInList;
    std::optional<QList<JVItem>> events;
};

JVDB::LoadedFiles JVDB::readFiles(const QString &folder)
{
    // The three files are decoded side by side: each holds thousands of items.
    const auto items = [folder](const QString &name) {
        return std::async(std::launch::async, [path = QString(folder + QLatin1Char('/') + name)] {
            const auto data = readReporting(path);
            return data ? itemsFromArchive(*data) : std::nullopt;
        });
    };
    LoadedFiles loaded;
    const QString tasksPath = folder + QLatin1Char('/') + kTasks;
    loaded.tasksFileExists = QFileInfo::exists(tasksPath);
    auto tasks =
        loaded.tasksFileExists ? items(kTasks) : std::future<std::optional<QList<JVItem>>>();
    auto events = items(kEvents);
    if (const auto data = readReporting(folder + QLatin1Char('/') + kTasksInList))
        loaded.tasksInList = itemsByListFromArchive(*data);
    if (tasks.valid())
        loaded.tasks = tasks.get();
    loaded.events = events.get();
    // The decode's buffers are gone; the allocator would keep their pages.
    ContainerFiles::releaseFreeMemory();
    return loaded;
}

bool JVDB::storeHasIndex()
{
    const calstore::CalendarStore *store = StoreBridge::shared().eventStore();
    return store && QFileInfo::exists(calstore::IndexFile::pathFor(store->rootPath()));
}

void JVDB::takeLoadedFiles(const LoadedFiles &loaded)
{
    if (!loaded.tasksFileExists)
        m_refresh.needFileSave = true;
    else if (loaded.tasks)
        setTasksArray(*loaded.tasks);

    if (const auto &map = loaded.tasksInList) {
        m_published.tasksInList.clear();
        for (auto it = map->cbegin(); it != map->cend(); ++it)
            m_published.tasksInList.insert(it.key(), ListTasks(it.value()));
        for (List &list : m_listsArray) {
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

    if (loaded.events)
        m_published.eventsArray = *loaded.events;

    if (!m_refresh.isRunning) {
        // Jobs that wait for a delivered fetch go ahead with what was loaded.
        StoreBridge::shared().markFetchDelivered();
    }
    postTasksPublished();
    postListsRefreshed();
}

void JVDB::loadFiles()
{
    const std::optional<QString> folder = dataFolder();
    if (!folder)
        return;
    takeLoadedFiles(readFiles(*folder));
}

void JVDB::loadFilesInBackground()
{
    const std::optional<QString> folder = dataFolder();
    if (!folder)
        return;
    // Decoding ten thousand tasks takes a good part of a second; the main thread goes on.
    QPointer<JVDB> self(this);
    const quint64 generation = m_tasksGeneration;
    QThreadPool::globalInstance()->start([self, folder = *folder, generation] {
        LoadedFiles loaded = readFiles(folder);
        MainQueue::async([self, generation, loaded = std::move(loaded)] {
            // The store's items published meanwhile are newer than what the files hold.
            if (self && self->m_tasksGeneration == generation)
                self->takeLoadedFiles(loaded);
        });
    });
}

namespace {

// The day the widget files' completed-today lists belong to. Stored only when the suite holds
// another day: every save of the same day would otherwise write the key again, at each launch,
// loss of focus and quit, and tell the other programs of a change that is none.
void storeWidgetCompletedCountDate(const QDateTime &today)
{
    Defaults &suite = JVUser::shared().defaults();
    const QString key = settingsKeyName(SettingsKey::widgetCompletedCountDate);
    const QVariant stored = suite.objectForKey(key);
    if (stored.typeId() == QMetaType::QDateTime && stored.toDateTime() == today)
        return;
    suite.setValue(key, today);
}

} // namespace

// The open tasks for "tasks-w" and the tasks completed after the start of today; the widget
// files' per-list maps are made from them (`widgetListFiles`).
JVDB::WidgetTasks JVDB::widgetTasks() const
{
    const std::optional<QDateTime> today = JVData::shared().today();
    const std::optional<qint64> todayStart =
        today ? std::optional<qint64>(toReferenceSeconds(*today)) : std::nullopt;
    WidgetTasks tasks;
    for (const JVItem &task : std::as_const(m_published.tasksArray)) {
        if (!task.isCompleted)
            tasks.open.append(task);
        else if (todayStart && task.completionDateInt > *todayStart)
            tasks.completedToday.append(task);
    }
    if (today)
        storeWidgetCompletedCountDate(*today);
    return tasks;
}

// Per list the open tasks ("tasksInList-w") and the tasks completed today ("tasksInList-wc"),
// each sorted as the list shows them. Each list is filtered and sorted over all the tasks, so
// this runs on the file queue; `lists` is a copy of the lists as they were handed over.
QList<std::pair<QString, ContainerFiles::ItemsByList>>
JVDB::widgetListFiles(const QList<List> &lists, bool compact, const WidgetTasks &tasks)
{
    return {{kTasksInListWidget, tasksInListForLists(lists, compact, ItemArray(tasks.open))},
            {kTasksInListWidgetCompleted,
             tasksInListForLists(lists, compact, ItemArray(tasks.completedToday))}};
}

void JVDB::prepareWidgetFiles()
{
    const WidgetTasks tasks = widgetTasks();
    m_widgetFiles.tasksArray = tasks.open;
    for (auto &[name, map] : widgetListFiles(m_listsArray, m_compactList.has_value(), tasks))
        (name == kTasksInListWidget ? m_widgetFiles.tasksInList : m_widgetFiles.completedToday) =
            std::move(map);
}

bool JVDB::saveFiles()
{
#ifdef JV_WIDGET_BUILD
    // The widgets write their own files only; the rest is the application's.
    return saveWidgetFiles();
#endif
    // What an edit changed in the lists was stored by the edit; this stores what the program
    // worked out since.
    saveWorkedOutLists();
    // The files may have been handed over since the last save, after a publication.
    const bool handedOver = std::exchange(m_filesWrittenSinceSave, false);
    if (!writeContainerFiles() && !handedOver)
        return false;

    if (m_refresh.actionRanOnDevice) {
        m_refresh.actionRanOnDevice = false;
        AppLifecycleServices::shared().saveCloudTriggerRecord();
    }
    return true;
}

void JVDB::scheduleContainerFileWrite()
{
    PerformScheduler::shared().perform(this, PerformNames::writeContainerFiles,
                                       kContainerWriteDelaySeconds, [this] {
                                           if (writeContainerFiles())
                                               m_filesWrittenSinceSave = true;
                                       });
}

bool JVDB::writeContainerFiles()
{
    if (!m_refresh.needFileSave)
        return false;
    // While the first refresh of the run reads the store, nothing is published yet: the files
    // would be replaced with empty arrays, and written whole again moments later by the
    // publication. They stay stale until then (the publication writes them).
    if (m_refresh.isRunning && !m_hasPublishedTasks) {
        qCDebug(lcItemStore, "container files: not written before the store's items are published");
        return false;
    }
    // Cleared before anything can fail: a failed write waits for the next change.
    m_refresh.needFileSave = false;
    const std::optional<QString> folder = dataFolder();
    if (!folder)
        return false;
    const std::optional<QDateTime> today = JVData::shared().today();
    const std::optional<qint64> todayStart =
        today ? std::optional<qint64>(toReferenceSeconds(*today)) : std::nullopt;
    if (today)
        storeWidgetCompletedCountDate(*today);
    m_widgetFiles.tasksInList.clear();
    m_widgetFiles.completedToday.clear();
    // What this run keeps of the write is the published array it was made from. Everything
    // else, the open tasks included, is picked out on the file queue, and only when the files
    // on disk were made from other inputs.
    m_savedTasks = m_published.tasksArray;
    auto widget = std::make_shared<std::optional<WidgetArrays>>();
    const auto pickWidgetTasks = [widget, tasks = m_published.tasksArray, todayStart]() {
        if (!*widget)
            *widget = widgetArrays(tasks, todayStart);
        return **widget;
    };
    auto order = std::make_shared<WidgetListOrder>();
    // How each list sorts, worked out here: the sort reads the sidebar's order and the
    // settings, which this thread changes while the file queue works.
    auto sorts =
        std::make_shared<const ListSorts>(m_compactList ? ListSorts() : listSortsOf(m_listsArray));
    FileWrite write;
    write.inputs = [pickWidgetTasks, order, sorts, tasks = m_published.tasksArray,
                    events = m_published.eventsArray, cached = m_published.tasksInList,
                    lists = m_listsArray, compact = m_compactList.has_value()] {
        *order = {};
        return containerInputs(tasks, events, cached, lists, *sorts, compact, pickWidgetTasks(),
                               *order);
    };
    // The per-list cache holds places in the published tasks: its records are picked out on
    // the file queue, and only for the write.
    write.build = [pickWidgetTasks, order, sorts, tasks = m_published.tasksArray,
                   events = m_published.eventsArray, cached = m_published.tasksInList,
                   lists = m_listsArray, compact = m_compactList.has_value()] {
        const WidgetArrays widget = pickWidgetTasks();
        ItemsByList byList;
        for (auto it = cached.cbegin(); it != cached.cend(); ++it)
            byList.insert(it.key(), it->items());
        QList<std::pair<QString, ItemsByList>> maps{{kTasksInList, std::move(byList)}};
        if (order->filled) {
            maps.append({kTasksInListWidget, WidgetListOrder::mapOf(order->open, widget.open)});
            maps.append({kTasksInListWidgetCompleted,
                         WidgetListOrder::mapOf(order->completedToday, widget.completedToday)});
        } else {
            maps.append(
                {kTasksInListWidget, tasksInListForLists(lists, compact, widget.open, &*sorts)});
            maps.append({kTasksInListWidgetCompleted,
                         tasksInListForLists(lists, compact, widget.completedToday, &*sorts)});
        }
        *order = {};
        QList<ContainerFileWriter::File> files;
        for (const QString &name : containerFileNames()) {
            if (name == kTasks || name == kEvents || name == kTasksWidget) {
                files.append({name,
                              name == kTasks    ? tasks
                              : name == kEvents ? events
                                                : widget.open,
                              std::nullopt});
                continue;
            }
            for (auto &[map, content] : maps)
                if (map == name)
                    files.append({name, std::nullopt, std::move(content)});
        }
        return files;
    };
    if (!m_fileWriter)
        m_fileWriter = std::make_shared<ContainerFileWriter>();
    const quint64 serial = ++*m_fileWriteSerial;
    m_fileQueue.async([self = QPointer<JVDB>(this), writer = m_fileWriter,
                       cancel = m_cancelFileWrites, latest = m_fileWriteSerial, serial,
                       folder = *folder, write = std::move(write)] {
        // A newer snapshot is queued behind this one: it is written instead.
        if (latest->load() != serial || cancel->load())
            return;
        const bool changed = runFileWrite(*writer, *cancel, folder, write);
        MainQueue::async([self, changed, latest, serial] {
            if (!self)
                return;
            if (changed) {
                self->containerFilesWritten();
                return;
            }
            // The last snapshot handed over made the files as they were: the widgets are owed
            // no reload for it (one owed for an earlier write that changed them stays).
            if (latest->load() == serial && !reloadsOwed().contains(self.data()) &&
                !self->m_refresh.actionRanOnDevice)
                self->m_filesWrittenSinceSave = false;
        });
    });
    return true;
}

void JVDB::containerFilesWritten()
{
#ifndef JV_WIDGET_BUILD
    // Whoever made the change (this window, another program, an intent), the widgets follow
    // the files as soon as they are on disk; a burst of writes asks once.
    reloadsOwed().insert(this);
    PerformScheduler::shared().perform(this, PerformNames::reloadWidgets, kWidgetReloadDelaySeconds,
                                       [this] {
                                           reloadsOwed().remove(this);
                                           reloadWidgets();
                                       });
#endif
}

bool JVDB::finishFileWrites(int milliseconds)
{
    auto idle = std::make_shared<std::promise<void>>();
    std::future<void> done = idle->get_future();
    if (!m_fileQueue.async([idle] { idle->set_value(); }))
        return true;
    // The writes take milliseconds on an idle machine; a loaded one may need seconds, which is
    // said once so that a slow quit has a reason in the log.
    const auto total = std::chrono::milliseconds(std::max(milliseconds, 0));
    const auto first = std::min(total, std::chrono::milliseconds(kFileWriteProgressMs));
    if (done.wait_for(first) == std::future_status::ready)
        return true;
    if (first < total) {
        qCInfo(lcItemStore, "still writing the container files after %d ms (waiting up to %d ms)",
               int(first.count()), int(total.count()));
        if (done.wait_for(total - first) == std::future_status::ready)
            return true;
    }
    m_cancelFileWrites->store(true);
    // The write may not have started: the mark that makes the next start write the files is
    // set here (an empty file, no flush).
    if (const std::optional<QString> folder = dataFolder()) {
        // Created exclusively: a name that exists already (the mark, or a link another program
        // put there) is never opened.
        const QString pending = *folder + QLatin1Char('/') + kWritesPending;
        if (!makeFolder(*folder)) {
            const int fd = ::open(QFile::encodeName(pending).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0)
                ::close(fd);
            else if (errno != EEXIST)
                report(QStringLiteral("Cannot create %1: %2").arg(pending, qt_error_string(errno)));
        }
    }
    qCWarning(lcItemStore,
              "the container files were not written within %d ms; the next start "
              "writes them",
              milliseconds);
    return false;
}

bool JVDB::saveWidgetFiles()
{
    if (!m_refresh.needFileSave)
        return false;
    m_refresh.needFileSave = false;
    const std::optional<QString> folder = dataFolder();
    if (!folder)
        return false;
    report(makeFolder(*folder));
    // Through the container files' writer, as the application writes these files: a file whose
    // items are unchanged is not written, and of the others only the changed items are encoded,
    // instead of each file being encoded whole in memory (several times its size).
    const WidgetTasks tasks = widgetTasks();
    QList<ContainerFileWriter::File> files{{kTasksWidget, ItemArray(tasks.open), std::nullopt}};
    for (auto &[name, map] : widgetListFiles(m_listsArray, m_compactList.has_value(), tasks))
        files.append({name, std::nullopt, std::move(map)});
    ContainerFileWriter writer;
    writer.write(*folder, files);
    return true;
}

bool JVDB::checkFilesAndSave()
{
    // The open tasks of the last write this run handed over are what the file holds once the
    // file queue is through; before the first, the file itself is read.
    std::optional<ItemArray> stored;
    if (m_savedTasks) {
        stored = m_savedTasks;
    } else {
        const std::optional<QString> path = filePath(kTasks);
        if (!path)
            return false;
        const std::optional<QByteArray> data = readReporting(*path);
        if (!data)
            return false;
        if (const std::optional<QList<JVItem>> items = itemsFromArchive(*data))
            stored = ItemArray(*items);
        ContainerFiles::releaseFreeMemory();
    }
    if (!stored)
        return false;
    if (sameOpenTasks(*stored, m_published.tasksArray))
        return false;
    m_refresh.needFileSave = true;
    saveFiles();
    return true;
}

void JVDB::deleteCacheFiles()
{
    m_refresh.needFileSave = true;
    const std::optional<QString> folder = dataFolder();
    if (!folder || !QFileInfo(*folder).isDir())
        return;
    for (const QString &name : {kTasks, kTasksInList, kEvents, kCalendarCache})
        report(ContainerFiles::remove(*folder + QLatin1Char('/') + name));
}

} // namespace jv
