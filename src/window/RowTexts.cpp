// SPDX-License-Identifier: GPL-3.0-or-later

#include "RowTexts.h"

#include "model/DateTexts.h"
#include "model/JVFormatter.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "model/ViewKind.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Composes the texts of a list row: its date line, its tags split from the title, and the names of
// its check mark and event images. rowDateText decides whether the day is already implied by the
// sorting or section, then hands over to eventText, completedText or openTaskText. Those join
// pieces from the shared JVFormatter formatters with the two separators below. rowAbsoluteDateText
// is the counterpart that ignores view, sorting and section. Settings and formatters are read at
// every call, so nothing is cached here.
const QString kRange = QStringLiteral(" ~ ");
const QString kComma = QStringLiteral(", ");

bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

QString timeText(const QDateTime &date)
{
    return JVFormatter::shared().timeFormatter().string(date);
}

QString shortDate(const QDateTime &date)
{
    return JVFormatter::shared().dateOnlyFormatter().string(date);
}

QString relativeDateTime(const QDateTime &date)
{
    return JVFormatter::shared().dateTimeRelativeFormatter().string(date);
}

bool isBlankOrBreak(QChar c)
{
    return c.isSpace();
}

// Judged in local time and to the minute, so 00:00:40 still counts as no time.
bool hasNoTimeOfDay(const QDateTime &date)
{
    const QTime time = date.toLocalTime().time();
    return time.hour() == 0 && time.minute() == 0;
}

// The date line of an event; `options` hold its start and end.
QString eventText(const JVItem &item, const RowDateOptions &options, bool dateImplied)
{
    const int dateFormat = options.dateFormat;
    const int currentView = options.currentView;
    // Both optionals must be set; rowDateText returns early when one is empty, and reading an
    // empty one would be undefined behaviour.
    const QDateTime &start = *options.eventStart;
    const QDateTime &end = *options.eventEnd;
    const int duration = options.duration;
    const QString s = dayText(start);
    const QString e = dayText(end);
    // Days are compared by their shown text, so start and end count as one day exactly when the
    // reader would see the same words twice.
    const bool oneDay = s == e;
    if (item.isAllDay) {
        if (oneDay) {
            if (dateFormat == 1)
                return relativeDateText(start);
            if (dateFormat == 0 && dateImplied)
                return {};
            return s;
        }
        // A range over several days is dropped as well when the day is implied, except in
        // board-side views.
        if (dateImplied && !isBoardSideCode(currentView))
            return {};
        return s + kRange + e;
    }
    const QString st = timeText(start);
    const QString et = timeText(end);
    if (oneDay) {
        if (dateFormat == 0)
            return dateImplied ? QString(st + kRange + et) : QString(s + kComma + st + kRange + et);
        // In format 1, duration 2 leaves the times out and keeps only the day.
        if (dateFormat == 1)
            return duration == 2 ? relativeDateText(start)
                                 : QString(relativeDateText(start) + kComma + st + kRange + et);
        return relativeDateTime(start) + kRange + et;
    }
    if (dateFormat == 1 && duration == 2)
        return relativeDateText(start);
    return s + kComma + st + kRange + e + kComma + et;
}

QString completedText(const JVItem &item, int dateFormat, int currentView, int duration)
{
    // A task marked done by another program may carry no completion date: it shows none.
    if (item.completionDateInt == 0)
        return {};
    const QDateTime d = fromReferenceSeconds(item.completionDateInt);
    if (dateFormat == 0) {
        if (isViewCode(currentView, ViewKind::BoardByDate))
            return timeText(d);
        // Format 0 names the day and the time, unless the row is on the board by date, where the
        // time alone was returned above.
        return oneLineDateString(d) + kComma + timeText(d);
    }
    if (dateFormat == 1)
        return duration == 2 ? relativeDateText(d)
                             : QString(relativeDateText(d) + kComma + timeText(d));
    return relativeDateTime(d);
}

// Picks the moment before which a due date counts as overdue. In the month and week views it is
// the one for that period, so a task due yesterday is not marked there if yesterday still lies
// within the period.
std::optional<QDateTime> overdueAnchor(int currentView, const OverdueDays &days)
{
    if (isViewCode(currentView, ViewKind::Month))
        return days.thisMonth;
    if (isViewCode(currentView, ViewKind::Week))
        return days.thisWeek;
    return days.today;
}

