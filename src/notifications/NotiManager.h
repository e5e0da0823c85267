// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "RegionIdentifiers.h"
#include "platform/notices/NoticeAnswers.h"
#include "platform/notices/NoticeRequest.h"

#include <QObject>

namespace jv {

class JVItem;
class LocalNotices;

// Keeps the local notices in step with the item store's tasks and answers them. Every rebuild
// clears the pending notices and the regions and schedules them again from the current tasks:
// the task notices (at most 62, earliest first), the next occurrences of daily and weekly
// tasks, the regions of location alarms (at most 20) and the Today page's day notices.
// Completing and snoozing from a notice go through the edit transactions.
//
// Main thread only.
class NotiManager : public QObject
{
    Q_OBJECT

public:
    explicit NotiManager(LocalNotices &notices, QObject *parent = nullptr);

    // The rebuild; `clearDelivered` also takes away every notice already shown (otherwise only
    // those that no longer speak of a current task).
    void scheduleNotifications(bool clearDelivered);
    void removeScheduledNotifications(bool clearDelivered);
    // Schedules or removes "jorvane.today.start" and "jorvane.today.end" from the settings.
    void scheduleTodayNotifications();
    // The buttons of "taskCategory" from the snooze settings.
    void registerCategories();

    // The user answered a notice ("default" for a click on it).
    void handleResponse(const NoticeRequest &request, const QString &actionIdentifier);
    // Keeps the answers given while the program did not run (the launch notices) until
    // `answerLaunchNotices` (after each fetch), which handles each of them once: an answer
    // about a task after the first fetch that holds tasks, any other at once.
    void setLaunchAnswers(const QList<NoticeAnswer> &answers) { m_launchAnswers = answers; }
    // Adds answers the notifier kept while the program ran; handled the same way.
    void addLaunchAnswers(const QList<NoticeAnswer> &answers) { m_launchAnswers += answers; }
    void answerLaunchNotices();
    // The user crossed the region of a location alarm: the task's notice now.
    void handleRegionEvent(const QString &regionIdentifier);

    int currentNotificationsCount() const { return m_noticeCount; }
    const QList<MonitoredRegion> &monitoredRegions() const { return m_regions; }
    // Whether regions can be watched (the location service is usable); set by the region
    // monitor.
    void setRegionsUsable(bool usable) { m_regionsUsable = usable; }

signals:
    // The regions to watch changed (empty: watch none).
    void regionsChanged(const QList<jv::MonitoredRegion> &regions);
    // A notice was clicked: bring the main window forward.
    void windowsRequested();
    // A day notice was clicked: open the Today page.
    void todayPageRequested();

private:
    std::optional<JVItem> taskForIdentifier(const QString &identifier) const;
    void removeScheduled(bool clearDelivered, bool clearRegions);
    void complete(const JVItem &task);
    void snooze(const JVItem &task, const QString &actionIdentifier);

    LocalNotices &m_notices;
    int m_noticeCount = 0;
    bool m_regionsUsable = false;
    QList<MonitoredRegion> m_regions;
    QList<NoticeAnswer> m_launchAnswers;
};

} // namespace jv
