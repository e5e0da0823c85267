// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/todaywidget/TodayWidgetStore.h"

#include "actions/StoreCompletion.h"
#include "extensions/todaywidget/TodayWidgetSettings.h"
#include "integration/CompositionRoot.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QTimer>

namespace jv::TodayWidgetStore {

namespace {

// Where the application keeps the calendar folder the user chose.
const QString kCalendarRoot = QStringLiteral("calendarRoot");

// Set by the first start and not cleared again. A later start only reloads the settings, so the
// observers and the day timer are not set up twice.
bool g_started = false;

// The saved folder has the lowest rank: a root already in the options or a JORVANE_CALENDAR_ROOT
// in the environment wins over it. start calls this before it installs the services.
void useSavedRoot()
{
    calstore::CalendarStore::Options options = StoreBridge::storeOptions();
    const QString saved = Defaults::standard().stringForKey(kCalendarRoot);
    if (saved.isEmpty() || !options.root.isEmpty() ||
        !qEnvironmentVariableIsEmpty("JORVANE_CALENDAR_ROOT"))
        return;
    options.root = saved;
    StoreBridge::setStoreOptions(options);
}

void fetchChosenList()
{
    const std::optional<List> &list = TodayWidgetSettings::shared().currentList();
    if (!list)
        return;
    JVDB::shared().setCompactList(list);
    JVDB::shared().refreshData();
}

// At the start of the next day today moves on and the rows are fetched and cut again.
void scheduleNewDay()
{
    const QDateTime now = Clock::currentDateTime();
    const QDateTime midnight = now.toLocalTime().date().addDays(1).startOfDay();
    // One second is added so that the timer fires after the date has changed, and the lower bound
    // keeps it from firing in a tight loop. At 23:59:50 the wait is 10000 + 1000 = 11000 ms. Each
    // run computes the next wait from the clock, so days of 23 or 25 hours need no special case.
    const qint64 ms = std::max<qint64>(1000, now.msecsTo(midnight) + 1000);
    QTimer::singleShot(std::chrono::milliseconds(ms), &JVDB::shared(), [] {
        integration::startNewDay();
        fetchChosenList();
        scheduleNewDay();
    });
}

} // namespace

void start(std::function<void(const QString &error)> accessDenied)
{
    if (g_started) {
        reloadSettings();
        return;
    }
    g_started = true;
    useSavedRoot();
    integration::installWidgetServices();
    JVUser::shared().registerDefaults();
    JVData::shared().setup();
    TodayWidgetSettings::shared().load(JVDB::shared().listsArray());
    JVData::shared().viewState().setCurrentView(
        viewKindFromCode(TodayWidgetSettings::shared().currentView()));

    Defaults &suite = JVUser::shared().defaults();
    for (const SettingsKey key :
         {SettingsKey::v3Widget, SettingsKey::v3TitleFontSizeMac, SettingsKey::v3DetailFontSizeMac})
        suite.observe(settingsKeyName(key), &JVDB::shared(), [] { reloadSettings(); });
    // Scheduled before access is asked for, so the day still moves on when access is refused.
    scheduleNewDay();

    // The first fetch waits for this answer; a refusal goes to `accessDenied`, if one was given,
    // and starts no fetch.
    StoreBridge::shared().requestRemindersAccess(
        [accessDenied](bool granted, const QString &error) {
            if (!granted) {
                if (accessDenied)
                    accessDenied(error);
                return;
            }
            fetchChosenList();
        });
}

void reloadSettings()
{
    // The view is copied from the settings into the view state before the fetch, so that both
    // agree when new rows are computed.
    TodayWidgetSettings::shared().load(JVDB::shared().listsArray());
    JVData::shared().viewState().setCurrentView(
        viewKindFromCode(TodayWidgetSettings::shared().currentView()));
    fetchChosenList();
}

void completeTask(const JVItem &task, bool complete)
{
    if (complete)
        StoreCompletion::complete(task);
    else
        StoreCompletion::reopen(task);
    // The rows follow the file as the write left it.
    fetchChosenList();
}

} // namespace jv::TodayWidgetStore
