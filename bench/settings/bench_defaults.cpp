// SPDX-License-Identifier: GPL-3.0-or-later

// Timing of the settings file: one write of one key in a suite that holds 10,000 per-item
// entries, two processes writing 1,000 keys each at once, and how soon a write of another
// process is announced. Run by hand; prints figures.

#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cstdio>

using jv::Defaults;

namespace {

// Both ends of the notice timing use this clock: the child stores its reading as a value and the
// parent subtracts that from its own. This works only because the steady clock on Linux counts
// from one origin for all processes; a wall clock could also be set back in between.
qint64 monotonicNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Figures
{
    double meanMs = 0;
    double medianMs = 0;
    double maxMs = 0;
};

// Takes its own copy of the samples because it sorts them. With an even count the median is the
// upper of the two middle samples: 1, 2, 3, 10 gives index 2, so 3, with mean 4 and max 10.
// Without samples all figures stay 0, which avoids a division by zero and a read of the last
// element of an empty list.
Figures figuresOf(QList<double> samples)
{
    Figures figures;
    if (samples.isEmpty())
        return figures;
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double sample : samples)
        sum += sample;
    figures.meanMs = sum / double(samples.size());
    figures.medianMs = samples.at(samples.size() / 2);
    figures.maxMs = samples.last();
    return figures;
}

void print(const char *what, const Figures &figures)
{
    std::printf("%-58s mean %8.4f ms  median %8.4f ms  max %8.3f ms\n", what, figures.meanMs,
                figures.medianMs, figures.maxMs);
}

// Times each call on its own rather than the whole loop, so that median and maximum can be given.
// The callback gets the index of the round, and whatever it does to build its key and value is
// part of the sample.
template<typename Write>
Figures timeWrites(int count, Write write)
{
    QList<double> samples;
    samples.reserve(count);
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The elapsed time is read before the sample is appended, so the list's own work stays out
        // of the figure.
        write(i);
        samples.append(double(timer.nsecsElapsed()) / 1e6);
    }
    return figuresOf(samples);
}

// The result is computed before the local instance is destroyed, so the figure covers opening and
// not closing.
double timeOpen(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    Defaults defaults(path);
    return double(timer.nsecsElapsed()) / 1e6;
}

// Entries differ in size by index: 1 gives only Sort 4, while 21, divisible by 3 and 7, gives Sort
// 64 together with AlarmDiff, OffsetType and OffsetNumber.
QVariantMap perItemEntry(int i)
{
    QVariantMap entry{{QStringLiteral("Sort"), qlonglong(i * 3 + 1)}};
    if (i % 3 == 0)
        entry.insert(QStringLiteral("AlarmDiff"), qlonglong(3600));
    if (i % 7 == 0) {
        entry.insert(QStringLiteral("OffsetType"), qlonglong(2));
        entry.insert(QStringLiteral("OffsetNumber"), qlonglong(5));
    }
    return entry;
}

// The same index must give the same text, since entries are looked up again by it. The unsigned
// product wraps at 32 bits, and scatters neighbouring indexes over the key order; 1 becomes
// 9E3779B1-0001-0000-8A1B-2C3D4E5F6071.
QString itemIdentifier(int i)
{
    return QUuid(uint(i) * 2654435761u, ushort(i), ushort(i >> 16), 0x8a, 0x1b, 0x2c, 0x3d, 0x4e,
                 0x5f, 0x60, 0x71)
        .toString(QUuid::WithoutBraces)
        .toUpper();
}

void benchPerItemDictionary(const QString &folder)
{
    // The per-item data: one dictionary under "jorvaneData" with an entry per item.
    const QString path = folder + QStringLiteral("/per-item-dictionary.sqlite");
    QVariantMap perItem;
    for (int i = 0; i < 10000; ++i)
        perItem.insert(itemIdentifier(i), perItemEntry(i));
    {
        // The filling instance ends with this block, before the file size is read and the open is
        // timed.
        Defaults defaults(path);
        defaults.setValue(QStringLiteral("jorvaneData"), perItem);
        for (int i = 0; i < 100; ++i)
            defaults.setInteger(QStringLiteral("setting.") + QString::number(i), i);
    }
    std::printf("suite with \"jorvaneData\" of 10,000 entries (%lld bytes on disk)\n",
                qlonglong(QFileInfo(path).size()));
    std::printf("%-58s %8.3f ms\n", "  open (check and load)", timeOpen(path));
    Defaults defaults(path);
    // The index is the value, so each write differs from the one before it.
    print("  write of one other key",
          timeWrites(2000, [&](int i) { defaults.setInteger(QStringLiteral("v3StartWeek"), i); }));
    // Each sample covers reading the whole dictionary, changing one entry and storing all 10,000
    // again. The change is a real one: entry 5 goes from Sort 16 to 5.
    print("  change of one entry (read, change, write back)", timeWrites(200, [&](int i) {
              QVariantMap all = defaults.dictionaryForKey(QStringLiteral("jorvaneData"));
              QVariantMap entry = all.value(itemIdentifier(i)).toMap();
              entry.insert(QStringLiteral("Sort"), qlonglong(i));
              all.insert(itemIdentifier(i), entry);
              defaults.setValue(QStringLiteral("jorvaneData"), all);
          }));
}

