// SPDX-License-Identifier: GPL-3.0-or-later

// bench_hostile [--reminders N] [--events M] [--keep] [--only GROUP] [--outside]
//
// The program (composition root, application delegate and main window, offscreen, in this
// process) on a generated vdir (2,000 reminders and 300 events unless told otherwise), while
// the groups of hostile files of tst_hostilefiles arrive in one of its collections, one group
// after the other, each written by a process of its own. A thread of its own asks the main
// thread every 100 ms through the single-instance socket (as a second start does) and by an
// event posted to it; the main thread switches the view (List, Day, Week, Month from the View
// menu) every 250 ms and repaints the window at once.
//
// Prints per group the slowest answer to a request, to a posted event and the slowest view
// switch with its repaint; then the worst of each over all groups, the peak memory on the
// clean vdir and with the hostile files, and whether the generated tasks are still listed.
// With --only, just the groups named arrive (names separated by commas), to see what they cost.
// Targets: every request and view switch within 250 ms, the peak within 1.5 times the clean one.
//
// With --outside, files other programs may leave are in place before the program starts: a
// link to /dev/zero and a FIFO as settings files of the sync folder, a link to /dev/zero as a
// file of the app-group folder, and two tasks with a one-word title of 1 MB and 10 MB. Prints
// the slowest answer to a request once the program has settled, while the views switch
// ("outside_worst_request", target 250 ms), and how long it takes to end ("outside_quit",
// target 1 s).

#include "BenchRun.h"
#include "HostileFiles.h"
#include "VdirGenerator.h"

#include "app/AppDelegate.h"
#include "app/SingleInstance.h"
#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QCborArray>
#include <QCborValue>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <memory>
#include <sys/stat.h>

using namespace jv;

