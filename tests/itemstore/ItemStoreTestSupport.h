// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers of the item store tests: a scheduler on a virtual clock, a copy of a fixture vdir
// that the calendar store opens, a fresh set of item store objects per test, and waiting for
// the asynchronous steps of a refresh cycle.

#include "itemstore/ContainerFileWriter.h"
#include "itemstore/ItemStoreInstances.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/ListComputationServices.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/StoreBridge.h"
#include "itemstore/StoreChangeRefresher.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "testmain/FixtureCopy.h"
#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <functional>
#include <list>
#include <memory>

namespace jv {

// The item store's private state, for tests that set a situation up directly.
class JVDBTestAccess
{
public:
    explicit JVDBTestAccess(JVDB &store = JVDB::shared())
        : m_store(store)
    {}
    JVDB::RefreshFlags &refresh() { return m_store.m_refresh; }
    JVDB::CalendarMaps &calendars() { return m_store.m_calendars; }
    JVDB::PublishedItems &published() { return m_store.m_published; }
    JVDB::CalendarSetCaches &calendarSets() { return m_store.m_calendarSets; }
    JVDB::WidgetFiles &widgetFiles() { return m_store.m_widgetFiles; }
    QList<List> &listsArray() { return m_store.m_listsArray; }
    QStringList &listOrder() { return m_store.m_listOrder; }
    QList<QVariantMap> &quickActions() { return m_store.m_quickActions; }
    bool &isMigrated() { return m_store.m_isMigrated; }
    bool &needSaveQuickActions() { return m_store.m_needSaveQuickActions; }
    QList<JVDB::EventCount> &eventsCountCache() { return m_store.m_eventsCountCache; }
    std::optional<List> &compactList() { return m_store.m_compactList; }
    QSet<QString> &missingLists() { return m_store.m_missingLists; }
    bool &isFocusFilterOn() { return m_store.m_isFocusFilterOn; }
    // Whether the first calendar check has run (before it a save stores no new list key).
    bool &listKeysChecked() { return m_store.m_listKeysChecked; }
    // Whether the completed-task file's decode has handed its tasks to the main thread.
    bool completedTasksLoaded() const { return m_store.m_completedTasksLoaded; }
    // Forgets the last conversion, so that the next fetch converts everything anew.
    void forgetConversion() { m_store.m_converted.valid = false; }
    // What the last write of the container files did (nothing before the first).
    ContainerFileWriter::Stats fileWriterStats() const
    {
        return m_store.m_fileWriter ? m_store.m_fileWriter->lastStats()
                                    : ContainerFileWriter::Stats();
    }
    // Publishes tasks as a fetch does.
    void publishTasks(const QList<JVItem> &tasks) { m_store.setTasksArray(tasks); }
    // Publishes what a refresh cycle fetched and converted, and ends the cycle.
    void publishItems(const QList<JVItem> &tasks, const QList<JVItem> &events)
    {
        m_store.publishItems(tasks, events);
    }

private:
    JVDB &m_store;
};

// The view state's private fields, for tests.
class JVDataTestAccess
{
public:
    explicit JVDataTestAccess(JVData &data = JVData::shared())
        : m_data(data)
    {}
    int &searchedListIndex() { return m_data.m_searchedListIndex; }
    QMap<QString, QStringList> &attachmentsData() { return m_data.m_attachmentsData; }
    QVariantMap &currentFocusData() { return m_data.m_currentFocusData; }
    QVariantMap &currentTodayData() { return m_data.m_currentTodayData; }
    bool &currentTodayDataNeedSave() { return m_data.m_currentTodayDataNeedSave; }
    QHash<QString, QColor> &cachedCalendarColor() { return m_data.m_cachedCalendarColor; }
    QHash<QString, QColor> &diskCachedCalendarColor() { return m_data.m_diskCachedCalendarColor; }

private:
    JVData &m_data;
};

// The bridge's fetch state, for tests.
class StoreBridgeTestAccess
{
public:
    explicit StoreBridgeTestAccess(StoreBridge &bridge = StoreBridge::shared())
        : m_bridge(bridge)
    {}
    StoreBridge::FetchState &fetch() { return m_bridge.m_fetch; }

private:
    StoreBridge &m_bridge;
};

} // namespace jv

namespace jv::test {

// Runs delayed performs when the test advances virtual time; the installed clock follows.
class VirtualScheduler : public PerformScheduler
{
public:
    explicit VirtualScheduler(ManualClock *clock = nullptr)
        : m_clock(clock)
        , m_start(clock ? clock->now() : QDateTime())
    {}

    void perform(QObject *target, const QString &actionName, double seconds,
                 std::function<void()> action) override
    {
        m_requests.push_back({m_now + std::max(0.0, seconds), m_sequence++, target,
                              QPointer<QObject>(target), actionName, std::move(action)});
    }

