// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NoticeTexts.h"
#include "RegionIdentifiers.h"
#include "model/JVItem.h"
#include "platform/notices/NoticeRequest.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace jv {

class JVFormatter;

// The settings that choose which tasks notify.
struct NotificationSettings
{
    bool notifications = true;
    bool location = false;
    QString smartList; // "notificationsListsSmart"
    QStringList lists; // "notificationsLists"
    bool listsExclude = false;
    AutoSnoozeSettings autoSnooze;

    static NotificationSettings read();
};

// The tasks that may notify, in order: those of the smart list when one is chosen (the caller
// passes its tasks, none when it is unknown), else the store's tasks, limited to or by the
// chosen lists. Completed tasks and future copies of repeating tasks never notify.
QList<JVItem> noticeCandidates(const NotificationSettings &settings, const ItemArray &tasks,
                               const std::optional<QList<JVItem>> &smartListTasks);

// Everything one rebuild schedules, in the order it hands the tasks over.
struct NotificationPlan
{
    struct Step
    {
        bool region = false; // a location task's region, else a time notice
        QString taskIdentifier;
    };

    QList<NoticeRequest> requests; // in the order they are added
    QList<MonitoredRegion> regions;
    QList<Step> handOver;
    int noticeCount = 0; // task notices counted against the limit of 62
};

// What the rebuild needs besides the candidates.
struct NotificationPlanInput
{
    NotificationSettings settings;
    QDateTime now;
    std::optional<QDateTime> today;
    std::function<bool(const QString &listIdentifier)> isExchangeList;
    QString soundFileName;
    bool regionsUsable = false; // location allowed, on and able to watch regions
    const JVFormatter *formatter = nullptr;
};

// The rebuild: up to seven time and location candidates are handed over in collection order
// (time notices first); with more, the first five location tasks come first, then the time
// notices by alert time, then the other location tasks. A time task is handed over while its
// alert lies ahead or its auto-snooze window is open; within 31 days and 6 hours it counts
// toward the limit of 62 and gets a one-off notice when its alert lies ahead, followed by the
// notices of its next occurrences. At most 20 regions are watched.
NotificationPlan planNotifications(const QList<JVItem> &candidates,
                                   const NotificationPlanInput &input);

} // namespace jv
