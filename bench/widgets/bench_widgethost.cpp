// SPDX-License-Identifier: GPL-3.0-or-later

// bench_widgethost [--reminders N] [--events M] [--runs R] [--keep]
//
// The real `jorvane-widgets` (offscreen) with four stored widgets (small, medium and large
// list, board) on a generated vdir (10,000 reminders and 2,000 events unless told otherwise),
// in a temporary home with a session bus of its own. First the real `jorvane` writes the
// container files (it runs until they are there, then gets SIGTERM). Then each round starts
// the host twice:
// - beside the application: this benchmark owns the application's name on the bus, so the host
//   reads the container files only;
// - alone: nobody owns the name, so the host fetches from the store itself as well.
// Alone, the same figures again once the host's own refresh from the store has written the
// files and every widget has drawn again after it.
// In each start the figures are taken once every widget has drawn the user's data instead of
// its loading state (the host's "jorvane.widgets.shown" lines): the wall time from the process
// start, its CPU time (user + system) and its resident memory (VmRSS, and the peak VmHWM). Beside
// the application the host is then asked to reload (a new reload stamp) twice, with the files
// unchanged and with "tasks-w" and "tasksInList-w" replaced by copies (a new file each, as a write
// of the application leaves them), and with one task changed (the first task the medium widget
// shows gets a new title of the same length in both files, which are replaced as the application
// replaces them after an edit); each reload's figure is the CPU time until every widget has
// drawn again.
//
// JV_BENCH_JORVANE and JV_BENCH_WIDGETS run other builds of the two programs.
//
// Prints the medians of the rounds, each followed by its range.

#include "BenchRun.h"
#include "ProgramProbe.h"
#include "VdirGenerator.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

#include <csignal>
#include <unistd.h>

namespace {

const QStringList kKinds = {
    QStringLiteral("com.lumbrook.jorvane.JVWidget"),
    QStringLiteral("com.lumbrook.jorvane.JVWidget.medium"),
    QStringLiteral("com.lumbrook.jorvane.JVWidget.large"),
    QStringLiteral("com.lumbrook.jorvane.JVWidget.extralarge"),
};

// A kB field of /proc/PID/status in megabytes.
std::optional<double> statusMegabytes(qint64 pid, const char *field)
{
    const std::optional<double> kilobytes = jv::bench::statusNumber(pid, field);
    return kilobytes ? std::optional<double>(*kilobytes / 1024.0) : std::nullopt;
}

// User plus system time of the process, in ms.
std::optional<double> cpuMilliseconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    const double ticks = double(::sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / ticks;
}

struct Home
{
    QTemporaryDir dir;
    QProcess bus;
    QString busAddress;

    QString path(const QString &relative) const { return dir.filePath(relative); }
    QString dataFolder() const { return path(QStringLiteral("data/jorvane/group/data")); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), path(QStringLiteral("vdir")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        env.remove(QStringLiteral("JORVANE_CONFIG_DIR"));
        env.remove(QStringLiteral("JORVANE_GROUP_DIR"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("jorvane.widgets.shown.debug=true"));
        return env;
    }
};

bool startBus(Home &home, QTextStream &err)
{
    home.bus.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!home.bus.waitForStarted(10000)) {
        err << "bench_widgethost: dbus-daemon does not start\n";
        return false;
    }
    QByteArray address;
    QElapsedTimer waited;
    waited.start();
    while (!address.contains('\n') && waited.elapsed() < 20000) {
        home.bus.waitForReadyRead(200);
        address += home.bus.readAllStandardOutput();
    }
    home.busAddress = QString::fromUtf8(address.trimmed());
    return !home.busAddress.isEmpty();
}

// The application writes the container files, then ends.
bool writeContainerFiles(const Home &home, QTextStream &err)
{
    QProcess app;
    app.setProcessEnvironment(home.environment());
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(qEnvironmentVariable("JV_BENCH_JORVANE", QStringLiteral(JV_JORVANE)), {});
    QElapsedTimer waited;
    waited.start();
    QByteArray output;
    const QStringList files{QStringLiteral("tasks-w"), QStringLiteral("tasksInList-w"),
                            QStringLiteral("tasksInList-wc"), QStringLiteral("events")};
    const auto written = [&] {
        return std::all_of(files.cbegin(), files.cend(), [&](const QString &name) {
            return QFileInfo::exists(home.dataFolder() + QLatin1Char('/') + name);
        });
    };
    while (!(output.contains("window painted") && written()) && waited.elapsed() < 300000 &&
           app.state() != QProcess::NotRunning) {
        app.waitForReadyRead(200);
        output += app.readAll();
    }
    ::kill(pid_t(app.processId()), SIGTERM);
    app.waitForFinished(120000);
    if (!written()) {
        err << "bench_widgethost: the application wrote no container files\n" << output << '\n';
        return false;
    }
    return true;
}

void storeWidgets(const Home &home)
{
    const QString folder = home.path(QStringLiteral("config/jorvane/widgets"));
    QDir().mkpath(folder);
    for (qsizetype i = 0; i < kKinds.size(); ++i) {
        const QString id = QStringLiteral("bench-%1").arg(i);
        QFile file(folder + QLatin1Char('/') + id + QStringLiteral(".json"));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                                 {QStringLiteral("kind"), kKinds.at(i)},
                                                 {QStringLiteral("intent"), QJsonObject()}})
                           .toJson());
    }
}

