// SPDX-License-Identifier: GPL-3.0-or-later

#include "DateStripActions.h"

#include "CalendarMonthGrid.h"
#include "DateStripDrop.h"

#include "itemstore/JVData.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "window/PeriodStepping.h"
#include "window/TaskTemplateRunner.h"
#include "window/WindowNotifications.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace jv {

// Holds the date logic behind clicks, menus and buttons of the day, week and month views, without
// any widget of its own. A click becomes a column, a cell becomes a date through
// DateStripDrop::targetMoment, and that date then feeds the menu texts and the template tasks.
// Stepping, going to today and selecting a day change the JVData passed in, while the start of the
// week, the five-week option and the templates are read from the shared JVUser. Redrawing is left
// to the caller.
std::optional<int> DateStripActions::column(double x, double width, int count)
{
    // Written as a negated comparison so that a NaN width is turned away together with zero and
    // negative ones.
    if (!(width > 0) || count <= 0 || !std::isfinite(x))
        return std::nullopt;
    // With width 700 and 7 columns, x = 250 gives 2. x = 700 gives 7 and is clamped to 6, and x =
    // -5 gives -1 and is clamped to 0. Clamping happens while the value is still a double, so a
    // huge x cannot overflow the conversion to int.
    const double value = std::floor(x / (width / count));
    return int(std::clamp(value, 0.0, double(count - 1)));
}

std::optional<QDateTime> DateStripActions::rightClickDate(const JVData &data, ViewKind view,
                                                          int cell)
{
    const std::optional<QDateTime> date = DateStripDrop::targetMoment(data, view, cell);
    if (!date || view != ViewKind::Month)
        return date;
    // The anchor can be dereferenced unchecked: for the month view targetMoment() returns a date
    // only when this same anchor is set and valid. The grid has to be built from the same anchor
    // and settings as there, or the period test would judge a different grid.
    const std::optional<QDateTime> &anchor = data.startingDateMonthViewNextConsidered();
    const CalendarMonthGrid grid(anchor->toLocalTime().date(),
                                 int(JVUser::shared().integer(SettingsKey::v3StartWeek)),
                                 JVUser::shared().boolValue(SettingsKey::next5Weeks));
    if (!grid.inPeriod(date->toLocalTime().date()))
        return std::nullopt;
    return date;
}

QString DateStripActions::menuDateText(ViewKind view, const QDateTime &date)
{
    const JVFormatter &formatter = JVFormatter::shared();
    return view == ViewKind::Day ? formatter.dateTimeFormatter().string(date)
                                 : formatter.dateOnlyFormatter().string(date);
}

QStringList DateStripActions::templateTitles()
{
    const QVariant stored = JVUser::shared().object(SettingsKey::templates);
    QStringList titles;
    // A setting that was never stored is an invalid variant and also ends here, with no titles.
    if (stored.typeId() != QMetaType::QVariantList)
        return titles;
    for (const QVariant &entry : stored.toList()) {
        const QVariant title = entry.toMap().value(QStringLiteral("title"));
        // An entry without a text title still takes a place, because the position in this list is
        // the index later given to addTemplateTasks(). With the entries "A", one without a title,
        // and "B", the result is "A", "", "B", and "B" keeps index 2.
        titles.append(title.typeId() == QMetaType::QString ? title.toString() : QString());
    }
    return titles;
}

bool DateStripActions::addTemplateTasks(const JVData &data, int index, const QDateTime &date)
{
    if (!date.isValid())
        return false;
    return TaskTemplateRunner::start(index, date, data.currentList());
}

bool DateStripActions::shiftPeriod(JVData &data, int direction)
{
    if (!PeriodStepping::step(data, direction))
        return false;
    // Announced only after a successful step; when there was nothing to step from, the view state
    // stays quiet.
    data.viewState().announceItemsRefresh();
    return true;
}

void DateStripActions::goToToday(JVData &data)
{
    PeriodStepping::moveToToday(data);
}

void DateStripActions::selectDay(JVData &data, ViewKind view, QDate day)
{
    if (!day.isValid())
        return;
    // startOfDay() gives the first moment that exists on that day, which is later than 00:00 where
    // a clock change skips midnight.
    const QDateTime moment = day.startOfDay();
    data.viewState().setSelectedDate(moment);
    // The selection always moves, the shown date not always: with the five-week setting on, a
    // click in the month view leaves the current date alone, while the same click in the week view
    // still sets it.
    if (view != ViewKind::Month || !JVUser::shared().boolValue(SettingsKey::next5Weeks))
        data.setCurrentDate(moment);
}

void DateStripActions::postDateSelected(QDate day)
{
    NotificationCenter::defaultCenter().post(WindowNotifications::DateSelected, nullptr,
                                             {{QStringLiteral("date"), day.startOfDay()}});
}

} // namespace jv
