// SPDX-License-Identifier: GPL-3.0-or-later

#include "NotificationPlan.h"

#include "NextOccurrenceNotices.h"
#include "NoticeIdentifiers.h"
#include "model/JVFormatter.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/DateConversion.h"

#include <QSet>

#include <algorithm>

namespace jv {

namespace {

// Turns tasks into a schedule of notices and watched regions in two separate stages. Candidates
// are first filtered by the settings; planNotifications then splits them into timed and located
// lists and feeds them one by one to a Planner, which writes into the plan it was given. The order
// of those calls matters, because the notice and region limits are filled first come, first
// served. A task with both a time alarm and a location goes through both paths and can leave two
// hand-over steps.
constexpr qsizetype kUnsortedCandidates = 7;
constexpr qsizetype kEarlyRegions = 5;

// Entries that are not strings are dropped, and a value that is no list at all gives an empty
// result, which noticeCandidates takes as no list filter.
QStringList textList(const QVariant &value)
{
    QStringList texts;
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return texts;
    for (const QVariant &entry : value.toList()) {
        if (entry.typeId() == QMetaType::QString)
            texts.append(entry.toString());
    }
    return texts;
}

// Holds references to the input and the plan, so both must outlive it.
class Planner
{
public:
    Planner(const NotificationPlanInput &input, NotificationPlan &plan)
        : m_input(input)
        , m_plan(plan)
    {}

    void handTime(const JVItem &task)
    {
        if (task.alertInt == 0)
            return;
        const QDateTime alert = fromReferenceSeconds(task.alertInt);
        if (!(m_input.now < autoSnoozeEndDate(task, alert, m_input.settings.autoSnooze)))
            return;
        m_plan.handOver.append({false, task.identifier});
        // The step is already recorded, so a task beyond the horizon or over the limit still
        // appears in handOver. For an overdue alert secsTo is negative, which passes this test.
        if (m_input.now.secsTo(alert) > kNoticeHorizonSeconds)
            return;
        if (m_plan.noticeCount >= kNoticeLimit)
            return;
        // The slot is taken even when an overdue alert gets no request of its own below. At a
        // count of 61 this task still fits and raises it to 62; later ones stop at the test above.
        ++m_plan.noticeCount;
        // Calling an empty std::function throws, so its presence is tested first.
        const bool exchange = m_input.isExchangeList && !task.calendarJVIdentifier.isEmpty() &&
                              m_input.isExchangeList(task.calendarJVIdentifier);
        NoticeRequest content = taskNoticeContent(
            task, {alert, m_input.today, exchange, m_input.soundFileName}, formatter());
        // The content also serves as input for the next occurrences, so they receive the one-off
        // trigger only when the alert lies ahead.
        if (m_input.now < alert) {
            content.trigger = NoticeTrigger::once(alert);
            m_plan.requests.append(content);
        }
        m_plan.requests.append(
            nextOccurrenceNotices(task, alert, content, m_input.now, m_plan.noticeCount));
    }

    void handLocation(const JVItem &task)
    {
        // Recorded before the checks, so the step stays even when location notices are off or the
        // region limit is reached.
        m_plan.handOver.append({true, task.identifier});
        if (!m_input.settings.location || !m_input.regionsUsable)
            return;
        if (m_plan.regions.size() >= kRegionLimit)
            return;
        m_plan.regions.append(regionForTask(task));
    }

private:
    const JVFormatter &formatter() const
    {
        return m_input.formatter ? *m_input.formatter : JVFormatter::shared();
    }

    const NotificationPlanInput &m_input;
    NotificationPlan &m_plan;
};

} // namespace

NotificationSettings NotificationSettings::read()
{
    const JVUser &user = JVUser::shared();
    NotificationSettings settings;
    settings.notifications = user.boolValue(SettingsKey::notifications);
    settings.location = user.boolValue(SettingsKey::notificationsLocation);
    const QVariant smart = user.object(SettingsKey::notificationsListsSmart);
    if (smart.typeId() == QMetaType::QString)
        settings.smartList = smart.toString();
    settings.lists = textList(user.object(SettingsKey::notificationsLists));
    settings.listsExclude = user.boolValue(SettingsKey::notificationsListsExclude);
    settings.autoSnooze = AutoSnoozeSettings::read();
    return settings;
}

QList<JVItem> noticeCandidates(const NotificationSettings &settings, const ItemArray &tasks,
                               const std::optional<QList<JVItem>> &smartListTasks)
{
    const auto qualifies = [](const JVItem &task) {
        return !task.isCompleted && !task.isFutureRecurring &&
               (task.hasTimeAlarm || task.hasLocation);
    };
    QList<JVItem> candidates;
    // A chosen smart list overrides the list filter entirely. When its tasks are unknown the
    // result is empty, with no fallback to all tasks.
    if (!settings.smartList.isEmpty()) {
        if (smartListTasks) {
            for (const JVItem &task : *smartListTasks) {
                if (qualifies(task))
                    candidates.append(task);
            }
        }
        return candidates;
    }
    const QSet<QString> lists(settings.lists.cbegin(), settings.lists.cend());
    for (const JVItem &task : tasks) {
        if (!qualifies(task))
            continue;
        // One comparison covers both modes: with listsExclude false a task outside the lists is
        // skipped, with true a task inside them is. An empty set turns the filter off in either
        // mode.
        if (!lists.isEmpty() && lists.contains(task.calendarJVIdentifier) == settings.listsExclude)
            continue;
        candidates.append(task);
    }
    return candidates;
}

NotificationPlan planNotifications(const QList<JVItem> &candidates,
                                   const NotificationPlanInput &input)
{
    NotificationPlan plan;
    QList<JVItem> timed;
    QList<JVItem> located;
    for (const JVItem &task : candidates) {
        if (task.hasTimeAlarm)
            timed.append(task);
        if (task.hasLocation)
            located.append(task);
    }
    Planner planner(input, plan);
    // A task with both alarms counts twice, so four such tasks make 8 and take the sorted path.
    if (timed.size() + located.size() <= kUnsortedCandidates) {
        for (const JVItem &task : timed)
            planner.handTime(task);
        for (const JVItem &task : located)
            planner.handLocation(task);
        return plan;
    }
    for (qsizetype i = 0; i < std::min(kEarlyRegions, located.size()); ++i)
        planner.handLocation(located.at(i));
    // Sorting lets the earliest alerts claim the limited notice slots. Zero means no alert and
    // goes last: 30, 0, 10 becomes 10, 30, 0. Equal alerts keep their candidate order.
    std::stable_sort(timed.begin(), timed.end(), [](const JVItem &a, const JVItem &b) {
        if ((a.alertInt == 0) != (b.alertInt == 0))
            return b.alertInt == 0;
        return a.alertInt < b.alertInt;
    });
    for (const JVItem &task : timed)
        planner.handTime(task);
    for (qsizetype i = kEarlyRegions; i < located.size(); ++i)
        planner.handLocation(located.at(i));
    return plan;
}

} // namespace jv
