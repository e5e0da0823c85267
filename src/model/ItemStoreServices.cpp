// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreServices.h"

#include "ColorUtils.h"
#include "JVUser.h"
#include "JVUserValues.h"
#include "ServiceRegistry.h"
#include "SettingsKeys.h"
#include "Weekday.h"

namespace jv {

namespace {

// Provides the process-wide item store services, which `shared` and `install` reach through one
// registry, and the answers given without an item store. `setToday` computes the week and month
// windows from the given day and the settings at that moment, and the getters return these stored
// values, so a changed setting shows after the next `setToday`. Of the default implementation's
// state only the URL cache is guarded by a mutex. `sortKeysForList` needs no services and reads
// just the list and the user's settings.
ServiceRegistry<ItemStoreServices, DefaultItemStoreServices> &registry()
{
    static ServiceRegistry<ItemStoreServices, DefaultItemStoreServices> instance(
        "jv.model", "ItemStoreServices");
    return instance;
}

using SettingsValue::textList;

// The local date decides, so a UTC time close to midnight counts for the day the user sees.
int weekdayOf(const QDateTime &dateTime)
{
    return weekdayCode(dateTime.toLocalTime().date());
}

QDateTime startOfDay(const QDateTime &dateTime)
{
    return dateTime.toLocalTime().date().startOfDay();
}

// The start of the latest earlier day that falls on `weekday` (the day itself when it does
// and it is later than 02:00): steps back one day at a time, at most eight times.
QDateTime previousWeekdayDate(const QDateTime &date, int weekday)
{
    QDateTime current = date;
    for (int step = 0; step < 8; ++step) {
        // Going back two hours from midnight lands on the day before, and `startOfDay` then snaps
        // to its beginning. From Wednesday 15:00 the rounds give Wednesday, Tuesday and Monday
        // 00:00, so a Monday target is met in the third.
        current = startOfDay(current.addSecs(-2 * 3600));
        if (weekdayOf(current) == weekday)
            return current;
    }
    // Reached only when `weekday` is no code that `weekdayOf` returns, since eight rounds pass
    // through every day of the week.
    return current;
}

std::optional<QDateTime> startOfWeekday(const QDateTime &date, int target)
{
    if (!date.isValid())
        return std::nullopt;
    // A date already on the target day comes back with its time of day unchanged; the search below
    // gives the start of a day.
    if (weekdayOf(date) == target)
        return date;
    return previousWeekdayDate(date, target);
}

} // namespace

ItemStoreServices &ItemStoreServices::shared()
{
    return registry().get();
}

void ItemStoreServices::install(std::shared_ptr<ItemStoreServices> services)
{
    registry().install(std::move(services));
}

std::optional<QString> DefaultItemStoreServices::listIdentifierForCalendarIdentifier(
    const QString &calendarIdentifier,
    const std::optional<QMap<QString, QString>> &listToCalendar) const
{
    if (!listToCalendar)
        return std::nullopt;
    // QMap iterates in key order, so if several lists map to the calendar, the smallest list
    // identifier wins.
    for (auto it = listToCalendar->cbegin(); it != listToCalendar->cend(); ++it) {
        if (it.value() == calendarIdentifier)
            return it.key();
    }
    return std::nullopt;
}

void DefaultItemStoreServices::setToday(const std::optional<QDateTime> &today)
{
    // Must be stored before the windows are computed, because `weekStartDate` reads `m_today`.
    m_today = today;
    if (!today)
        return;
    m_weekStart = weekStartDate(*today, true);
    m_monthStart = monthStartDate(*today, false);
    m_monthStartNextConsidered = monthStartDate(*today, true);
}

std::optional<QDateTime> DefaultItemStoreServices::weekStartDate(const QDateTime &date,
                                                                 bool considerNext7Days) const
{
    JVUser &user = JVUser::shared();
    int target = 0;
    // The week then begins on today's weekday: if today is a Thursday, Monday the 10th belongs to
    // the week starting Thursday the 6th. For today itself the window starts today.
    if (considerNext7Days && user.boolValue(SettingsKey::v3Next7Days) && m_today)
        target = weekdayOf(*m_today);
    else
        target = int(user.integer(SettingsKey::v3StartWeek));
    return startOfWeekday(date, target);
}

std::optional<QDateTime> DefaultItemStoreServices::monthStartDate(const QDateTime &date,
                                                                  bool considerNext5Weeks) const
{
    JVUser &user = JVUser::shared();
    // In this mode the month window starts with the week of `date`, not on the first of the month.
    if (considerNext5Weeks && user.boolValue(SettingsKey::next5Weeks))
        return startOfWeekday(date, int(user.integer(SettingsKey::v3StartWeek)));
    if (!date.isValid())
        return std::nullopt;
    const QDate day = date.toLocalTime().date();
    const QDate first(day.year(), day.month(), 1);
    if (!first.isValid())
        return std::nullopt;
    return first.startOfDay();
}

QColor DefaultItemStoreServices::calendarColorForIdentifier(const QString &, bool) const
{
    return defaultItemColor();
}

QStringList DefaultItemStoreServices::sortedTags() const
{
    const std::optional<QStringList> tags = textList(JVUser::shared().object(SettingsKey::v3Tags));
    if (tags && !tags->isEmpty())
        return *tags;
    return currentTagsArray();
}

std::optional<QList<QUrl>> DefaultItemStoreServices::cachedURLs(const QString &identifier) const
{
    std::lock_guard lock(m_cacheMutex);
    const auto it = m_cachedURLs.constFind(identifier);
    // An absent answer means nothing was stored, which callers can tell from a stored empty list.
    if (it == m_cachedURLs.cend())
        return std::nullopt;
    return *it;
}

void DefaultItemStoreServices::setCachedURLs(const QString &identifier, const QList<QUrl> &urls)
{
    std::lock_guard lock(m_cacheMutex);
    m_cachedURLs.insert(identifier, urls);
}

QStringList sortKeysForList(const List *list)
{
    QStringList keys;
    // A list's own keys win even when empty: such a list sorts by creation and title only.
    if (list && list->sorts) {
        keys = *list->sorts;
    } else if (const std::optional<QStringList> stored =
                   textList(JVUser::shared().object(SettingsKey::v3Sorts))) {
        keys = *stored;
    } else {
        keys = {QStringLiteral("dateA"),        QStringLiteral("priority"),
                QStringLiteral("listOrder"),    QStringLiteral("sort"),
                QStringLiteral("createdTimeA"), QStringLiteral("alphabetA")};
    }
    // These two act as the last tie-breakers. Keys already present keep their place: {"priority"}
    // becomes {"priority", "createdTimeA", "alphabetA"}, and {"alphabetA"} becomes {"alphabetA",
    // "createdTimeA"}.
    for (const QString &key : {QStringLiteral("createdTimeA"), QStringLiteral("alphabetA")}) {
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

} // namespace jv
