// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>

#include <memory>

namespace jv {

// The one source of "now". Nothing in the system reads the wall clock directly, so tests can
// set the time and every subsystem agrees on it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // The process-wide clock; the system clock unless a test installed another.
    static Clock &instance();
    // Installs a clock for the whole process (nullptr restores the system clock).
    static void install(std::shared_ptr<Clock> clock);

    // Shorthands on the installed clock.
    static QDateTime currentDateTime() { return instance().now(); }
    static QDate today() { return instance().now().toLocalTime().date(); }
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still until told otherwise.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(QDateTime start)
        : m_now(std::move(start))
    {}
    QDateTime now() const override { return m_now; }
    void set(QDateTime value) { m_now = std::move(value); }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};

// Installs a manual clock for the lifetime of the object (tests).
class ScopedManualClock
{
public:
    explicit ScopedManualClock(const QDateTime &start);
    ~ScopedManualClock();
    ScopedManualClock(const ScopedManualClock &) = delete;
    ScopedManualClock &operator=(const ScopedManualClock &) = delete;

    ManualClock &clock() { return *m_clock; }
    void set(const QDateTime &value) { m_clock->set(value); }
    void advance(qint64 seconds) { m_clock->advance(seconds); }

private:
    std::shared_ptr<ManualClock> m_clock;
};

} // namespace jv
