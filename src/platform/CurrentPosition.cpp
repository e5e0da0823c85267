// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/CurrentPosition.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <mutex>

namespace jv {

namespace {

// Holds the process's position source behind a mutex, with a fallback source that answers by
// posting a failure. An empty slot is filled by shared(), so install(nullptr) takes effect at the
// next shared() call.
struct Slot
{
    std::mutex mutex;
    std::shared_ptr<CurrentPosition> current;
    std::shared_ptr<CurrentPosition> previous;
};

Slot &slot()
{
    static Slot instance;
    return instance;
}

} // namespace

CurrentPosition &CurrentPosition::shared()
{
    Slot &s = slot();
    std::lock_guard lock(s.mutex);
    if (!s.current)
        s.current = std::make_shared<NoCurrentPosition>();
    return *s.current;
}

void CurrentPosition::install(std::shared_ptr<CurrentPosition> source)
{
    Slot &s = slot();
    std::lock_guard lock(s.mutex);
    // Keeps the replaced source through one more install, for references shared() gave out: after
    // A, B and C are installed in turn, previous holds B and A is released.
    if (s.current)
        s.previous = s.current;
    s.current = std::move(source);
}

void NoCurrentPosition::request(QObject *context, Answer answer)
{
    QObject *receiver = context ? context : QCoreApplication::instance();
    // Queued, so the answer runs from the event loop after request() has returned, and Qt drops it
    // if the receiver is destroyed first.
    QMetaObject::invokeMethod(
        receiver,
        [answer = std::move(answer)] {
            Fix fix;
            fix.failure = QCoreApplication::translate("Jorvane", "Location is not available.");
            answer(fix);
        },
        Qt::QueuedConnection);
}

} // namespace jv
