// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QUrl>

#include <memory>

namespace jv {

// What the launch and the coordinator ask of the subsystems built after this one: the
// desktop's share entry, the local notifications, the settings sync and its cloud trigger, and
// the URL scheme. Each is filled in by the subsystem that provides it; until then the default
// does nothing and says so once in the log.
class LaunchNeighbours
{
public:
    virtual ~LaunchNeighbours() = default;

    static LaunchNeighbours &shared();
    // Installs the neighbours for the whole process; nullptr restores the defaults.
    static void install(std::shared_ptr<LaunchNeighbours> neighbours);

    // Offers "new task from the selection" to the desktop.
    virtual void installServicesProvider();
    // Lets the local notifications run, asking for permission where the desktop has one.
    virtual void startNotifications();
    // Reconciles the attachment folders with the sync folder.
    virtual void syncAttachments();
    // Starts the trigger that tells the user's other computers to fetch.
    virtual void startCloudTrigger();
    // Answers a "jorvane3" URL.
    virtual void openUrl(const QUrl &url);
};

// The application's neighbours: what this program already has on this desktop. The share
// entry is the desktop file's "New Task from Selection" (`jorvane --add-selection`, and
// `jorvane --add-text TEXT`), which a second start hands to the running one, so nothing is
// registered at launch; URLs go to the open requests; the local notifications are the
// notification services of the composition root. The settings sync and its cloud trigger come
// from `installSyncNeighbours()`, which installs a subclass over this one.
class ApplicationLaunchNeighbours : public LaunchNeighbours
{
public:
    void installServicesProvider() override;
    void startNotifications() override;
    void openUrl(const QUrl &url) override;
};

} // namespace jv