// The host's drawings: one line per drawing, "widget ID shows LAYOUT: TITLES".
struct Drawings
{
    QByteArray output;
    qsizetype scanned = 0;
    QHash<QString, int> withRows;       // drawings with rows, by widget
    QHash<QString, QString> lastTitles; // the row titles of each widget's last drawing

    void read(QProcess &host)
    {
        output += host.readAll();
        static const QRegularExpression line(
            QStringLiteral("widget (\\S+) shows (\\S*): ([^\\n]*)\\n"));
        const QString text = QString::fromUtf8(output);
        auto it = line.globalMatch(text, int(scanned));
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            // "empty": loading, or the caches not there.
            if (match.captured(2) != QLatin1String("empty")) {
                ++withRows[match.captured(1)];
                lastTitles.insert(match.captured(1), match.captured(3));
            }
            scanned = match.capturedEnd();
        }
    }
    int count(const QString &id) const { return withRows.value(id); }
};

bool waitUntil(QProcess &host, Drawings &drawings, const std::function<bool()> &done,
               int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > milliseconds || host.state() != QProcess::Running)
            return false;
        host.waitForReadyRead(5);
        drawings.read(host);
    }
    return true;
}

void replaceWithCopy(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = file.readAll();
    file.close();
    QFile copy(path + QStringLiteral(".bench"));
    if (copy.open(QIODevice::WriteOnly) && copy.write(content) == content.size()) {
        copy.close();
        ::rename(QFile::encodeName(copy.fileName()).constData(),
                 QFile::encodeName(path).constData());
    }
}

// A CBOR text string's bytes: its head and its UTF-8 text.
QByteArray cborText(const QByteArray &utf8)
{
    QByteArray head;
    const qsizetype size = utf8.size();
    if (size < 24) {
        head.append(char(0x60 | size));
    } else if (size < 256) {
        head.append(char(0x78));
        head.append(char(size));
    } else {
        head.append(char(0x79));
        head.append(char(size >> 8));
        head.append(char(size & 0xff));
    }
    return head + utf8;
}

// The file replaced by a copy in which the text `from` reads `to` (of the same length) wherever
// it is a whole string value; how many it changed.
int replaceText(const QString &path, const QByteArray &from, const QByteArray &to)
{
    QFile file(path);
    if (from.size() != to.size() || !file.open(QIODevice::ReadOnly))
        return 0;
    QByteArray content = file.readAll();
    file.close();
    const QByteArray before = cborText(from);
    const QByteArray after = cborText(to);
    int changed = 0;
    for (qsizetype at = content.indexOf(before); at >= 0;
         at = content.indexOf(before, at + before.size())) {
        content.replace(at, after.size(), after);
        ++changed;
    }
    QFile copy(path + QStringLiteral(".bench"));
    if (copy.open(QIODevice::WriteOnly) && copy.write(content) == content.size()) {
        copy.close();
        ::rename(QFile::encodeName(copy.fileName()).constData(),
                 QFile::encodeName(path).constData());
    }
    return changed;
}

