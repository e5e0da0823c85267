// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace jv {

class WorkQueue;

// Where an automation pass shows its progress: the banner over the main window's middle pane.
// The application installs it; without one a pass runs without a banner.
class AutomationBanner
{
public:
    virtual ~AutomationBanner() = default;
    // Puts the running banner on screen; false when there is no place for it.
    virtual bool show() = 0;
    // Switches the shown banner to its finished state.
    virtual void finish(const QString &title, const QString &text) = 0;
    // Takes the banner away.
    virtual void hide() = 0;
};

// The automations of this computer (the device-local "automations"): once a day, at the first
// activation, every switched-on record that is due either runs its quick action over tasks of a
// list (type 0) or adds the tasks of its template (type 1). The check waits, in steps of 1.0 s,
// until the store's tasks and events are fetched. Quick actions run on the main thread; the
// template tasks are written on a worker one after another, with a commit after each and 1.0 s
// between them, each report handed back to the main thread.
//
// An automation runs nothing that needs the user or the screen: a quick action holding a
// delete, open-link, open-elsewhere, question or current-location step is skipped with a log
// line. A record that ran nothing keeps its "date" and is not counted for the banner; a
// template task the store refused is reported as failed.
class AutomationRunner : public QObject
{
    Q_OBJECT

public:
    static constexpr double kRetryDelay = 1.0;
    static constexpr double kTemplateTaskSpacing = 1.0;
    static constexpr double kReportDelay = 0.1;

    static AutomationRunner &shared();
    ~AutomationRunner() override;

    void setBanner(std::shared_ptr<AutomationBanner> banner) { m_banner = std::move(banner); }

    // The daily check: returns at once when today's pass was made, runs the pass when tasks
    // and events are fetched, else looks again after 1.0 s.
    void checkAutomation();
    // One pass over all automations.
    void runAutomations();

    // --- the rules, without the store
    // Whether the record is due at `now`: without a repeat rule when its "date" lies on an
    // earlier or later day; with one when the rule's next date is today or already past.
    static bool isDue(const QVariantMap &record, const QDateTime &now);
    // The tasks of `candidates` that a range selects (0 open, 1 overdue before `startOfToday`,
    // 2 undated, other: none), then at most `rangeCount` of them drawn at random (distinct
    // entries, in the order drawn) when `rangeCount` is 1 or more.
    static QList<JVItem> selectTasks(const QList<JVItem> &candidates, qint64 range,
                                     qint64 rangeCount, const QDateTime &startOfToday);
    // The tasks a type-0 automation works on, from the item store.
    static QList<JVItem> tasksForAutomation(qint64 range, qint64 rangeCount,
                                            const QString &listIdentifier);
    // "All Tasks", "Overdue Tasks" or "Undated Tasks", with " (n)" when asked and n >= 1.
    static QString rangeTitle(qint64 range, qint64 rangeCount, bool withCount);
    // Whether every step of the quick action can run without the user or the screen.
    static bool runsUnattended(const QVariantMap &quickAction);

    // Adds the template tasks (dictionaries; other elements are passed over) to `calendar` on
    // the worker, one every 1.0 s with a commit after each.
    void addTemplateTasks(const QVariantList &tasks, const calstore::Calendar &calendar);

    // --- the banner's counters
    // One report of a finished (or, with `succeeded` false, failed) task run.
    void finishBanner(const QString &title, bool succeeded = true);
    int targetTasksCount() const { return m_targetTasksCount; }
    int finishBannerCount() const { return m_finishBannerCount; }
    int failedCount() const { return m_failedCount; }
    const QString &bannerString() const { return m_bannerString; }
    const QString &bannerTitle() const { return m_bannerTitle; }
    bool isBannerShown() const { return m_isBannerShown; }

    // The pause between template tasks (tests shorten it).
    void setTemplateTaskSpacing(double seconds) { m_spacing = seconds; }
    // Forgets the state of the last pass (tests).
    void reset();

signals:
    // A template task was written (or refused): its title and the identifier (empty when
    // refused).
    void templateTaskAdded(const QString &title, const QString &identifier);
    // The banner reached its end.
    void passFinished(const QString &title, const QString &text);

private:
    AutomationRunner();
    void showBanner();
    void finishAction();
    void finalizeBanner();
    void hideBanner();
    void addNextTemplateTask(std::shared_ptr<QVariantList> tasks, qsizetype index,
                             calstore::Calendar calendar);

    std::shared_ptr<AutomationBanner> m_banner;
    std::unique_ptr<WorkQueue> m_work;
    bool m_isBannerShown = false;
    QDateTime m_bannerStartedTime;
    int m_targetTasksCount = 0;
    int m_finishBannerCount = 0;
    int m_failedCount = 0;
    QString m_bannerString;
    QString m_bannerTitle;
    double m_spacing = kTemplateTaskSpacing;
    quint64 m_reportNumber = 0;
};

} // namespace jv
