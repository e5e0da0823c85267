// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DelayedPerform.h"

#include "platform/PlatformLogging.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>

#include <climits>
#include <cmath>
#include <map>

namespace jv {

namespace {

// Runs closures on the application object's thread, at once, queued or after a delay, and keeps
// cancellable delayed requests there. Calls from other threads are posted to the main event loop
// first, so the registry's two containers are touched on one thread and need no lock. A delayed
// request becomes one timer of the registry: its timer id leads back to the stored action, while
// target, name and object serve to find it for cancelling and counting. The debouncer stands apart
// from the registry and restarts a timer of its own. Both kinds of delay go through the same
// conversion from seconds to milliseconds.
int delayMilliseconds(double seconds)
{
    if (!(seconds > 0)) // also NaN
        return 0;
    const double ms = std::round(seconds * 1000.0);
    // The limit is tested before the cast, because casting a double beyond the range of int is
    // undefined. 0.25 s gives 250, 0.0004 s rounds to 0, and 1e9 s is held at INT_MAX.
    return ms >= double(INT_MAX) ? INT_MAX : int(ms);
}

// Lives on the main thread as a child of the application object. Each request is one timer of
// this object, so requests with equal delays run in the order they were made.
class PerformRegistry final : public QObject
{
public:
    using QObject::QObject;

    static PerformRegistry *instance()
    {
        // The QPointer clears itself when the application object deletes its children, so a later
        // application object gets a new registry instead of a dangling pointer. Without an
        // application the result is null, which callers have to test.
        static QPointer<PerformRegistry> registry;
        if (!registry && QCoreApplication::instance())
            registry = new PerformRegistry(QCoreApplication::instance());
        return registry;
    }

    void add(QObject *target, const QString &actionName, const QVariant &object, double seconds,
             std::function<void()> action)
    {
        const int id = startTimer(delayMilliseconds(seconds), Qt::PreciseTimer);
        if (id == 0) {
            qCWarning(lcPlatform) << "DelayedPerform: no timer for" << actionName;
            return;
        }
        // The target goes in twice: as a guarded pointer to test before running, and as a plain
        // address for matching.
        m_requests.emplace(id, Request{target, target, actionName, object, std::move(action)});
        watch(target);
    }

    // With anyKey set, the name and object are ignored and every request of the target goes.
    void cancel(QObject *target, const QString &actionName, const QVariant &object, bool anyKey)
    {
        for (auto it = m_requests.begin(); it != m_requests.end();) {
            const Request &r = it->second;
            if (r.key == target && (anyKey || (r.actionName == actionName && r.object == object))) {
                killTimer(it->first);
                it = m_requests.erase(it);
            } else {
                ++it;
            }
        }
        unwatchIfIdle(target);
    }

    int count(QObject *target, const QString &actionName, const QVariant &object) const
    {
        int n = 0;
        for (const auto &[id, r] : m_requests)
            n += (r.key == target && r.actionName == actionName && r.object == object) ? 1 : 0;
        return n;
    }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        const auto it = m_requests.find(event->timerId());
        if (it == m_requests.end())
            return;
        // QObject timers repeat until killed, so this one is stopped on its first event.
        killTimer(it->first);
        // The request is moved out and erased before its action runs, so the action may itself
        // schedule, cancel or count requests without meeting this one or invalidating an iterator
        // in use here.
        Request request = std::move(it->second);
        m_requests.erase(it);
        unwatchIfIdle(request.key);
        if (request.target)
            request.action();
    }

private:
    struct Request
    {
        QPointer<QObject> target;
        QObject *key; // identity only; never dereferenced
        QString actionName;
        QVariant object;
        std::function<void()> action;
    };

    // One connection serves all requests of a target. Dropping them on destruction also keeps a
    // new object at the same address from matching old entries.
    void watch(QObject *target)
    {
        if (m_watched.contains(target))
            return;
        m_watched.insert(target, connect(target, &QObject::destroyed, this,
                                         [this, target] { cancel(target, {}, {}, true); }));
    }

