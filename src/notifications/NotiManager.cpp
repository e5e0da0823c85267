// SPDX-License-Identifier: GPL-3.0-or-later

#include "NotiManager.h"

#include "DayNotices.h"
#include "NoticeCategory.h"
#include "NoticeIdentifiers.h"
#include "NoticeTexts.h"
#include "NotificationPlan.h"
#include "NotificationSounds.h"
#include "StaleNotices.h"
#include "actions/JVAction.h"
#include "itemstore/AppLifecycleServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/NotificationCenter.h"
#include "platform/notices/LocalNotices.h"

#include <QRandomGenerator>

#include <utility>

namespace jv {

namespace {

// Rebuilds the notices from the store's tasks and turns the answers to them back into edits or
// window requests. With notifications on, a rebuild removes what was scheduled, picks candidate
// tasks, lets `planNotifications` decide, adds the planned requests, publishes the regions and
// sets the day notices. An answer names its task by identifier and the task is looked up afresh,
// so one that has gone is not edited. Answers from the launch wait in `m_launchAnswers` and then
// take the same path as live ones.
const QString kCurrentViewStateKey = QStringLiteral("currentViewState");

// The published array itself: a rebuild reads every task, and a copy of ten thousand of them
// took longer than the rebuild.
const ItemArray &storeTasks()
{
    return JVDB::shared().tasksArray();
}

} // namespace

// The manager keeps a reference, not ownership: `notices` must outlive it.
NotiManager::NotiManager(LocalNotices &notices, QObject *parent)
    : QObject(parent)
    , m_notices(notices)
{
    connect(&m_notices, &LocalNotices::responded, this, &NotiManager::handleResponse);
}

void NotiManager::registerCategories()
{
    m_notices.setCategories({{QString(NoticeIdentifiers::TaskCategory), taskCategoryButtons()}});
}

void NotiManager::scheduleNotifications(bool clearDelivered)
{
    // Each rebuild follows a change of the tasks or of the day: the launcher badge counts anew.
    AppLifecycleServices::shared().setupAppIconBadge();
    const NotificationSettings settings = NotificationSettings::read();
    // Lives until the function returns, by either path, so the removals and additions below all
    // fall within one batch.
    const LocalNotices::Batch batch(m_notices);
    if (!settings.notifications) {
        scheduleTodayNotifications();
        return;
    }
    // The regions are replaced once, with the plan's: emptied on the way, the region monitor
    // would forget which side of each region the user is on, and miss the next arrival.
    removeScheduled(clearDelivered, false);
    // Registered anew here because the button titles carry the snooze lengths, which may have
    // changed in the settings since the last rebuild.
    registerCategories();

    // No value means that no smart list is set; an empty list means that one is set but holds no
    // tasks.
    std::optional<QList<JVItem>> smartTasks;
    if (!settings.smartList.isEmpty())
        smartTasks = JVDB::shared().tasksForListIdentifier(settings.smartList);
    const QList<JVItem> candidates = noticeCandidates(settings, storeTasks(), smartTasks);

    NotificationPlanInput input;
    input.settings = settings;
    input.now = Clock::currentDateTime();
    input.today = JVData::shared().today();
    input.isExchangeList = [](const QString &list) {
        return JVData::shared().isExchangeCalendar(list);
    };
    input.soundFileName = notificationSoundFileName();
    input.regionsUsable = m_regionsUsable;
    const NotificationPlan plan = planNotifications(candidates, input);
    // Covers the plan's notices; the day notices added at the end are not counted.
    m_noticeCount = plan.noticeCount;
    for (const NoticeRequest &request : plan.requests)
        m_notices.add(request);
    m_regions = plan.regions;
    emit regionsChanged(m_regions);
    // Has to follow the removal above, which empties the pending notices without sparing the day
    // notices.
    scheduleTodayNotifications();
}

void NotiManager::removeScheduledNotifications(bool clearDelivered)
{
    removeScheduled(clearDelivered, true);
}

void NotiManager::removeScheduled(bool clearDelivered, bool clearRegions)
{
    // Observers are told only when there were regions to drop; a rebuild passes false and
    // publishes its new set itself.
    if (clearRegions && !m_regions.isEmpty()) {
        m_regions.clear();
        emit regionsChanged(m_regions);
    }
    m_notices.removeAllPending();
    if (clearDelivered) {
        m_notices.removeAllDelivered();
        return;
    }
    // Notices already shown are kept unless stale. They are judged against the store's tasks by
    // identifier, user info and trigger, so just these three are handed on.
    QList<DeliveredNotice> delivered;
    for (const LocalNotices::Delivered &notice : m_notices.deliveredNotices())
        delivered.append(
            {notice.request.identifier, notice.request.userInfo, notice.request.trigger});
    const QStringList stale =
        staleDeliveredNotices(delivered, storeTasks(), Clock::currentDateTime());
    if (!stale.isEmpty())
        m_notices.removeDelivered(stale);
}

void NotiManager::scheduleTodayNotifications()
{
    const JVUser &user = JVUser::shared();
    // Brings one day notice in line with its setting. When `dayNoticeRequest` yields nothing, both
    // the shown and the waiting notice of that identifier are taken away, so a setting switched
    // off leaves neither behind.
    const auto schedule = [&](DayNotice which, SettingsKey key, QLatin1StringView identifier,
                              std::optional<int> state) {
        const std::optional<NoticeRequest> request = dayNoticeRequest(
            which, user.string(key), state, QRandomGenerator::global()->generate());
        if (request) {
            m_notices.add(*request);
        } else {
            m_notices.removeDelivered({QString(identifier)});
            m_notices.removePending({QString(identifier)});
        }
    };
    schedule(DayNotice::Start, SettingsKey::todayNotificationsStart, NoticeIdentifiers::TodayStart,
             std::nullopt);
    std::optional<int> state;
    const QVariant stored = JVData::shared().currentTodayData().value(kCurrentViewStateKey);
    // A missing or non-integer value must stay "no state": `toInt` alone would turn it into 0,
    // which could not be told from a stored 0.
    if (stored.typeId() == QMetaType::Int || stored.typeId() == QMetaType::LongLong)
        state = stored.toInt();
    schedule(DayNotice::End, SettingsKey::todayNotificationsEnd, NoticeIdentifiers::TodayEnd,
             state);
}

std::optional<JVItem> NotiManager::taskForIdentifier(const QString &identifier) const
{
    for (const JVItem &task : JVDB::shared().tasksArray()) {
        // Future occurrences are passed over, so an identifier does not resolve to one of them.
        // The result is a copy and stays valid when the store publishes a new array.
        if (task.identifier == identifier && !task.isFutureRecurring)
            return task;
    }
    return std::nullopt;
}

void NotiManager::handleResponse(const NoticeRequest &request, const QString &actionIdentifier)
{
    // The type is checked because a day notice has no "uuid"; the lookup is then skipped and
    // `task` stays empty.
    const QVariant uuid = request.userInfo.value(NoticeIdentifiers::UuidKey);
    const std::optional<JVItem> task =
        uuid.typeId() == QMetaType::QString ? taskForIdentifier(uuid.toString()) : std::nullopt;
    if (actionIdentifier == QLatin1StringView("default")) {
        // Sent before the task is checked, so a click on a notice whose task has gone still asks
        // for the window.
        emit windowsRequested();
        if (uuid.typeId() == QMetaType::QString) {
            if (!task)
                return;
            // The notification posted depends on whether the list on display holds the task; one
            // outside it is selected by way of the search variant.
            const bool shown = JVData::shared().currentListItems().contains(*task);
            NotificationCenter::defaultCenter().post(
                shown ? QString(NotificationNames::RemindersSelected)
                      : QString(NotificationNames::RemindersSelectedFromSearch),
                nullptr, {{QStringLiteral("item"), QVariant::fromValue(*task)}});
            return;
        }
        if (request.userInfo.value(NoticeIdentifiers::TodayKey).typeId() == QMetaType::QString)
            emit todayPageRequested();
        return;
    }
    // From here on the answer is a button, and both kinds of button need a task. An identifier
    // that is neither complete nor snooze is ignored.
    if (!task)
        return;
    if (actionIdentifier == NoticeIdentifiers::CompleteAction)
        complete(*task);
    else if (snoozeMinutesForAction(actionIdentifier))
        snooze(*task, actionIdentifier);
}

void NotiManager::answerLaunchNotices()
{
    // The first fetches after the launch may publish the lists before any task: an answer
    // about a task waits for a fetch that holds tasks.
    const bool tasksFetched = !JVDB::shared().tasksArray().isEmpty();
    QList<NoticeAnswer> waiting;
    // The member is emptied before any answer is handled, so a nested call cannot handle the same
    // one again.
    const QList<NoticeAnswer> answers = std::exchange(m_launchAnswers, {});
    for (const NoticeAnswer &answer : answers) {
        if (!tasksFetched && answer.request.userInfo.contains(NoticeIdentifiers::UuidKey))
            waiting.append(answer);
        else
            handleResponse(answer.request, answer.actionIdentifier);
    }
    // Keeps the task answers held back for want of tasks; once a fetch has brought tasks, nothing
    // is held back.
    m_launchAnswers = waiting;
}

void NotiManager::complete(const JVItem &task)
{
    // Put in the same unit as `dueDateInt` for the comparison. A daily task now due tomorrow at
    // 09:00 is therefore left alone when an older notice's button is pressed today.
    const qint64 now = toReferenceSeconds(Clock::currentDateTime());
    // The next occurrence of a repeating task is not due yet: nothing to complete.
    if (task.hasRecurrenceRules && task.dueDateInt > now)
        return;
    JVAction::shared().pendingCompleteAfterAction(std::make_shared<JVItem>(task), true, false);
}

void NotiManager::snooze(const JVItem &task, const QString &actionIdentifier)
{
    JVItem item = task;
    JVAction &engine = JVAction::shared();
    // A task that does not repeat has its alert set to none before the new date is given; a
    // repeating one gets only the second call. Both calls work on the same local copy, so the
    // second sees what the first changed in it.
    if (!item.hasRecurrenceRules)
        engine.changeAlertDate(item, std::nullopt, false);
    const qint64 minutes = snoozeMinutesForAction(actionIdentifier).value_or(0);
    // Counted from the moment of the press, not from the alert that was shown: 10 minutes pressed
    // at 09:07 gives 09:17.
    engine.changeAlertDate(item, Clock::currentDateTime().addSecs(minutes * 60), true);
}

void NotiManager::handleRegionEvent(const QString &regionIdentifier)
{
    const std::optional<QString> identifier = taskIdentifierForRegion(regionIdentifier);
    if (!identifier)
        return;
    // The task may have been completed or deleted since the region was set up; then nothing is
    // shown.
    const std::optional<JVItem> task = taskForIdentifier(*identifier);
    if (!task)
        return;
    const bool exchange = !task->calendarJVIdentifier.isEmpty() &&
                          JVData::shared().isExchangeCalendar(task->calendarJVIdentifier);
    NoticeRequest request = locationNoticeContent(*task, exchange, notificationSoundFileName());
    // The content comes without a trigger, so the present moment is filled in. The notice is
    // delivered directly and does not count towards `m_noticeCount`.
    request.trigger = NoticeTrigger::once(Clock::currentDateTime());
    m_notices.deliverNow(request);
}

} // namespace jv
