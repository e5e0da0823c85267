// SPDX-License-Identifier: GPL-3.0-or-later

// The running program (the real composition root and window, offscreen) while a sync program
// drops hostile and broken files into its vdir, group after group: it keeps answering (a
// request through the single-instance socket, an event posted to the main thread), keeps
// listing the good tasks beside them, changes none of them, and its memory stays bounded.
//
// The bounds here are loose, for a loaded machine and the sanitizer build; bench_hostile
// measures the same in a Release build against the program's real targets.

#include "HostileFiles.h"

#include "app/AppDelegate.h"
#include "app/SingleInstance.h"
#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"
#include "itemstore/StoreChangeRefresher.h"
#include "testmain/FixtureCopy.h"
#include "testmain/ProcessState.h"

#include <QCborArray>
#include <QCborValue>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>

using namespace jv;
using namespace jv::test;

namespace {

// How long a probe waits for its answer before it counts as never answered: far longer than
// any slow machine needs, short enough that a program stalled for good is found. How soon the
// answers come is a benchmark's figure (bench_hostile: 250 ms in Release), reported here only.
constexpr qint64 kNoAnswerMs = 120000;
// How long the store may take to read a group in and settle (a notice, a refresh cycle ended
// after it, nothing under way): a loaded machine reads the largest groups in over minutes. The
// probe's answers meanwhile are what the test judges, not this time.
constexpr qint64 kSettleMs = 600000;

// A figure of /proc/self/status ("VmRSS", "VmHWM") in MB.
double statusMegabytes(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(key + ':')))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Asks the main thread every 100 ms, from a thread of its own: an event posted to it, and a
// request through the single-instance socket as a second start sends it. Keeps the slowest
// answer of each kind since the last reset, and counts the questions never answered.
class Prober : public QThread
{
public:
    explicit Prober(QObject *mainThreadObject)
        : m_target(mainThreadObject)
    {}

    void stop() { m_stop = true; }
    std::pair<qint64, qint64> takeWorst()
    {
        return {m_worstPost.exchange(0), m_worstSocket.exchange(0)};
    }
    int takeUnanswered() { return m_unanswered.exchange(0); }
    // Rounds of questions answered so far.
    int rounds() const { return m_rounds.load(); }

protected:
    void run() override
    {
        while (!m_stop) {
            record(m_worstPost, postAndWait());
            record(m_worstSocket, requestAndWait());
            ++m_rounds;
            if (m_stop)
                break;
            QThread::msleep(100);
        }
    }

private:
    static void record(std::atomic<qint64> &worst, qint64 value)
    {
        qint64 seen = worst.load();
        while (value > seen && !worst.compare_exchange_weak(seen, value)) {
        }
    }

    qint64 postAndWait()
    {
        auto answered = std::make_shared<QSemaphore>();
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(
            m_target, [answered] { answered->release(); }, Qt::QueuedConnection);
        if (!answered->tryAcquire(1, int(kNoAnswerMs)))
            ++m_unanswered;
        return timer.elapsed();
    }

    qint64 requestAndWait()
    {
        QElapsedTimer timer;
        timer.start();
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::socketPath());
        if (!socket.waitForConnected(int(kNoAnswerMs))) {
            ++m_unanswered;
            return timer.elapsed();
        }
        const QByteArray payload = QCborArray().toCborValue().toCbor();
        QByteArray message;
        QDataStream(&message, QIODevice::WriteOnly) << qint32(payload.size());
        socket.write(message + payload);
        socket.waitForBytesWritten(int(kNoAnswerMs));
        while (socket.bytesAvailable() < 1 && timer.elapsed() < kNoAnswerMs)
            socket.waitForReadyRead(int(kNoAnswerMs - timer.elapsed()));
        if (socket.bytesAvailable() < 1)
            ++m_unanswered;
        return timer.elapsed();
    }

    QObject *m_target;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_worstPost{0};
    std::atomic<qint64> m_worstSocket{0};
    std::atomic<int> m_unanswered{0};
    std::atomic<int> m_rounds{0};
};

// What each entry of a folder is, and the bytes of each regular file: equal before and after
// when nothing was changed. FIFOs and links are described, never opened.
QMap<QString, QByteArray> fingerprints(const QString &folder)
{
    QMap<QString, QByteArray> result;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) {
            result.insert(path, "link:" + info.symLinkTarget().toUtf8());
        } else if (info.isDir()) {
            result.insert(path, "folder");
        } else if (info.isFile()) {
            QFile file(path);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            if (file.open(QIODevice::ReadOnly))
                hash.addData(&file);
            result.insert(path, hash.result().toHex());
        } else {
            result.insert(path, "other");
        }
    }
    return result;
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<AppDelegate> m_app;
    std::unique_ptr<Prober> m_prober;
    QStringList m_goodTasks;
    double m_cleanPeakMb = 0;
    // The store's change notices so far, and whether a refresh cycle of the item store began
    // and ended after the last of them (so it read what the notice announced).
    int m_storeNotices = 0;
    bool m_cycleBegunSinceNotice = false;
    bool m_cycleEndedSinceNotice = false;

    QString folder() const { return m_fixture->path(QStringLiteral("personal/groceries")); }

    // Nothing is under way between the store and the list: no change notice waits for its
    // burst or its reading, no refresh cycle runs or waits, and the item store's window for a
    // second refresh after a notice has passed. Calls queued for the main thread run first, so
    // a refresh on its way there is seen as under way.
    static bool pipelineQuiet()
    {
        QCoreApplication::sendPostedEvents();
        const calstore::CalendarStore *store = StoreBridge::shared().eventStore();
        const JVDB::RefreshFlags &refresh = JVDB::shared().refreshFlags();
        const StoreChangeRefresher &notification = StoreChangeRefresher::shared();
        return !(store && store->changeNoticePending()) && !refresh.isRunning &&
               !refresh.isWaiting && !notification.fetchHasStarted() &&
               !notification.waitingForAnotherShot();
    }

    QStringList listedTitles() const
    {
        QStringList titles;
        for (const JVItem &item : JVDB::shared().tasksArray())
            titles << item.title;
        return titles;
    }

