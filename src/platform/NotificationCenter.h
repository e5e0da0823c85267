// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Named notifications ("RefreshListsNotification", ...) with a user-info map, delivered on
// the main thread.

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace jv {

struct Notification
{
    QString name;
    // The posting object, or null when none was given or it is gone by delivery.
    QPointer<QObject> sender;
    QVariantMap userInfo;
};

// Observers are called on the centre's thread (the main thread). A post on that thread calls
// the matching observers at once, in the order they were added; a post from any other thread
// is delivered there later, in the order of posting. An observer added while a post is being
// delivered does not receive that post; one removed meanwhile is not called any more.
class NotificationCenter : public QObject
{
    Q_OBJECT

public:
    using ObserverId = quint64;
    using Handler = std::function<void(const Notification &)>;

    explicit NotificationCenter(QObject *parent = nullptr);
    ~NotificationCenter() override;

    // The process-wide centre.
    static NotificationCenter &defaultCenter();

    // Calls `handler` for every notification named `name`; with a sender, only for posts by
    // that object. The observer goes away with `context` (which should live on the centre's
    // thread); without a context it stays until removed.
    ObserverId addObserver(const QString &name, QObject *context, Handler handler,
                           QObject *sender = nullptr);

    void removeObserver(ObserverId id);
    // Every observer of the context, or only those for `name`.
    void removeObservers(QObject *context);
    void removeObservers(QObject *context, const QString &name);

    // Callable from any thread.
    void post(const QString &name, QObject *sender = nullptr, const QVariantMap &userInfo = {});

    int observerCount() const;

private:
    struct Observer;
    using ObserverList = std::vector<std::shared_ptr<Observer>>;

    void deliver(const Notification &notification);
    void removeWhere(const std::function<bool(const Observer &)> &match);

    mutable QMutex m_mutex;
    ObserverList m_observers;
    ObserverId m_nextId = 1;
};

} // namespace jv