    void cancel(QObject *target, const QString &actionName) override
    {
        m_requests.remove_if(
            [&](const Request &r) { return r.key == target && r.actionName == actionName; });
    }

    double now() const { return m_now; }

    int pending(const QString &actionName) const
    {
        int count = 0;
        for (const Request &r : m_requests)
            count += r.actionName == actionName ? 1 : 0;
        return count;
    }

    // Moves virtual time forward by `seconds`, running every request that falls due at its own
    // time, in order, and calling `settle` after each.
    void advance(double seconds, const std::function<void()> &settle = {})
    {
        const double target = m_now + seconds;
        for (;;) {
            auto next = m_requests.end();
            for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
                if (it->due <= target + 1e-9 &&
                    (next == m_requests.end() || it->due < next->due ||
                     (it->due == next->due && it->sequence < next->sequence)))
                    next = it;
            }
            if (next == m_requests.end())
                break;
            Request request = std::move(*next);
            m_requests.erase(next);
            setNow(request.due);
            if (request.target)
                request.action();
            if (settle)
                settle();
        }
        setNow(target);
    }

private:
    struct Request
    {
        double due;
        quint64 sequence;
        QObject *key;
        QPointer<QObject> target;
        QString actionName;
        std::function<void()> action;
    };

    void setNow(double seconds)
    {
        m_now = seconds;
        if (m_clock)
            m_clock->set(m_start.addMSecs(qint64(seconds * 1000.0)));
    }

    ManualClock *m_clock;
    QDateTime m_start;
    double m_now = 0;
    quint64 m_sequence = 0;
    std::list<Request> m_requests;
};

// Records what the item store asks of the notifications subsystem.
class RecordingNotificationServices : public NotificationServices
{
public:
    void scheduleNotifications(bool clearDelivered) override
    {
        ++scheduled;
        clearedDelivered = clearedDelivered || clearDelivered;
    }
    void startDueDateTimer(const QDateTime &) override {}
    void soundEffect(int effect) override { sounds << effect; }

    int scheduled = 0;
    bool clearedDelivered = false;
    QList<int> sounds;
};

// The plain list computations, counting the due-date checks.
class RecordingListComputations : public DefaultListComputationServices
{
public:
    void firstUpcomingDueDate() override { ++upcomingChecks; }
    int upcomingChecks = 0;
};

// Counts the item store's named notifications and its publications of the tasks, which are a
// signal alone ("tasksPublished").
class NotificationLog
{
public:
    // `store`: the item store whose publications are counted.
    explicit NotificationLog(JVDB &store = JVDB::shared())
    {
        QObject::connect(&store, &JVDB::tasksPublished, &m_context,
                         [this] { m_entries << QStringLiteral("tasksPublished"); });
        NotificationCenter &center = NotificationCenter::defaultCenter();
        for (const char *name :
             {"RefreshListsNotification", "SyncIndicatorNotification",
              "FocusFilterChangedNotification", "RefreshWithTableRefreshNotification"}) {
            m_ids << center.addObserver(
                QString::fromLatin1(name), nullptr, [this](const Notification &n) {
                    QString entry = n.name;
                    if (n.userInfo.contains(QStringLiteral("boolValue")))
                        entry += n.userInfo.value(QStringLiteral("boolValue")).toBool()
                                     ? QStringLiteral(":true")
                                     : QStringLiteral(":false");
                    m_entries << entry;
                });
        }
    }
    ~NotificationLog()
    {
        for (const auto id : std::as_const(m_ids))
            NotificationCenter::defaultCenter().removeObserver(id);
    }

    const QStringList &entries() const { return m_entries; }
    int count(const QString &entry) const { return int(m_entries.count(entry)); }
    int fetchesStarted() const { return count(QStringLiteral("SyncIndicatorNotification:true")); }
    int cyclesEnded() const { return count(QStringLiteral("SyncIndicatorNotification:false")); }
    int publications() const { return count(QStringLiteral("tasksPublished")); }
    void clear() { m_entries.clear(); }

private:
    QList<NotificationCenter::ObserverId> m_ids;
    QStringList m_entries;
    QObject m_context; // last: the connection goes before the entries
};

