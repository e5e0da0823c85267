// SPDX-License-Identifier: GPL-3.0-or-later

#include "LocalNotificationServices.h"

#include "DueDateTimer.h"
#include "NotiManager.h"
#include "RegionMonitor.h"
#include "SoundPlayer.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreChangeRefresher.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/notices/FreedesktopNotices.h"
#include "platform/notices/LocalNotices.h"
#include "platform/notices/NoticeAnswers.h"
#include "platform/position/LocationManager.h"

#include <QGeoPositionInfoSource>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace jv {

LocalNotificationServices::LocalNotificationServices()
    : m_context(std::make_unique<QObject>())
{
    // Every publication of the item store (a fetch that ends without failure) and every
    // refresh request of the view state (an edit written) rebuilds the notices.
    const auto rebuild = [this] {
        scheduleNotifications(false);
        // The answers that started the program need the fetched tasks.
        manager().answerLaunchNotices();
    };
    QObject::connect(&JVDB::shared(), &JVDB::tasksPublished, m_context.get(), rebuild);
    QObject::connect(&JVData::shared().viewState(), &ViewState::itemsRefreshRequested,
                     m_context.get(), rebuild);
}

LocalNotificationServices::~LocalNotificationServices() = default;

void LocalNotificationServices::ensure()
{
    if (m_manager)
        return;
    m_delivery = std::make_unique<FreedesktopNotices>();
    m_notices = std::make_unique<LocalNotices>(Paths::appGroupFolder(), m_delivery.get());
    m_manager = std::make_unique<NotiManager>(*m_notices);
    QObject::connect(m_notices.get(), &LocalNotices::delivered, m_context.get(),
                     [this](const NoticeRequest &request) {
                         if (!request.sound.isEmpty()) {
                             if (!m_sounds)
                                 m_sounds = std::make_unique<SoundPlayer>();
                             m_sounds->soundEffectWithFileName(request.sound);
                         }
                     });
    // A click on a notice brings the program's windows forward; on a day notice the Today page
    // opens as well (`startNotifications`).
    const auto raiseWindows = [] {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && window->title() == QStringLiteral("Jorvane")) {
                window->raise();
                window->requestActivate();
            }
        }
    };
    QObject::connect(m_manager.get(), &NotiManager::windowsRequested, m_context.get(),
                     raiseWindows);
    QObject::connect(m_manager.get(), &NotiManager::todayPageRequested, m_context.get(), [this] {
        if (m_openTodayPage)
            m_openTodayPage();
    });

    m_regions = std::make_unique<RegionMonitor>(Paths::appGroupFolder());
    QObject::connect(m_manager.get(), &NotiManager::regionsChanged, m_regions.get(),
                     &RegionMonitor::setRegions);
    QObject::connect(m_regions.get(), &RegionMonitor::regionEntered, m_manager.get(),
                     &NotiManager::handleRegionEvent);
    QObject::connect(m_regions.get(), &RegionMonitor::regionExited, m_manager.get(),
                     &NotiManager::handleRegionEvent);
}

bool LocalNotificationServices::followPositions(bool on)
{
    if (!on) {
        if (m_location)
            m_location->stopUpdating();
        return false;
    }
    if (!m_location) {
        m_location = std::make_unique<LocationManager>();
        // A refusal arrives later than the start: the regions are rebuilt without it.
        QObject::connect(m_location.get(), &LocationManager::refused, m_context.get(),
                         [this] { m_manager->setRegionsUsable(false); });
    }
    QGeoPositionInfoSource *source = m_location->prepareManager();
    if (!source)
        return false;
    m_regions->setSource(source);
    return m_location->checkAvailability() == LocationManager::Availability::Available &&
           source->error() == QGeoPositionInfoSource::NoError;
}

NotiManager &LocalNotificationServices::manager()
{
    ensure();
    return *m_manager;
}

LocalNotices &LocalNotificationServices::notices()
{
    ensure();
    return *m_notices;
}

void LocalNotificationServices::scheduleNotifications(bool clearDelivered)
{
    m_clearOwed = m_clearOwed || clearDelivered;
    m_rebuildOwed = true;
    // The first request starts the wait and the later ones join it, so a stream of requests
    // still gets its rebuild.
    if (!m_rebuildTimer) {
        m_rebuildTimer = new QTimer(m_context.get());
        m_rebuildTimer->setSingleShot(true);
        m_rebuildTimer->setInterval(kRebuildWaitMs);
        QObject::connect(m_rebuildTimer, &QTimer::timeout, m_context.get(),
                         [this] { finishScheduling(); });
    }
    if (!m_rebuildTimer->isActive())
        m_rebuildTimer->start();
}

void LocalNotificationServices::finishScheduling()
{
    if (m_rebuildTimer)
        m_rebuildTimer->stop();
    if (!std::exchange(m_rebuildOwed, false))
        return;
    rebuild(std::exchange(m_clearOwed, false));
}

void LocalNotificationServices::rebuild(bool clearDelivered)
{
    ensure();
    const bool location = JVUser::shared().boolValue(SettingsKey::notificationsLocation);
    m_manager->setRegionsUsable(followPositions(location));
    m_manager->scheduleNotifications(clearDelivered);
}

void LocalNotificationServices::startNotifications(std::function<void()> openTodayPage)
{
    ensure();
    m_openTodayPage = std::move(openTodayPage);
    // Taken once: a second program started at the same moment finds none.
    m_manager->addLaunchAnswers(NoticeAnswers::take(Paths::appGroupFolder()));
}

void LocalNotificationServices::takeNoticeAnswers()
{
    ensure();
    m_manager->addLaunchAnswers(NoticeAnswers::take(Paths::appGroupFolder()));
    m_manager->answerLaunchNotices();
}

void LocalNotificationServices::startDueDateTimer(const QDateTime &date)
{
    if (!m_timer) {
        m_timer = std::make_unique<DueDateTimer>(
            [] {
                // Nothing in the store changed when a task falls due, only the clock moved on:
                // the fetch publishes all the same, so that the window draws the task overdue
                // and the lists and the badge count it.
                JVDB &store = JVDB::shared();
                store.requestForceRefresh();
                store.refreshData();
            },
            [] { return StoreChangeRefresher::shared().isSleeping(); });
    }
    // A task is overdue once its due time lies before now, counted in whole seconds: at the
    // due second itself it is not yet. The look comes a second after the moment, when the
    // lists count the task (a look at the moment itself would count it only at the next one).
    m_timer->start(date.addSecs(1));
}

void LocalNotificationServices::soundEffect(int effect)
{
    if (!m_sounds)
        m_sounds = std::make_unique<SoundPlayer>();
    m_sounds->soundEffect(effect);
}

} // namespace jv
