// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/NotificationServices.h"

#include <QObject>

#include <memory>

class QTimer;

namespace jv {

class DueDateTimer;
class LocationManager;
class LocalNotices;
class NoticeDelivery;
class NotiManager;
class RegionMonitor;
class SoundPlayer;

// The notifications subsystem as the item store reaches it: the rebuild after each fetch, the
// due-date timer and the sounds. The notices are kept in the app-group folder and shown through
// the desktop's notification server. Everything is made on first use, on the main thread.
class LocalNotificationServices : public NotificationServices
{
public:
    LocalNotificationServices();
    ~LocalNotificationServices() override;

    // The rebuild runs `kRebuildWaitMs` after the first request, once for every request made
    // in that time: the end of a fetch asks twice (its notice, then the end of the refresh),
    // and the window that shows the fetch paints first.
    static constexpr int kRebuildWaitMs = 200;
    void scheduleNotifications(bool clearDelivered) override;
    void finishScheduling() override;
    void startDueDateTimer(const QDateTime &date) override;
    void soundEffect(int effect) override;
    void startNotifications(std::function<void()> openTodayPage) override;
    void takeNoticeAnswers() override;

    NotiManager &manager();
    LocalNotices &notices();

private:
    void ensure();
    void rebuild(bool clearDelivered);
    // The continuous position source of the region monitor (`LocationManager`), started while
    // location alarms are on; false when the desktop offers no positions or refuses them (the
    // user is told once).
    bool followPositions(bool on);

    std::unique_ptr<QObject> m_context;          // observers of the named notifications
    std::unique_ptr<LocationManager> m_location; // outlives the region monitor that follows it
    std::unique_ptr<NoticeDelivery> m_delivery;
    std::unique_ptr<LocalNotices> m_notices;
    std::unique_ptr<NotiManager> m_manager;
    std::unique_ptr<RegionMonitor> m_regions;
    std::unique_ptr<DueDateTimer> m_timer;
    std::unique_ptr<SoundPlayer> m_sounds;
    std::function<void()> m_openTodayPage;
    QTimer *m_rebuildTimer = nullptr; // owned by m_context
    bool m_rebuildOwed = false;
    bool m_clearOwed = false;
};

} // namespace jv