namespace {

constexpr int kWaitMs = 30000;

void record(std::atomic<qint64> &worst, qint64 value)
{
    qint64 seen = worst.load();
    while (value > seen && !worst.compare_exchange_weak(seen, value)) {
    }
}

// Asks the main thread from a thread of its own, every 100 ms.
class Prober : public QThread
{
public:
    explicit Prober(QObject *target)
        : m_target(target)
    {}
    std::atomic<bool> stop{false};
    std::atomic<qint64> worstPost{0};
    std::atomic<qint64> worstRequest{0};
    std::atomic<int> unanswered{0};

protected:
    void run() override
    {
        while (!stop) {
            auto answered = std::make_shared<QSemaphore>();
            QElapsedTimer timer;
            timer.start();
            QMetaObject::invokeMethod(
                m_target, [answered] { answered->release(); }, Qt::QueuedConnection);
            if (!answered->tryAcquire(1, kWaitMs))
                ++unanswered;
            record(worstPost, timer.elapsed());

            timer.restart();
            QLocalSocket socket;
            socket.connectToServer(SingleInstance::socketPath());
            bool ok = socket.waitForConnected(kWaitMs);
            if (ok) {
                const QByteArray payload = QCborArray().toCborValue().toCbor();
                QByteArray message;
                QDataStream(&message, QIODevice::WriteOnly) << qint32(payload.size());
                socket.write(message + payload);
                socket.waitForBytesWritten(kWaitMs);
                while (socket.bytesAvailable() < 1 && timer.elapsed() < kWaitMs)
                    socket.waitForReadyRead(int(kWaitMs - timer.elapsed()));
                ok = socket.bytesAvailable() >= 1;
            }
            if (!ok)
                ++unanswered;
            record(worstRequest, timer.elapsed());
            QThread::msleep(100);
        }
    }

private:
    QObject *m_target;
};

QAction *viewAction(QMainWindow *window, const QString &title)
{
    for (QAction *menu : window->menuBar()->actions()) {
        if (!menu->menu() || menu->text().remove(QLatin1Char('&')) != QLatin1String("View"))
            continue;
        for (QAction *action : menu->menu()->actions()) {
            if (action->text().remove(QLatin1Char('&')) == title)
                return action;
        }
    }
    return nullptr;
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// `bench_hostile --write-group NAME FOLDER`: the writing program of one group, run as a process
// of its own so that what it holds while writing is not counted in the program's memory.
int writeGroup(const QString &name, const QString &folder)
{
    for (const hostile::Group &group : hostile::groups()) {
        if (QLatin1String(group.name) == name)
            return group.write(folder) ? 0 : 1;
    }
    return 2;
}

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--write-group") == 0)
        return writeGroup(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QTemporaryDir home;
    for (const char *folder : {"data", "config", "cache", "runtime", "vdir"})
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QApplication::arguments();
    QStringList only;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--only"));
        at > 0 && at + 1 < arguments.size()) {
        only = arguments.at(at + 1).split(QLatin1Char(','));
        arguments.remove(at, 2);
    }
    const bool outside = arguments.removeAll(QStringLiteral("--outside")) > 0;
    if (!arguments.contains(QStringLiteral("--reminders")))
        arguments << QStringLiteral("--reminders") << QStringLiteral("2000");
    if (!arguments.contains(QStringLiteral("--events")))
        arguments << QStringLiteral("--events") << QStringLiteral("300");
    const bench::BenchRun run = bench::BenchRun::parse(arguments, false);
    if (!run.error.isEmpty()) {
        err << run.error << '\n';
        return 2;
    }
    home.setAutoRemove(!run.keep);

    const QString root = home.filePath(QStringLiteral("vdir"));
    bench::VdirGenerator::Options options;
    options.reminders = run.reminders;
    options.events = run.events;
    options.now = Clock::currentDateTime();
    bench::VdirGenerator generator(options);
    QString error;
    if (!generator.write(root, &error)) {
        err << "bench_hostile: " << error << '\n';
        return 1;
    }
    QString folder;
    for (const bench::GeneratedItem &item : generator.items()) {
        if (item.kind == bench::GeneratedItem::Kind::Reminder) {
            folder = root + QLatin1Char('/') + item.calendarFolder;
            break;
        }
    }

    if (outside) {
        only = {QStringLiteral("(none)")};
        const QString data = home.filePath(QStringLiteral("data"));
        const QString settings = data + QStringLiteral("/jorvane/cloud/Documents/Settings");
        const QString container = data + QStringLiteral("/jorvane/group/data");
        QDir().mkpath(settings);
        QDir().mkpath(container);
        QFile::link(QStringLiteral("/dev/zero"), settings + QStringLiteral("/themes.plist"));
        ::mkfifo(QFile::encodeName(settings + QStringLiteral("/lists.plist")).constData(), 0600);
        QFile::link(QStringLiteral("/dev/zero"), container + QStringLiteral("/calendarCache"));
        for (const qsizetype megabytes : {1, 10}) {
            QFile file(folder + QStringLiteral("/long-title-%1.ics").arg(megabytes));
            if (!file.open(QIODevice::WriteOnly))
                return 1;
            file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example.org//bench//EN\r\n"
                       "BEGIN:VTODO\r\nUID:long-title-" +
                       QByteArray::number(megabytes) + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" +
                       QByteArray(megabytes * 1024 * 1024, 'y') +
                       "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        }
    }

    calstore::CalendarStore::Options storeOptions;
    storeOptions.root = root;
    StoreBridge::setStoreOptions(storeOptions);
    SingleInstance instance;
    if (instance.start({}) != SingleInstance::Role::Primary) {
        err << "bench_hostile: " << instance.errorString() << '\n';
        return 1;
    }
    AppDelegate delegate;
    delegate.willFinishLaunching(&instance);
    delegate.finishLaunching();
    auto *window = qobject_cast<QMainWindow *>(delegate.mainWindow());
    if (!window) {
        err << "bench_hostile: no main window\n";
        return 1;
    }
    int finishedFetches = 0;
    QObject::connect(&JVDB::shared(), &JVDB::syncIndicatorChanged, &app,
                     [&finishedFetches](bool running) {
                         if (!running)
                             ++finishedFetches;
                     });
    QElapsedTimer launch;
    launch.start();
    // Settled: the first fetch has finished and the tasks have stayed the same for 3 s.
    qsizetype seen = -1;
    QElapsedTimer settled;
    settled.start();
    while (launch.elapsed() < 300000 &&
           (finishedFetches == 0 || JVDB::shared().tasksArray().isEmpty() ||
            settled.elapsed() < 3000)) {
        if (JVDB::shared().tasksArray().size() != seen) {
            seen = JVDB::shared().tasksArray().size();
            settled.restart();
        }
        wait(100);
    }
    QStringList good;
    for (const JVItem &item : JVDB::shared().tasksArray())
        good << item.identifier;

    // View switches on the main thread, every 250 ms.
    const QStringList views = {QStringLiteral("Day"), QStringLiteral("Week"),
                               QStringLiteral("Month"), QStringLiteral("List")};
    int nextView = 0;
    qint64 worstSwitch = 0;
    int switches = 0;
    QTimer switcher;
    QObject::connect(&switcher, &QTimer::timeout, &app, [&] {
        QAction *action = viewAction(window, views.at(nextView++ % views.size()));
        if (!action)
            return;
        QElapsedTimer timer;
        timer.start();
        action->trigger();
        window->repaint();
        worstSwitch = std::max(worstSwitch, timer.elapsed());
        ++switches;
    });
    switcher.start(250);

    Prober prober(&app);
    prober.start();
    // The clean figure comes from the same use: the probes and two rounds of the four views.
    wait(2 * 4 * 250 + 500);
    const double cleanPeak = bench::BenchRun::peakRssMegabytes();
    qint64 allRequests = 0;
    qint64 allPosts = 0;
    qint64 allSwitches = 0;
    for (const hostile::Group &group : hostile::groups()) {
        if (!only.isEmpty() && !only.contains(QLatin1String(group.name)))
            continue;
        wait(300);
        prober.worstPost = 0;
        prober.worstRequest = 0;
        worstSwitch = 0;
        // Another program writes the files, as a sync program does.
        const int fetches = finishedFetches;
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--write-group"), QLatin1String(group.name), folder});
        while (writer.state() != QProcess::NotRunning)
            wait(20);
        if (writer.exitStatus() != QProcess::NormalExit || writer.exitCode() != 0) {
            err << "bench_hostile: cannot write " << group.name << '\n';
            return 1;
        }
        QElapsedTimer taken;
        taken.start();
        while (finishedFetches == fetches && taken.elapsed() < kWaitMs)
            wait(50);
        wait(1500);
        out << group.name << ": request " << prober.worstRequest.load() << " ms, event "
            << prober.worstPost.load() << " ms, view switch " << worstSwitch << " ms, peak "
            << QString::number(bench::BenchRun::peakRssMegabytes(), 'f', 1) << " MB\n";
        out.flush();
        allRequests = std::max(allRequests, prober.worstRequest.load());
        allPosts = std::max(allPosts, prober.worstPost.load());
        allSwitches = std::max(allSwitches, worstSwitch);
    }
    prober.stop = true;
    prober.wait();
    switcher.stop();

    QSet<QString> listed;
    for (const JVItem &item : JVDB::shared().tasksArray())
        listed.insert(item.identifier);
    int missing = 0;
    for (const QString &identifier : std::as_const(good))
        missing += listed.contains(identifier) ? 0 : 1;
    const double peak = bench::BenchRun::peakRssMegabytes();
    bench::BenchRun::printFigure(out, "worst_request", double(allRequests));
    bench::BenchRun::printFigure(out, "worst_posted_event", double(allPosts));
    bench::BenchRun::printFigure(out, "worst_view_switch", double(allSwitches));
    bench::BenchRun::printFigure(out, "peak_rss_clean", cleanPeak, "MB");
    bench::BenchRun::printFigure(out, "peak_rss_hostile", peak, "MB");
    out << "peak_ratio: " << QString::number(peak / cleanPeak, 'f', 2) << '\n'
        << "unanswered: " << prober.unanswered.load() << '\n'
        << "view_switches: " << switches << '\n'
        << "good_tasks: " << good.size() << " listed, " << missing << " missing\n";
    if (outside)
        bench::BenchRun::printFigure(out, "outside_worst_request",
                                     double(prober.worstRequest.load()));
    out.flush();
    QElapsedTimer quitting;
    quitting.start();
    delegate.prepareForTermination();
    if (outside)
        bench::BenchRun::printFigure(out, "outside_quit", double(quitting.elapsed()));
    out.flush();
    return 0;
}
