// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/AutomationRunner.h"

#include "actions/ActionsLog.h"
#include "actions/JVAction.h"
#include "actions/JVQuickAction.h"
#include "actions/TemplateRecords.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/JVEvent.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/StoreBridge.h"
#include "model/JVGlobal.h"
#include "model/JVUserValues.h"
#include "model/NotificationNames.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/WorkQueue.h"
#include "storewriter/StoreWriter.h"

#include <QRandomGenerator>

#include <algorithm>
#include <numeric>
#include <random>

namespace jv {

namespace {

// Runs the stored automations at most once per local day from the daily check, and reports their
// progress on a banner. checkAutomation() waits for the store's data and then calls
// runAutomations(), which first picks the due records, then starts quick actions and chains of
// template tasks. Each finished task comes back through a delayed finishBanner() call; when the
// reports reach the target count, the closing steps refresh the views, finish the banner and hide
// it. The counters and the banner state are plain members without a lock, so they are to be
// touched on the main thread only.
QString key(SettingsKey settingsKey)
{
    return settingsKeyName(settingsKey);
}

// The fallback covers a missing entry as well as one that SettingsValue::integer() cannot turn
// into a number.
qint64 integerOr(const QVariantMap &record, const char *name, qint64 fallback)
{
    return SettingsValue::integer(record.value(QLatin1String(name))).value_or(fallback);
}

std::optional<calstore::RecurrenceRule> ruleOf(const QVariantMap &record)
{
    const QVariant stored = record.value(QStringLiteral("recurrenceRuleDict"));
    // Anything but a map is passed on as an empty map, so a damaged entry is handled like a
    // missing one.
    return JVEvent::shared().recurrenceRuleFromDictionary(
        stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap());
}

// Compares calendar days in local time, not elapsed time: 23:59 and 00:01 are two minutes apart
// but on different days, while 00:01 and 23:59 of one date match.
bool sameDay(const QDateTime &a, const QDateTime &b)
{
    return a.toLocalTime().date() == b.toLocalTime().date();
}

} // namespace

AutomationRunner &AutomationRunner::shared()
{
    // Allocated once and not deleted here, so no destructor runs during static teardown at exit,
    // when other singletons may already be gone.
    static AutomationRunner *instance = new AutomationRunner;
    return *instance;
}

AutomationRunner::AutomationRunner()
    : m_work(std::make_unique<WorkQueue>(QStringLiteral("AutomationManager.Work")))
{}

// Defined here because the header only forward-declares WorkQueue, and unique_ptr needs the
// complete type to delete it.
AutomationRunner::~AutomationRunner() = default;

void AutomationRunner::reset()
{
    PerformScheduler &scheduler = PerformScheduler::shared();
    // Only the pending check is cancelled. m_reportNumber keeps its value, so names given out
    // later cannot match those of reports still waiting.
    scheduler.cancel(this, PerformNames::checkAutomation);
    m_isBannerShown = false;
    m_targetTasksCount = 0;
    m_finishBannerCount = 0;
    m_failedCount = 0;
    m_bannerString.clear();
    m_bannerTitle.clear();
    m_spacing = kTemplateTaskSpacing;
}

// --- the check and the pass

void AutomationRunner::checkAutomation()
{
    const QDateTime now = Clock::currentDateTime();
    const qint64 lastRun = Defaults::standard().integerForKey(key(SettingsKey::automationsLastRun));
    // Zero stands for no pass so far. Otherwise the local day decides: a pass at 23:00 does not
    // hold back one at 07:00 the next morning.
    if (lastRun != 0 && sameDay(fromReferenceSeconds(lastRun), now))
        return;
    const StoreBridge &bridge = StoreBridge::shared();
    // Both flags are needed, since a pass over half-loaded data would select too few tasks and
    // still use up the day.
    if (bridge.tasksUpdated() && bridge.eventsUpdated()) {
        runAutomations();
        return;
    }
    PerformScheduler &scheduler = PerformScheduler::shared();
    // Cancelling first leaves one pending retry, even when several activations call this method
    // while the store is still loading.
    scheduler.cancel(this, PerformNames::checkAutomation);
    scheduler.perform(this, PerformNames::checkAutomation, kRetryDelay,
                      [this] { checkAutomation(); });
}

void AutomationRunner::runAutomations()
{
    Defaults &defaults = Defaults::standard();
    const QVariant stored = defaults.objectForKey(key(SettingsKey::automations));
    const QVariantList records =
        stored.typeId() == QMetaType::QVariantList ? stored.toList() : QVariantList();
    const QDateTime now = Clock::currentDateTime();
    const qint64 nowSeconds = toReferenceSeconds(now);
    // Stored before any record is looked at, so the day counts as done even when nothing was due
    // or every record was skipped.
    defaults.setInteger(key(SettingsKey::automationsLastRun), nowSeconds);

    m_targetTasksCount = 0;
    m_finishBannerCount = 0;
    m_failedCount = 0;
    m_bannerString.clear();

    struct QuickActionRun
    {
        QVariantMap quickAction;
        QList<JVItem> tasks;
    };
    // Runs are collected here and started after the loop. The target count is then complete before
    // the first report is compared with it; otherwise the first of several runs could close the
    // banner early.
    QList<QuickActionRun> quickActionRuns;
    struct TemplateRun
    {
        QVariantList tasks;
        calstore::Calendar calendar;
    };
    QList<TemplateRun> templateRuns;

    bool ranSomething = false;
    // Receives every element in its old order, including those that are malformed or did not run,
    // because this list replaces the stored one at the end.
    QVariantList written;
    for (const QVariant &value : records) {
        if (value.typeId() != QMetaType::QVariantMap) {
            written.append(value);
            continue;
        }
        QVariantMap record = value.toMap();
        const QVariant isOn = record.value(QStringLiteral("isOn"));
        const std::optional<qint64> type =
            SettingsValue::integer(record.value(QStringLiteral("type")));
        // The switch must be a real boolean; a stored number 1 counts as off. A record passed over
        // here or further down keeps its old date, so one that was due is looked at again in the
        // next pass.
        if (isOn.typeId() != QMetaType::Bool || !isOn.toBool() || !type || !isDue(record, now)) {
            written.append(record);
            continue;
        }
        if (*type == 0) {
            const QVariant quickAction = record.value(QStringLiteral("qa"));
            if (quickAction.typeId() != QMetaType::QVariantMap) {
                written.append(record);
                continue;
            }
            if (!runsUnattended(quickAction.toMap())) {
                qCInfo(lcActions,
                       "an automation was skipped: its quick action needs the user or the screen");
                written.append(record);
                continue;
            }
            // Without stored values the range is 0, all open tasks, and the count is 1, so a
            // single task is drawn.
            const QList<JVItem> tasks = tasksForAutomation(
                integerOr(record, "range", 0), integerOr(record, "rangeCount", 1),
                record.value(QStringLiteral("listIdentifier")).toString());
            if (tasks.isEmpty()) {
                written.append(record);
                continue;
            }
            m_targetTasksCount += int(tasks.size());
            quickActionRuns.append({quickAction.toMap(), tasks});
        } else if (*type == 1) {
            const QVariant chosen = record.value(QStringLiteral("template"));
            if (chosen.typeId() != QMetaType::QVariantMap) {
                written.append(record);
                continue;
            }
            const QVariantMap templateRecord = chosen.toMap();
            // Only maps are kept, because addNextTemplateTask() sends a report for maps alone.
            // Counting another element would leave the target out of reach and the banner open.
            QVariantList tasks;
            for (const QVariant &task :
                 TemplateRecords::tasks(templateRecord).value_or(QVariantList()))
                if (task.typeId() == QMetaType::QVariantMap)
                    tasks.append(task);
            std::optional<calstore::Calendar> calendar =
                TemplateRecords::calendarOf(templateRecord);
            // The template's own calendar goes first and the default one is the fallback. With
            // neither, the record counts as not run.
            if (!calendar)
                calendar = JVDB::shared().defaultCalendarForNewTasks();
            if (tasks.isEmpty() || !calendar) {
                written.append(record);
                continue;
            }
            m_targetTasksCount += int(tasks.size());
            templateRuns.append({tasks, *calendar});
        } else {
            written.append(record);
            continue;
        }
        // The start of this pass becomes the anchor for isDue(). It is set once the run is queued,
        // so a task that fails later does not make the record due again.
        record.insert(QStringLiteral("date"), nowSeconds);
        ranSomething = true;
        written.append(record);
    }

    // Every run is announced before the first report comes back.
    if (m_targetTasksCount > 0)
        showBanner();
    const QuickActionContext context{0, std::nullopt, std::nullopt};
    for (const QuickActionRun &run : std::as_const(quickActionRuns)) {
        for (const JVItem &task : run.tasks) {
            // Copied by value into the callbacks, because the report comes after the loop has
            // moved on to other tasks.
            const QString title = task.title;
            JVQuickAction::runActions(
                run.quickAction, std::make_shared<JVItem>(task), QString(), context, [this, title] {
                    // The running number gives each report a name of its own in the scheduler, so
                    // several reports can wait at the same time.
                    const QString name =
                        QString(PerformNames::finishBanner) + QString::number(++m_reportNumber);
                    PerformScheduler::shared().perform(this, name, kReportDelay,
                                                       [this, title] { finishBanner(title); });
                });
        }
    }
    // Each template starts its own chain. Tasks of one template stay in order, while those of two
    // templates can alternate.
    for (const TemplateRun &run : std::as_const(templateRuns))
        addTemplateTasks(run.tasks, run.calendar);

    // Without a run no date has changed, so the stored list is left alone.
    if (ranSomething)
        defaults.setValue(key(SettingsKey::automations), written);
}

// With a rule, a date of Monday and a next date of Thursday give false on Wednesday, true on
// Thursday at any hour, and still true on Friday if Thursday was missed. Without a rule, a date of
// yesterday is due and one of today is not.
bool AutomationRunner::isDue(const QVariantMap &record, const QDateTime &now)
{
    const qint64 stored = integerOr(record, "date", 0);
    // A missing or zero date is taken as now, so the rule counts from the present moment.
    const QDateTime anchor = stored != 0 ? fromReferenceSeconds(stored) : now;
    const std::optional<calstore::RecurrenceRule> rule = ruleOf(record);
    if (!rule)
        return !sameDay(anchor, now);
    // A rule that yields no further date makes the record not due.
    const std::optional<QDateTime> next = JVGlobal::nextAutomationDate(anchor, *rule);
    return next && (sameDay(*next, now) || *next < now);
}

QList<JVItem> AutomationRunner::selectTasks(const QList<JVItem> &candidates, qint64 range,
                                            qint64 rangeCount, const QDateTime &startOfToday)
{
    const qint64 todaySeconds = toReferenceSeconds(startOfToday);
    QList<JVItem> filtered;
    for (const JVItem &task : candidates) {
        if (task.isCompleted)
            continue;
        // Zero means no due date and is smaller than any present-day value, so range 1 has to
        // exclude it. The limit is the start of the day: at noon, a task due at 08:00 today is not
        // overdue yet.
        const bool keep = range == 0   ? true
                          : range == 1 ? task.dueDateInt != 0 && task.dueDateInt < todaySeconds
                          : range == 2 ? task.dueDateInt == 0
                                       : false;
        if (keep)
            filtered.append(task);
    }
    // A count below 1 means no limit. With 3 matches and a count of 5 all 3 are returned in their
    // original order; only a real surplus is drawn at random.
    if (rangeCount < 1 || filtered.size() <= rangeCount)
        return filtered;
    // Distinct positions from a shuffle: equal tasks cannot make the draw loop.
    std::vector<qsizetype> positions(size_t(filtered.size()));
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    std::shuffle(positions.begin(), positions.end(), *QRandomGenerator::global());
    QList<JVItem> drawn;
    // The check above guarantees more positions than draws, so the index stays in range. With 3
    // matches, a shuffle to 2, 0, 1 and a count of 2, the entries at 2 and 0 are returned.
    for (qint64 i = 0; i < rangeCount; ++i)
        drawn.append(filtered.at(positions.at(size_t(i))));
    return drawn;
}

QList<JVItem> AutomationRunner::tasksForAutomation(qint64 range, qint64 rangeCount,
                                                   const QString &listIdentifier)
{
    const std::optional<QDateTime> &today = JVData::shared().today();
    // Without a known day overdue cannot be decided, so nothing is selected and the automation
    // counts as not run.
    if (!today)
        return {};
    JVDB &store = JVDB::shared();
    std::optional<QList<JVItem>> candidates;
    if (!listIdentifier.isEmpty())
        candidates = store.tasksForListIdentifier(listIdentifier);
    // Reached with no list chosen or when the store returns nullopt for it; a list that is merely
    // empty stays empty. Future repeats are filtered only on this path, as the list query supplies
    // its own selection.
    if (!candidates) {
        candidates.emplace();
        for (const JVItem &task : std::as_const(store.tasksArray()))
            if (!task.isFutureRecurring)
                candidates->append(task);
    }
    return selectTasks(*candidates, range, rangeCount, *today);
}

QString AutomationRunner::rangeTitle(qint64 range, qint64 rangeCount, bool withCount)
{
    QString text = range == 1   ? tr("Overdue Tasks")
                   : range == 2 ? tr("Undated Tasks")
                                : tr("All Tasks");
    // The number is added after translation, so translators see only the plain title: range 1 with
    // a count of 3 gives "Overdue Tasks (3)".
    if (withCount && rangeCount >= 1)
        text += QStringLiteral(" (") + QString::number(rangeCount) + QLatin1Char(')');
    return text;
}

bool AutomationRunner::runsUnattended(const QVariantMap &quickAction)
{
    const QVariant actions = quickAction.value(QStringLiteral("actions"));
    // Without a list of steps there is nothing that could need the user, so the answer is true.
    // Single steps that are not maps are ignored for the same reason.
    if (actions.typeId() != QMetaType::QVariantList)
        return true;
    for (const QVariant &value : actions.toList()) {
        if (value.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap step = value.toMap();
        switch (JVQuickAction::typeOf(step)) {
        case JVQuickAction::Delete:
        case JVQuickAction::OpenUrl:
        case JVQuickAction::OpenInWindow:
        case JVQuickAction::Prompt:
        case JVQuickAction::ChoicePrompt:
            return false;
        // A location step is refused only when it asks for the current position; a step with any
        // other text can run.
        case JVQuickAction::Location: {
            const QString text = step.value(QStringLiteral("text")).toString();
            if (text == QLatin1String("current0") || text == QLatin1String("current1"))
                return false;
            break;
        }
        // Types not named above are allowed, so a new step type that needs the user or the screen
        // must be added to the refusing cases.
        default:
            break;
        }
    }
    return true;
}

// --- template tasks

void AutomationRunner::addTemplateTasks(const QVariantList &tasks,
                                        const calstore::Calendar &calendar)
{
    // The list is copied once into shared storage, which the callbacks of the chain hold on to
    // until the last step is done.
    addNextTemplateTask(std::make_shared<QVariantList>(tasks), 0, calendar);
}

void AutomationRunner::addNextTemplateTask(std::shared_ptr<QVariantList> tasks, qsizetype index,
                                           calstore::Calendar calendar)
{
    // Ends the chain at once for an empty list.
    if (index >= tasks->size())
        return;
    const QVariant element = tasks->at(index);
    // Copied on the calling thread, so the worker uses its own value and does not read JVData,
    // which may change meanwhile.
    const std::optional<QDateTime> today = JVData::shared().today();
    struct Written
    {
        bool isTask = false;
        QString title;
        QString identifier;
    };
    // The first function runs on the worker and captures values only, not this. The second gets
    // its result back on the main thread, where members, signals and the scheduler may be used.
    m_work->async(
        [element, calendar, today]() {
            Written written;
            if (element.typeId() == QMetaType::QVariantMap) {
                const QVariantMap task = element.toMap();
                written.isTask = true;
                written.title = TemplateRecords::taskTitle(task);
                written.identifier = TemplateRecords::addTemplateTask(task, calendar, today, true);
            }
            // Committed per element, so tasks already added are kept when a later one fails.
            StoreWriter::shared().commit();
            return written;
        },
        this,
        [this, tasks, index, calendar](const Written &written) {
            if (written.isTask) {
                emit templateTaskAdded(written.title, written.identifier);
                JVDB::shared().refreshData();
                // An empty identifier is the sign of a refused task. It is still reported, because
                // the banner waits for every counted task.
                const bool succeeded = !written.identifier.isEmpty();
                const QString title = written.title;
                PerformScheduler::shared().perform(
                    this, QString(PerformNames::finishBanner) + QString::number(++m_reportNumber),
                    kReportDelay, [this, title, succeeded] { finishBanner(title, succeeded); });
            }
            // The next step is scheduled only after this one has come back. The pause therefore
            // runs from the end of one write to the start of the next, and a slow write cannot
            // overlap its successor.
            if (index + 1 < tasks->size())
                PerformScheduler::shared().perform(
                    this,
                    QString(PerformNames::addTemplateTask) + QString::number(++m_reportNumber),
                    m_spacing, [this, tasks, index, calendar] {
                        addNextTemplateTask(tasks, index + 1, calendar);
                    });
        });
}

// --- the banner

void AutomationRunner::showBanner()
{
    // A banner still on screen from an earlier pass is kept along with its start time. If show()
    // refuses, the flag stays false and the later banner steps are skipped, but the pass itself
    // goes on.
    if (m_isBannerShown || !m_banner)
        return;
    if (!m_banner->show())
        return;
    m_isBannerShown = true;
    m_bannerStartedTime = Clock::currentDateTime();
}

void AutomationRunner::finishBanner(const QString &title, bool succeeded)
{
    m_bannerString =
        m_bannerString.isEmpty() ? title : m_bannerString + QStringLiteral(", ") + title;
    ++m_finishBannerCount;
    if (!succeeded)
        ++m_failedCount;
    // Only the report that reaches the target goes on to the closing steps, so each counted task
    // must report exactly once.
    if (m_finishBannerCount != m_targetTasksCount)
        return;
    // Failed tasks are part of the target and are taken off here: 3 tasks with 1 failure give "2
    // Tasks, 1 Failed".
    const int finished = m_targetTasksCount - m_failedCount;
    m_bannerTitle = finished == 1 ? tr("1 Task") : tr("%1 Tasks").arg(finished);
    if (m_failedCount > 0)
        m_bannerTitle += QStringLiteral(", ") + tr("%1 Failed").arg(m_failedCount);
    PerformScheduler &scheduler = PerformScheduler::shared();
    const double shownFor = double(m_bannerStartedTime.msecsTo(Clock::currentDateTime())) / 1000.0;
    // A banner shown for less than a second is held a little longer, so it does not just flash by:
    // refresh after 0.5 s, finished state after 1.3 s. After 1.0 s or more the refresh is
    // immediate and the finished state follows in 0.3 s.
    if (!m_bannerStartedTime.isValid() || shownFor < 1.0) {
        scheduler.perform(this, PerformNames::finishAction, 0.5, [this] { finishAction(); });
        scheduler.perform(this, PerformNames::finalizeBanner, 1.3, [this] { finalizeBanner(); });
    } else {
        finishAction();
        scheduler.perform(this, PerformNames::finalizeBanner, 0.3, [this] { finalizeBanner(); });
    }
}

// Called after the last report, so the views refresh once for the whole pass and not after every
// task.
void AutomationRunner::finishAction()
{
    JVAction::shared().runActionForce(false);
    NotificationCenter::defaultCenter().post(NotificationNames::RefreshWithTableRefresh);
}

void AutomationRunner::finalizeBanner()
{
    // Emitted before the banner is checked, so listeners learn about the end of a pass that had no
    // banner as well.
    emit passFinished(m_bannerTitle, m_bannerString);
    if (!m_isBannerShown || !m_banner)
        return;
    m_banner->finish(m_bannerTitle, m_bannerString);
    PerformScheduler::shared().perform(this, PerformNames::hideBanner, 2.0,
                                       [this] { hideBanner(); });
}

void AutomationRunner::hideBanner()
{
    if (!m_isBannerShown)
        return;
    // Cleared even if the banner object has been taken away through setBanner() meanwhile;
    // otherwise showBanner() would refuse to show the next one.
    m_isBannerShown = false;
    if (m_banner)
        m_banner->hide();
}

} // namespace jv
