// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "actions/SmartAddRule.h"
#include "itemstore/SmartAddServices.h"
#include "platform/calstore/CalendarTypes.h"

#include <QDate>
#include <QDateTime>

#include <optional>

namespace jv {

// One report of a scan: the form of the found text to cut out ("m ", " m" or " m "; lower case
// for a word rule), with the words that go with it ("on", "at", "every", "prochain", "Uhr"...),
// the rule as stored (a copy with "repeat" "Week" when a word such as "every" made the weekday
// come every week), whether " m " stands in the text (the cut then leaves
// one space), the text a code or prefix matched (empty for a word rule), and whether any rule
// matched at all.
struct SmartAddReport
{
    QString cutText;
    QVariantMap rule;
    bool foundBetweenSpaces = false;
    QString matchedText;
    bool found = false;
};

// What a found day or time is joined with: the moment, the item store's start of today (none:
// the day of `now`), the due date the new-task sheet shows, and the new-task defaults.
struct SmartAddDateContext
{
    QDateTime now;
    std::optional<QDateTime> today;
    std::optional<QDateTime> shownDue;
    qint64 defaultDueDays = -100; // "jvNewTaskDefault" "dueDate"; -100 gives no default time
    QString defaultDueTime;       // "dueTime" as stored; "00:00" means date-only
    bool contextualTime = false;  // "v3NewTaskContextualTime"

    // The clock, the item store's today and the settings as they are now.
    static SmartAddDateContext current();
    QDate todayDate() const;
};

// Smart Add: the scanner that finds the first rule whose word, date or time notation stands in
// a new task's text, and the results that turn a matched rule into the task's due date, time,
// priority and alert. Installed as the Smart Add services by the composition root; the
// new-task sheet, the "smartadd" URL action and the text import all scan through it. Keeps no
// state; main thread.
class SmartAdd : public SmartAddServices
{
public:
    // Walks `rules` in order and returns the first match in `text` (at its very end only with
    // `allowAtEnd`), or a report with `found` false. `today` decides whether a date code names
    // a real day (a date that does not exist is not found).
    static SmartAddReport scan(const QString &text, bool allowAtEnd,
                               const QList<QVariantMap> &rules, const QDate &today);
    static SmartAddReport scan(const QString &text, bool allowAtEnd,
                               const QList<QVariantMap> &rules);

    // The day a date code's matched text names: this year's, or next year's once it has passed.
    static std::optional<QDate> dayOfDateCode(const QString &code, const QString &value,
                                              const QDate &today);

    // The time a time code's matched text names; none when it names no time.
    static std::optional<QTime> timeOfTimeCode(const QString &code, const QString &value);

    // The new due date a matched rule of result type 0, 1, 2 or 9 gives the sheet (a code
    // rule's matched text under "value"); none leaves the sheet's date as it is.
    static std::optional<QDateTime> smartAddDates(const QVariantMap &rule,
                                                  const SmartAddDateContext &context);

    // The repeat a matched weekday rule asks for: every week when a word such as "every" went
    // with it (its "repeat" "Week"), else none.
    static std::optional<calstore::RecurrenceRule> repeatOf(const QVariantMap &rule);

    // A found day given its time: the time of `timeSource` when there is one, else the default
    // due time (moved to the next full hour when it has passed `reference` today and
    // contextual time is on, unless that hour is on the next day), else no time.
    static std::optional<QDateTime>
    dueDateWithDefaultTime(const std::optional<QDateTime> &timeSource,
                           const std::optional<QDate> &day, const QDateTime &reference,
                           const SmartAddDateContext &context);

    // The start date by the new-task defaults, relative to the item's due date.
    static void applyNewTaskDefaultStart(JVItem &item);

    void smartAddScan(const QString &text, bool allowAtEnd, const QList<QVariantMap> &rules,
                      const Report &report) override;
    void applySmartAddResults(const QVariantMap &rule, JVItem &item) override;
    void applyNewTaskDefaultDue(const QDateTime &day, const QDateTime &reference,
                                JVItem &item) override;
};

} // namespace jv
