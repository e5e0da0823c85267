// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

// What the list or smart list shown in the main window gives a new task: the list it lands
// in, the day a smart list's date rule asks for, and the tags and priority of its text and
// priority rules.
class NewTaskContextualRules
{
public:
    enum class Day { None, Today, Tomorrow };

    // The list identifier a new task takes from the shown list: a single list's own; a smart
    // list's first named list; for a smart list that excludes lists, the first list in the
    // user's order it does not exclude, but only when it excludes the default list. None
    // keeps the task's list.
    static std::optional<QString> listIdentifier(const List &shown,
                                                 const QString &defaultCalendarIdentifier,
                                                 const QMap<QString, QString> &calendarIdentifiers,
                                                 const QStringList &listOrder);

    // The day of the first date rule: "today", "ndays" and "nweeks" (zero or more) end the walk
    // with today; "tomorrow" gives tomorrow unless a later rule says today.
    static Day smartListDay(const QList<QVariantMap> &filters);

    struct TagsAndPriority
    {
        QString tags;                 // each text once, each followed by one space
        bool hasPriorityRule = false; // the priority button is refreshed
        std::optional<int> priority;  // 1 high, 5 medium, 9 low, 0 none
    };
    static TagsAndPriority tagsAndPriority(const QList<QVariantMap> &filters);
};

} // namespace jv
