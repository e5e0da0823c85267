// SPDX-License-Identifier: GPL-3.0-or-later

#include "UsageCounters.h"

#include "AnalyticsClient.h"
#include "AppKeys.h"
#include "Appearance.h"
#include "itemstore/JVDB.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <QVariantMap>
#include <algorithm>

namespace jv {

namespace {

// Counts activations and page openings in one shared object, keeps the counts in the standard
// defaults and reports them as events. An activation loads the stored counts if needed, lets
// `logDailyEvent` close the period when the local date has changed, and then counts itself into
// the current period. Changes stay in memory until `saveData` writes them, after which it may go
// on to `sendSettings`. `m_standardDate` marks the period: while it is empty no daily event is
// sent, and the first save sets it.
void takeInteger(const QVariantMap &data, const char *key, int &field)
{
    const QVariant value = data.value(QString::fromLatin1(key));
    if (SettingsValue::isInteger(value))
        field = int(value.toLongLong());
}

QString text(qint64 value)
{
    return QString::number(value);
}

} // namespace

UsageCounters &UsageCounters::shared()
{
    static UsageCounters analytics;
    return analytics;
}

void UsageCounters::loadData()
{
    // Set before the checks, so that an absent or ill-typed store also counts as read and later
    // calls do not try it again.
    m_loaded = true;
    const QVariant stored = Defaults::standard().objectForKey(AppKeys::AnalyticsData);
    // Anything but a map leaves all fields as they are, the date included.
    if (stored.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap data = stored.toMap();
    const QVariant date = data.value(QStringLiteral("standardDate"));
    if (date.typeId() == QMetaType::QDateTime)
        m_standardDate = date.toDateTime();
    takeInteger(data, "dayCount", m_dayCount);
    takeInteger(data, "sessionCount", m_sessionCount);
    takeInteger(data, "goalsCount", m_goalsCount);
    takeInteger(data, "reportsCount", m_reportsCount);
    takeInteger(data, "todayPageCount", m_todayPageCount);
    takeInteger(data, "nextPageCount", m_nextPageCount);
}

void UsageCounters::saveData()
{
    // A save before any activation (quitting from the intro, opting out first) must not put
    // this process's empty counters over the stored ones.
    if (!m_loaded && !m_standardDate)
        loadData();
    // The first save starts the period. Later saves keep the date, since moving it here would make
    // `logDailyEvent` miss the change of day.
    if (!m_standardDate)
        m_standardDate = Clock::currentDateTime();
    Defaults &standard = Defaults::standard();
    const QVariantMap data{{QStringLiteral("standardDate"), *m_standardDate},
                           {QStringLiteral("dayCount"), qint64(m_dayCount)},
                           {QStringLiteral("sessionCount"), qint64(m_sessionCount)},
                           {QStringLiteral("goalsCount"), qint64(m_goalsCount)},
                           {QStringLiteral("reportsCount"), qint64(m_reportsCount)},
                           {QStringLiteral("todayPageCount"), qint64(m_todayPageCount)},
                           {QStringLiteral("nextPageCount"), qint64(m_nextPageCount)}};
    // The same counters are not written again.
    const QVariant stored = standard.objectForKey(AppKeys::AnalyticsData);
    // The whole map is compared, so one changed counter is enough to write all of it again.
    if (stored.typeId() != QMetaType::QVariantMap || stored.toMap() != data)
        standard.setValue(AppKeys::AnalyticsData, data);
    if (!standard.boolForKey(settingsKeyName(SettingsKey::analyticsOptOutD)))
        sendSettings();
}

void UsageCounters::logDailyEvent()
{
    // Until the launch has read the opt-out nothing is reported, and the period goes on.
    if (!AnalyticsClient::shared().isStarted())
        return;
    Defaults &standard = Defaults::standard();
    if (standard.boolForKey(settingsKeyName(SettingsKey::analyticsOptOutD)) ||
        standard.boolForKey(settingsKeyName(SettingsKey::analyticsOptOut)))
        return;
    const QDateTime now = Clock::currentDateTime();
    // Local calendar dates are compared, not elapsed hours: from 23:50 to 00:10 is a new day, from
    // 00:10 to 23:50 is not.
    if (!m_standardDate || m_standardDate->toLocalTime().date() == now.toLocalTime().date())
        return;
    // Raised before the event is built, so the event includes this day. Days without an activation
    // add nothing: a period begun on Monday and closed on Thursday adds 1, not 3.
    ++m_dayCount;
    m_standardDate = now;
    AnalyticsClient::shared().logEvent(
        QStringLiteral("daily"),
        {{QStringLiteral("dayCount"), text(m_dayCount)},
         {QStringLiteral("sessionCount"), text(m_sessionCount)},
         {QStringLiteral("goalsCount"), text(m_goalsCount)},
         {QStringLiteral("reportsCount"), text(m_reportsCount)},
         {QStringLiteral("todayPageCount"), text(m_todayPageCount)},
         {QStringLiteral("nextPageCount"), text(m_nextPageCount)},
         {QStringLiteral("status"), m_status},
         {QStringLiteral("currentView"), text(m_currentView)},
         {QStringLiteral("themeTitle"),
          QString(QStringLiteral("Mac. ") + text(Appearance::sharedInstance().currentTheme()))}});
    // Must follow the event, which reads these counters. `m_dayCount` is left out because it runs
    // on across periods. With 3 sessions counted yesterday, today's first activation reports 3,
    // resets to 0, and `countActivation` then makes it 1.
    m_sessionCount = m_goalsCount = m_reportsCount = m_todayPageCount = m_nextPageCount = 0;
}

void UsageCounters::sendSettings()
{
    // Tested before the number is stored; otherwise a save made before the client has started
    // would use up the one report.
    if (!AnalyticsClient::shared().isStarted())
        return;
    Defaults &standard = Defaults::standard();
    // With 683 here, a stored 683 or more ends the method, while a stored 600 lets one report
    // through and is replaced by 683. Raising `m_settingsNumber` therefore makes the summary go
    // out once more.
    if (standard.integerForKey(AppKeys::AnalyticsNumber) >= m_settingsNumber)
        return;
    standard.setInteger(AppKeys::AnalyticsNumber, m_settingsNumber);

    const JVUser &user = JVUser::shared();
    const auto onOff = [&](SettingsKey key) {
        return user.boolValue(key) ? QStringLiteral("On") : QStringLiteral("Off");
    };
    // The simple setting is tested first, so it decides even when start dates are switched on as
    // well.
    const QString dateType = user.boolValue(SettingsKey::dateTypeSimple) ? QStringLiteral("Simple")
                             : user.boolValue(SettingsKey::v3UseStartDate)
                                 ? QStringLiteral("Advanced")
                                 : QStringLiteral("General");
    // Only an empty string means off; a value of any other type is reported as "On".
    const QVariant todayStart = user.object(SettingsKey::todayNotificationsStart);
    const bool todayOff =
        todayStart.typeId() == QMetaType::QString && todayStart.toString().isEmpty();
    const qint64 pullTo = user.integer(SettingsKey::pullTo);
    const qint64 themeOption =
        standard.integerForKey(settingsKeyName(SettingsKey::themeAutoSwitch));
    const JVDB &store = JVDB::shared();
    const JVDB::CalendarMaps &maps = store.calendarMaps();

    // The number is part of the event's name, here "settings683". "tasksCountW" counts the tasks
    // not yet completed, out of the total in "tasksCount". The chained choices end in a catch-all:
    // a `pullTo` of 2 reads "Add", a theme option of 3 reads "Default".
    AnalyticsClient::shared().logEvent(
        QStringLiteral("settings") + text(m_settingsNumber),
        {{QStringLiteral("defaultView"), text(user.integer(SettingsKey::defaultView))},
         {QStringLiteral("dateType"), dateType},
         {QStringLiteral("notifications"), onOff(SettingsKey::notifications)},
         {QStringLiteral("todayNotifications"),
          todayOff ? QStringLiteral("Off") : QStringLiteral("On")},
         {QStringLiteral("pullingAction"), pullTo == 1   ? QStringLiteral("Refresh")
                                           : pullTo == 0 ? QStringLiteral("Search")
                                                         : QStringLiteral("Add")},
         {QStringLiteral("delayTimeAfterCompletion"),
          text(user.integer(SettingsKey::v3DelayTimeAfterCompletion))},
         {QStringLiteral("tagOn"), user.boolValue(SettingsKey::v3TagOnNotes)
                                       ? QStringLiteral("Notes")
                                       : QStringLiteral("Title")},
         {QStringLiteral("overdueOn"), user.boolValue(SettingsKey::v3OverdueNow)
                                           ? QStringLiteral("Current Date")
                                           : QStringLiteral("Due Date")},
         {QStringLiteral("tasksCount"), text(store.tasksArray().size())},
         {QStringLiteral("tasksCountW"),
          text(std::count_if(store.tasksArray().begin(), store.tasksArray().end(),
                             [](const JVItem &task) { return !task.isCompleted; }))},
         {QStringLiteral("listsCount"), text(store.listsArray().size())},
         {QStringLiteral("connectedListsCount"), text(maps.connectedLists.size())},
         {QStringLiteral("connectedCalendarsCount"), text(maps.connectedCalendars.size())},
         {QStringLiteral("excludedListsCount"), text(maps.excludedLists.size())},
         {QStringLiteral("excludedCalendarsCount"), text(maps.excludedCalendars.size())},
         {QStringLiteral("themeOption"), themeOption == 0   ? QStringLiteral("Off")
                                         : themeOption == 1 ? QStringLiteral("Time")
                                         : themeOption == 2 ? QStringLiteral("Screen")
                                                            : QStringLiteral("Default")},
         {QStringLiteral("analyticsOptOut"),
          standard.boolForKey(settingsKeyName(SettingsKey::analyticsOptOut))
              ? QStringLiteral("Out")
              : QStringLiteral("In")}});
}

void UsageCounters::countActivation(int view)
{
    // Replaces the initial status before `logDailyEvent` runs, so that the daily event carries
    // this value.
    m_status = QStringLiteral("MAS");
    // Loading replaces the fields in memory, so it comes before this activation is counted and is
    // skipped once a date is held.
    if (!m_loaded && !m_standardDate)
        loadData();
    m_currentView = view;
    // Runs before the increment, so that this session belongs to the new period and not to the one
    // being reported.
    logDailyEvent();
    ++m_sessionCount;
}

void UsageCounters::countPageOpening(int favouriteType)
{
    // Only memory changes here; the new count reaches the defaults with the next `saveData`.
    switch (favouriteType) {
    case 2:
        ++m_goalsCount;
        break;
    case 3:
        ++m_reportsCount;
        break;
    case 4:
        ++m_todayPageCount;
        break;
    case 5:
        ++m_nextPageCount;
        break;
    default:
        break;
    }
}

} // namespace jv