private slots:
    void initTestCase()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("app/vdir"));
        calstore::CalendarStore::Options options;
        options.root = m_fixture->root();
        StoreBridge::setStoreOptions(options);

        m_instance = std::make_unique<SingleInstance>();
        QCOMPARE(m_instance->start({}), SingleInstance::Role::Primary);
        m_app = std::make_unique<AppDelegate>();
        m_app->willFinishLaunching(m_instance.get());
        m_app->finishLaunching();
        QVERIFY(m_app->mainWindow());
        QVERIFY(QTest::qWaitForWindowExposed(m_app->mainWindow()));
        QTRY_VERIFY_WITH_TIMEOUT(JVDB::shared().tasksArray().size() >= 3, 20000);
        m_goodTasks = listedTitles();
        m_goodTasks.sort();
        connect(&StoreBridge::shared(), &StoreBridge::eventStoreChanged, this, [this] {
            ++m_storeNotices;
            m_cycleBegunSinceNotice = m_cycleEndedSinceNotice = false;
        });
        connect(&JVDB::shared(), &JVDB::syncIndicatorChanged, this, [this](bool running) {
            if (running)
                m_cycleBegunSinceNotice = true;
            else if (m_cycleBegunSinceNotice)
                m_cycleEndedSinceNotice = true;
        });
        // The launch's follow-up work is done before the clean figure is taken.
        QTRY_VERIFY_WITH_TIMEOUT(pipelineQuiet(), 60000);
        m_cleanPeakMb = statusMegabytes("VmHWM");
        m_prober = std::make_unique<Prober>(this);
        m_prober->start();
    }

    void cleanupTestCase()
    {
        if (m_prober) {
            // The probe's last question waits for this thread: it keeps answering until the
            // probe has ended.
            m_prober->stop();
            (void)QTest::qWaitFor([this] { return m_prober->isFinished(); }, int(3 * kNoAnswerMs));
            m_prober->wait();
        }
        if (m_app)
            m_app->prepareForTermination();
        m_app.reset();
        m_instance.reset();
        resetProcessState();
        m_fixture.reset();
    }

    void dropGroup_data()
    {
        QTest::addColumn<int>("index");
        const QList<hostile::Group> groups = hostile::groups();
        for (int i = 0; i < groups.size(); ++i)
            QTest::newRow(groups.at(i).name) << i;
    }

    // Each group arrives while the program runs, on top of the ones before it.
    void dropGroup()
    {
        QFETCH(int, index);
        const hostile::Group group = hostile::groups().at(index);
        const QMap<QString, QByteArray> before = fingerprints(folder());
        // Probes that waited for the lines above answer first.
        const int rounds = m_prober->rounds();
        QTRY_VERIFY_WITH_TIMEOUT(m_prober->rounds() > rounds, int(kNoAnswerMs));
        m_prober->takeWorst();
        m_prober->takeUnanswered();

        // Another program writes the files, as a sync program does.
        const int notices = m_storeNotices;
        bool written = false;
        QMap<QString, QByteArray> dropped;
        std::unique_ptr<QThread> writer(QThread::create([&] {
            written = group.write(folder());
            dropped = fingerprints(folder());
        }));
        writer->start();
        while (!writer->isFinished())
            QTest::qWait(20);
        QVERIFY(written);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            dropped.remove(it.key());
        QVERIFY(!dropped.isEmpty());

        // The store sees the files (every group changes the watched folder, so a notice comes)
        // and the item store publishes what it read of them: a refresh cycle runs after the
        // last notice, and nothing more is under way.
        // Taken once it holds: the store's worker can start its next step between two reads of
        // the condition, which a second read (QTRY_VERIFY's own) would report as a timeout.
        const bool settled = QTest::qWaitFor(
            [&] { return m_storeNotices > notices && m_cycleEndedSinceNotice && pipelineQuiet(); },
            int(kSettleMs));
        QVERIFY2(settled, "the store did not take the group in and settle");

        const auto [worstPost, worstSocket] = m_prober->takeWorst();
        qInfo("%s: worst posted event %lld ms, worst request %lld ms, peak %.0f MB (clean %.0f)",
              group.name, worstPost, worstSocket, statusMegabytes("VmHWM"), m_cleanPeakMb);
        // The program kept answering: every question the probe asked while the files came in
        // was answered, however slowly a loaded machine let it.
        QCOMPARE(m_prober->takeUnanswered(), 0);

        const QStringList titles = listedTitles();
        for (const QString &good : std::as_const(m_goodTasks))
            QVERIFY2(titles.contains(good), qPrintable(good));

        QMap<QString, QByteArray> after = fingerprints(folder());
        for (auto it = dropped.cbegin(); it != dropped.cend(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
    }

    // The peak over all the groups, against the same program on the clean folder: the
    // sanitizer's own bookkeeping grows with every allocation, so the bound is looser than the
    // program's target (1.5 times, bench_hostile).
    void memoryStaysBounded()
    {
        const double peak = statusMegabytes("VmHWM");
        qInfo("peak %.0f MB, clean %.0f MB", peak, m_cleanPeakMb);
        QVERIFY2(peak < m_cleanPeakMb * 2.5, qPrintable(QString::number(peak)));
    }
};

JV_TEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
