// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notices/NoticeRequest.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace jv {

class JVFormatter;
class JVItem;

// How far ahead a task's notice is scheduled: 31 days and 6 hours. A later alert waits for a
// later rebuild.
inline constexpr qint64 kNoticeHorizonSeconds = 2700000;

// The mark before a notice's title: "!!! " for priorities 1 to 4, "!! " for 5, "! " for 6 and
// above, nothing for 0. Lists of an Exchange account keep only "!!! ".
QString priorityMark(int priority, bool exchangeList);

// The notes as one line: line breaks become single spaces; 51 characters or more (as the reader
// counts them) are cut to 49 and "..".
QString noticeNotesLine(const QString &realNotes);

// The date a task notice shows under its title: the due date, or without one the alert date;
// only the time for a timed date of today, the relative day for today 00:00, the short date
// (and time) for another day. Empty while the current day is not known.
QString noticeDateLine(const JVItem &task, const QDateTime &alertDate,
                       const std::optional<QDateTime> &today, const JVFormatter &formatter);

// The auto-snooze settings of the shared suite.
struct AutoSnoozeSettings
{
    bool off = false;
    qint64 minutes = 0;
    qint64 times = 0;

    static AutoSnoozeSettings read();
};

// The moment the task's auto-snooze window after `alertDate` closes: the task's own minutes and
// times when it has them, else the settings'; the alert date itself without a window.
QDateTime autoSnoozeEndDate(const JVItem &task, const QDateTime &alertDate,
                            const AutoSnoozeSettings &settings);

// The content of a task's time notice (everything but the trigger): identifier the external
// identifier, title with the priority mark, the date line, the notes line, sound, category and
// the user info "uuid" and "listIdentifier".
struct TaskNoticeOptions
{
    QDateTime alertDate;
    std::optional<QDateTime> today; // none: the date line always names the date
    bool exchangeList = false;
    QString soundFileName;
};
NoticeRequest taskNoticeContent(const JVItem &task, const TaskNoticeOptions &options,
                                const JVFormatter &formatter);

// The content of a task's location notice: as the time notice, without the date line; the list
// title stands for empty notes.
NoticeRequest locationNoticeContent(const JVItem &task, bool exchangeList,
                                    const QString &soundFileName);

} // namespace jv
