// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "actions/SmartAdd.h"
#include "model/SmartAddScanResult.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace jv {

// What one Smart Add match does to the new-task sheet: the scan (SmartAdd, through
// SmartAddServices) reports the first rule whose word stands in the title, and this decides the
// title after the word is cut and the one change the rule asks for. Exactly one match per scan; a
// further word is applied by the next scan.
struct SmartAddMatch
{
    enum class Effect {
        None,         // no rule matched, an unreadable rule, or a cut only
        DueDate,      // `rule` gives the due date (SmartAddMatch::dueDate)
        Priority,     // `priority`
        AlertAtDue,   // an alert at the due date and time
        AlertRemoved, // the alert goes
        List,         // the list named `listName`
        Tag,          // `tag` appended to the notes
    };

    Effect effect = Effect::None;
    std::optional<QString> title; // the title after the cut; none leaves it as it is
    QVariantMap rule;             // DueDate: the rule, a code's matched text in "value"
    int priority = 0;
    QString listName;
    QString tag;

    // The match the scan reported for `title`.
    static SmartAddMatch apply(const QString &title, const SmartAddScanResult &scan);

    // `title` without the first occurrence of `matched` (one space left with `keepSpace`); for
    // a plain word the search ignores case. None when the text is not in the title.
    static std::optional<QString> cut(const QString &title, const QString &matched, bool keepSpace,
                                      bool ignoreCase);

    // What the due date becomes by a date rule (result types 0 day, 1 time, 2 amount from
    // today, 9 weekday), joined with the due date the sheet shows (its time of day) or, without
    // one, with the default due time of the new-task settings (SmartAdd::smartAddDates).
    using DateContext = SmartAddDateContext;
    static std::optional<QDateTime> dueDate(const QVariantMap &rule, const DateContext &context);
};

} // namespace jv
