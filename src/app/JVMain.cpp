// SPDX-License-Identifier: GPL-3.0-or-later

#include "JVMain.h"

#include "AppKeys.h"
#include "AppLog.h"
#include "LaunchNeighbours.h"
#include "LauncherBadge.h"
#include "compute/JVMainEx.h"
#include "integration/CompositionRoot.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/PerformScheduler.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/DelayedPerform.h"
#include "platform/NotificationCenter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace jv {

namespace {

// Coordinates the work that follows the launch, a change of day and a new badge count. A day
// change passes through a short delay to applyDayChange(), which moves the date, tells the views,
// starts a fetch and then waits for the first of two signals before the notifications are rebuilt.
// A badge calculation is guarded by a flag that either its result or a timeout clears. Delayed
// work is filed in PerformScheduler under this object and an action name, so cancelling needs the
// same name that was used to schedule.
const QString kDayChanged{NotificationNames::CalendarDayChanged};
const QString kDayChangeAction = QStringLiteral("todayDateChangedAction");
const QString kNotificationsAction = QStringLiteral("refreshNotificationsAfterMoment");
const QString kBadgeForceFinish = QStringLiteral("calculateBadgeForceFinish");

// Hands out the pointer itself, so reset() can destroy the coordinator and shared() can build
// another; a plain static object could not be replaced.
std::unique_ptr<JVMain> &instance()
{
    static std::unique_ptr<JVMain> coordinator;
    return coordinator;
}

// On the main thread now, or later from any other thread.
void onMain(std::function<void()> fn)
{
    if (MainQueue::isMainThread())
        fn();
    else
        MainQueue::async(std::move(fn));
}

} // namespace

JVMain &JVMain::shared()
{
    if (!instance())
        instance().reset(new JVMain);
    return *instance();
}

void JVMain::reset()
{
    instance().reset();
}

JVMain::JVMain() = default;

void JVMain::startup()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Removing first keeps a repeated call from leaving two observers, which would handle each
    // notice twice.
    center.removeObservers(this);
    center.addObserver(kDayChanged, this, [this](const Notification &) { todayDateChanged(); });
    m_dayChangeTimer.start();

    LaunchNeighbours::shared().syncAttachments();
    JVDB::shared().refreshData();
    if (Defaults::standard().boolForKey(settingsKeyName(SettingsKey::CloudTriggerOn)))
        LaunchNeighbours::shared().startCloudTrigger();

    // The launcher forgot the badge when the program last ended: show the last count again
    // until the first count of this run arrives.
    const QVariant stored = JVUser::shared().object(AppKeys::BadgeNumber);
    // Tests whether a label was ever set, not whether it is empty, so a count already applied in
    // this run is not overwritten. A stored 5 shows "5"; a stored 0 gives the empty text, which
    // hides the badge.
    if (stored.isValid() && !LauncherBadge::shared().label())
        LauncherBadge::shared().setLabel(
            stored.toLongLong() > 0 ? QString::number(stored.toLongLong()) : QString());
}

// Each notice drops the waiting request and starts the delay again. Notices at 0 s and 0.06 s
// therefore lead to one day change at about 0.16 s.
void JVMain::todayDateChanged()
{
    onMain([this] {
        PerformScheduler &scheduler = PerformScheduler::shared();
        scheduler.cancel(this, kDayChangeAction);
        scheduler.perform(this, kDayChangeAction, 0.1, [this] { todayDateChangedAction(); });
    });
}

void JVMain::todayDateChangedAction()
{
    onMain([this] { applyDayChange(); });
}

void JVMain::applyDayChange()
{
    // The new day is started first, because data.today() is read right after it to date the
    // standard events and the loads follow.
    integration::startNewDay();
    JVData &data = JVData::shared();
    JVDB::shared().setStandardEventsDate(data.today());
    data.loadActiveFocus();
    data.loadTodayData();

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.post(NotificationNames::RefreshWithTableRefresh);
    center.post(NotificationNames::CurrentTodayChanged);
    center.post(NotificationNames::MoveToToday);

    // Both waits are connected before refreshData(), so a publication that arrives during that
    // call already ends them.
    m_dayChangeWaits << connect(&JVDB::shared(), &JVDB::tasksPublished, this,
                                &JVMain::todayDateChangeSyncFinished);
    m_dayChangeWaits << connect(&data.viewState(), &ViewState::itemsRefreshRequested, this,
                                &JVMain::todayDateChangeSyncFinished);
    JVDB::shared().refreshData();
}

