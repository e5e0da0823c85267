// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QObject>

namespace jv {

// Posts the platform's day-change notice ("NSCalendarDayChangedNotification") once for each
// change of the local date. A timer aims at the next local midnight and is re-armed after each
// firing, and fires at least once a minute; `check()` compares the date with the one last seen,
// because a monotonic timer misses midnight across a suspend, a zone change moves it and the
// wall clock may jump. The application calls `check()` on
// wake, on activation and when the time zone changes. Timers run through the item store's
// `PerformScheduler`, so tests drive them on virtual time. Main thread.
class DayChangeTimer : public QObject
{
    Q_OBJECT

public:
    explicit DayChangeTimer(QObject *parent = nullptr);

    // Remembers today's date and arms the timer.
    void start();
    void stop();
    // Posts the notice when the date differs from the one last seen; then re-arms.
    void check();

    QDate knownDate() const { return m_date; }
    // The seconds from the clock's now to the next local midnight.
    static double secondsToNextMidnight();

private:
    void arm();

    QDate m_date;
    bool m_running = false;
};

} // namespace jv
