// SPDX-License-Identifier: GPL-3.0-or-later

// The calendar store on a generated vdir (see VdirGenerator): the cold start to the answer of
// the item store's queries (every calendar, every reminder, the events from three months back
// to nine ahead); one file rewritten by another program, as the store handles it: taking in the
// watch's names (stat and parse of that file, index update) to the changed item, plus
// changesSince after the notice; the watch's debounce (write to notice); and the peak memory of
// the process. Each timed figure is the median of the runs; the files are in the page cache.
//
//   bench_calstore [--reminders N] [--events M] [--runs R] [--keep]
//   bench_calstore --write-vdir DIR [--reminders N] [--events M]   (writes the vdir and exits)

#include "BenchRun.h"
#include "VdirGenerator.h"

#include "platform/Clock.h"
#include "platform/MemoryTuning.h"
#include "platform/calstore/CalendarStore.h"
#include "platform/calstore/IndexFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

using namespace jv;
using namespace jv::bench;
using namespace jv::calstore;

namespace {

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

std::optional<QList<Reminder>> fetchAll(CalendarStore &store)
{
    std::optional<QList<Reminder>> result;
    QEventLoop loop;
    store.fetchReminders({}, [&](std::optional<QList<Reminder>> reminders) {
        result = std::move(reminders);
        loop.quit();
    });
    loop.exec();
    return result;
}

// The item store's event window: three months back and nine ahead of the start of today.
struct Window
{
    QDateTime from;
    QDateTime to;
};

Window itemStoreWindow()
{
    const QDateTime centre = Clock::today().startOfDay();
    return {centre.addMonths(-3), centre.addMonths(9)};
}

// What the item store asks after a start or a change notice.
struct Answer
{
    qsizetype calendars = 0;
    std::optional<QList<Reminder>> reminders;
    QList<Event> events;
    double calendarsMs = 0;
    double remindersMs = 0;
    double eventsMs = 0;
};

Answer ask(CalendarStore &store, const Window &window)
{
    Answer answer;
    QElapsedTimer timer;
    timer.start();
    answer.calendars =
        store.calendars(EntityType::Reminder).size() + store.calendars(EntityType::Event).size();
    answer.calendarsMs = msSince(timer);
    timer.restart();
    answer.reminders = fetchAll(store);
    answer.remindersMs = msSince(timer);
    timer.restart();
    answer.events = store.events(window.from, window.to);
    answer.eventsMs = msSince(timer);
    return answer;
}

// Runs the event loop for `ms`, so that late notices of a change arrive before the next one.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct ChangeTiming
{
    double debounceMs = -1; // from the start of the write to the change notice
    double storeMs = -1;    // the store's own work on the change (see below)
};

// Another program rewrites the item's file. The store's work: the lookup of the item right
// after the write (it takes in what the watch named: one stat, one parse, the index update)
// plus changesSince after the notice. The debounce runs from the write to the notice.
std::optional<ChangeTiming> changeAndAsk(CalendarStore &store, const GeneratedItem &item,
                                         const QByteArray &summary, QString *error)
{
    ChangeTiming timing;
    QEventLoop loop;
    QElapsedTimer timer;
    qint64 noticeAt = -1;
    const quint64 generation = store.generation();
    const auto connection = QObject::connect(&store, &CalendarStore::changed, &loop, [&] {
        if (noticeAt < 0)
            noticeAt = timer.nsecsElapsed();
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    timer.start();
    if (!VdirGenerator::rewriteSummary(item.path, summary, Clock::currentDateTime(), error))
        return std::nullopt;

    const QString uid = QString::fromUtf8(item.uid);
    const bool reminder = item.kind == GeneratedItem::Kind::Reminder;
    QElapsedTimer work;
    work.start();
    QString seen;
    if (reminder) {
        if (const std::optional<Reminder> found = store.reminderWithIdentifier(uid))
            seen = found->title;
    } else if (const std::optional<Event> series = store.eventWithIdentifier(uid)) {
        seen = series->title;
    }
    double storeMs = msSince(work);
    if (seen != QString::fromUtf8(summary)) {
        *error = QStringLiteral("the store does not show the change to %1").arg(item.path);
        return std::nullopt;
    }

    if (noticeAt < 0)
        loop.exec();
    QObject::disconnect(connection);
    if (noticeAt < 0) {
        *error = QStringLiteral("no change notice for %1").arg(item.path);
        return std::nullopt;
    }
    timing.debounceMs = double(noticeAt) / 1e6;
    work.restart();
    const CalendarStore::Changes changes = store.changesSince(generation);
    storeMs += msSince(work);
    const QSet<QString> &named = reminder ? changes.reminders : changes.events;
    if (changes.everything || !named.contains(uid)) {
        *error = QStringLiteral("changesSince does not name the change to %1").arg(item.path);
        return std::nullopt;
    }
    timing.storeMs = storeMs;
    settle(400);
    return timing;
}

int fail(const QString &message)
{
    QTextStream(stderr) << "bench_calstore: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The program\'s own allocator settings, so the memory figures are the program\'s.
    jv::MemoryTuning::applyForLargeArrays();
    QCoreApplication app(argc, argv);
    const BenchRun run = BenchRun::parse(app.arguments(), true);
    if (!run.error.isEmpty()) {
        QTextStream(stderr) << "bench_calstore: " << run.error
                            << "\nusage: bench_calstore [--reminders N] [--events M] [--runs R] "
                               "[--keep] [--write-vdir DIR]"
                            << Qt::endl;
        return 2;
    }
    QTextStream out(stdout);
    VdirGenerator::Options generatorOptions;
    generatorOptions.reminders = run.reminders;
    generatorOptions.events = run.events;
    generatorOptions.now = Clock::currentDateTime();
    VdirGenerator generator(generatorOptions);
    QString error;

    if (!run.writeVdir.isEmpty()) {
        if (QDir(run.writeVdir).exists() && !QDir(run.writeVdir).isEmpty())
            return fail(QStringLiteral("%1 is not empty").arg(run.writeVdir));
        if (!generator.write(run.writeVdir, &error))
            return fail(error);
        out << "vdir written: " << run.reminders << " reminders, " << run.events << " events in "
            << QDir(run.writeVdir).absolutePath() << '\n';
        return 0;
    }

    QTemporaryDir temporary;
    temporary.setAutoRemove(!run.keep);
    const QString root = temporary.path() + QStringLiteral("/calendars");
    // The store's index file goes to a cache folder of the benchmark's own.
    qputenv("JORVANE_CACHE_DIR", QFile::encodeName(temporary.path() + QStringLiteral("/cache")));
    QElapsedTimer timer;
    timer.start();
    if (!generator.write(root, &error))
        return fail(error);
    const double buildMs = msSince(timer);
    const double baselineMb = BenchRun::peakRssMegabytes();
    const Window window = itemStoreWindow();

    CalendarStore::Options options;
    options.root = root;
    options.trashFolder = temporary.path() + QStringLiteral("/trash");
    options.watch = true;

    // Cold start: a new connection that has parsed nothing yet and finds no index, to the answer.
    QList<double> cold, coldCalendars, coldReminders, coldEvents;
    qsizetype occurrences = 0;
    quint64 parsed = 0;
    for (int i = 0; i < run.runs; ++i) {
        QFile::remove(IndexFile::pathFor(root));
        timer.restart();
        CalendarStore store(options);
        const Answer answer = ask(store, window);
        cold.append(msSince(timer));
        if (!answer.reminders || answer.reminders->size() != run.reminders)
            return fail(QStringLiteral("the cold start listed %1 reminders, not %2")
                            .arg(answer.reminders ? answer.reminders->size() : -1)
                            .arg(run.reminders));
        coldCalendars.append(answer.calendarsMs);
        coldReminders.append(answer.remindersMs);
        coldEvents.append(answer.eventsMs);
        occurrences = answer.events.size();
        parsed = store.parseCount();
    }

    // Cold start with the index the last connection left: records of files changed in the two
    // seconds before an index is written are not trusted, so the files must be older than that.
    QThread::sleep(3);
    {
        CalendarStore primer(options);
        ask(primer, window);
    }
    QList<double> coldWithIndex;
    quint64 parsedWithIndex = 0;
    for (int i = 0; i < run.runs; ++i) {
        timer.restart();
        CalendarStore store(options);
        const Answer answer = ask(store, window);
        coldWithIndex.append(msSince(timer));
        if (!answer.reminders || answer.reminders->size() != run.reminders)
            return fail(QStringLiteral("the start with an index listed %1 reminders, not %2")
                            .arg(answer.reminders ? answer.reminders->size() : -1)
                            .arg(run.reminders));
        parsedWithIndex = store.parseCount();
    }

    // Changes by another program, on one connection that has answered once.
    CalendarStore store(options);
    ask(store, window);
    QList<double> unchanged;
    for (int i = 0; i < run.runs; ++i) {
        timer.restart();
        fetchAll(store);
        unchanged.append(msSince(timer));
    }
    QList<double> eventsParsed;
    for (int i = 0; i < run.runs; ++i) {
        timer.restart();
        store.events(window.from, window.to);
        eventsParsed.append(msSince(timer));
    }
    settle(400);

    const auto openReminder = [](const GeneratedItem &item) {
        return item.kind == GeneratedItem::Kind::Reminder && !item.completed && !item.repeating;
    };
    const QDateTime monthAgo = Clock::currentDateTime().toUTC().addMonths(-1);
    const auto completedLongAgo = [monthAgo](const GeneratedItem &item) {
        return item.kind == GeneratedItem::Kind::Reminder && item.completed &&
               item.completedAt < monthAgo;
    };
    const auto eventSeries = [](const GeneratedItem &item) {
        return item.kind == GeneratedItem::Kind::Event && item.repeating;
    };
    struct Case
    {
        const char *name;
        std::function<bool(const GeneratedItem &)> match;
        QList<double> samples;
    };
    QList<Case> cases = {{"one open reminder changed", openReminder, {}},
                         {"one completed reminder changed", completedLongAgo, {}},
                         {"one event series changed", eventSeries, {}}};
    QList<double> debounce;
    for (Case &c : cases) {
        for (int i = 0; i < run.runs; ++i) {
            const std::optional<GeneratedItem> item = generator.find(c.match, i);
            if (!item)
                return fail(
                    QStringLiteral("the vdir has no item for \"%1\"").arg(QLatin1String(c.name)));
            const QByteArray summary = item->summary + " (edited " + QByteArray::number(i) + ")";
            const std::optional<ChangeTiming> timing = changeAndAsk(store, *item, summary, &error);
            if (!timing)
                return fail(error);
            c.samples.append(timing->storeMs);
            debounce.append(timing->debounceMs);
        }
    }

    // The refresh figures in their usual order.
    BenchRun::printFigure(out, "cold start", BenchRun::median(cold));
    BenchRun::printFigure(out, "cold start with index", BenchRun::median(coldWithIndex));
    for (const Case &c : std::as_const(cases))
        BenchRun::printFigure(out, c.name, BenchRun::median(c.samples));
    BenchRun::printFigure(out, "debounce", BenchRun::median(debounce));
    BenchRun::printFigure(out, "peak RSS", BenchRun::peakRssMegabytes(), "MB");
    const auto ms = &BenchRun::medianText;
    out << "vdir built: " << run.reminders << " reminders, " << run.events << " events in "
        << QString::number(buildMs, 'f', 0) << " ms (" << root << ")\n";
    out << "calendars (cold, classifies every file): " << ms(coldCalendars) << " ms\n";
    out << "cold fetch of all reminders: " << ms(coldReminders) << " ms (" << parsed
        << " files parsed by a cold start)\n";
    out << "files parsed by a start with the index: " << parsedWithIndex << '\n';
    out << "fetch again, nothing changed: " << ms(unchanged) << " ms\n";
    out << "event expansion over the item store's window (cold): " << ms(coldEvents) << " ms ("
        << occurrences << " occurrences)\n";
    out << "event expansion over the item store's window (parsed): " << ms(eventsParsed) << " ms\n";
    out << "peak memory before opening the store: " << QString::number(baselineMb, 'f', 1)
        << " MB\n";
    return 0;
}
