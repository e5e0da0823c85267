// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/JVData.h"

#include "itemstore/ItemStoreInstances.h"
#include "itemstore/JVDB.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"
#include "model/Weekday.h"
#include "platform/Clock.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"
#include "platform/calstore/CalendarTypes.h"

namespace jv {

namespace {

// The conversion to local time comes first, so a value held in UTC counts for the day the user
// sees, even when the UTC date is already the next one.
int weekdayOf(const QDateTime &date)
{
    return weekdayCode(date.toLocalTime().date());
}

// Qt gives the first moment the day really has, which is later than 00:00 where a clock change
// skips midnight.
QDateTime startOfDay(const QDateTime &date)
{
    return date.toLocalTime().date().startOfDay();
}

// Turns Qt's invalid date into none, so callers have a single form of absence to check.
std::optional<QDateTime> validOrNone(const QDateTime &date)
{
    return date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
}

} // namespace

JVData &JVData::shared()
{
    return ItemStoreInstances::jvData();
}

JVData::JVData() = default;
JVData::~JVData() = default;

// The order matters: the selected and shown dates are copies of today, and the shown date's week
// window may read today's weekday. The item store comes last because loading its start image needs
// a day and gives up without one.
void JVData::setup()
{
    m_viewState.setAvailable(true);
    const QVariant stored = JVUser::shared().object(SettingsKey::attachmentsData);
    if (SettingsValue::isMap(stored)) {
        QMap<QString, QStringList> attachments;
        bool wellFormed = true;
        const QVariantMap map = stored.toMap();
        for (auto it = map.cbegin(); it != map.cend() && wellFormed; ++it) {
            const std::optional<QStringList> names = SettingsValue::textList(it.value());
            wellFormed = names.has_value();
            if (names)
                attachments.insert(it.key(), *names);
        }
        // All or nothing: one entry that is not a list of texts ends the loop, and the attachments
        // held so far stay as they were.
        if (wellFormed)
            m_attachmentsData = attachments;
    }
    setToday(startOfDay(Clock::currentDateTime()));
    m_viewState.setSelectedDate(m_today);
    setCurrentDate(m_today);
    setupNotificationSortDescriptors();
    JVDB::shared().setup();
}

JVData::Windows JVData::windowsFor(const QDateTime &date) const
{
    return {weekStartDate(date, true), monthStartDate(date, false), monthStartDate(date, true)};
}

// Today is stored before its windows are computed because weekStartDate reads it back: with
// "v3Next7Days" on, today's weekday is the target, so the week starts today. The shown date's
// windows are not touched here; they follow at the next setCurrentDate.
void JVData::setToday(const std::optional<QDateTime> &today)
{
    m_today = today;
    if (!m_today)
        return;
    const Windows windows = windowsFor(*m_today);
    m_startingDateThisWeek = windows.week;
    m_startingDateThisMonth = windows.month;
    m_startingDateThisMonthNextConsidered = windows.monthNextConsidered;
}

void JVData::setCurrentDate(const std::optional<QDateTime> &date)
{
    m_currentDate = date;
    if (!m_currentDate)
        return;
    const Windows windows = windowsFor(*m_currentDate);
    m_startingDateWeekView = windows.week;
    m_startingDateMonthView = windows.month;
    m_startingDateMonthViewNextConsidered = windows.monthNextConsidered;
}

// Returns a copy taken under the lock, so the caller can walk it while another thread adds tags.
QSet<QString> JVData::cachedTagsStringsSet() const
{
    QMutexLocker lock(&m_tagsMutex);
    return m_cachedTagsStringsSet;
}

QStringList JVData::currentTagsArray() const
{
    QMutexLocker lock(&m_tagsMutex);
    return m_currentTagsArray;
}

void JVData::setCurrentTagsArray(const QStringList &tags)
{
    QMutexLocker lock(&m_tagsMutex);
    m_currentTagsArray = tags;
}

// An empty set returns early and so leaves the ordered list standing. Otherwise both members
// change under one lock, and the list is emptied even when each tag was known already.
void JVData::addSeenTags(const QSet<QString> &tags)
{
    if (tags.isEmpty())
        return;
    QMutexLocker lock(&m_tagsMutex);
    m_cachedTagsStringsSet.unite(tags);
    m_currentTagsArray.clear();
}

// The returned list keeps the reminder's order and any duplicates; the set drops them. Tags are
// recorded in one call after the loop, so the mutex is taken once per reminder. With the setting
// off, nothing is recorded either.
QStringList JVData::remindersTags(const calstore::Reminder &reminder)
{
    if (!JVUser::shared().boolValue(SettingsKey::readRemindersTags))
        return {};
    QStringList tags;
    QSet<QString> seen;
    for (const QString &name : reminder.tags) {
        const QString tag = QLatin1Char('#') + name;
        tags.append(tag);
        seen.insert(tag);
    }
    addSeenTags(seen);
    return tags;
}

// Changes the map in memory only; an empty file list removes the entry instead of storing an empty
// one.
void JVData::setAttachments(const QString &identifier, const QStringList &files)
{
    if (files.isEmpty())
        m_attachmentsData.remove(identifier);
    else
        m_attachmentsData.insert(identifier, files);
}

void JVData::setCurrentTodayData(const QVariantMap &data)
{
    m_currentTodayData = data;
    m_currentTodayDataNeedSave = true;
}

// The colours read from disk stay, so a saved colour is still at hand until the live ones are
// taken again.
void JVData::clearCalendarColors()
{
    m_readOnlyCachedCalendarColor.clear();
    m_cachedCalendarColor.clear();
}

void JVData::clearLookupCaches()
{
    m_cachedExchangeBool.clear();
    m_cachedURLs.clear();
    clearCalendarColors();
}

std::optional<QDateTime> JVData::rangeStartDate(ViewKind kind) const
{
    if (kind == ViewKind::Week)
        return m_startingDateThisWeek;
    if (kind == ViewKind::Month)
        return m_startingDateThisMonthNextConsidered;
    return m_today;
}

// Without a today, the setting decides even for the next seven days. With Monday (2) as the
// target, Wednesday 15:00 gives Monday 00:00, but Monday 15:00 comes back as Monday 15:00: only
// the stepped path cuts to the day start.
std::optional<QDateTime> JVData::weekStartDate(const QDateTime &date, bool considerNext7Days) const
{
    if (!date.isValid())
        return std::nullopt;
    int target = 0;
    if (considerNext7Days && JVUser::shared().boolValue(SettingsKey::v3Next7Days) && m_today)
        target = weekdayOf(*m_today);
    else
        target = int(JVUser::shared().integer(SettingsKey::v3StartWeek));
    if (weekdayOf(date) == target)
        return date;
    return previousWeekdayDate(date, target);
}

QDateTime JVData::previousWeekdayDate(const QDateTime &date, int weekday) const
{
    // Two hours back from a day start, then that day's start: exactly one calendar day back,
    // whatever the day's length.
    QDateTime current = date;
    // Seven steps reach each weekday from a day start. From 15:00 the first step only reaches the
    // same day's start, hence the eighth. The bound also ends the loop for a weekday outside 1 to
    // 7.
    for (int step = 0; step < 8; ++step) {
        current = startOfDay(current.addSecs(-2 * 3600));
        if (weekdayOf(current) == weekday)
            return current;
    }
    return current;
}

std::optional<QDateTime> JVData::monthStartDate(const QDateTime &date,
                                                bool considerNext5Weeks) const
{
    if (!date.isValid())
        return std::nullopt;
    // This start is counted from the date itself, not from the month's first day: Wednesday the
    // 17th with Sunday (1) as the target gives Sunday the 14th. Today's weekday plays no part
    // here, unlike in weekStartDate.
    if (considerNext5Weeks && JVUser::shared().boolValue(SettingsKey::next5Weeks)) {
        const int target = int(JVUser::shared().integer(SettingsKey::v3StartWeek));
        if (weekdayOf(date) == target)
            return date;
        return previousWeekdayDate(date, target);
    }
    const QDate day = date.toLocalTime().date();
    return validOrNone(QDate(day.year(), day.month(), 1).startOfDay());
}

// Days are added in local time, which keeps the wall-clock time across a clock change. Stepping
// starts at the following day, so a match comes within seven steps.
QDateTime JVData::nextDateWithWeekday(const QDateTime &date, int weekday) const
{
    QDateTime current = date.toLocalTime();
    for (int step = 0; step < 8; ++step) {
        current = current.addDays(1);
        if (weekdayOf(current) == weekday)
            return current;
    }
    return current;
}

QDateTime JVData::nextWeekdayDate(const QDateTime &date) const
{
    QDateTime current = date.toLocalTime();
    // The loop below has no step limit, and adding days to an invalid date leaves it invalid, so
    // such a date must leave here.
    if (!current.isValid())
        return current;
    // Steps before testing, so the date itself is never the answer: Friday gives Monday, Monday
    // gives Tuesday.
    do {
        current = current.addDays(1);
    } while (weekdayOf(current) == kSaturday || weekdayOf(current) == kSunday);
    return current;
}

// Goes to the first day before adding the month, since Qt shortens a day the next month lacks: 31
// January plus a month would land at the end of February. Passing false keeps "next5Weeks" from
// turning the start into a week start.
std::optional<QDateTime> JVData::nextMonthStartDate(const QDateTime &date) const
{
    const std::optional<QDateTime> start = monthStartDate(date, false);
    if (!start)
        return std::nullopt;
    return validOrNone(start->addMonths(1));
}

std::optional<QDateTime> JVData::nextMonthFirstWeekday(const QDateTime &date) const
{
    const std::optional<QDateTime> start = nextMonthStartDate(date);
    if (!start)
        return std::nullopt;
    // A first day on Saturday becomes Monday the 3rd, one on Sunday becomes Monday the 2nd.
    const int weekday = weekdayOf(*start);
    if (weekday == kSaturday)
        return start->addDays(2);
    if (weekday == kSunday)
        return start->addDays(1);
    return start;
}

std::optional<QDateTime> JVData::viewEndDate(ViewKind view, const QDateTime &start) const
{
    return viewEndDateWithDays(view, start, 0);
}

std::optional<QDateTime> JVData::viewEndDateWithDays(ViewKind view, const QDateTime &start,
                                                     int days) const
{
    if (!start.isValid())
        return std::nullopt;
    const QDateTime local = start.toLocalTime();
    if (view == ViewKind::Month) {
        // Five whole weeks, to match the week-aligned start monthStartDate gives under the same
        // setting.
        if (JVUser::shared().boolValue(SettingsKey::next5Weeks))
            return validOrNone(local.addDays(35));
        return validOrNone(local.addMonths(1));
    }
    if (view == ViewKind::Week)
        return validOrNone(local.addDays(7));
    // Here `days` counts the days shown after the first: 0 ends one day after the start, 2 ends
    // three days after it. Week and month ignore it.
    return validOrNone(local.addDays(days >= 1 ? days + 1 : 1));
}

std::optional<QDateTime> JVData::newTaskDefaultDueDate() const
{
    const std::optional<QDateTime> day = m_today;
    const QVariantMap defaults = JVUser::shared().dictionary(SettingsKey::jvNewTaskDefault);
    // A record without a readable "dueDate" counts as the registered one, which is not 0.
    const qint64 dueDate =
        SettingsValue::integer(defaults.value(QStringLiteral("dueDate"))).value_or(-100);
    // Each early return hands back today as it stands, which may be none; a missing or unreadable
    // time therefore still yields the plain day.
    if (dueDate != 0)
        return day;
    const QVariant dueTime = defaults.value(QStringLiteral("dueTime"));
    if (!SettingsValue::isText(dueTime))
        return day;
    const std::optional<QDateTime> parsed =
        JVFormatter::shared().hourTimeFormatter().dateFromString(dueTime.toString());
    if (!parsed)
        return day;
    if (!day)
        return std::nullopt;
    // The time of day on the wall clock, also on the days the clocks change.
    const QTime time = parsed->time();
    // Built from date and time rather than by adding hours to the day start: 9.5 hours after
    // midnight would read 10:30 on a morning when the clock jumped ahead an hour. Seconds are
    // dropped.
    return validOrNone(QDateTime(day->toLocalTime().date(), QTime(time.hour(), time.minute())));
}

// Reads the cache only and never looks up the reminder, so an item whose links are not cached yet,
// or were forgotten by clearLookupCaches, has none for now.
std::optional<QUrl> JVData::urlForItem(const JVItem *item) const
{
    if (!item)
        return std::nullopt;
    QList<QUrl> urls;
    if (!item->identifier.isEmpty())
        urls = m_cachedURLs.value(item->identifier).value_or(QList<QUrl>());
    if (urls.isEmpty())
        return std::nullopt;
    if (urls.size() == 1)
        return urls.first();
    return JVUser::shared().boolValue(SettingsKey::urlFromNotesLast) ? urls.last() : urls.first();
}

} // namespace jv