QString openTaskText(const JVItem &item, int dateFormat, int currentView, bool dateImplied,
                     int duration, const OverdueDays &days)
{
    if (item.dueDateInt == 0)
        return {};
    const QDateTime due = fromReferenceSeconds(item.dueDateInt);
    const std::optional<QDateTime> anchor = overdueAnchor(currentView, days);
    // Without a moment to compare with, the row shows no date, even if the task has a due date.
    if (!anchor)
        return {};
    // The start date matters only when it differs from the due date and the setting allows it.
    const bool useStart =
        item.startDateInt != item.dueDateInt && setting(SettingsKey::v3UseStartDate);
    // Tested before the formats, so an overdue task reads the same in all of them and its start
    // date is left out. The word "Overdue" is dropped when the day is implied.
    if (due < *anchor) {
        if (dateImplied)
            return relativeDateText(due);
        return QCoreApplication::translate("RowTexts", "Overdue") + QStringLiteral(": ") +
               relativeDateText(due);
    }
    if (dateFormat == 0 && useStart) {
        const QDateTime start = fromReferenceSeconds(item.startDateInt);
        const QString s1 = dayText(start);
        const QString s2 = dayText(due);
        // With the day implied, the due day is left off and the text ends in the open range sign.
        if (item.isAllDay)
            return dateImplied ? QString(s1 + kRange) : QString(s1 + kRange + s2);
        if (s1 == s2) {
            const QString times = timeText(start) + kRange + timeText(due);
            return dateImplied ? times : QString(s1 + kComma + times);
        }
        // A start at midnight is shown as a day without a time. From day A at 00:00 to day B at
        // 17:00 gives "A ~ B, 17:00"; a start at 09:00 gives "A, 09:00 ~ B, 17:00", in whatever
        // time style the formatter uses.
        if (hasNoTimeOfDay(start))
            return s1 + kRange + s2 + kComma + timeText(due);
        return s1 + kComma + timeText(start) + kRange + s2 + kComma + timeText(due);
    }
    if (dateFormat == 0) {
        if (item.isAllDay)
            return dateImplied ? QString() : dayText(due);
        return dateImplied ? timeText(due) : QString(dayText(due) + kComma + timeText(due));
    }
    if (dateFormat == 1) {
        // An all-day task has no time worth showing, so it is treated like duration 2.
        if (duration == 2 || item.isAllDay)
            return relativeDateText(due);
        return relativeDateText(due) + kComma + timeText(due);
    }
    if (item.isAllDay)
        return JVFormatter::shared().dateOnlyRelativeFormatter().string(due);
    return relativeDateTime(due);
}

} // namespace

// Returns the text without the tags first and the tags joined by blanks second. Tags are taken in
// the order of the list, each searched in what the earlier ones left over; one that does not stand
// as a separate word stays in the text and is missing from the second part.
std::pair<QString, QString> splitTagsFromText(const QStringList &tags, const QString &text)
{
    QString rest = text;
    QString tagsText;
    for (const QString &tag : tags) {
        if (tag.isEmpty())
            continue;
        const qsizetype at = rest.indexOf(tag);
        if (at < 0)
            continue;
        const qsizetype end = at + tag.size();
        // The tag needs a blank, a line break or the edge of the text on both sides: "#home" in
        // "#homework" is followed by "w" and is left alone.
        if (at > 0 && !isBlankOrBreak(rest.at(at - 1)))
            continue;
        if (end < rest.size() && !isBlankOrBreak(rest.at(end)))
            continue;
        if (!tagsText.isEmpty())
            tagsText += QLatin1Char(' ');
        tagsText += tag;
        // One neighbouring blank goes with the tag, so no double blank remains. In "Buy milk #home
        // today" the tag is at 9, and removing 6 characters from 8 leaves "Buy milk today". A tag
        // at the very start takes the blank after it instead.
        if (at > 0)
            rest.remove(at - 1, tag.size() + 1);
        else if (end < rest.size())
            rest.remove(at, tag.size() + 1);
        else
            rest.remove(at, tag.size());
    }
    qsizetype first = 0;
    qsizetype last = rest.size();
    // Only blanks and tabs are trimmed, so a line break at either end stays.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (first < last && blank(rest.at(first)))
        ++first;
    while (last > first && blank(rest.at(last - 1)))
        --last;
    return {rest.mid(first, last - first), tagsText};
}

QString dayText(const QDateTime &date)
{
    const JVFormatter &formatters = JVFormatter::shared();
    const QString relative = formatters.dateOnlyRelativeFormatter().string(date);
    // If the relative formatter has no word of its own for the day, both texts are equal and the
    // one-line form is used instead. Comparing the texts avoids deciding here which days have such
    // a word.
    if (relative != formatters.dateOnlyFormatter().string(date))
        return relative;
    return formatters.todayOneLineDateFormatter().string(date);
}

