// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

// What the repeat panel hands back: the rule (none: no repeat) and the task's repeat options.
struct RepeatChoice
{
    std::optional<calstore::RecurrenceRule> rule;
    bool isAfter = false; // repeat counted from completion
    int clearNotes = 0;   // 0 by the setting, 1 clear, 2 keep
    int offsetType = 0;   // 0 none, 1..4 weekday/weekend shifts, 5 a number of days
    int offsetNumber = 0; // the days of offset type 5, -50..50
};

// The repeat panel's rules without a widget: the presets, which preset a rule opens on, the
// end of the repeat, and the rule that Done hands back.
//
// The end of the repeat is taken over by each preset chosen; an end after a number of
// occurrences is kept as it is unless the user sets an end date or turns the end off, and an
// end survives choosing "None" on the way to another preset.
class RepeatPanelState
{
public:
    enum Preset {
        None = 0,
        Weekdays,
        Weekends,
        EveryDay,
        EveryWeek,
        Every2Weeks,
        EveryMonth,
        EveryYear,
        Custom,
        PresetCount
    };
    enum class EndMode { None, Date, Count };

    static QStringList presetTitles();
    static QStringList clearNotesTitles();
    static QStringList offsetTypeTitles();
    static constexpr int offsetDays = 5;
    static constexpr int offsetNumberMin = -50;
    static constexpr int offsetNumberMax = 50;

    // The rule of presets 1..7 with the given end; none for "None" and "Custom".
    static std::optional<calstore::RecurrenceRule>
    presetRule(int preset, const std::optional<calstore::RecurrenceEnd> &end);
    // The preset whose rule reads the same as `rule` ("None" without a rule, "Custom" when
    // no preset matches).
    static int presetForRule(const std::optional<calstore::RecurrenceRule> &rule);

    // `today` gives the end date shown when the rule has none.
    void setup(const RepeatChoice &choice, const QDate &today);

    int selectedPreset() const { return m_selected; }
    int previouslySelectedPreset() const { return m_previouslySelected; }
    const std::optional<calstore::RecurrenceRule> &currentRule() const { return m_currentRule; }
    const std::optional<calstore::RecurrenceEnd> &savedEnd() const { return m_savedEnd; }

    // A preset from the pop-up; "Custom" changes nothing here (the editor answers later).
    void choosePreset(int preset);
    void customRuleChosen(const calstore::RecurrenceRule &rule);
    void customCancelled() { m_selected = m_previouslySelected; }

    // The end section: offered for every preset but "None".
    bool endEnabled() const { return m_selected != None; }
    EndMode endMode() const { return m_endMode; }
    QDate endDate() const { return m_endDate; }
    int endCount() const;
    void setEndOn(bool on);
    void setEndDate(const QDate &date);

    bool isAfter() const { return m_choice.isAfter; }
    void setAfter(bool after) { m_choice.isAfter = after; }
    int clearNotes() const { return m_choice.clearNotes; }
    void setClearNotes(int index) { m_choice.clearNotes = index; }
    int offsetType() const { return m_choice.offsetType; }
    int offsetNumber() const { return m_choice.offsetNumber; }
    // Choosing "Days" starts at 1 day; other types keep the number.
    void setOffsetType(int type);
    void setOffsetNumber(int number) { m_choice.offsetNumber = number; }

    // What Done hands back.
    RepeatChoice result() const;

private:
    void refreshEnd();

    RepeatChoice m_choice;
    std::optional<calstore::RecurrenceRule> m_currentRule;
    std::optional<calstore::RecurrenceEnd> m_savedEnd;
    // The end the rule had when the end section last showed it, kept as it is until edited.
    std::optional<calstore::RecurrenceEnd> m_shownEnd;
    int m_selected = None;
    int m_previouslySelected = None;
    EndMode m_endMode = EndMode::None;
    QDate m_endDate;
    QDate m_today;
};

} // namespace jv
