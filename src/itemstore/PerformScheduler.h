// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace jv {

// The delayed performs of the item store and of the calendar store bridge: the retry of a
// deferred refresh, the store-change window, the due-date check after a refresh. By default
// they run through DelayedPerform on the main thread; a test installs a scheduler that runs
// them on a virtual clock, so timings can be checked exactly.
class PerformScheduler
{
public:
    virtual ~PerformScheduler() = default;

    static PerformScheduler &shared();
    // Installs the scheduler for the whole process; nullptr restores the default one.
    static void install(std::shared_ptr<PerformScheduler> scheduler);

    // Runs `action` on the main thread after `seconds` unless cancelled first. An earlier
    // request with the same target and action name stays.
    virtual void perform(QObject *target, const QString &actionName, double seconds,
                         std::function<void()> action) = 0;
    // Removes every waiting request of the target with this action name.
    virtual void cancel(QObject *target, const QString &actionName) = 0;
};

class DefaultPerformScheduler : public PerformScheduler
{
public:
    void perform(QObject *target, const QString &actionName, double seconds,
                 std::function<void()> action) override;
    void cancel(QObject *target, const QString &actionName) override;
};

} // namespace jv