QString relativeDayText(const QDateTime &date)
{
    const JVFormatter &formatters = JVFormatter::shared();
    const QString relative = formatters.dateOnlyRelativeFormatter().string(date);
    // Same test as in dayText, but a relative word is preceded by the weekday.
    if (relative != formatters.dateOnlyFormatter().string(date))
        return formatters.weekdayFormatter().string(date) + kComma + relative;
    return formatters.todayOneLineDateFormatter().string(date);
}

QString rowDateText(const JVItem &item, const RowDateOptions &options)
{
    const int dateFormat = options.dateFormat;
    const QString &sortKey = options.sortKey;
    const int currentView = options.currentView;
    const int duration = options.duration;
    bool dateImplied = false;
    // dateImplied makes the later steps leave out the day. Sorting by either date key sets it
    // outside board-side views; on the board by date it depends on whether the formatted due day
    // equals the section subtitle, so that formatter must match the one the subtitle was made
    // with.
    if ((sortKey == QLatin1String("dateA") || sortKey == QLatin1String("dateB")) &&
        !isBoardSideCode(currentView))
        dateImplied = true;
    else if (isViewCode(currentView, ViewKind::BoardByDate))
        dateImplied = item.dueDateInt != 0 &&
                      JVFormatter::shared().todayOneLineDateFormatter().string(
                          fromReferenceSeconds(item.dueDateInt)) == options.sectionSubtitle;

    if (!item.isTask) {
        // Events kept apart from the tasks do not stand under the day they belong to, so their day
        // is written out again.
        if (!isBoardSideCode(currentView) && setting(SettingsKey::v3SeparateCalendarEvents))
            dateImplied = false;
        if (!options.eventStart || !options.eventEnd)
            return {};
        return eventText(item, options, dateImplied);
    }
    if (item.isCompleted)
        return completedText(item, dateFormat, currentView, duration);
    return openTaskText(item, dateFormat, currentView, dateImplied, duration, options.overdueDays);
}

// Uses the plain date format for open tasks and events, so the day is spelled out where
// rowDateText might use a relative word or drop it. An open task without a due date, or an event
// lacking either end, gives an empty text.
QString rowAbsoluteDateText(const JVItem &item, const std::optional<QDateTime> &eventStart,
                            const std::optional<QDateTime> &eventEnd)
{
    if (item.isTask && item.isCompleted)
        return relativeDateTime(fromReferenceSeconds(item.completionDateInt));
    if (item.isTask) {
        if (item.dueDateInt == 0)
            return {};
        const QDateTime due = fromReferenceSeconds(item.dueDateInt);
        if (item.startDateInt != item.dueDateInt && setting(SettingsKey::v3UseStartDate)) {
            const QDateTime start = fromReferenceSeconds(item.startDateInt);
            const QString s1 = shortDate(start);
            const QString s2 = shortDate(due);
            if (item.isAllDay)
                return s1 + kRange + s2;
            // On a single day the date is written once, followed by both times.
            if (s1 == s2)
                return s1 + kComma + timeText(start) + kRange + timeText(due);
            if (hasNoTimeOfDay(start))
                return s1 + kRange + s2 + kComma + timeText(due);
            return s1 + kComma + timeText(start) + kRange + s2 + kComma + timeText(due);
        }
        if (item.isAllDay)
            return shortDate(due);
        return shortDate(due) + kComma + timeText(due);
    }
    if (!eventStart || !eventEnd)
        return {};
    const QString s1 = shortDate(*eventStart);
    const QString s2 = shortDate(*eventEnd);
    if (item.isAllDay)
        return s1 == s2 ? s1 : QString(s1 + kRange + s2);
    if (s1 == s2)
        return s1 + kComma + timeText(*eventStart) + kRange + timeText(*eventEnd);
    return s1 + kComma + timeText(*eventStart) + kRange + s2 + kComma + timeText(*eventEnd);
}

// The cases must match those in checkOffImage, or a task would change its icon style when it is
// ticked. Any other stored number gives the standard image.
QString checkOnImage()
{
    switch (JVUser::shared().integer(SettingsKey::taskIcon)) {
    case 1:
        return QStringLiteral("CheckOnThick");
    case 2:
        return QStringLiteral("CheckOnBox");
    default:
        return QStringLiteral("CheckOn");
    }
}

QString checkOffImage()
{
    switch (JVUser::shared().integer(SettingsKey::taskIcon)) {
    case 1:
        return QStringLiteral("CheckOffThick");
    case 2:
        return QStringLiteral("CheckOffBox");
    default:
        return QStringLiteral("CheckOff");
    }
}

QString calendarEventImage()
{
    return setting(SettingsKey::v3JV2EventIcon) ? QStringLiteral("CalEvent2")
                                                : QStringLiteral("CalEvent");
}

} // namespace jv