    // Called after requests were removed; the connection stays as long as one request of the
    // target is still waiting.
    void unwatchIfIdle(QObject *target)
    {
        for (const auto &[id, r] : m_requests) {
            if (r.key == target)
                return;
        }
        if (const auto it = m_watched.constFind(target); it != m_watched.cend()) {
            disconnect(*it);
            m_watched.erase(it);
        }
    }

    std::map<int, Request> m_requests; // by timer id
    QHash<QObject *, QMetaObject::Connection> m_watched;
};

// Runs `fn` now when on the main thread, else queues it there (keeping the caller's order).
void onMainThread(std::function<void()> fn)
{
    if (MainQueue::isMainThread())
        fn();
    else
        MainQueue::async(std::move(fn));
}

} // namespace

// MainQueue

void MainQueue::async(std::function<void()> fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !fn)
        return;
    // Queued calls to one receiver are delivered in the order they were posted.
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void MainQueue::after(double seconds, std::function<void()> fn)
{
    if (!fn)
        return;
    const int ms = delayMilliseconds(seconds);
    // From another thread the delay starts when the main thread takes up this closure, not at the
    // call.
    onMainThread([ms, fn = std::move(fn)] {
        if (QCoreApplication *app = QCoreApplication::instance())
            QTimer::singleShot(ms, Qt::PreciseTimer, app, fn);
    });
}

bool MainQueue::isMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Also false without an application object; perform() then goes on to async(), which drops the
    // request.
    return app && QThread::currentThread() == app->thread();
}

// DelayedPerform

void DelayedPerform::perform(QObject *target, const QString &actionName, const QVariant &object,
                             double seconds, std::function<void()> action)
{
    if (!target || !action) {
        qCWarning(lcPlatform) << "DelayedPerform: request without target or action:" << actionName;
        return;
    }
    if (MainQueue::isMainThread()) {
        if (PerformRegistry *registry = PerformRegistry::instance())
            registry->add(target, actionName, object, seconds, std::move(action));
        return;
    }
    // From another thread the target may die before the main thread sees the request.
    MainQueue::async([guard = QPointer<QObject>(target), actionName, object, seconds,
                      action = std::move(action)]() mutable {
        if (guard)
            perform(guard, actionName, object, seconds, std::move(action));
    });
}

void DelayedPerform::cancel(QObject *target, const QString &actionName, const QVariant &object)
{
    if (!target)
        return;
    // The address is only compared, never dereferenced. Queued from another thread, the
    // cancellation still comes after the requests that thread made before it.
    onMainThread([target, actionName, object] {
        if (PerformRegistry *registry = PerformRegistry::instance())
            registry->cancel(target, actionName, object, false);
    });
}

void DelayedPerform::cancelAll(QObject *target)
{
    if (!target)
        return;
    onMainThread([target] {
        if (PerformRegistry *registry = PerformRegistry::instance())
            registry->cancel(target, {}, {}, true);
    });
}

int DelayedPerform::pendingCount(QObject *target, const QString &actionName, const QVariant &object)
{
    // The registry is not locked, so other threads get 0 instead of reading it.
    if (!MainQueue::isMainThread())
        return 0;
    const PerformRegistry *registry = PerformRegistry::instance();
    return registry ? registry->count(target, actionName, object) : 0;
}

// Debouncer

Debouncer::Debouncer(double seconds, std::function<void()> action, QObject *parent)
    : QObject(parent)
    , m_seconds(seconds)
    , m_action(std::move(action))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_action)
            m_action();
    });
}

void Debouncer::schedule()
{
    schedule(m_seconds);
}

void Debouncer::schedule(double seconds)
{
    // Starting a running QTimer restarts it: with a delay of 0.3 s, calls at 0 s and 0.2 s give
    // one run at about 0.5 s.
    m_timer.start(delayMilliseconds(seconds));
}

void Debouncer::cancel()
{
    m_timer.stop();
}

} // namespace jv
