// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

namespace jv {

class JVItem;

// What the detail editor's general section shows for an item and where its panels open: the
// date buttons by kind and state, the date-picker's kind and starting date for each opener,
// the panels' corners beside their anchors, the alert icon and the priority buttons.
class DetailRows
{
public:
    struct Buttons
    {
        bool completedDate = false;
        bool startDate = false;
        bool dueDate = false;
        bool alert = false;
        bool repeat = false;
        bool location = false;
        bool attachments = false;
        bool priority = false;
        bool list = false;
        bool subtasks = false;
        bool titleEditable = true;
        bool notesEditable = true;
        friend bool operator==(const Buttons &, const Buttons &) = default;
    };
    // `exchange`: the task's list belongs to an account without location alarms and files.
    static Buttons buttonsFor(const JVItem &item, bool dateTypeSimple, bool useStartDate,
                              bool exchange);

    enum class Opener { DueDate, StartDate, Alert, CompletedDate };
    struct Opening
    {
        bool opens = false;
        int kind = 0;
        std::optional<QDateTime> date;
        friend bool operator==(const Opening &, const Opening &) = default;
    };
    // `dueTimeSetting` is "dueTimeWhenAddingDueDate": 1 opens a new due date at the start of
    // today, anything else at the next full hour.
    static Opening opening(const JVItem *item, Opener opener, const QDateTime &now,
                           qint64 dueTimeSetting);
    // The hour after `now` with minutes and seconds cut off (23:30 gives 0:00 the next day).
    static QDateTime nextFullHour(const QDateTime &now);

    // Where a panel's top-left corner goes for an anchor (its global rectangle): a row's panel
    // 56 above the row's bottom at its left edge, a button's date panel 20 left and 36 above,
    // the repeat button's panel 40 left and 62 above, the location panel 20 left and 13 above.
    enum class Anchor { Row, DateButton, RepeatButton, LocationButton };
    static QPoint panelTopLeft(const QRect &anchor, Anchor kind);

    // "IconCompleted" for a completed task; "IconAlarm" when the alert is at the due date,
    // "IconAlarmDiff" otherwise.
    static QString alertIconName(const JVItem &item);

    // The priority buttons: 0 none, 1 low (6 to 9), 2 mid (5), 3 high (1 to 4); the value each
    // writes.
    static int priorityButtonFor(int priority);
    static int priorityValue(int button);

    // "Creation Date: ..." with a line break, and "Last Modified Date: ..." when the two lie 11 s
    // or more apart; empty for an event or a task without a creation date.
    static QString creationLine(const JVItem &item);

    // The start and the end of an item as the form's rows show them: weekday, date and time (the
    // date alone for an all-day event or a time of 00:00). An all-day event's end is its last
    // day, not the midnight after it; a missing date gives an empty text.
    struct RangeTexts
    {
        QString start;
        QString end;
    };
    static RangeTexts rangeTexts(const JVItem &item);
};

} // namespace jv
