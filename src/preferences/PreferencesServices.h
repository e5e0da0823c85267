// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>

namespace jv {

// What the preference panes ask of the parts of the application above them: the launcher
// badge, the local notices, the sound preview and the global hot keys. The application installs
// its own with the preferences window; until then nothing happens, as in the tests.
class PreferencesServices
{
public:
    virtual ~PreferencesServices() = default;

    static PreferencesServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<PreferencesServices> services);

    // --- the launcher badge
    // Hides the badge at once (the badge was switched off).
    virtual void clearBadge() = 0;
    // Counts the badge again from "v3AppIconBadge".
    virtual void recountBadge() = 0;

    // --- the local notices
    // Rebuilds them; `clearDelivered` also takes away those already shown.
    virtual void scheduleNotifications(bool clearDelivered) = 0;
    virtual void removeScheduledNotifications(bool clearDelivered) = 0;
    virtual void stopMonitoringRegions() = 0;
    // Whether positions can be had for location alarms.
    virtual bool locationServicesAvailable() = 0;
    // Takes away the Today page's pending and delivered day notices.
    virtual void removeTodayNotices() = 0;
    // Plays a bundled sound by name; the id stops it (0: nothing plays).
    virtual int playSound(const QString &name) = 0;
    virtual void stopSound(int id) = 0;

    // --- the global hot keys (1 "Bring App to Front", 2 "Add New Task")
    // Grabs the stored combination again; false when one is stored and the desktop refused it.
    virtual bool registerHotKey(int hotKey) = 0;
};

class DefaultPreferencesServices : public PreferencesServices
{
public:
    void clearBadge() override {}
    void recountBadge() override {}
    void scheduleNotifications(bool) override {}
    void removeScheduledNotifications(bool) override {}
    void stopMonitoringRegions() override {}
    bool locationServicesAvailable() override { return false; }
    void removeTodayNotices() override {}
    int playSound(const QString &) override { return 0; }
    void stopSound(int) override {}
    bool registerHotKey(int) override { return true; }
};

} // namespace jv
