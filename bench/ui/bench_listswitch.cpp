// SPDX-License-Identifier: GPL-3.0-or-later

// bench_listswitch [--reminders N] [--events M] [--runs R] [--keep] [--uncached]
//
// Switching the task list page between two lists of all the open tasks of a generated vdir
// (10,000 reminders and 2,000 events unless told otherwise), one sorted by due date and one by
// priority (both lists of the store, whose sorted tasks it caches): the sections of the list,
// the model reset, and the paint of the rows on screen, as the page does when the user picks
// another list. Offscreen, in the process. With `--uncached` the second list is not one of the
// store's, so its tasks are filtered and sorted at every switch.
//
// Prints "list_switch" (median over the runs, each run switching both ways), "list_switch_cpu"
// (the same switches in processor time of the main thread, which a busy machine disturbs less)
// and the number of rows each list shows.

#include "BenchRun.h"
#include "VdirGenerator.h"

#include "actions/EngineTaskEdits.h"
#include "integration/CompositionRoot.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/LocalZone.h"
#include "platform/MemoryTuning.h"
#include "window/TaskListPage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

#include <ctime>

using namespace jv;

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    for (const char *folder : {"data", "config", "cache", "runtime", "vdir"})
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
    qputenv("JORVANE_CALENDAR_ROOT", home.filePath(QStringLiteral("vdir")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The allocator's settings and the zone as the program's own main sets them.
    jv::MemoryTuning::applyForLargeArrays();
    jv::LocalZone::pin();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QApplication::arguments();
    const bool uncached = arguments.removeAll(QStringLiteral("--uncached")) > 0;
    bench::BenchRun run = bench::BenchRun::parse(arguments, false);
    if (!run.error.isEmpty()) {
        err << run.error << '\n';
        return 2;
    }
    run.runs = std::max(run.runs, 15);
    home.setAutoRemove(!run.keep);

    bench::VdirGenerator::Options options;
    options.reminders = run.reminders;
    options.events = run.events;
    options.now = Clock::currentDateTime();
    bench::VdirGenerator generator(options);
    QString error;
    if (!generator.write(home.filePath(QStringLiteral("vdir")), &error)) {
        err << "bench_listswitch: " << error << '\n';
        return 1;
    }

    integration::installServices();
    JVUser::shared().registerDefaults();
    StoreBridge::shared().requestRemindersAccess([](bool, const QString &) {});
    JVData::shared().setup();
    {
        QEventLoop loop;
        // The container files are read in the background and may publish first (nothing, on
        // a fresh folder): wait for the fetch's tasks.
        QObject::connect(&JVDB::shared(), &JVDB::tasksPublished, &loop, [&loop] {
            if (!JVDB::shared().tasksArray().isEmpty())
                loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        JVDB::shared().refreshData();
        loop.exec();
    }

    // Two lists of every open task: the store's "All Lists" (by due date) and a copy sorted by
    // priority first.
    std::optional<List> byDate;
    for (const List &list : JVDB::shared().listsArray()) {
        if (list.type == ListType::All)
            byDate = list;
    }
    if (!byDate) {
        err << "bench_listswitch: no list of all tasks\n";
        return 1;
    }
    List byPriority = *byDate;
    byPriority.identifier = QStringLiteral("bench-by-priority");
    byPriority.sorts = QStringList{QStringLiteral("priority"), QStringLiteral("dateA")};
    byPriority.title = QStringLiteral("All by priority");
    // A list of the user's, as the sidebar offers it: the store keeps its sorted tasks.
    if (!uncached) {
        QList<List> lists = JVDB::shared().listsArray();
        lists.append(byPriority);
        JVDB::shared().setListsArray(lists);
    }

    // The page's edits are the edit engine's, as the program hands them.
    EngineTaskEdits edits;
    TaskListPage page(JVData::shared(), edits);
    page.setFollowsListChanges(false);
    page.resize(480, 900);
    page.show();
    QApplication::processEvents();

    JVData &data = JVData::shared();
    const auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    QList<double> cpuSamples;
    const auto show = [&](const List &list) {
        data.viewState().setCurrentList(list);
        data.viewState().setCurrentView(ViewKind::List);
        QElapsedTimer timer;
        const double cpuStart = threadMs();
        timer.start();
        page.currentListChanged();
        page.tableView()->viewport()->repaint();
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        cpuSamples << threadMs() - cpuStart;
        return elapsed;
    };
    // One switch each way to warm the caches of the store and the fonts.
    show(byPriority);
    show(*byDate);
    cpuSamples.clear();
    const int dateRows = page.model().rowCount();
    QList<double> samples;
    for (int i = 0; i < run.runs; ++i) {
        samples << show(byPriority);
        samples << show(*byDate);
    }
    const std::optional<double> cpu = bench::BenchRun::median(cpuSamples);
    show(byPriority);
    const int priorityRows = page.model().rowCount();
    bench::BenchRun::printFigure(out, "list_switch", bench::BenchRun::median(samples));
    bench::BenchRun::printFigure(out, "list_switch_cpu", cpu);
    out << "rows_by_date: " << dateRows << "\nrows_by_priority: " << priorityRows
        << "\nopen_tasks: " << data.currentListItems().size() << '\n';
    return 0;
}
