// SPDX-License-Identifier: GPL-3.0-or-later

// The item store's refresh cycle on a generated vdir (see VdirGenerator): the start (settings,
// item store, first refresh) to the first publication, a second start that finds the files the
// first one saved, one file rewritten by another program from the store's change notice (the
// end of its watch's debounce) to the item store's next publication, the debounce itself, and
// the peak memory of the process. Each timed figure is the median of the runs. Settings and
// caches go to a temporary folder.
//
//   bench_refresh [--reminders N] [--events M] [--runs R] [--keep]
//
// The figures run many starts in one process, and the allocator keeps what each of them freed,
// so the process's own peak says little about the program's. "peak RSS" is therefore measured
// in a second process of this bench (--session) that lives like one run of the program: one
// cold start, then each named change once. That process keeps only the generated items it
// changes, not the generator's list of every file (7 MB at 10,000 reminders), which the
// program does not have.

#include "BenchRun.h"
#include "VdirGenerator.h"

#include "integration/CompositionRoot.h"
#include "itemstore/ItemConversion.h"
#include "itemstore/ItemStoreInstances.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "itemstore/StoreChangeRefresher.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/MemoryTuning.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace jv {

// Hands the item store a fetch as the bridge would deliver it, without the store's part.
class StoreBridgeTestAccess
{
public:
    // The fetched reminder at `index` replaced by `reminder`; the delta names it, or says
    // everything (the records are then compared with those converted last).
    static void deliver(StoreBridge &bridge, qsizetype index, const calstore::Reminder &reminder,
                        bool named)
    {
        bridge.m_fetch.remindersArray[index] = reminder;
        bridge.m_delta = FetchDelta();
        bridge.m_delta.everything = !named;
        if (named)
            bridge.m_delta.reminders = {reminder.calendarItemIdentifier};
    }
};

} // namespace jv

using namespace jv;
using namespace jv::bench;

