// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/WorkQueue.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QSemaphore>
#include <QSet>
#include <QThread>

namespace jv {

namespace {

// Every queue not yet destroyed, so the application's destructor can stop their workers.
QMutex &liveMutex()
{
    static QMutex mutex;
    return mutex;
}

QSet<WorkQueue *> &liveQueues()
{
    static QSet<WorkQueue *> queues;
    return queues;
}

void shutDownLiveQueues()
{
    QMutexLocker lock(&liveMutex());
    for (WorkQueue *queue : std::as_const(liveQueues()))
        queue->shutdown();
}

} // namespace

WorkQueue::WorkQueue(const QString &name)
    : m_name(name)
{
    m_thread = new QThread;
    m_thread->setObjectName(name);
    m_worker = new QObject;
    m_worker->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();

    QMutexLocker lock(&liveMutex());
    if (liveQueues().isEmpty())
        qAddPostRoutine(shutDownLiveQueues);
    liveQueues().insert(this);
}

WorkQueue::~WorkQueue()
{
    {
        QMutexLocker lock(&liveMutex());
        liveQueues().remove(this);
        if (liveQueues().isEmpty())
            qRemovePostRoutine(shutDownLiveQueues);
    }
    Q_ASSERT(!isCurrent());
    shutdown();
    delete m_thread;
}

bool WorkQueue::async(std::function<void()> job)
{
    if (!job)
        return false;
    QMutexLocker lock(&m_mutex);
    if (m_shutDown)
        return false;
    // Queued calls to one object run in the order they were posted.
    return QMetaObject::invokeMethod(m_worker, std::move(job), Qt::QueuedConnection);
}

void WorkQueue::waitForIdle()
{
    if (isCurrent())
        return;
    QSemaphore done;
    if (async([&done] { done.release(); }))
        done.acquire();
    else
        m_thread->wait(); // shutting down: idle once the queued jobs have run
}

void WorkQueue::shutdown()
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_shutDown) {
            m_shutDown = true;
            // Behind every accepted job, so the queue drains before the thread stops.
            QMetaObject::invokeMethod(
                m_worker, [thread = m_thread] { thread->quit(); }, Qt::QueuedConnection);
        }
    }
    // A job cannot wait for its own thread; whoever owns the queue joins it later.
    if (!isCurrent())
        m_thread->wait();
}

bool WorkQueue::isShutDown() const
{
    QMutexLocker lock(&m_mutex);
    return m_shutDown;
}

bool WorkQueue::isCurrent() const
{
    return QThread::currentThread() == m_thread;
}

} // namespace jv