// The serial of the widgets' reload stamp; 0 without one.
double stampSerial(const Home &home)
{
    QFile stamp(home.dataFolder() + QStringLiteral("/widgets-reload.json"));
    if (!stamp.open(QIODevice::ReadOnly))
        return 0;
    return QJsonDocument::fromJson(stamp.readAll())
        .object()
        .value(QLatin1String("serial"))
        .toDouble();
}

struct Start
{
    std::optional<double> rowsMs;
    std::optional<double> cpuMs;
    std::optional<double> rssMb;
    std::optional<double> peakMb;
    std::optional<double> reloadCpuMs;
    std::optional<double> reloadReplacedCpuMs;
    std::optional<double> reloadChangedCpuMs;
    // Alone: once the host's own refresh has written the files and every widget has drawn
    // again after it.
    std::optional<double> refreshedCpuMs;
    std::optional<double> refreshedRssMb;
    std::optional<double> refreshedPeakMb;
};

// Each figure's values over the rounds.
struct Figures
{
    QList<double> rows, cpu, rss, peak, reloads, reloadsReplaced, reloadsChanged;
    QList<double> refreshedCpu, refreshedRss, refreshedPeak;

    void add(const Start &start)
    {
        for (auto [value, list] : {std::pair{start.rowsMs, &rows}, std::pair{start.cpuMs, &cpu},
                                   std::pair{start.rssMb, &rss}, std::pair{start.peakMb, &peak},
                                   std::pair{start.reloadCpuMs, &reloads},
                                   std::pair{start.reloadReplacedCpuMs, &reloadsReplaced},
                                   std::pair{start.reloadChangedCpuMs, &reloadsChanged},
                                   std::pair{start.refreshedCpuMs, &refreshedCpu},
                                   std::pair{start.refreshedRssMb, &refreshedRss},
                                   std::pair{start.refreshedPeakMb, &refreshedPeak}})
            if (value)
                *list << *value;
    }
};