namespace {

const QString kSyncIndicator = QStringLiteral("SyncIndicatorNotification");

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

using Accept = std::function<bool(const Notification &)>;

// Accepts a sync indicator that says the refresh ended.
bool refreshEnded(const Notification &n)
{
    return !n.userInfo.value(QStringLiteral("boolValue")).toBool();
}

// Accepts a publication that holds tasks (reading saved files publishes too, empty when there
// are none).
bool publishedTasks()
{
    return !JVDB::shared().tasksArray().isEmpty();
}

// Runs the event loop until the named notification is posted and accepted, or the timeout
// passes; the elapsed milliseconds, or -1.
double waitFor(const QString &name, const Accept &accept, const std::function<void()> &start,
               int timeoutMs = 120000)
{
    QEventLoop loop;
    QElapsedTimer timer;
    bool seen = false;
    const auto id =
        NotificationCenter::defaultCenter().addObserver(name, nullptr, [&](const Notification &n) {
            if (accept && !accept(n))
                return;
            seen = true;
            loop.quit();
        });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    timer.start();
    start();
    if (!seen)
        loop.exec();
    NotificationCenter::defaultCenter().removeObserver(id);
    return seen ? msSince(timer) : -1;
}

// Runs the event loop until the item store publishes (and `accept`, when given, accepts the
// publication), or the timeout passes; the elapsed milliseconds, or -1.
double waitForPublication(const std::function<bool()> &accept, const std::function<void()> &start,
                          int timeoutMs = 120000)
{
    QEventLoop loop;
    QElapsedTimer timer;
    bool seen = false;
    QObject::connect(&JVDB::shared(), &JVDB::tasksPublished, &loop, [&] {
        if (accept && !accept())
            return;
        seen = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    timer.start();
    start();
    if (!seen)
        loop.exec();
    return seen ? msSince(timer) : -1;
}

// Runs the event loop until no refresh runs or waits and the change coalescing's window is
// over, so that the next step starts from rest.
void waitUntilIdle(int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    int quietPolls = 0;
    while (timer.elapsed() < timeoutMs && quietPolls < 5) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        const JVDB &store = JVDB::shared();
        const bool busy = store.refreshFlags().isRunning || store.refreshFlags().isWaiting ||
                          StoreChangeRefresher::shared().fetchHasStarted();
        quietPolls = busy ? 0 : quietPolls + 1;
    }
}

void prepareEnvironment(const QString &home)
{
    for (const char *folder : {"data", "config", "cache"})
        QDir(home).mkpath(QString::fromLatin1(folder));
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toUtf8());
    for (const char *name : {"JORVANE_CALENDAR_ROOT", "JORVANE_GROUP_DIR", "JORVANE_SYNC_DIR",
                             "JORVANE_CONFIG_DIR", "JORVANE_CACHE_DIR"})
        qunsetenv(name);
}

// The container files a start leaves behind for the widgets and the next start.
void removeContainerFiles(const QString &home)
{
    QDir(home + QStringLiteral("/data/jorvane/group/data")).removeRecursively();
}

// What a start leaves behind for the next one: the container files and the caches (the
// settings stay, as they do between two starts of the application).
void removeSavedFiles(const QString &home)
{
    removeContainerFiles(home);
    QDir(home + QStringLiteral("/cache")).removeRecursively();
    QDir(home).mkpath(QStringLiteral("cache"));
}

// Opens the item store as the application does and refreshes it; the time to the first
// publication, or -1.
double start()
{
    QElapsedTimer timer;
    timer.start();
    const double published = waitForPublication(publishedTasks, [] {
        JVUser::shared().registerDefaults();
        JVData::shared().setup();
        JVDB::shared().refreshData();
    });
    return published < 0 ? -1 : msSince(timer);
}

struct ChangeTiming
{
    double debounceMs = -1;  // from the start of the write to the store's change notice
    double publishedMs = -1; // from the notice to the publication (or the end of the refresh)
    bool published = false;
};

// Another program rewrites the item's file; the time to the notice and from it to the
// publication that shows the change. A refresh that ends without publishing is timed to its
// end and reported as not published.
std::optional<ChangeTiming> changeAndWait(const GeneratedItem &item, const QByteArray &summary,
                                          QString *error)
{
    calstore::CalendarStore *connection = StoreBridge::shared().eventStore();
    if (!connection) {
        *error = QStringLiteral("the item store has no store connection");
        return std::nullopt;
    }
    ChangeTiming timing;
    QEventLoop loop;
    QElapsedTimer timer;
    qint64 noticeAt = -1;
    qint64 endAt = -1;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const auto noticeConnection =
        QObject::connect(connection, &calstore::CalendarStore::changed, &loop, [&] {
            if (noticeAt < 0)
                noticeAt = timer.nsecsElapsed();
        });
    const auto fetched = QObject::connect(&JVDB::shared(), &JVDB::tasksPublished, &loop, [&] {
        if (noticeAt >= 0 && endAt < 0) {
            endAt = timer.nsecsElapsed();
            timing.published = true;
            loop.quit();
        }
    });
    const auto ended = center.addObserver(kSyncIndicator, nullptr, [&](const Notification &n) {
        if (noticeAt >= 0 && endAt < 0 && refreshEnded(n)) {
            endAt = timer.nsecsElapsed();
            loop.quit();
        }
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    timer.start();
    const bool written =
        VdirGenerator::rewriteSummary(item.path, summary, Clock::currentDateTime(), error);
    if (written)
        loop.exec();
    QObject::disconnect(noticeConnection);
    QObject::disconnect(fetched);
    center.removeObserver(ended);
    if (!written)
        return std::nullopt;
    if (endAt < 0) {
        *error = QStringLiteral("no refresh after the change to %1").arg(item.path);
        return std::nullopt;
    }
    timing.debounceMs = double(noticeAt) / 1e6;
    timing.publishedMs = double(endAt - noticeAt) / 1e6;
    if (timing.published) {
        const JVDB &store = JVDB::shared();
        const ItemArray &items =
            item.kind == GeneratedItem::Kind::Reminder ? store.tasksArray() : store.eventsArray();
        const QString title = QString::fromUtf8(summary);
        timing.published = std::any_of(items.cbegin(), items.cend(), [&](const JVItem &shown) {
            return shown.title.startsWith(title);
        });
    }
    waitUntilIdle();
    return timing;
}

// Runs this bench again as one session of the program (--session) and reads its "peak RSS".
std::optional<double> sessionPeak(QStringList arguments)
{
    const QString program = arguments.takeFirst();
    arguments.removeAll(QStringLiteral("--keep"));
    arguments << QStringLiteral("--session");
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return std::nullopt;
    static const QRegularExpression line(QStringLiteral("^peak RSS: ([0-9.]+) MB$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match =
        line.match(QString::fromUtf8(child.readAllStandardOutput()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

int fail(const QString &message)
{
    QTextStream(stderr) << "bench_refresh: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The program\'s own allocator settings, so the memory figures are the program\'s.
    jv::MemoryTuning::applyForLargeArrays();
    QTemporaryDir temporary;
    const QString home = temporary.path() + QStringLiteral("/home");
    prepareEnvironment(home);
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    const bool session = arguments.removeAll(QStringLiteral("--session")) > 0;
    const BenchRun run = BenchRun::parse(arguments, false);
    if (!run.error.isEmpty()) {
        QTextStream(stderr) << "bench_refresh: " << run.error
                            << "\nusage: bench_refresh [--reminders N] [--events M] [--runs R] "
                               "[--keep]"
                            << Qt::endl;
        return 2;
    }
    temporary.setAutoRemove(!run.keep);
    jv::integration::installServices();
    QTextStream out(stdout);
    const QString root = temporary.path() + QStringLiteral("/calendars");

    BenchRun::traceMemory("the start of the bench");
    VdirGenerator::Options generatorOptions;
    generatorOptions.reminders = run.reminders;
    generatorOptions.events = run.events;
    generatorOptions.now = Clock::currentDateTime();
    VdirGenerator generator(generatorOptions);
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!generator.write(root, &error))
        return fail(error);
    const double buildMs = msSince(timer);
    const double baselineMb = BenchRun::peakRssMegabytes();

    const auto openReminder = [](const GeneratedItem &item) {
        return item.kind == GeneratedItem::Kind::Reminder && !item.completed && !item.repeating;
    };
    const QDateTime now = Clock::currentDateTime();
    const QDateTime monthAgo = now.toUTC().addMonths(-1);
    const auto completedLongAgo = [monthAgo](const GeneratedItem &item) {
        return item.kind == GeneratedItem::Kind::Reminder && item.completed &&
               item.completedAt < monthAgo;
    };
    // A series whose first occurrence lies inside the item store's event window.
    const QDate today = Clock::today();
    const auto eventSeries = [today](const GeneratedItem &item) {
        return item.kind == GeneratedItem::Kind::Event && item.repeating &&
               item.firstDay >= today.addDays(-80) && item.firstDay <= today.addDays(240);
    };
    struct Case
    {
        const char *name;
        std::function<bool(const GeneratedItem &)> match;
        QList<double> samples;
        int unpublished = 0;
        std::optional<GeneratedItem> sessionItem; // the one item a session changes
    };
    QList<Case> cases = {{"one open reminder changed", openReminder, {}, 0, {}},
                         {"one completed reminder changed", completedLongAgo, {}, 0, {}},
                         {"one event series changed", eventSeries, {}, 0, {}}};
    if (session) {
        for (Case &c : cases)
            c.sessionItem = generator.find(c.match);
        generator.forgetItems();
        MemoryTuning::releaseFreeMemory();
    }

    calstore::CalendarStore::Options options;
    options.root = root;
    options.trashFolder = temporary.path() + QStringLiteral("/trash");
    options.watch = true;
    StoreBridge::setStoreOptions(options);

    // Cold starts: nothing saved by an earlier start. Then starts with the store's index that
    // an earlier start left in the cache folder, without the container files. Then starts that
    // find everything the one before saved.
    QList<double> cold, withIndex, second;
    BenchRun::traceMemory("the vdir built");
    if (session) {
        removeSavedFiles(home);
        if (start() < 0)
            return fail(QStringLiteral("the first publication did not come"));
        waitUntilIdle();
        BenchRun::traceMemory("a cold start");
    }
    for (QList<double> *samples : {&cold, &withIndex, &second}) {
        if (session)
            break;
        if (samples == &withIndex) {
            // The index does not trust records of files changed in the two seconds before it
            // was written: one written well after the vdir was built is trusted whole.
            const qint64 wait = 3000 - timer.elapsed() + qint64(buildMs);
            if (wait > 0)
                QThread::msleep(wait);
            ItemStoreInstances::reset();
            removeSavedFiles(home);
            if (start() < 0)
                return fail(QStringLiteral("the first publication did not come"));
            waitUntilIdle();
        }
        for (int i = 0; i < run.runs; ++i) {
            ItemStoreInstances::reset();
            if (samples == &cold)
                removeSavedFiles(home);
            else if (samples == &withIndex)
                removeContainerFiles(home);
            const double ms = start();
            if (ms < 0)
                return fail(QStringLiteral("the first publication did not come"));
            samples->append(ms);
            waitUntilIdle();
            BenchRun::traceMemory(samples == &cold        ? "a cold start"
                                  : samples == &withIndex ? "a start with the index"
                                                          : "a second start");
        }
    }
    JVDB &store = JVDB::shared();
    const qsizetype shownTasks = store.tasksArray().size();
    const qsizetype shownEvents = store.eventsArray().size();

    const double unchanged =
        waitFor(kSyncIndicator, refreshEnded, [&store] { store.refreshData(); });
    waitUntilIdle();

    QList<double> debounce;
    for (Case &c : cases) {
        for (int i = 0; i < (session ? 1 : run.runs); ++i) {
            const std::optional<GeneratedItem> item =
                session ? c.sessionItem : generator.find(c.match, i);
            if (!item)
                return fail(
                    QStringLiteral("the vdir has no item for \"%1\"").arg(QLatin1String(c.name)));
            const QByteArray summary = item->summary + " (edited " + QByteArray::number(i) + ")";
            const std::optional<ChangeTiming> timing = changeAndWait(*item, summary, &error);
            if (!timing)
                return fail(error);
            c.samples.append(timing->publishedMs);
            debounce.append(timing->debounceMs);
            if (!timing->published)
                ++c.unpublished;
        }
        BenchRun::traceMemory(c.name);
    }
    if (session) {
        BenchRun::printFigure(out, "peak RSS", BenchRun::peakRssMegabytes(), "MB");
        return 0;
    }

    // The same change made directly followed by a refresh request, without the watch.
    const std::optional<GeneratedItem> direct = generator.find(openReminder, run.runs);
    QList<double> directSamples;
    for (int i = 0; direct && i < run.runs; ++i) {
        VdirGenerator::rewriteSummary(
            direct->path, direct->summary + " (direct " + QByteArray::number(i) + ")", now, &error);
        store.resetEventStore();
        const double ms = waitForPublication({}, [&store] { store.refreshData(); });
        if (ms >= 0)
            directSamples.append(ms);
        waitUntilIdle();
    }

    BenchRun::traceMemory("the direct changes");
    // The item store's part of a change alone: one fetched reminder changed, handed over as
    // the bridge delivers it, to the publication.
    QList<double> itemStoreNamed, itemStoreCompared;
    for (QList<double> *samples : {&itemStoreNamed, &itemStoreCompared}) {
        for (int i = 0; i < run.runs; ++i) {
            StoreBridge &bridge = StoreBridge::shared();
            const ReminderArray &fetched = bridge.remindersArray();
            qsizetype index = (qsizetype(i) * 7919) % fetched.size();
            while (index + 1 < fetched.size() && fetched.at(index).isCompleted)
                ++index;
            calstore::Reminder reminder = fetched.at(index);
            reminder.title += QStringLiteral(" (item store %1)").arg(i);
            reminder.readAs = {};
            StoreBridgeTestAccess::deliver(bridge, index, reminder, samples == &itemStoreNamed);
            const double ms =
                waitForPublication({}, [] { JVDB::shared().fetchDoneFromStoreBridge(); });
            if (ms >= 0)
                samples->append(ms);
            waitUntilIdle();
        }
    }

    BenchRun::traceMemory("the changes");
    QList<std::pair<const char *, QList<double>>> changes;
    for (const Case &c : std::as_const(cases))
        changes.append({c.name, c.samples});
    const double benchPeakMb = BenchRun::peakRssMegabytes();
    const std::optional<double> sessionPeakMb = sessionPeak(arguments);
    BenchRun::printRefreshFigures(out, cold, withIndex, changes, debounce, sessionPeakMb);
    const auto ms = &BenchRun::medianText;
    for (const Case &c : std::as_const(cases)) {
        if (c.unpublished)
            out << "  " << c.name << ": " << c.unpublished << " of " << c.samples.size()
                << " changes were not published (timed to the end of the refresh)\n";
    }
    out << "vdir built: " << run.reminders << " reminders, " << run.events << " events in "
        << QString::number(buildMs, 'f', 0) << " ms (" << root << ")\n";
    out << "published after a start: " << shownTasks << " tasks, " << shownEvents << " events\n";
    out << "second start (files saved by the first) to the first publication: " << ms(second)
        << " ms\n";
    out << "refresh with nothing new (no publication): " << QString::number(unchanged, 'f', 1)
        << " ms\n";
    out << "item store part of one reminder changed (fetch delivered to the publication): "
        << ms(itemStoreNamed) << " ms named by the store, " << ms(itemStoreCompared)
        << " ms found by comparing the records\n";
    out << "one file rewritten, refresh asked at once, to the publication: " << ms(directSamples)
        << " ms\n";
    out << "peak memory before opening the store: " << QString::number(baselineMb, 'f', 1)
        << " MB\n";
    out << "peak memory of this process, all its starts and changes: "
        << QString::number(benchPeakMb, 'f', 1) << " MB\n";

    // Where a refresh spends its time: the store's two queries, and the conversion and
    // comparison on the work queue.
    calstore::CalendarStore *connection = StoreBridge::shared().eventStore();
    timer.restart();
    {
        QEventLoop loop;
        connection->fetchReminders({}, [&loop](auto) { loop.quit(); });
        loop.exec();
    }
    const double reminderQuery = msSince(timer);
    const QDateTime centre = store.standardEventsDate().value_or(today.startOfDay());
    timer.restart();
    const QList<calstore::Event> events =
        connection->events(centre.addMonths(-3), centre.addMonths(9));
    const double eventQuery = msSince(timer);
    ItemConversionContext context = ItemConversionContext::withCurrentSettings();
    context.setCalendars(store.getAllRemindersLists().value_or(QList<calstore::Calendar>()));
    context.setCalendars(store.getAllEventCalendars().value_or(QList<calstore::Calendar>()));
    context.calendarIdentifiers = store.calendarMaps().calendarIdentifiers;
    timer.restart();
    const QList<JVItem> tasks =
        ItemConversion::itemsFromReminders(store.remindersArray().toList(), context);
    const double reminderConversion = msSince(timer);
    timer.restart();
    const QList<JVItem> eventItems = ItemConversion::itemsFromEvents(events, context);
    const double eventConversion = msSince(timer);
    timer.restart();
    const bool same = tasks == store.tasksArray() && eventItems == store.eventsArray();
    const double comparison = msSince(timer);
    const auto fixed = [](double value) { return QString::number(value, 'f', 1); };
    out << "  parts: reminder query " << fixed(reminderQuery) << " ms, event query ("
        << events.size() << " occurrences) " << fixed(eventQuery) << " ms, converting reminders "
        << fixed(reminderConversion) << " ms, converting events " << fixed(eventConversion)
        << " ms, comparing " << fixed(comparison) << " ms" << (same ? "" : " (arrays differ)")
        << "\n";

    BenchRun::traceMemory("the parts");
    waitUntilIdle();
    ItemStoreInstances::reset();
    return 0;
}
