// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DayChangeTimer.h"

#include <QObject>
#include <QStringList>

#include <utility>

namespace jv {

struct Notification;

// `JVMain`, the coordinator of the application: the start-up work after the launch, the day
// change, the launcher badge and the check of the first upcoming due date. Its delayed
// requests run through the item store's `PerformScheduler`. Main thread.
class JVMain : public QObject
{
    Q_OBJECT

public:
    static JVMain &shared();
    // Destroys the instance; the next use makes a fresh one (tests).
    static void reset();

    // Once per process: follows the day change, asks the settings sync for the attachments,
    // fetches, and starts the cloud trigger when "CloudTriggerOn" is on.
    void startup();

    // --- the day change
    // The platform's notice; several within 0.1 s make one day change.
    void todayDateChanged();
    void todayDateChangedAction();
    // Today moves to the new day everywhere, the views are told and the store fetches; the
    // notifications are rebuilt 3.0 s after the next publication of the item store or refresh
    // request of the view state, whichever comes first.
    void applyDayChange();
    void todayDateChangeSyncFinished();
    void refreshNotificationsAfterMoment();
    // The timer that notices the day change (wake and activation call its `check()`).
    DayChangeTimer &dayChangeTimer() { return m_dayChangeTimer; }

    // --- the launcher badge
    void setupAppIconBadge();
    void setupAppIconBadgeAction();
    void calculateBadgeForceFinish();
    void applyAppIconBadge(int count, const QStringList &identifiers);
    bool isCalculatingAppIconBadgeCount() const { return m_isCalculatingAppIconBadgeCount > 0; }

    // A stored first upcoming due date that has passed is removed and the store fetches.
    void checkFirstUpcomingDate();
    // The clipboard's text as trimmed, non-empty lines; false when it holds no text.
    static std::pair<bool, QStringList> pasteboardLines();

private:
    JVMain();

    DayChangeTimer m_dayChangeTimer;
    // The day changes' waits for the next publication; the first that comes ends them all.
    QList<QMetaObject::Connection> m_dayChangeWaits;
    int m_isCalculatingAppIconBadgeCount = 0;
};

} // namespace jv
