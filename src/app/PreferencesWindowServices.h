// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "preferences/PreferencesServices.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace jv {

class SoundPlayer;

// The preference panes' services in the application: the launcher badge, the local notices,
// the sound preview and the global hot keys.
class PreferencesWindowServices : public PreferencesServices
{
public:
    PreferencesWindowServices();
    ~PreferencesWindowServices() override;

    // Installs them once for the process.
    static void installOnce();
    // Opens the preferences window, or raises the open one.
    static QWidget *openWindow();

    void clearBadge() override;
    void recountBadge() override;
    void scheduleNotifications(bool clearDelivered) override;
    void removeScheduledNotifications(bool clearDelivered) override;
    void stopMonitoringRegions() override;
    bool locationServicesAvailable() override;
    void removeTodayNotices() override;
    int playSound(const QString &name) override;
    void stopSound(int id) override;
    bool registerHotKey(int hotKey) override;

private:
    std::unique_ptr<SoundPlayer> m_sounds;
};

} // namespace jv