// Records the item store's typed signals as `NotificationLog` records the named notifications.
class SignalLog : public QObject
{
public:
    SignalLog()
    {
        JVDB &store = JVDB::shared();
        const auto record = [this](const QString &entry) {
            return [this, entry] { m_entries << entry; };
        };
        connect(&store, &JVDB::tasksPublished, this, record(QStringLiteral("tasksPublished")));
        connect(&store, &JVDB::listsRefreshed, this,
                record(QStringLiteral("RefreshListsNotification")));
        connect(&store, &JVDB::focusFilterChanged, this,
                record(QStringLiteral("FocusFilterChangedNotification")));
        connect(&StoreBridge::shared(), &StoreBridge::tableRefreshRequested, this,
                record(QStringLiteral("RefreshWithTableRefreshNotification")));
        connect(&store, &JVDB::syncIndicatorChanged, this, [this](bool running) {
            m_entries << (running ? QStringLiteral("SyncIndicatorNotification:true")
                                  : QStringLiteral("SyncIndicatorNotification:false"));
        });
    }

    const QStringList &entries() const { return m_entries; }

private:
    QStringList m_entries;
};

// Lets the main thread, the store's worker and the thread pool run until no refresh cycle is
// running any more and nothing has happened for a few rounds.
inline void settle()
{
    QElapsedTimer timer;
    timer.start();
    int quietRounds = 0;
    while (timer.elapsed() < 30000) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        JVDB::shared().workQueue().waitForIdle();
        JVDB::shared().fileQueue().waitForIdle();
        // Reminder fetches run on the store's own thread, which a loaded machine can keep
        // busy for longer than the quiet rounds below.
        if (calstore::CalendarStore *store = StoreBridge::shared().eventStore())
            store->waitForFetches();
        QThreadPool::globalInstance()->waitForDone(50);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Our own commits reach the store's watcher and end in a change notice and a fetch
        // after a real-time debounce that a loaded machine can stretch past the quiet rounds.
        const calstore::CalendarStore *store = StoreBridge::shared().eventStore();
        if (JVDB::shared().refreshFlags().isRunning || (store && store->changeNoticePending())) {
            quietRounds = 0;
            QThread::msleep(2);
            continue;
        }
        if (++quietRounds >= 4)
            return;
        QThread::msleep(2);
    }
    qWarning("settle: a refresh cycle did not end within 30 s");
}

// Copies a fixture vdir (tests/data/itemstore/NAME) into a temporary folder.
class FixtureVdir : public FixtureCopy
{
public:
    explicit FixtureVdir(const QString &name)
        : FixtureCopy(QStringLiteral("itemstore/") + name)
    {}
};

// Removes every key the item store tests write from the shared suite and the standard
// defaults, and the files of the container folder, the local documents and the sync folder,
// so each test starts from a fresh install.
inline void clearStoredSettings()
{
    for (const QString &folder :
         {Paths::containerDataFolder(), Paths::localDocumentsFolder(), Paths::syncFolder()})
        QDir(folder).removeRecursively();
    Defaults &suite = JVUser::shared().defaults();
    const QVariantMap stored = suite.dictionaryRepresentation();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        suite.removeObjectForKey(it.key());
    Defaults &standard = Defaults::standard();
    const QVariantMap local = standard.dictionaryRepresentation();
    for (auto it = local.cbegin(); it != local.cend(); ++it)
        standard.removeObjectForKey(it.key());
}

// A fresh item store on a fixture vdir, set up as at launch, with the clock standing at `now`
// and the delayed performs on virtual time.
class StoreSession
{
public:
    explicit StoreSession(const QString &root, const QDateTime &now,
                          Wiring wiring = Wiring::ItemStore)
        : m_clock(now)
        , m_scheduler(std::make_shared<VirtualScheduler>(&m_clock.clock()))
    {
        ItemStoreInstances::reset();
        installWiring(wiring);
        PerformScheduler::install(m_scheduler);
        calstore::CalendarStore::Options options;
        options.root = root;
        options.trashFolder = root + QStringLiteral("/.trash");
        options.watch = false;
        StoreBridge::setStoreOptions(options);
    }
    ~StoreSession()
    {
        settle();
        ItemStoreInstances::reset();
        PerformScheduler::install(nullptr);
        StoreBridge::setStoreOptions({});
    }

    // The store watches the vdir, so another program's changes reach it as they do in life.
    void watchTheVdir()
    {
        calstore::CalendarStore::Options options = StoreBridge::storeOptions();
        options.watch = true;
        StoreBridge::setStoreOptions(options);
    }
    void launch()
    {
        JVData::shared().setup();
        settle();
    }
    // One refresh cycle, waited for.
    void refresh()
    {
        JVDB::shared().refreshData();
        settle();
    }
    void advance(double seconds)
    {
        m_scheduler->advance(seconds, [] { settle(); });
    }

    VirtualScheduler &scheduler() { return *m_scheduler; }
    ScopedManualClock &clock() { return m_clock; }

private:
    ScopedManualClock m_clock;
    std::shared_ptr<VirtualScheduler> m_scheduler;
};

// A moment in the test's time zone (Europe/Berlin).
inline QDateTime localTime(int year, int month, int day, int hour = 0, int minute = 0,
                           int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace jv::test
