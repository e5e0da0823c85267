// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

namespace jv {

// The new-task defaults record "jvNewTaskDefault" of the shared suite, as the store writers read
// it. A missing or wrongly typed entry reads as its registered value: day numbers -100 (none),
// times and the list empty.
struct NewTaskDefaults
{
    static constexpr qint64 kNone = -100;

    qint64 dueDate = kNone;         // days from today
    std::optional<QTime> dueTime;   // "dueTime" when it reads as "HH:mm"
    QString dueTimeText;            // "dueTime" as stored ("00:00" gives a date-only due date)
    qint64 startDate = kNone;       // on the same day scale as dueDate
    std::optional<QTime> startTime; // "startTime" when it reads as "HH:mm"
    QVariant list;                  // "list" as stored (a list identifier when it is text)

    // The record as stored now.
    static NewTaskDefaults read();
};

} // namespace jv
