// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/ViewKind.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace jv {

class JVData;

// What the default dates of a new task are counted from: the new-task settings, the main
// window's view state and the clock, read once when the sheet is set up.
struct DefaultDatesInput
{
    bool contextualDate = false; // "v3NewTaskContextualDate"
    bool contextualTime = false; // "v3NewTaskContextualTime"
    bool next5Weeks = false;     // "next5Weeks"
    qint64 dueDays = -100;       // "jvNewTaskDefault" "dueDate"; -100 none
    qint64 startDays = -100;     // "jvNewTaskDefault" "startDate"
    QString dueTime;             // "HH:mm"; anything else: no time
    QString startTime;
    ViewKind view = ViewKind::List;
    std::optional<QDateTime> today; // start of the current day
    std::optional<QDateTime> currentDate;
    std::optional<QDateTime> selectedDate;
    std::optional<QDateTime> startingDateThisWeek;
    std::optional<QDateTime> startingDateThisMonth;
    // The week and month starts of the selected and of the shown date (without the "next 7
    // days" and "next 5 weeks" shifts).
    std::optional<QDateTime> weekOfSelected;
    std::optional<QDateTime> monthOfSelected;
    std::optional<QDateTime> monthOfCurrent;
    QDateTime now;

    // The settings of the shared suite, the view state of `data` and the clock as they are.
    static DefaultDatesInput read(const JVData &data);
};

// The alert a new task gets with its due date when "alertMatchDueDate" is on.
struct DefaultAlertInput
{
    bool alertMatchDueDate = false;
    QString alertTimeString; // "HH:mm", the alert time on an all-day due date
    bool contextualTime = false;
    QDateTime now;
};

// The date rules of a new task: default due and start dates, the default alert, the date an
// opener's day or time becomes and the date of the "No Due Date" button. A date at 00:00 is a
// date without a time of day.
class DefaultDates
{
public:
    static constexpr qint64 kNone = -100;

    struct Result
    {
        std::optional<QDateTime> baseDay;
        std::optional<QDateTime> due;
        std::optional<QDateTime> start;
    };

    // The day the defaults are counted from: today, or with the contextual date the day the
    // main window shows or has selected; none in the day view without a selection.
    static std::optional<QDateTime> baseDay(const DefaultDatesInput &input);
    static Result compute(const DefaultDatesInput &input);

    // The alert of a task due at `due`: at the due moment for a timed date, on the due day at
    // the alert time for an all-day one (moved to the next full hour when that is already past
    // today and the contextual time is on); none when the setting is off or the time is
    // unreadable.
    static std::optional<QDateTime> alertFor(const QDateTime &due, bool allDay,
                                             const DefaultAlertInput &input);

    // The due date an opener's date becomes: an exact time as it is; a day gets the default
    // due time when the defaults have a due date and a readable time.
    static std::optional<QDateTime> contextDate(const std::optional<QDateTime> &date,
                                                bool timeGiven, qint64 dueDays,
                                                const QString &dueTime);
    // The date the "No Due Date" button gives: with "dueTimeWhenAddingDueDate" 1 today with the
    // default due time (or all-day); otherwise the next full hour, an exact time.
    static std::optional<QDateTime> noDueDateButtonDate(int dueTimeWhenAddingDueDate,
                                                        const QDateTime &today,
                                                        const QDateTime &now, qint64 dueDays,
                                                        const QString &dueTime);

    static QDateTime nextFullHour(const QDateTime &now);
    static bool hasTimeOfDay(const QDateTime &date);
    // "HH:mm" read strictly; none for anything else, the empty text included.
    static std::optional<QTime> readTime(const QString &text);
};

} // namespace jv
