// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace jv {

// What the custom repeat editor shows, as a plain value: frequency, the interval of each
// frequency's pane, the weekday row of a weekly rule and the month section (None, On Days, On
// Week, Weekdays & Weekends) of a monthly rule. It reads a recurrence rule into these controls
// and builds the rule back from them.
//
// A rule that was opened comes back unchanged in every part the user did not edit: a rule
// confirmed untouched is the rule that was opened, and parts the controls cannot show (months
// of a yearly rule, a second weekday entry, week number 0) stay as they were unless the user
// changes the part that holds them.
class CustomRepeatState
{
public:
    enum Frequency { Daily = 0, Weekly = 1, Monthly = 2, Yearly = 3 };
    enum class MonthMode { None, OnDays, OnWeek, WeekdaysAndWeekends };

    // "Last" in the week-of-month pop-up and in the position pop-up.
    static constexpr int lastWeekIndex = 5;
    static constexpr int lastPositionIndex = 10;

    struct Fields
    {
        int frequency = Daily;
        std::array<QString, 4> intervalTexts = {QStringLiteral("1"), QStringLiteral("1"),
                                                QStringLiteral("1"), QStringLiteral("1")};
        std::array<bool, 7> weekdaySegments = {}; // segment 0 is the first day of the week
        MonthMode monthMode = MonthMode::None;
        QList<int> monthDays = {1}; // the grid's selected days; -1 the last day
        int monthWeekIndex = 0;     // 0..4 the 1st..5th week, 5 the last week
        int monthWeekdayIndex = 0;  // 0 Sunday .. 6 Saturday
        int monthPositionIndex = 0; // 0..9 the 1st..10th, 10 the last
        int monthDayKindIndex = 0;  // 0 weekday, 1 weekend day

        bool operator==(const Fields &) const = default;
    };

    // The weekday row starts on `firstWeekday` (1 Sunday .. 7 Saturday).
    static int segmentOfWeekday(int weekday, int firstWeekday);
    static int weekdayOfSegment(int segment, int firstWeekday);
    // The first weekday from the setting "v3StartWeek": anything outside 2..7 is Sunday.
    static int firstWeekdayFromSetting(qint64 value);
    // An interval field's text as a number: at least 1, whatever was typed.
    static int intervalFromText(const QString &text);

    explicit CustomRepeatState(int firstWeekday = 1);

    int firstWeekday() const { return m_firstWeekday; }

    // Shows `rule` (none: a new daily rule). `savedEnd` becomes the end of the rule built.
    void load(const std::optional<calstore::RecurrenceRule> &rule,
              const std::optional<calstore::RecurrenceEnd> &savedEnd);
    calstore::RecurrenceRule build() const;

    const Fields &fields() const { return m_fields; }
    Fields &fields() { return m_fields; }

    // The grid keeps one day selected: clearing the last selected day selects day 1.
    void setMonthDay(int day, bool selected);
    // The action of an interval field: the text becomes its number, at least 1.
    void normaliseInterval(int frequency);

private:
    void buildMonthParts(calstore::RecurrenceRule &rule) const;

    int m_firstWeekday = 1;
    Fields m_fields;
    Fields m_loaded;
    std::optional<calstore::RecurrenceRule> m_original;
    std::optional<calstore::RecurrenceEnd> m_savedEnd;
};

} // namespace jv
