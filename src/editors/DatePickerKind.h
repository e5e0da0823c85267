// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

namespace jv {

// Which date the date-picker panel edits. The opener passes the kind in and gets it back.
//   0 a task's due date, 1 its start date, 2 its alert, 3 a repeat's end, 4 a due date
//   without "No Time", 5/6 the end of a timed/all-day event, 7/8 the start of a timed/all-day
//   event, 9 a task's completion date.
class DatePickerKind
{
public:
    static QString title(int kind);
    // Date only (no time of day) in both pickers.
    static bool dateOnly(int kind) { return kind == 3 || kind == 6 || kind == 8; }
    // The on/off check box: an event always has its start and end.
    static bool canSwitchOff(int kind) { return kind < 5 || kind > 8; }
    // "No Time" is offered for a task's due and start dates.
    static bool offersNoTime(int kind) { return kind == 0 || kind == 1; }
    // A date at 00:00 is a date without a time of day.
    static bool isWholeDay(const QDateTime &date);
};

} // namespace jv
