// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/CustomRepeatState.h"

#include "editors/MonthGrid.h"

#include <algorithm>

namespace jv {

using calstore::RecurrenceDayOfWeek;
using calstore::RecurrenceRule;

// Translates a recurrence rule into the values of the repeat editor's controls and back again.
// load() fills the fields from a rule, then keeps both the rule itself and a snapshot of the
// fields as they were first shown. The controls change the fields through fields(), setMonthDay()
// and normaliseInterval(). build() compares the fields with the snapshot and rewrites just the
// parts that differ, so load() has to run before an opened rule can be preserved. Weekday segments
// are relative to the first weekday given at construction, while rules count weekdays from 1
// (Sunday) to 7.
int CustomRepeatState::segmentOfWeekday(int weekday, int firstWeekday)
{
    return ((weekday - firstWeekday) % 7 + 7) % 7;
}

int CustomRepeatState::weekdayOfSegment(int segment, int firstWeekday)
{
    // Inverse of segmentOfWeekday(). With Monday (2) first, segment 6 gives (6 + 2 - 1) % 7 = 0,
    // plus 1 is 1, Sunday. Adding 7 before the second remainder keeps the result in 1..7 for a
    // negative segment too, because % keeps the sign of its left operand.
    return ((segment + firstWeekday - 1) % 7 + 7) % 7 + 1;
}

int CustomRepeatState::firstWeekdayFromSetting(qint64 value)
{
    return value >= 2 && value <= 7 ? int(value) : 1;
}

int CustomRepeatState::intervalFromText(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Empty text, letters or a number too large for int fail the conversion and give 1; "0" and
    // "-3" convert but are raised to 1.
    return ok ? std::max(1, value) : 1;
}

CustomRepeatState::CustomRepeatState(int firstWeekday)
    : m_firstWeekday(firstWeekday >= 1 && firstWeekday <= 7 ? firstWeekday : 1)
{}

void CustomRepeatState::load(const std::optional<RecurrenceRule> &rule,
                             const std::optional<calstore::RecurrenceEnd> &savedEnd)
{
    m_fields = Fields();
    m_original = rule;
    m_savedEnd = savedEnd;
    if (rule && rule->frequency >= Daily && rule->frequency <= Yearly) {
        Fields &f = m_fields;
        f.frequency = rule->frequency;
        // A stored interval of 0 is shown as "0", not corrected here. build() leaves the rule's
        // interval alone while this text is unchanged, but normaliseInterval() turns it into "1",
        // which then counts as an edit.
        f.intervalTexts[size_t(f.frequency)] = QString::number(std::max(0, rule->interval));
        const QList<RecurrenceDayOfWeek> days =
            rule->daysOfTheWeek.value_or(QList<RecurrenceDayOfWeek>());
        if (f.frequency == Weekly) {
            for (const RecurrenceDayOfWeek &day : days)
                if (day.dayOfTheWeek >= 1 && day.dayOfTheWeek <= 7)
                    f.weekdaySegments[size_t(segmentOfWeekday(day.dayOfTheWeek, m_firstWeekday))] =
                        true;
        } else if (f.frequency == Monthly) {
            const QList<int> monthDays = rule->daysOfTheMonth.value_or(QList<int>());
            const QList<int> positions = rule->setPositions.value_or(QList<int>());
            // The month section can show one mode at a time, so the parts are tried in order:
            // month days win over weekdays, and weekdays count as a week rule only when there are
            // no set positions.
            if (!monthDays.isEmpty()) {
                f.monthMode = MonthMode::OnDays;
                f.monthDays.clear();
                for (const int day : monthDays)
                    if (MonthGrid::cellOf(day) && !f.monthDays.contains(day))
                        f.monthDays << day;
            } else if (!days.isEmpty() && positions.isEmpty()) {
                f.monthMode = MonthMode::OnWeek;
                // The controls hold one weekday and one week, so with several entries the last
                // usable value of each wins: {2, 1} followed by {4, 3} shows weekday index 3 and
                // week index 2. Week number 0 is shown as the last week; other numbers outside
                // 1..5 leave the index as it was.
                for (const RecurrenceDayOfWeek &day : days) {
                    if (day.dayOfTheWeek >= 1 && day.dayOfTheWeek <= 7)
                        f.monthWeekdayIndex = day.dayOfTheWeek - 1;
                    if (day.weekNumber >= 1 && day.weekNumber <= 5)
                        f.monthWeekIndex = day.weekNumber - 1;
                    else if (day.weekNumber == -1 || day.weekNumber == 0)
                        f.monthWeekIndex = lastWeekIndex;
                }
            } else if (!days.isEmpty()) {
                f.monthMode = MonthMode::WeekdaysAndWeekends;
                // The kind is told by the number of entries alone, five for weekdays and two for
                // weekend days; with another count the default, weekday, is shown.
                if (days.size() == 5)
                    f.monthDayKindIndex = 0;
                else if (days.size() == 2)
                    f.monthDayKindIndex = 1;
                const int position = positions.first();
                if (position >= 1 && position <= 10)
                    f.monthPositionIndex = position - 1;
                else if (position == -1)
                    f.monthPositionIndex = lastPositionIndex;
            }
        }
    }
    // Taken last, so that every value filled in above counts as unedited when build() compares.
    m_loaded = m_fields;
}

void CustomRepeatState::setMonthDay(int day, bool selected)
{
    if (!MonthGrid::cellOf(day))
        return;
    QList<int> &days = m_fields.monthDays;
    if (selected && !days.contains(day))
        days << day;
    else if (!selected)
        days.removeAll(day);
    // Clearing day 15 when it is the only one leaves {1}. Clearing day 1 when it is the only one
    // puts it straight back.
    if (days.isEmpty())
        days << 1;
}

void CustomRepeatState::normaliseInterval(int frequency)
{
    if (frequency < Daily || frequency > Yearly)
        return;
    QString &text = m_fields.intervalTexts[size_t(frequency)];
    text = QString::number(intervalFromText(text));
}

RecurrenceRule CustomRepeatState::build() const
{
    const Fields &f = m_fields;
    const int frequency = f.frequency >= Weekly && f.frequency <= Yearly ? f.frequency : Daily;
    // Compares present values, not a history of changes: going from weekly to monthly and back to
    // weekly still starts from the opened rule.
    const bool keepsOriginal =
        m_original && m_original->frequency == frequency && m_loaded.frequency == frequency;
    RecurrenceRule rule;
    if (keepsOriginal) {
        rule = *m_original;
    } else {
        // After a change of frequency only the source text is carried over; the other parts of the
        // opened rule belong to the old frequency and are dropped.
        if (m_original)
            rule.sourceText = m_original->sourceText;
        rule.frequency = frequency;
        rule.daysOfTheWeek = QList<RecurrenceDayOfWeek>();
    }
    // The end comes from load()'s savedEnd even when the rest of the opened rule is kept, so an
    // end inside that rule is replaced, or removed if savedEnd was empty.
    rule.recurrenceEnd = m_savedEnd;

    const size_t pane = size_t(frequency);
    // The texts are compared, not the numbers, so an untouched "0" keeps the stored interval,
    // while any edited text goes through intervalFromText() and becomes at least 1.
    if (!keepsOriginal || f.intervalTexts[pane] != m_loaded.intervalTexts[pane])
        rule.interval = intervalFromText(f.intervalTexts[pane]);

    if (frequency == Weekly && (!keepsOriginal || f.weekdaySegments != m_loaded.weekdaySegments)) {
        QList<RecurrenceDayOfWeek> days;
        // One changed segment rewrites the whole list, from Sunday to Saturday whatever the first
        // weekday is, with week number 0 in each entry.
        for (int weekday = 1; weekday <= 7; ++weekday)
            if (f.weekdaySegments[size_t(segmentOfWeekday(weekday, m_firstWeekday))])
                days << RecurrenceDayOfWeek{weekday, 0};
        rule.daysOfTheWeek = days;
    }
    if (frequency == Monthly) {
        // All month fields take part, including those of modes not selected, so a change to a
        // hidden pop-up's index also causes a rebuild.
        const bool monthEdited = f.monthMode != m_loaded.monthMode ||
                                 f.monthDays != m_loaded.monthDays ||
                                 f.monthWeekIndex != m_loaded.monthWeekIndex ||
                                 f.monthWeekdayIndex != m_loaded.monthWeekdayIndex ||
                                 f.monthPositionIndex != m_loaded.monthPositionIndex ||
                                 f.monthDayKindIndex != m_loaded.monthDayKindIndex;
        if (!keepsOriginal || monthEdited)
            buildMonthParts(rule);
    }
    return rule;
}

void CustomRepeatState::buildMonthParts(RecurrenceRule &rule) const
{
    const Fields &f = m_fields;
    // Cleared first so that parts of the previous mode cannot survive beside those of the new one;
    // mode None ends with just this clearing.
    rule.daysOfTheWeek = QList<RecurrenceDayOfWeek>();
    rule.daysOfTheMonth.reset();
    rule.setPositions.reset();
    switch (f.monthMode) {
    case MonthMode::None:
        break;
    case MonthMode::OnDays:
        rule.daysOfTheMonth = MonthGrid::inOrder(f.monthDays);
        break;
    case MonthMode::OnWeek: {
        const int weekday =
            f.monthWeekdayIndex >= 0 && f.monthWeekdayIndex <= 6 ? f.monthWeekdayIndex + 1 : 1;
        // Index 2 becomes week 3, and index 5 becomes -1, the last week.
        const int week = f.monthWeekIndex == lastWeekIndex ? -1 : f.monthWeekIndex + 1;
        rule.daysOfTheWeek = QList<RecurrenceDayOfWeek>{{weekday, week}};
        break;
    }
    case MonthMode::WeekdaysAndWeekends: {
        QList<RecurrenceDayOfWeek> days;
        if (f.monthDayKindIndex == 1)
            days = {{1, 0}, {7, 0}};
        else
            days = {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
        rule.daysOfTheWeek = days;
        // Index 0 becomes position 1 and index 10 becomes -1. Together with the weekend days {1,
        // 7}, position -1 means the last weekend day of the month.
        const int position =
            f.monthPositionIndex == lastPositionIndex ? -1 : f.monthPositionIndex + 1;
        rule.setPositions = QList<int>{position};
        break;
    }
    }
}

} // namespace jv
