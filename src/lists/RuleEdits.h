// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QTime>
#include <QVariantMap>

namespace jv {

// How each control of the rule editor changes the rule it edits, and how the editor lays
// itself out for the rule: the plain half of the rule editor. A Boolean key is cleared by
// removing it, except "not", which stays false once set; choosing one range removes the others.
class RuleEdits
{
public:
    // The sheet's height for the type chosen in the type pop-up (task rules) or an event rule.
    static int sheetHeight(const QVariantMap &rule, int typeIndex, bool eventRule);

    static void toggle(QVariantMap &rule, const char *key);
    static void toggleNot(QVariantMap &rule);

    // --- scheduled ranges: 0 All, 1 Today, 2 Tomorrow, 3 Within N days, 4 Within N weeks,
    // 5 Overdue; the number pop-up holds -60 ... 60 (index = value + 60)
    static int scheduledRangeIndex(const QVariantMap &rule);
    static int scheduledNumberIndex(const QVariantMap &rule);
    static void chooseScheduledRange(QVariantMap &rule, int range, int numberIndex);
    // Also clears "due" and the hide keys: the number starts a new range.
    static void chooseScheduledNumber(QVariantMap &rule, int range, int numberIndex);
    static bool hasTimeWindow(const QVariantMap &rule);
    static QTime startTime(const QVariantMap &rule);
    static QTime endTime(const QVariantMap &rule);
    // Ignoring the time removes the window; not ignoring it starts 09:00 to 12:00.
    static void setIgnoreTime(QVariantMap &rule, bool ignore);
    // Stores the window; the side not changed follows when the window would be reversed.
    static void setWindow(QVariantMap &rule, QTime start, QTime end, bool startChanged);

    // Which check boxes of the scheduled panel show, by the range and "v3UseStartDate".
    struct ScheduledChecks
    {
        bool due = false;
        bool hideLabel = false;
        bool hideUnstarted = false;
        bool hideNoTime = false;
        bool hideLater = false;
    };
    static ScheduledChecks visibleChecks(const QVariantMap &rule, bool useStartDate);

    // --- completed ranges: 0 All, 1 Today ... 6 Last Month, 7 Days (number index + 1)
    static int completedRangeIndex(const QVariantMap &rule);
    static int completedNumberIndex(const QVariantMap &rule);
    static void chooseCompletedRange(QVariantMap &rule, int range, int numberIndex);
    static void chooseCompletedNumber(QVariantMap &rule, int range, int numberIndex);

    // --- typed fields
    static void applyScheduledCount(QVariantMap &rule, const QString &text);
    // The count of a recent or completed rule: 10 for anything that is no count.
    static void applyCount(QVariantMap &rule, const QString &text);
    // An empty field stores "#" for a task rule and the empty text for an event rule.
    static void applyText(QVariantMap &rule, const QString &text, bool eventRule);
    // Segments 0 "•" normal, 1 "!" low, 2 "!!" mid, 3 "!!!" high.
    static void applyPriorities(QVariantMap &rule, const QList<bool> &segments);
    static QList<bool> prioritySegments(const QVariantMap &rule);
};

} // namespace jv
