// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>

#include <functional>

#include <memory>

namespace jv {

// What the item store asks of the local notifications and the sound effects. The notifications
// subsystem installs its own implementation; until then the default one does nothing.
class NotificationServices
{
public:
    virtual ~NotificationServices() = default;

    static NotificationServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<NotificationServices> services);

    // Rebuilds every local notification from the item store's tasks; `clearDelivered` also
    // removes the notifications already shown. The rebuild may wait a moment, so that the
    // requests made in that moment give one rebuild.
    virtual void scheduleNotifications(bool clearDelivered) = 0;
    // Makes a rebuild that was asked for and has not run yet, at once (the program is ending).
    virtual void finishScheduling() {}
    // Arms the timer that refreshes the item store at `date`.
    virtual void startDueDateTimer(const QDateTime &date) = 0;
    // Plays sound effect `effect` (0 "Notify" .. 9 "Hide").
    virtual void soundEffect(int effect) = 0;
    // Lets the local notices run at launch: their answers are handled from now on, and the
    // answers given while the program did not run are handled once after the first fetch. A
    // click on a day notice calls `openTodayPage`.
    virtual void startNotifications(std::function<void()> openTodayPage) { (void)openTodayPage; }
    // Takes the answers the notifier kept while this program runs (it showed those notices,
    // so only it heard the answers) and handles them like the launch's: now, or an answer
    // about a task after a fetch that holds tasks.
    virtual void takeNoticeAnswers() {}
};

class DefaultNotificationServices : public NotificationServices
{
public:
    void scheduleNotifications(bool) override {}
    void startDueDateTimer(const QDateTime &) override {}
    void soundEffect(int) override {}
};

} // namespace jv
