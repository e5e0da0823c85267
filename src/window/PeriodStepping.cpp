// SPDX-License-Identifier: GPL-3.0-or-later

#include "PeriodStepping.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/NotificationCenter.h"

namespace jv {

// Moves the shown period back, forward or to today. newDate computes the target from the current
// view without changing anything, step writes it to the view state, and moveToToday sets the dates
// directly and then tells the rest of the window. A step empties the item list but requests no
// fetch and posts nothing itself, so its caller has to follow up when it returns true.
std::optional<QDateTime> PeriodStepping::newDate(const JVData &data, int direction)
{
    std::optional<QDateTime> base;
    switch (data.currentView()) {
    case ViewKind::Day:
        base = data.currentDate();
        return base ? std::optional<QDateTime>(base->addDays(direction)) : std::nullopt;
    case ViewKind::Week:
        base = data.startingDateWeekView();
        return base ? std::optional<QDateTime>(base->addDays(7 * direction)) : std::nullopt;
    case ViewKind::Month:
        // In this mode a step is a fixed 35 days from the same base in both directions, whatever
        // the length of the month.
        if (JVUser::shared().boolValue(SettingsKey::next5Weeks)) {
            base = data.startingDateMonthViewNextConsidered();
            return base ? std::optional<QDateTime>(base->addDays(35 * direction)) : std::nullopt;
        }
        // The two directions start from different bases: back from the plain month start, forward
        // from the one that takes the next month into account.
        base = direction < 0 ? data.startingDateMonthView()
                             : data.startingDateMonthViewNextConsidered();
        return base ? std::optional<QDateTime>(base->addMonths(direction)) : std::nullopt;
    default:
        return std::nullopt;
    }
}

bool PeriodStepping::step(JVData &data, int direction)
{
    const std::optional<QDateTime> date = newDate(data, direction);
    // Returning here leaves the view state untouched.
    if (!date || !date->isValid())
        return false;
    const ViewKind view = data.currentView();
    if (view == ViewKind::Day) {
        data.viewState().setSelectedDate(date);
        data.setCurrentDate(date);
    } else {
        data.setCurrentDate(date);
        // If today is the 14th and its week starts on the 12th, stepping forward from the 5th
        // gives the 12th, which equals this week's start, so the shown date becomes the 14th. The
        // comparison covers the time too, so both values must carry the same time of day.
        const std::optional<QDateTime> &thisPeriod =
            view == ViewKind::Week ? data.startingDateThisWeek()
                                   : data.startingDateThisMonthNextConsidered();
        if (thisPeriod && *thisPeriod == *date)
            data.setCurrentDate(data.today());
    }
    data.viewState().setCurrentListAllItems({});
    return true;
}

bool PeriodStepping::moveToToday(JVData &data)
{
    const std::optional<QDateTime> today = data.today();
    data.viewState().setSelectedDate(today);
    data.setCurrentDate(today);
    data.viewState().setCurrentListAllItems({});
    JVDB &store = JVDB::shared();
    // A store with no date yet differs from a known today and so leads to a fetch; if both are
    // unset, none is made.
    const bool fetch = store.standardEventsDate() != today;
    if (fetch) {
        // The new date is set first, so the refresh starts with the store already centred on
        // today.
        store.setStandardEventsDate(today);
        store.refreshData();
    }
    // These announcements come last, when dates and item list are already updated, and are made
    // whether or not a fetch was requested.
    NotificationCenter::defaultCenter().post(QString(NotificationNames::RefreshTopView));
    data.viewState().announceItemsRefresh();
    data.viewState().announceSelectedItems();
    return fetch;
}

std::optional<int> PeriodStepping::topAreaHeight(int view)
{
    // The extra 37 points of the design's title-bar inset are part of the date strip's own
    // height here.
    switch (viewKindFromCode(view)) {
    // Zero means a known view without a date area, unlike the empty result for views not handled
    // here.
    case ViewKind::List:
        return 0;
    case ViewKind::Day:
        return 115 + 37;
    case ViewKind::Week:
        return 140 + 37;
    case ViewKind::Month:
        return 300 + 37;
    default:
        return std::nullopt;
    }
}

} // namespace jv
