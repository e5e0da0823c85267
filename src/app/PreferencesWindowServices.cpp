// SPDX-License-Identifier: GPL-3.0-or-later

#include "PreferencesWindowServices.h"

#include "HotKeyCenter.h"
#include "HotKeyRegistry.h"
#include "JVMain.h"
#include "LauncherBadge.h"
#include "LinkOpener.h"
#include "WindowFactory.h"
#include "itemstore/NotificationServices.h"
#include "notifications/LocalNotificationServices.h"
#include "notifications/NotiManager.h"
#include "notifications/NoticeIdentifiers.h"
#include "notifications/SoundPlayer.h"
#include "platform/notices/LocalNotices.h"
#include "preferences/PrefQuickActionsPane.h"

#include <QGeoPositionInfoSource>

namespace jv {

namespace {

// Gives null when the installed service is of another kind; callers must check before using the
// manager or the notices.
LocalNotificationServices *localNotices()
{
    return dynamic_cast<LocalNotificationServices *>(&NotificationServices::shared());
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares
// SoundPlayer, and destroying the unique_ptr needs the complete type.
PreferencesWindowServices::PreferencesWindowServices() = default;
PreferencesWindowServices::~PreferencesWindowServices() = default;

void PreferencesWindowServices::installOnce()
{
    // The initializer of a static local runs once, even with several callers at the same time, so
    // later calls change nothing.
    static const bool installed = [] {
        PreferencesServices::install(std::make_shared<PreferencesWindowServices>());
        // Share > E-mail of the Quick Actions tab writes a new mail through the link opener.
        PrefQuickActionsPane::mailOpener() = [](const QUrl &url) { return LinkOpener::open(url); };
        return true;
    }();
    (void)installed;
}

QWidget *PreferencesWindowServices::openWindow()
{
    // The QPointer turns null by itself when the window is deleted elsewhere, so no dangling
    // pointer is left between calls.
    static QPointer<QWidget> window;
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
        return window;
    }
    // Reached with no window or with a hidden one. The hidden one is dropped and a new one built;
    // deleting null does nothing.
    delete window.data();
    window = WindowFactory::make(WindowFactory::kPreferencesWindow);
    // The factory's result may be null, and the caller then gets null too.
    if (window)
        window->show();
    return window;
}

void PreferencesWindowServices::clearBadge()
{
    LauncherBadge::shared().setLabel(QString());
}

void PreferencesWindowServices::recountBadge()
{
    JVMain::shared().setupAppIconBadge();
}

void PreferencesWindowServices::scheduleNotifications(bool clearDelivered)
{
    NotificationServices::shared().scheduleNotifications(clearDelivered);
}

// Goes to the manager of the local service directly, and does nothing when another service is
// installed.
void PreferencesWindowServices::removeScheduledNotifications(bool clearDelivered)
{
    if (LocalNotificationServices *notices = localNotices())
        notices->manager().removeScheduledNotifications(clearDelivered);
}

void PreferencesWindowServices::stopMonitoringRegions()
{
    // The rebuild with "notificationsLocation" off stops the positions and watches no region.
    NotificationServices::shared().scheduleNotifications(false);
}

// Tells only whether Qt finds at least one position source; no source is started and no position
// asked for.
bool PreferencesWindowServices::locationServicesAvailable()
{
    return !QGeoPositionInfoSource::availableSources().isEmpty();
}

void PreferencesWindowServices::removeTodayNotices()
{
    LocalNotificationServices *notices = localNotices();
    if (!notices)
        return;
    const QStringList identifiers = {QString(NoticeIdentifiers::TodayStart),
                                     QString(NoticeIdentifiers::TodayEnd)};
    // A notice may still be waiting or already be on display, so both identifiers are removed from
    // both places.
    notices->notices().removePending(identifiers);
    notices->notices().removeDelivered(identifiers);
}

// The player is created with the first preview and kept for later ones. The returned id is what
// stopSound() takes.
int PreferencesWindowServices::playSound(const QString &name)
{
    if (!m_sounds)
        m_sounds = std::make_unique<SoundPlayer>();
    return m_sounds->soundEffectWithFileName(name);
}

void PreferencesWindowServices::stopSound(int id)
{
    // No player means that nothing was played yet, so there is nothing to stop.
    if (m_sounds)
        m_sounds->stopSound(id);
}

// False means a refusal worth showing: a key combination is set, the desktop can grab keys, and
// the registration still did not hold. With no combination set the result is true.
bool PreferencesWindowServices::registerHotKey(int hotKey)
{
    HotKeyRegistry &registry = HotKeyRegistry::shared();
    registry.clearKeyCombo(hotKey);
    // Hot key 1 brings the application forward; any other number is taken as the one that adds a
    // task.
    if (hotKey == 1)
        registry.registerAppActivationHotKey();
    else
        registry.registerAddTaskHotKey();
    // Where the desktop grabs no keys at all the refusal is expected and not shown.
    return !registry.keyCombo(hotKey) || !HotKeyCenter::isAvailable() ||
           registry.isRegistered(hotKey);
}

} // namespace jv
