// SPDX-License-Identifier: GPL-3.0-or-later

#include "RuleEdits.h"

#include "compute/RuleValues.h"

namespace jv {

namespace {

// Changes a rule stored as a QVariantMap and works out from its keys which rows an editor should
// show. The choose methods translate a row into keys and the matching index methods translate the
// keys back, so both sides must use the same row numbers and offsets. Choosing a range first
// clears the keys of the other ranges, since only one is meant to hold at a time. The map passed
// by the caller is the only state.
const char *const kScheduledRanges[] = {"today", "tomorrow", "ndays", "nweeks", "overdue"};
const char *const kHideKeys[] = {"due", "hideUnstarted", "hideNoTime", "hideLater"};
// The order is part of the row numbering: entry i is row i + 1 both when reading and when choosing
// a completed range.
const char *const kCompletedFlags[] = {"today",    "yesterday", "thisweek",
                                       "lastweek", "thismonth", "lastmonth"};
const char *const kPriorityKeys[] = {"normal", "low", "mid", "high"};

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

void removeKeys(QVariantMap &rule, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        rule.remove(key(name));
}

void removeHideKeys(QVariantMap &rule)
{
    for (const char *name : kHideKeys)
        rule.remove(key(name));
}

void removeWindow(QVariantMap &rule)
{
    removeKeys(rule, {"startTime", "endTime"});
}

QString hourText(QTime time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

// Gives an invalid QTime when the key has no text or the text is not in HH:mm form.
QTime parsedTime(const QVariantMap &rule, const char *name)
{
    const std::optional<QString> text = RuleValue::text(rule, name);
    return text ? QTime::fromString(*text, QStringLiteral("HH:mm")) : QTime();
}

// Text that is not a whole number, or is too large for an int, counts as 0, which the callers
// treat as no usable count. Spaces around the number are ignored.
int countOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

int RuleEdits::sheetHeight(const QVariantMap &rule, int typeIndex, bool eventRule)
{
    if (eventRule)
        return 180;
    switch (typeIndex) {
    case 0:
        return 120;
    case 1:
        // The height depends on the chosen range, and "today" takes precedence if both flags are
        // set.
        if (RuleValue::flag(rule, "today"))
            return 350;
        if (RuleValue::flag(rule, "tomorrow"))
            return 260;
        return 220;
    case 2:
    case 5:
    case 8:
    case 10:
    case 4:
    case 7:
        return 150;
    case 3:
    case 6:
        return 180;
    case 9:
        return 190;
    default:
        return 0;
    }
}

void RuleEdits::toggle(QVariantMap &rule, const char *name)
{
    if (RuleValue::flag(rule, name))
        rule.remove(key(name));
    else
        rule.insert(key(name), true);
}

void RuleEdits::toggleNot(QVariantMap &rule)
{
    // Unlike toggle, which removes a key to switch it off, this stores an explicit false.
    rule.insert(QStringLiteral("not"), !RuleValue::flag(rule, "not"));
}

// Later tests override earlier ones, so a rule with both "today" and "overdue" shows row 5. A day
// count of 0 is not taken as a range, but a week count of 0 is.
int RuleEdits::scheduledRangeIndex(const QVariantMap &rule)
{
    int index = 0;
    if (RuleValue::flag(rule, "today"))
        index = 1;
    if (RuleValue::flag(rule, "tomorrow"))
        index = 2;
    if (const std::optional<qint64> days = RuleValue::integer(rule, "ndays"); days && *days != 0)
        index = 3;
    if (RuleValue::integer(rule, "nweeks"))
        index = 4;
    if (RuleValue::flag(rule, "overdue"))
        index = 5;
    return index;
}

// Rows 0 to 120 stand for -60 to 60, so -7 days is row 53. Weeks win over days, as in
// scheduledRangeIndex, and a missing or out-of-range number gives row 60, which stands for 0.
int RuleEdits::scheduledNumberIndex(const QVariantMap &rule)
{
    std::optional<qint64> value;
    if (const std::optional<qint64> days = RuleValue::integer(rule, "ndays"); days && *days != 0)
        value = days;
    if (const std::optional<qint64> weeks = RuleValue::integer(rule, "nweeks"))
        value = weeks;
    if (!value || *value < -60 || *value > 60)
        return 60;
    return int(*value) + 60;
}

// Uses the row numbers of scheduledRangeIndex. "Today" and "tomorrow" keep an existing time
// window; the other ranges remove it. The hide keys go with every valid choice, and an unknown
// range changes nothing.
void RuleEdits::chooseScheduledRange(QVariantMap &rule, int range, int numberIndex)
{
    switch (range) {
    case 0:
        for (const char *name : kScheduledRanges)
            rule.remove(key(name));
        removeWindow(rule);
        removeHideKeys(rule);
        break;
    case 1:
        rule.insert(key("today"), true);
        removeKeys(rule, {"tomorrow", "ndays", "nweeks", "overdue"});
        removeHideKeys(rule);
        break;
    case 2:
        rule.remove(key("today"));
        rule.insert(key("tomorrow"), true);
        removeKeys(rule, {"ndays", "nweeks", "overdue"});
        removeHideKeys(rule);
        break;
    case 3:
    case 4:
    case 5:
        removeKeys(rule, {"today", "tomorrow", "ndays", "nweeks", "overdue"});
        // The number row is turned back into a signed count: range 3 with row 67 stores 7 days,
        // with row 53 it stores -7.
        if (range == 3)
            rule.insert(key("ndays"), qlonglong(numberIndex - 60));
        else if (range == 4)
            rule.insert(key("nweeks"), qlonglong(numberIndex - 60));
        else
            rule.insert(key("overdue"), true);
        removeWindow(rule);
        removeHideKeys(rule);
        break;
    default:
        break;
    }
}

void RuleEdits::chooseScheduledNumber(QVariantMap &rule, int range, int numberIndex)
{
    if (range != 3 && range != 4)
        return;
    chooseScheduledRange(rule, range, numberIndex);
}

bool RuleEdits::hasTimeWindow(const QVariantMap &rule)
{
    return RuleValue::text(rule, "startTime") && RuleValue::text(rule, "endTime");
}

QTime RuleEdits::startTime(const QVariantMap &rule)
{
    return parsedTime(rule, "startTime");
}

QTime RuleEdits::endTime(const QVariantMap &rule)
{
    return parsedTime(rule, "endTime");
}

void RuleEdits::setIgnoreTime(QVariantMap &rule, bool ignore)
{
    if (ignore) {
        removeWindow(rule);
        return;
    }
    // Switching the time on writes this default window over any times the rule already had.
    rule.insert(key("startTime"), QStringLiteral("09:00"));
    rule.insert(key("endTime"), QStringLiteral("12:00"));
}

void RuleEdits::setWindow(QVariantMap &rule, QTime start, QTime end, bool startChanged)
{
    // The end the user did not move gives way. Moving the start to 14:00 when the end is 12:00
    // makes both 14:00, so the stored window never runs backwards.
    if (start > end) {
        if (startChanged)
            end = start;
        else
            start = end;
    }
    rule.insert(key("startTime"), hourText(start));
    rule.insert(key("endTime"), hourText(end));
}

RuleEdits::ScheduledChecks RuleEdits::visibleChecks(const QVariantMap &rule, bool useStartDate)
{
    ScheduledChecks checks;
    // Asks whether the key holds a boolean, not whether it is true, so a stored false also counts.
    const bool today = rule.value(key("today")).typeId() == QMetaType::Bool;
    if (useStartDate) {
        if (today)
            checks = {true, true, true, true, true};
        if (rule.value(key("tomorrow")).typeId() == QMetaType::Bool ||
            RuleValue::integer(rule, "ndays") || RuleValue::integer(rule, "nweeks"))
            checks.due = true;
    } else if (today) {
        checks.hideLabel = true;
        checks.hideNoTime = true;
        checks.hideLater = true;
    }
    return checks;
}

// The last flag that is set wins, and a day count wins over all flags.
int RuleEdits::completedRangeIndex(const QVariantMap &rule)
{
    int index = 0;
    for (int i = 0; i < 6; ++i) {
        if (RuleValue::flag(rule, kCompletedFlags[i]))
            index = i + 1;
    }
    if (RuleValue::integer(rule, "ndays"))
        index = 7;
    return index;
}

// Days 1 to 100 are rows 0 to 99; anything else falls back to the first row.
int RuleEdits::completedNumberIndex(const QVariantMap &rule)
{
    const std::optional<qint64> days = RuleValue::integer(rule, "ndays");
    if (!days || *days < 1 || *days > 100)
        return 0;
    return int(*days) - 1;
}

void RuleEdits::chooseCompletedRange(QVariantMap &rule, int range, int numberIndex)
{
    // Checked before anything is removed, so an invalid range leaves the rule as it was. Row 0
    // only clears, row 2 sets "yesterday", and row 7 with number row 6 stores 7 days.
    if (range < 0 || range > 7)
        return;
    for (const char *name : kCompletedFlags)
        rule.remove(key(name));
    rule.remove(key("ndays"));
    if (range >= 1 && range <= 6)
        rule.insert(key(kCompletedFlags[range - 1]), true);
    else if (range == 7)
        rule.insert(key("ndays"), qlonglong(numberIndex + 1));
}

void RuleEdits::chooseCompletedNumber(QVariantMap &rule, int range, int numberIndex)
{
    if (range == 7)
        chooseCompletedRange(rule, range, numberIndex);
}

// A count below 1 or unreadable text removes the limit here, whereas applyCount puts 10 in its
// place.
void RuleEdits::applyScheduledCount(QVariantMap &rule, const QString &text)
{
    const int count = countOf(text);
    if (count >= 1)
        rule.insert(key("count"), qlonglong(count));
    else
        rule.remove(key("count"));
}

void RuleEdits::applyCount(QVariantMap &rule, const QString &text)
{
    const int count = countOf(text);
    if (count >= 1)
        rule.insert(key("count"), qlonglong(count));
    else
        rule.insert(key("count"), qlonglong(10));
}

void RuleEdits::applyText(QVariantMap &rule, const QString &text, bool eventRule)
{
    if (text.isEmpty())
        rule.insert(key("text"), eventRule ? QString() : QStringLiteral("#"));
    else
        rule.insert(key("text"), text);
}

// A segment missing from a short list counts as off, and off removes the key. prioritySegments
// reads the same keys in the same order, so the two mirror each other.
void RuleEdits::applyPriorities(QVariantMap &rule, const QList<bool> &segments)
{
    for (int i = 0; i < 4; ++i) {
        if (i < segments.size() && segments.at(i))
            rule.insert(key(kPriorityKeys[i]), true);
        else
            rule.remove(key(kPriorityKeys[i]));
    }
}

QList<bool> RuleEdits::prioritySegments(const QVariantMap &rule)
{
    QList<bool> segments;
    for (const char *name : kPriorityKeys)
        segments.append(RuleValue::flag(rule, name));
    return segments;
}

} // namespace jv
