// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Timing on the main thread: delayed performs keyed by (target, action, object), the
// cancel-and-reschedule form `Debouncer`, and the main queue.

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>

namespace jv {

// The main queue: the thread of the application object.
class MainQueue
{
public:
    // Runs `fn` on the main thread, never synchronously, in the order of submission (callable
    // from any thread). Dropped when no application object exists or it is going away.
    static void async(std::function<void()> fn);
    // Runs `fn` on the main thread once `seconds` have passed (callable from any thread).
    static void after(double seconds, std::function<void()> fn);

    static bool isMainThread();
};

// A registry of single-shot requests on the main thread. A request is keyed by its target,
// an action name and an object; scheduling never replaces an earlier request with the same
// key (both run), and only an explicit cancellation removes one. Requests of a destroyed
// target never run. Callable from any thread; calls from other threads take effect on the
// main thread in the order they were made.
class DelayedPerform
{
public:
    // Runs `action` on the main thread after `seconds` (0 means the next pass of the event
    // loop) unless cancelled first. The object is part of the key only: capture what the
    // action needs.
    static void perform(QObject *target, const QString &actionName, const QVariant &object,
                        double seconds, std::function<void()> action);

    // Removes every waiting request whose target, action name and object equal these; an
    // invalid (null) object matches only requests made without an object.
    static void cancel(QObject *target, const QString &actionName, const QVariant &object = {});
    // Removes every waiting request of the target.
    static void cancelAll(QObject *target);

    // The number of waiting requests with this key (main thread).
    static int pendingCount(QObject *target, const QString &actionName,
                            const QVariant &object = {});
};

// The cancel-and-reschedule form: one member timer that every call of schedule() restarts,
// so the action runs once, `seconds` after the last request. Main thread (its own thread).
class Debouncer : public QObject
{
    Q_OBJECT

public:
    Debouncer(double seconds, std::function<void()> action, QObject *parent = nullptr);

    // Cancels a waiting run and schedules one after the default delay.
    void schedule();
    // Cancels a waiting run and schedules one after `seconds`.
    void schedule(double seconds);
    void cancel();
    bool isScheduled() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
    double m_seconds;
    std::function<void()> m_action;
};

} // namespace jv
