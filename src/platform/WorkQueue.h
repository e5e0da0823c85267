// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A serial work queue: one named worker thread that runs jobs one at a time in the order they
// were submitted, and hands results back to the main thread.

#include "platform/DelayedPerform.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <type_traits>

class QThread;

namespace jv {

class WorkQueue
{
public:
    // `name` becomes the worker thread's name ("JVDB.Work").
    explicit WorkQueue(const QString &name);
    // Shuts down (see shutdown()).
    ~WorkQueue();
    WorkQueue(const WorkQueue &) = delete;
    WorkQueue &operator=(const WorkQueue &) = delete;

    QString name() const { return m_name; }

    // Queues a job; false (and the job dropped) once the queue has shut down.
    bool async(std::function<void()> job);

    // Runs `job` on the worker, then `done` with its result on the main thread, unless
    // `context` is gone by then.
    template<typename Job, typename Done>
    bool async(Job job, QObject *context, Done done)
    {
        return async([job = std::move(job), guard = QPointer<QObject>(context),
                      done = std::move(done)]() mutable {
            if constexpr (std::is_void_v<std::invoke_result_t<Job &>>) {
                job();
                MainQueue::async([guard, done]() mutable {
                    if (guard)
                        done();
                });
            } else {
                auto result = job();
                MainQueue::async([guard, done, result = std::move(result)]() mutable {
                    if (guard)
                        done(std::move(result));
                });
            }
        });
    }

    // Blocks until every job submitted before has run. Does nothing on the worker itself.
    void waitForIdle();

    // Refuses further jobs, lets the queued ones run and stops the worker. Also done for every
    // live queue when the application object goes away, so no worker outlives it.
    void shutdown();

    bool isShutDown() const;
    // True when called from this queue's worker thread.
    bool isCurrent() const;

private:
    QString m_name;
    mutable QMutex m_mutex;
    bool m_shutDown = false;
    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr; // lives on the worker thread; jobs are queued calls to it
};

} // namespace jv
