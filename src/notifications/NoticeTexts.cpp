// SPDX-License-Identifier: GPL-3.0-or-later

#include "NoticeTexts.h"

#include "NoticeIdentifiers.h"
#include "model/JVFormatter.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/PerItemData.h"
#include "model/SettingsKeys.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace jv {

namespace {

constexpr qsizetype kNotesWhole = 50;
constexpr qsizetype kNotesKept = 49;

// The positions after each user-perceived character.
QList<qsizetype> graphemeEnds(const QString &text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toStart();
    while (finder.toNextBoundary() != -1) {
        // Positions count UTF-16 units, so an emoji made of several units adds one entry. Empty
        // text gives an empty list.
        if (finder.position() > 0)
            ends.append(finder.position());
    }
    return ends;
}

} // namespace

QString priorityMark(int priority, bool exchangeList)
{
    // Tested before the Exchange rule, so priority 3 is marked in any list, while 5 on an Exchange
    // list gets no mark.
    if (priority >= 1 && priority <= 4)
        return QStringLiteral("!!! ");
    if (exchangeList || priority <= 0)
        return {};
    return priority == 5 ? QStringLiteral("!! ") : QStringLiteral("! ");
}

QString noticeNotesLine(const QString &realNotes)
{
    // `\R` takes a carriage return and line feed as one break, so such a pair becomes one space,
    // not two.
    static const QRegularExpression lineBreaks(QStringLiteral("\\R"));
    const QString line = realNotes.split(lineBreaks).join(u' ');
    const QList<qsizetype> ends = graphemeEnds(line);
    if (ends.size() <= kNotesWhole)
        return line;
    // Entry 48 is the end of the 49th character, so the cut never falls inside one. A line of 50
    // stays whole; one of 51 becomes 49 and the dots.
    return line.left(ends.at(kNotesKept - 1)) + QStringLiteral("..");
}

QString noticeDateLine(const JVItem &task, const QDateTime &alertDate,
                       const std::optional<QDateTime> &today, const JVFormatter &formatter)
{
    if (!today || !today->isValid())
        return {};
    // A `dueDateInt` of 0 stands for no due date.
    const QDateTime date =
        task.dueDateInt != 0 ? fromReferenceSeconds(task.dueDateInt) : alertDate.toLocalTime();
    if (!date.isValid())
        return {};
    // Midnight counts as a date without a time, so no clock time is shown for it.
    const bool startOfDay = date.time() == QTime(0, 0);
    // Matches only if `today` is the local midnight that begins the current day.
    const bool isToday = QDateTime(date.date(), QTime(0, 0)) == *today;
    if (isToday)
        return startOfDay ? formatter.dateOnlyRelativeFormatter().string(date)
                          : formatter.timeFormatter().string(date);
    return startOfDay ? formatter.dateOnlyFormatter().string(date)
                      : formatter.dateTimeFormatter().string(date);
}

AutoSnoozeSettings AutoSnoozeSettings::read()
{
    const JVUser &user = JVUser::shared();
    AutoSnoozeSettings settings;
    settings.off = user.boolValue(SettingsKey::autoSnoozeOff);
    settings.minutes = user.integer(SettingsKey::autoSnoozeMinutes);
    settings.times = user.integer(SettingsKey::autoSnoozeTimes);
    return settings;
}

QDateTime autoSnoozeEndDate(const JVItem &task, const QDateTime &alertDate,
                            const AutoSnoozeSettings &settings)
{
    if (settings.off)
        return alertDate;
    qint64 minutes = settings.minutes;
    qint64 times = settings.times;
    const qint64 ownTimes = PerItemData::autoSnoozeTimes(task);
    // A negative count means the task has no values of its own. Otherwise both of its values
    // replace the settings', so its own count of 0 means no window even where the settings have
    // one.
    if (ownTimes >= 0) {
        minutes = PerItemData::autoSnoozeMinutes(task);
        times = ownTimes;
    }
    // Three times 10 minutes closes the window 1800 seconds after the alert.
    if (times != 0 && minutes != 0)
        return alertDate.addSecs(times * minutes * 60);
    return alertDate;
}

namespace {

NoticeRequest commonContent(const JVItem &task, bool exchangeList, const QString &soundFileName)
{
    NoticeRequest request;
    request.identifier = task.externalIdentifier;
    // The Exchange rule is applied only to a task that names its list.
    request.title =
        priorityMark(task.priority, exchangeList && !task.calendarJVIdentifier.isEmpty()) +
        task.title;
    request.body = noticeNotesLine(task.realNotes);
    request.sound = soundFileName;
    request.categoryIdentifier = NoticeIdentifiers::TaskCategory;
    request.userInfo.insert(NoticeIdentifiers::UuidKey, task.identifier);
    request.userInfo.insert(NoticeIdentifiers::ListIdentifierKey, task.calendarJVIdentifier);
    request.timeSensitive = true;
    return request;
}

} // namespace

NoticeRequest taskNoticeContent(const JVItem &task, const TaskNoticeOptions &options,
                                const JVFormatter &formatter)
{
    NoticeRequest request = commonContent(task, options.exchangeList, options.soundFileName);
    request.subtitle = noticeDateLine(task, options.alertDate, options.today, formatter);
    return request;
}

NoticeRequest locationNoticeContent(const JVItem &task, bool exchangeList,
                                    const QString &soundFileName)
{
    NoticeRequest request = commonContent(task, exchangeList, soundFileName);
    // Without notes the body would be blank, as a location notice has no date line either.
    if (request.body.isEmpty())
        request.body = task.calendarTitle;
    return request;
}

} // namespace jv