// Stores the same entries as benchPerItemDictionary, but each under a key of its own, so the two
// sets of figures can be compared.
void benchManyKeys(const QString &folder)
{
    const QString path = folder + QStringLiteral("/per-item-keys.sqlite");
    {
        Defaults defaults(path);
        for (int i = 0; i < 10000; ++i)
            defaults.setValue(itemIdentifier(i), perItemEntry(i));
    }
    std::printf("suite with 10,000 keys, one per item (%lld bytes on disk)\n",
                qlonglong(QFileInfo(path).size()));
    std::printf("%-58s %8.3f ms\n", "  open (check and load)", timeOpen(path));
    Defaults defaults(path);
    // Steps of five visit 2,000 different keys, 0 to 9995, instead of one end of the set. Round 2
    // writes the entry of index 2 under the key of item 10, changing its Sort from 31 to 7.
    print("  write of one key", timeWrites(2000, [&](int i) {
              defaults.setValue(itemIdentifier(i * 5 % 10000), perItemEntry(i));
          }));
}

// Starts this same program with three arguments, which main takes as the sign to run as a child.
// The channels are kept apart so that error output cannot mix with the report read from standard
// output. The caller owns the process.
std::unique_ptr<QProcess> startWriter(const QString &mode, const QString &path, int count)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(QCoreApplication::applicationFilePath(), {mode, path, QString::number(count)});
    process->waitForStarted();
    return process;
}

void benchTwoProcesses(const QString &folder)
{
    constexpr int count = 1000;
    const QString path = folder + QStringLiteral("/two-processes.sqlite");
    {
        // The path has been opened once before the child starts, so neither writer is the first to
        // use it.
        Defaults create(path);
    }
    auto child = startWriter(QStringLiteral("--write"), path, count);
    Defaults defaults(path);
    const Figures parent = timeWrites(count, [&](int i) {
        defaults.setInteger(QStringLiteral("parent.") + QString::number(i), i);
    });
    // Waits without a time limit: the report and the count of lost keys are only meaningful once
    // the child has made its last write.
    child->waitForFinished(-1);
    const QString childReport = QString::fromUtf8(child->readAllStandardOutput()).trimmed();
    std::printf("two processes writing %d keys each at once\n", count);
    print("  this process, per write", parent);
    std::printf("  other process, per write                                   %s\n",
                qPrintable(childReport));
    // Reads through a new instance rather than the one that wrote. The two writers use different
    // prefixes, so neither replaces a key of the other, and a key counts as lost when its value is
    // not its index.
    Defaults check(path);
    int lost = 0;
    for (int i = 0; i < count; ++i) {
        if (check.integerForKey(QStringLiteral("parent.") + QString::number(i)) != i)
            ++lost;
        if (check.integerForKey(QStringLiteral("child.") + QString::number(i)) != i)
            ++lost;
    }
    std::printf("  keys lost: %d of %d\n", lost, 2 * count);
}

void benchNoticeLatency(const QString &folder)
{
    constexpr int pings = 20;
    const QString path = folder + QStringLiteral("/notice.sqlite");
    Defaults defaults(path);
    QList<double> latencies;
    // Connected before the child starts, so that its first ping finds a listener. The value is the
    // moment just before the child's write, so the delay includes that write and the read here.
    QObject::connect(&defaults, &Defaults::valueChanged, [&](const QString &key) {
        if (key.startsWith(QLatin1String("ping.")))
            latencies.append(double(monotonicNanoseconds() - defaults.integerForKey(key)) / 1e6);
    });
    auto child = startWriter(QStringLiteral("--ping"), path, pings);
    QEventLoop loop;
    QObject::connect(child.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    // Runs events while the child writes, so announcements can be handled as they arrive; the
    // child's end quits the loop.
    loop.exec();
    QElapsedTimer waited;
    waited.start();
    // Announcements may still be on their way when the child ends. They get up to 3 s, less once
    // all 20 have been seen.
    while (latencies.size() < pings && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("another process's write announced here (%lld of %d seen)\n",
                qlonglong(latencies.size()), pings);
    print("  delay from its write to valueChanged", figuresOf(latencies));
}

// Runs in the started process. In write mode the one line it prints is what benchTwoProcesses
// reads and shows as the other process's figures.
int runChild(const QString &mode, const QString &path, int count)
{
    Defaults defaults(path);
    if (mode == QLatin1String("--write")) {
        const Figures figures = timeWrites(count, [&](int i) {
            defaults.setInteger(QStringLiteral("child.") + QString::number(i), i);
        });
        std::printf("mean %8.4f ms  median %8.4f ms  max %8.3f ms\n", figures.meanMs,
                    figures.medianMs, figures.maxMs);
        return 0;
    }
    // --ping: one key every 100 ms, its value the moment of writing.
    for (int i = 0; i < count; ++i) {
        // The pause comes before each write and keeps the pings apart, so each delay is measured
        // on its own; 20 pings take at least 2 s.
        QThread::msleep(100);
        defaults.setInteger(QStringLiteral("ping.") + QString::number(i), monotonicNanoseconds());
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Program name, mode, path and count make four arguments, as startWriter passes them. A run by
    // hand without arguments goes on to the benchmarks.
    if (arguments.size() == 4)
        return runChild(arguments.at(1), arguments.at(2), arguments.at(3).toInt());

    // Each benchmark uses its own file in this folder, so none starts with another's keys. The
    // folder is removed when main returns.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    benchPerItemDictionary(folder.path());
    benchManyKeys(folder.path());
    benchTwoProcesses(folder.path());
    benchNoticeLatency(folder.path());
    return 0;
}