// The waits are for one use: left connected, every later publication would schedule another
// rebuild. Two day changes before any signal leave four connections, and the first signal removes
// all four.
void JVMain::todayDateChangeSyncFinished()
{
    for (const QMetaObject::Connection &wait : std::as_const(m_dayChangeWaits))
        disconnect(wait);
    m_dayChangeWaits.clear();
    PerformScheduler::shared().perform(this, kNotificationsAction, 3.0,
                                       [this] { refreshNotificationsAfterMoment(); });
}

void JVMain::refreshNotificationsAfterMoment()
{
    onMain([] { NotificationServices::shared().scheduleNotifications(false); });
}

// The setting must be a map whose "appIconBadge" entry is a real bool set to true. A missing
// setting, or a number or text in its place, counts as off.
void JVMain::setupAppIconBadge()
{
    const QVariant setting = JVUser::shared().object(AppKeys::AppIconBadge);
    const QVariant on = setting.toMap().value(QStringLiteral("appIconBadge"));
    if (setting.typeId() != QMetaType::QVariantMap || on.typeId() != QMetaType::Bool ||
        !on.toBool())
        return;
    setupAppIconBadgeAction();
}

void JVMain::setupAppIconBadgeAction()
{
    // One calculation at a time: a request that comes while one is pending is dropped, not queued.
    if (m_isCalculatingAppIconBadgeCount >= 1)
        return;
    m_isCalculatingAppIconBadgeCount = 1;
    // The flag and the timeout are set before the calculation starts, so applyAppIconBadge() finds
    // both to clear however early it is called. If no result comes, the timeout lifts the guard
    // after 2 s and the badge can be calculated again.
    PerformScheduler::shared().perform(this, kBadgeForceFinish, 2.0,
                                       [this] { calculateBadgeForceFinish(); });
    JVMainEx::appIconBadgeCount(Clock::currentDateTime());
}

// Only lifts the guard. A result that arrives later is still applied, since applyAppIconBadge()
// does not look at the flag.
void JVMain::calculateBadgeForceFinish()
{
    m_isCalculatingAppIconBadgeCount = 0;
}

void JVMain::applyAppIconBadge(int count, const QStringList &identifiers)
{
    JVUser &user = JVUser::shared();
    // Stored so that startup() can show this count in the next run before a new one is calculated.
    user.setValue(AppKeys::BadgeNumber, qint64(count));
    user.setValue(AppKeys::BadgeIdentifiers, identifiers);
    // Without this, an old timeout could free a newer calculation too early: started at 0 s and
    // answered at 0.5 s, it would still fire at 2 s and cut short one begun at 1 s.
    PerformScheduler::shared().cancel(this, kBadgeForceFinish);
    m_isCalculatingAppIconBadgeCount = 0;

    LauncherBadge &badge = LauncherBadge::shared();
    const QString text = count == 0 ? QString() : QString::number(count);
    // An unchanged label sends no signal. Before any label was set even a count of 0 goes out,
    // which hides a badge left on the launcher.
    if (badge.label() && *badge.label() == text)
        return;
    badge.setLabel(text);
}

void JVMain::checkFirstUpcomingDate()
{
    JVUser &user = JVUser::shared();
    const QVariant stored = user.object(AppKeys::FirstUpcomingDate);
    if (stored.typeId() != QMetaType::QDateTime)
        return;
    if (stored.toDateTime() >= Clock::currentDateTime())
        return;
    // Removed before the fetch, so one stored date triggers this once. A store that is already
    // running is not asked again.
    user.remove(AppKeys::FirstUpcomingDate);
    if (!JVDB::shared().isRunning())
        JVDB::shared().refreshData();
}

// Trims spaces and tabs by hand at both ends of each line. " milk \n\n\tbread" gives "milk" and
// "bread"; text made only of blank lines gives true with an empty list, which differs from a
// clipboard without text.
std::pair<bool, QStringList> JVMain::pasteboardLines()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime || !mime->hasText())
        return {false, {}};
    QStringList lines;
    const QStringList pieces = mime->text().split(QLatin1Char('\n'));
    for (QString piece : pieces) {
        qsizetype start = 0;
        qsizetype end = piece.size();
        while (start < end && (piece.at(start) == u' ' || piece.at(start) == u'\t'))
            ++start;
        while (end > start && (piece.at(end - 1) == u' ' || piece.at(end - 1) == u'\t'))
            --end;
        piece = piece.mid(start, end - start);
        if (!piece.isEmpty())
            lines << piece;
    }
    return {true, lines};
}

} // namespace jv
