// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include <atomic>

namespace jv {

// Keeps a list of named observers and calls their handlers on the thread the centre lives on.
// post() builds a notification and either delivers it at once or queues it to that thread, where
// deliver() copies the matching entries and calls them without the lock. Every removal passes
// through removeWhere(), which takes entries out under m_mutex and then sets their `removed` mark,
// so a delivery already under way skips them. The two `has` flags tell "none was given" from
// "given but gone", since a QPointer is null in both cases.
struct NotificationCenter::Observer
{
    ObserverId id = 0;
    QString name;
    QPointer<QObject> context;
    bool hasContext = false;
    QPointer<QObject> sender;
    bool hasSender = false;
    Handler handler;
    QMetaObject::Connection contextWatch;
    std::atomic<bool> removed = false;

    bool matches(const Notification &notification) const
    {
        if (removed || name != notification.name)
            return false;
        if (hasContext && !context)
            return false;
        // An observer of one sender hears nothing once that sender is gone.
        return !hasSender || (sender && sender == notification.sender);
    }
};

NotificationCenter::NotificationCenter(QObject *parent)
    : QObject(parent)
{}

NotificationCenter::~NotificationCenter()
{
    // Done here, while the list and the mutex still exist: the context connections would otherwise
    // last until the QObject base is destroyed, after the members.
    removeWhere([](const Observer &) { return true; });
}

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    // A static initialiser runs once, so the move is tried on the first call alone. With no
    // application object by then, the centre stays on the thread that made it.
    static const bool onMainThread = [] {
        // Deliveries belong on the main thread even when a worker asks first.
        if (QCoreApplication *app = QCoreApplication::instance();
            app && center.thread() != app->thread())
            center.moveToThread(app->thread());
        return true;
    }();
    Q_UNUSED(onMainThread);
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const QString &name,
                                                               QObject *context, Handler handler,
                                                               QObject *sender)
{
    // Ids count from 1, so 0 can stand for "not registered", and removing 0 matches nothing.
    if (!handler)
        return 0;
    auto observer = std::make_shared<Observer>();
    observer->name = name;
    observer->context = context;
    observer->hasContext = context != nullptr;
    observer->sender = sender;
    observer->hasSender = sender != nullptr;
    observer->handler = std::move(handler);

    QMutexLocker lock(&m_mutex);
    observer->id = m_nextId++;
    const ObserverId id = observer->id;
    // Connected under the lock: if the context dies on another thread now, its removal waits until
    // the entry is in the list. The lambda goes by id because QPointers to the context are already
    // null when destroyed() is emitted.
    if (context) {
        observer->contextWatch = connect(
            context, &QObject::destroyed, this, [this, id] { removeObserver(id); },
            Qt::DirectConnection);
    }
    m_observers.push_back(std::move(observer));
    return id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    removeWhere([id](const Observer &o) { return o.id == id; });
}

void NotificationCenter::removeObservers(QObject *context)
{
    // A null context would otherwise match the observers added without one.
    if (context)
        removeWhere([context](const Observer &o) { return o.context == context; });
}

void NotificationCenter::removeObservers(QObject *context, const QString &name)
{
    if (context) {
        removeWhere(
            [context, &name](const Observer &o) { return o.context == context && o.name == name; });
    }
}

void NotificationCenter::removeWhere(const std::function<bool(const Observer &)> &match)
{
    ObserverList removed;
    {
        QMutexLocker lock(&m_mutex);
        // Compacts in place and keeps the order of adding: with A, B, C and B matching, C moves
        // into the second slot and the last slot is erased.
        auto keep = m_observers.begin();
        for (auto &observer : m_observers) {
            if (match(*observer))
                removed.push_back(std::move(observer));
            else
                *keep++ = std::move(observer);
        }
        m_observers.erase(keep, m_observers.end());
    }
    // Outside the lock, as are the handlers' destructors when `removed` goes: what a handler
    // captured may call the centre again, and m_mutex is not recursive.
    for (const auto &observer : removed) {
        observer->removed = true;
        disconnect(observer->contextWatch);
    }
}

int NotificationCenter::observerCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_observers.size());
}

void NotificationCenter::post(const QString &name, QObject *sender, const QVariantMap &userInfo)
{
    Notification notification{name, sender, userInfo};
    if (QThread::currentThread() == thread()) {
        deliver(notification);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, notification = std::move(notification)] { deliver(notification); },
        Qt::QueuedConnection);
}

void NotificationCenter::deliver(const Notification &notification)
{
    // Observers may add, remove or post while being called: work on a snapshot and look at
    // each observer's removal mark just before calling it.
    ObserverList matching;
    {
        QMutexLocker lock(&m_mutex);
        for (const auto &observer : m_observers) {
            // Only the name is compared here; matches() checks the rest right before the call. The
            // copied shared pointers keep a handler alive even if it removes itself while running.
            if (observer->name == notification.name)
                matching.push_back(observer);
        }
    }
    for (const auto &observer : matching) {
        if (observer->matches(notification))
            observer->handler(notification);
    }
}

} // namespace jv
