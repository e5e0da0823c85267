// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QColor>
#include <QDateTime>
#include <QString>

namespace jv {

// What the Next widget's task block and focus line say.
namespace NextWidgetText {

struct TaskText
{
    QString priority; // "!!!", "!!", "!" or empty
    QColor priorityColor;
    QString title; // a single space for an empty title
    QString notes; // the real notes, shown when not empty
    QString date;  // the due text with the subtask counter
    bool repeat = false;
    QString subtask; // "• " and the first open subtask's title
    // Neither notes, date nor an open subtask: an empty second line keeps the block's height.
    bool placeholderLine = false;
};

// The block of a task for the theme's locale (empty: the user's locale).
TaskText taskText(const JVItem &item, const QString &locale);
// "!!!" in red for priorities 1 to 4; "!!" (5) and "!" (6 and above) in orange, left out for
// a task of an Exchange list.
QString priorityMark(const JVItem &item, QColor *color);

// The elapsed time from `from` to `now` as the system's relative style counts it: the largest
// unit and the next one when it is not zero ("1 hr, 5 min", "12 sec"), in the locale's short
// unit names through ICU. Empty for a start after now.
QString relativeTimeText(const QDateTime &from, const QDateTime &now, const QString &locale);
// The clock time of `date` in the locale's short time style.
QString clockTimeText(const QDateTime &date, const QString &locale);

} // namespace NextWidgetText
} // namespace jv