Start startHost(const Home &home, bool measureReloads, QTextStream &err)
{
    Start start;
    const double serialAtStart = stampSerial(home);
    QProcess host;
    host.setProcessEnvironment(home.environment());
    host.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer wall;
    wall.start();
    host.start(qEnvironmentVariable("JV_BENCH_WIDGETS", QStringLiteral(JV_WIDGETS)), {});
    if (!host.waitForStarted(30000)) {
        err << "bench_widgethost: the host does not start\n";
        return start;
    }
    Drawings drawings;
    QStringList ids;
    for (qsizetype i = 0; i < kKinds.size(); ++i)
        ids << QStringLiteral("bench-%1").arg(i);
    const auto allDrawn = [&](int times) {
        return [&drawings, ids, times] {
            return std::all_of(ids.cbegin(), ids.cend(),
                               [&](const QString &id) { return drawings.count(id) >= times; });
        };
    };
    if (!waitUntil(host, drawings, allDrawn(1), 300000)) {
        err << "bench_widgethost: not every widget drew the user's tasks\n"
            << drawings.output.right(4000) << '\n';
    } else {
        start.rowsMs = double(wall.nsecsElapsed()) / 1e6;
        start.cpuMs = cpuMilliseconds(host.processId());
        start.rssMb = statusMegabytes(host.processId(), "VmRSS:");
        start.peakMb = statusMegabytes(host.processId(), "VmHWM:");
    }
    if (!measureReloads && start.rowsMs) {
        // The host's refresh from the store ends in a reload stamp: every widget draws again.
        QHash<QString, int> stamped;
        const bool refreshed =
            waitUntil(
                host, drawings, [&] { return stampSerial(home) > serialAtStart; }, 300000) &&
            (stamped = drawings.withRows,
             waitUntil(
                 host, drawings,
                 [&] {
                     return std::all_of(ids.cbegin(), ids.cend(), [&](const QString &id) {
                         return drawings.count(id) > stamped.value(id);
                     });
                 },
                 120000));
        if (refreshed) {
            start.refreshedCpuMs = cpuMilliseconds(host.processId());
            start.refreshedRssMb = statusMegabytes(host.processId(), "VmRSS:");
            start.refreshedPeakMb = statusMegabytes(host.processId(), "VmHWM:");
        } else {
            err << "bench_widgethost: the widgets did not draw again after the host's refresh\n";
        }
    }
    if (measureReloads && start.rowsMs) {
        // What the start still does after the first drawings (a second reload of its own)
        // settles first: the drawings stop coming for a second.
        QHash<QString, int> before;
        do {
            before = drawings.withRows;
            host.waitForReadyRead(1000);
            drawings.read(host);
        } while (before != drawings.withRows);
        enum class Files { unchanged, replaced, oneTaskChanged };
        const auto reload = [&](Files files) -> std::optional<double> {
            QHash<QString, int> wanted = drawings.withRows;
            QString changedTitle;
            if (files == Files::replaced) {
                for (const char *name : {"tasks-w", "tasksInList-w"})
                    replaceWithCopy(home.dataFolder() + QLatin1Char('/') +
                                    QString::fromLatin1(name));
            } else if (files == Files::oneTaskChanged) {
                const QString title = drawings.lastTitles.value(ids.at(1))
                                          .section(QStringLiteral(" | "), 0, 0)
                                          .section(QStringLiteral("; more "), 0, 0);
                if (title.isEmpty()) {
                    err << "bench_widgethost: the medium widget shows no task to change\n";
                    return std::nullopt;
                }
                // The last character becomes another of the same length.
                changedTitle =
                    title.left(title.size() - 1) +
                    (title.endsWith(QLatin1Char('x')) ? QLatin1Char('y') : QLatin1Char('x'));
                int changed = 0;
                for (const char *name : {"tasks-w", "tasksInList-w"})
                    changed += replaceText(home.dataFolder() + QLatin1Char('/') +
                                               QString::fromLatin1(name),
                                           title.toUtf8(), changedTitle.toUtf8());
                if (changed == 0) {
                    err << "bench_widgethost: the task \"" << title
                        << "\" is in no container file\n";
                    return std::nullopt;
                }
            }
            const std::optional<double> cpuBefore = cpuMilliseconds(host.processId());
            // One more than the last stamp's serial, whoever wrote it.
            QFile stamp(home.dataFolder() + QStringLiteral("/widgets-reload.json"));
            double serial = 0;
            if (stamp.open(QIODevice::ReadOnly)) {
                serial = QJsonDocument::fromJson(stamp.readAll())
                             .object()
                             .value(QLatin1String("serial"))
                             .toDouble();
                stamp.close();
            }
            if (!stamp.open(QIODevice::WriteOnly))
                return std::nullopt;
            stamp.write(
                QJsonDocument(QJsonObject{{QStringLiteral("serial"), serial + 1}}).toJson());
            stamp.close();
            const bool drawn = waitUntil(
                host, drawings,
                [&] {
                    return std::all_of(ids.cbegin(), ids.cend(), [&](const QString &id) {
                        return drawings.count(id) > wanted.value(id);
                    });
                },
                120000);
            const std::optional<double> cpuAfter = cpuMilliseconds(host.processId());
            if (!drawn || !cpuBefore || !cpuAfter) {
                err << "bench_widgethost: the widgets did not draw again after a reload\n";
                return std::nullopt;
            }
            if (!changedTitle.isEmpty() &&
                !drawings.lastTitles.value(ids.at(1)).contains(changedTitle))
                err << "bench_widgethost: the medium widget does not show the changed task \""
                    << changedTitle << "\"\n";
            return *cpuAfter - *cpuBefore;
        };
        start.reloadCpuMs = reload(Files::unchanged);
        start.reloadReplacedCpuMs = reload(Files::replaced);
        start.reloadChangedCpuMs = reload(Files::oneTaskChanged);
    }
    host.terminate();
    if (!host.waitForFinished(60000))
        host.kill();
    host.waitForFinished(10000);
    return start;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const jv::bench::BenchRun options =
        jv::bench::BenchRun::parse(QCoreApplication::arguments(), false);
    if (!options.error.isEmpty()) {
        err << options.error << '\n';
        return 2;
    }
    Home home;
    home.dir.setAutoRemove(!options.keep);
    for (const char *folder : {"home", "data", "config/jorvane", "cache", "runtime"})
        QDir(home.dir.path()).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(home.path(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    jv::bench::VdirGenerator::Options generate;
    generate.reminders = options.reminders;
    generate.events = options.events;
    generate.now = QDateTime::currentDateTime();
    jv::bench::VdirGenerator generator(generate);
    QString error;
    if (!generator.write(home.path(QStringLiteral("vdir")), &error)) {
        err << "bench_widgethost: " << error << '\n';
        return 1;
    }
    generator.forgetItems();
    if (!startBus(home, err) || !writeContainerFiles(home, err))
        return 1;
    storeWidgets(home);
    out << "vdir: " << options.reminders << " reminders, " << options.events
        << " events; 4 widgets (small, medium, large list, board)"
        << (options.keep ? QStringLiteral(" in ") + home.dir.path() : QString()) << '\n';
    out.flush();

    QDBusConnection bus =
        QDBusConnection::connectToBus(home.busAddress, QStringLiteral("bench-application"));
    Figures besideFigures, aloneFigures;
    for (int round = 0; round < options.runs; ++round) {
        if (!bus.isConnected() || !bus.registerService(QStringLiteral("com.lumbrook.Jorvane3"))) {
            err << "bench_widgethost: cannot stand in for the application on the bus\n";
            return 1;
        }
        const Start beside = startHost(home, true, err);
        err << "round " << round << " beside: rows " << beside.rowsMs.value_or(-1) << " ms, CPU "
            << beside.cpuMs.value_or(-1) << " ms, RSS " << beside.rssMb.value_or(-1) << " MB, peak "
            << beside.peakMb.value_or(-1) << " MB, reload CPU " << beside.reloadCpuMs.value_or(-1)
            << " ms, replaced " << beside.reloadReplacedCpuMs.value_or(-1)
            << " ms, one task changed " << beside.reloadChangedCpuMs.value_or(-1) << " ms\n";
        err.flush();
        besideFigures.add(beside);
        bus.unregisterService(QStringLiteral("com.lumbrook.Jorvane3"));
        const Start alone = startHost(home, false, err);
        err << "round " << round << " alone: rows " << alone.rowsMs.value_or(-1) << " ms, CPU "
            << alone.cpuMs.value_or(-1) << " ms, RSS " << alone.rssMb.value_or(-1) << " MB, peak "
            << alone.peakMb.value_or(-1) << " MB; after its refresh: CPU "
            << alone.refreshedCpuMs.value_or(-1) << " ms, RSS " << alone.refreshedRssMb.value_or(-1)
            << " MB, peak " << alone.refreshedPeakMb.value_or(-1) << " MB\n";
        err.flush();
        aloneFigures.add(alone);
    }
    using jv::bench::BenchRun;
    const Figures &b = besideFigures;
    BenchRun::printFigures(out, "beside the application: start to rows in every widget", b.rows);
    BenchRun::printFigures(out, "beside the application: CPU time to rows", b.cpu);
    BenchRun::printFigures(out, "beside the application: RSS at rows", b.rss, "MB");
    BenchRun::printFigures(out, "beside the application: peak RSS at rows", b.peak, "MB");
    BenchRun::printFigures(out, "reload, files unchanged: CPU time", b.reloads);
    BenchRun::printFigures(out, "reload, two files replaced: CPU time", b.reloadsReplaced);
    BenchRun::printFigures(out, "reload, one task changed: CPU time", b.reloadsChanged);
    const Figures &a = aloneFigures;
    BenchRun::printFigures(out, "alone: start to rows in every widget", a.rows);
    BenchRun::printFigures(out, "alone: CPU time to rows", a.cpu);
    BenchRun::printFigures(out, "alone: RSS at rows", a.rss, "MB");
    BenchRun::printFigures(out, "alone: peak RSS at rows", a.peak, "MB");
    BenchRun::printFigures(out, "alone, after its own refresh: CPU time", a.refreshedCpu);
    BenchRun::printFigures(out, "alone, after its own refresh: RSS", a.refreshedRss, "MB");
    BenchRun::printFigures(out, "alone, after its own refresh: peak RSS", a.refreshedPeak, "MB");
    if (home.bus.state() != QProcess::NotRunning) {
        home.bus.terminate();
        home.bus.waitForFinished(10000);
    }
    return b.rows.isEmpty() ? 1 : 0;
}
