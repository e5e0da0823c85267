// SPDX-License-Identifier: GPL-3.0-or-later

#include "FoundItemSelection.h"

#include "compute/EventConditions.h"
#include "compute/ListFilter.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "window/MainWindow.h"
#include "window/ModeControl.h"
#include "window/SidebarNotifications.h"
#include "window/SidebarWidget.h"
#include "window/SplitView.h"
#include "window/ViewModes.h"

#include <QTimer>

namespace jv {

namespace {

// Turns a request to show an item into changes of the application's state. A posted request
// reaches `selectFoundItem`, which gathers the present state in `context`, has the rules make a
// plan from it and hands that plan to `carryOut`. The plan is complete before its first step runs,
// so the list or view changed on the way does not alter the decision. The item itself is selected
// last, by a delayed post.
const QString kShowCompleted = settingsKeyName(SettingsKey::showCompleted);

void post(const QString &name, const QVariantMap &userInfo = {})
{
    NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
}

} // namespace

// Must run once the window has its sidebars: the loop below reaches only those it finds at this
// moment.
FoundItemSelection::FoundItemSelection(MainWindow *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("foundItemSelection"));
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const QString name(SidebarNotifications::RemindersSelectedFromSearch);
    // The sidebar on its own selects a found task's reminder list at once; in the main window
    // this selection decides the list, the view and the date instead.
    for (SidebarWidget *sidebar : window->findChildren<SidebarWidget *>())
        center.removeObservers(sidebar, name);
    center.addObserver(name, this, [this](const Notification &notification) {
        selectFoundItem(notification.userInfo);
    });
}

FoundItemSelection *FoundItemSelection::install(MainWindow *window)
{
    if (!window)
        return nullptr;
    // A second selection on the same window would answer every request again, so the existing one
    // is returned.
    if (auto *existing =
            window->findChild<FoundItemSelection *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new FoundItemSelection(window);
}

FoundItemRules::Context FoundItemSelection::context(const JVItem &item) const
{
    const JVData &data = JVData::shared();
    const ViewState &state = data.viewState();
    FoundItemRules::Context context;
    context.item = item;
    context.currentView = viewCode(state.currentView());
    context.currentList = state.currentList();
    context.currentListItems = state.currentListItems();
    context.lists = JVDB::shared().listsArray();
    context.searchedListIndex = data.searchedListIndex();
    // Also false once the window is gone; the rules then plan no switch through the mode control.
    context.hasModeControl = m_window && m_window->modeControl();
    context.showCompleted = Defaults::standard().boolForKey(kShowCompleted);
    context.overdueNow = JVUser::shared().boolValue(SettingsKey::v3OverdueNow);
    context.now = Clock::currentDateTime();
    context.today = data.today();
    // Called only when a rule asks. Each call works out the list's events anew, which is why the
    // rules stop at the first list that fits.
    context.listShowsEvent = [](const List &list, const JVItem &event) {
        return EventConditions::eventsForList(list, false).contains(event);
    };
    context.listShowsTask = [](const List &list, const JVItem &task) {
        return ListFilter::tasksForList(list, JVDB::shared().tasksArray()).contains(task);
    };
    // The period starts a view would get for the day, compared with those of today.
    context.showsCurrentPeriod = [](int view, const QDateTime &day) {
        const JVData &shared = JVData::shared();
        switch (viewKindFromCode(view)) {
        case ViewKind::Month:
            return shared.monthStartDate(day, true) == shared.startingDateThisMonthNextConsidered();
        case ViewKind::Week:
            return shared.weekStartDate(day, true) == shared.startingDateThisWeek();
        default:
            // Wrapped so that an unset today compares unequal instead of matching some day.
            return std::optional(day) == shared.today();
        }
    };
    return context;
}

void FoundItemSelection::selectFoundItem(const QVariantMap &userInfo)
{
    const QVariant value = userInfo.value(QStringLiteral("item"));
    // The type must match exactly. A missing "item" would otherwise turn into a default `JVItem`
    // and be planned for like a real one.
    if (value.metaType() != QMetaType::fromType<JVItem>())
        return;
    const JVItem item = value.value<JVItem>();
    carryOut(FoundItemRules::plan(context(item)), item);
}

void FoundItemSelection::carryOut(const FoundItemRules::Plan &plan, const JVItem &item)
{
    using namespace FoundItemRules;
    JVData &data = JVData::shared();
    // The prepared list serves one request: at -1 the rules pass over it next time.
    if (plan.consumeSearchedList)
        data.setSearchedListIndex(-1);
    if (plan.selectsList())
        post(NotificationNames::SelectCertainList, {{plan.selectListKey, plan.selectListValue}});

    // `newView` is -1 unless a switch is planned, so it is read only inside these branches. An
    // event found while board 10 is shown gives view 1 by notice; found in list view 0 with a mode
    // control, it gives view 1 through the control, and the block below also stores 1, moves the
    // segment and switches the pane.
    if (plan.viewSwitch == ViewSwitch::ByNotice) {
        data.viewState().announceCurrentView(viewKindFromCode(plan.newView));
    } else if (plan.viewSwitch != ViewSwitch::None) {
        data.viewState().setCurrentView(viewKindFromCode(plan.newView));
    }
    if (plan.viewSwitch == ViewSwitch::ByModeControl && m_window) {
        Defaults::standard().setInteger(settingsKeyName(SettingsKey::currentView), plan.newView);
        if (ModeControl *control = m_window->modeControl())
            control->setSelectedSegment(ViewModes::segmentForView(plan.newView));
        m_window->splitView()->changeCurrentView(true);
    }

    if (plan.currentDate)
        data.setCurrentDate(plan.currentDate);

    if (plan.completed == CompletedSwitch::TurnOn) {
        Defaults::standard().setBool(kShowCompleted, true);
        if (m_window)
            m_window->refreshToolbarButtons();
    } else if (plan.completed == CompletedSwitch::Toggle && m_window) {
        // This flips the setting, so it relies on the rules planning it only while completed items
        // are hidden.
        m_window->toggleShowCompleted();
    }

    // Comes after the date and the completed setting, so that a reload it starts finds the new
    // values.
    if (plan.refreshItems)
        data.viewState().announceItemsRefresh();
    if (plan.selectLater) {
        // The item is captured by value because the reference ends with this call. With `this` as
        // context, the post is dropped if the selection is destroyed first.
        QTimer::singleShot(kSelectDelayMilliseconds, this, [item] {
            post(QString(SidebarNotifications::RemindersSelected),
                 {{QStringLiteral("item"), QVariant::fromValue(item)}});
        });
    }
}

} // namespace jv
