// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/RepeatPanelState.h"

#include "model/RecurrenceTexts.h"

#include <QCoreApplication>

namespace jv {

using calstore::RecurrenceDayOfWeek;
using calstore::RecurrenceEnd;
using calstore::RecurrenceRule;

namespace {

// Holds the choice being edited and works out the rule to hand back. The end is kept apart from
// the rule: `m_savedEnd` is carried from preset to preset, while `m_endMode`, `m_endDate` and
// `m_shownEnd` describe what the end section shows. `refreshEnd` derives the shown end from the
// saved one, and `result` puts the shown end into a copy of the rule. `setup` has to run first,
// since it supplies the day from which the default end date is counted.
QString text(const char *source)
{
    return QCoreApplication::translate("RepeatPanel", source);
}

// Works on its own copy, so the caller's rule keeps its end; no rule stays no rule.
std::optional<RecurrenceRule> withoutEnd(std::optional<RecurrenceRule> rule)
{
    if (rule)
        rule->recurrenceEnd.reset();
    return rule;
}

} // namespace

// The order must match the `Preset` enum, because the row chosen is used as the preset.
QStringList RepeatPanelState::presetTitles()
{
    return {text("None"),        text("Weekdays"),   text("Weekends"),
            text("Every Day"),   text("Every Week"), text("Every 2 Weeks"),
            text("Every Month"), text("Every Year"), text("Custom")};
}

QStringList RepeatPanelState::clearNotesTitles()
{
    return {text("Default"), text("On"), text("Off")};
}

// The row is stored as the offset type, so "Days" has to stay at row 5, the value of `offsetDays`.
QStringList RepeatPanelState::offsetTypeTitles()
{
    const QString dash = QStringLiteral(" - ");
    return {text("None"),
            text("Weekdays") + dash + text("Previous"),
            text("Weekdays") + dash + text("Next"),
            text("Weekends") + dash + text("Previous"),
            text("Weekends") + dash + text("Next"),
            text("Days")};
}

std::optional<RecurrenceRule> RepeatPanelState::presetRule(int preset,
                                                           const std::optional<RecurrenceEnd> &end)
{
    RecurrenceRule rule;
    rule.recurrenceEnd = end;
    switch (preset) {
    case Weekdays:
        rule.frequency = 1;
        // Days are numbered from 1 for Sunday to 7 for Saturday, so 2 to 6 are Monday to Friday.
        rule.daysOfTheWeek = QList<RecurrenceDayOfWeek>{{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
        break;
    case Weekends:
        rule.frequency = 1;
        rule.daysOfTheWeek = QList<RecurrenceDayOfWeek>{{1, 0}, {7, 0}};
        break;
    case EveryDay:
        rule.frequency = 0;
        break;
    case EveryWeek:
        rule.frequency = 1;
        break;
    case Every2Weeks:
        rule.frequency = 1;
        rule.interval = 2;
        break;
    case EveryMonth:
        rule.frequency = 2;
        break;
    case EveryYear:
        rule.frequency = 3;
        break;
    default:
        return std::nullopt;
    }
    return rule;
}

// Compares the worded descriptions rather than the fields. The end is taken off first, because the
// presets are described without one; a rule without a description counts as "Custom".
int RepeatPanelState::presetForRule(const std::optional<RecurrenceRule> &rule)
{
    if (!rule)
        return None;
    const std::optional<QString> description = recurrenceRuleDescription(withoutEnd(rule));
    for (int preset = Weekdays; preset <= EveryYear; ++preset)
        if (description &&
            recurrenceRuleDescription(presetRule(preset, std::nullopt)) == description)
            return preset;
    return Custom;
}

void RepeatPanelState::setup(const RepeatChoice &choice, const QDate &today)
{
    m_choice = choice;
    m_today = today;
    m_currentRule = choice.rule;
    m_savedEnd.reset();
    m_selected = presetForRule(m_currentRule);
    m_previouslySelected = m_selected;
    if (m_currentRule && m_currentRule->recurrenceEnd)
        m_savedEnd = m_currentRule->recurrenceEnd;
    // Comes last because it reads the selection, the saved end and today's date set above.
    refreshEnd();
}

void RepeatPanelState::refreshEnd()
{
    m_shownEnd.reset();
    if (m_selected != None && m_savedEnd && m_savedEnd->endDate) {
        m_endMode = EndMode::Date;
        // The day is taken in local time: an end at 23:30 UTC on the 4th shows as the 5th in a
        // zone one hour ahead.
        m_endDate = m_savedEnd->endDate->toLocalTime().date();
        m_shownEnd = m_savedEnd;
        return;
    }
    // Tomorrow is the day offered when there is no end date, also while a count is shown.
    m_endDate = m_today.addDays(1);
    if (m_selected != None && m_savedEnd && m_savedEnd->occurrenceCount > 0) {
        m_endMode = EndMode::Count;
        m_shownEnd = m_savedEnd;
        return;
    }
    m_endMode = EndMode::None;
}

int RepeatPanelState::endCount() const
{
    return m_endMode == EndMode::Count && m_shownEnd ? m_shownEnd->occurrenceCount : 0;
}

// Either way the original end is dropped, so switching off an end after 5 times and on again gives
// an end date of tomorrow, not the count.
void RepeatPanelState::setEndOn(bool on)
{
    m_shownEnd.reset();
    if (!on)
        m_endDate = m_today.addDays(1);
    m_endMode = on ? EndMode::Date : EndMode::None;
}

void RepeatPanelState::setEndDate(const QDate &date)
{
    // Setting the day already shown is no edit; returning here keeps `m_shownEnd` and with it the
    // exact time of the original end.
    if (!date.isValid() || (m_endMode == EndMode::Date && date == m_endDate))
        return;
    m_shownEnd.reset();
    m_endDate = date;
    m_endMode = EndMode::Date;
}

void RepeatPanelState::choosePreset(int preset)
{
    if (preset < None || preset >= PresetCount)
        return;
    m_selected = preset;
    if (preset == Custom)
        return;
    // The end the user sees goes over to the new preset; without a rule (after "None") the
    // end of the rule that was removed is still the one to take over.
    if (m_currentRule)
        m_savedEnd = result().rule->recurrenceEnd;
    // For "None" this clears the rule but not `m_savedEnd`. An end after 5 times therefore
    // survives "None" and is given to "Every Day" if that is chosen next.
    m_currentRule = presetRule(preset, m_savedEnd);
    m_previouslySelected = preset;
    refreshEnd();
}

// The end section is left as it was, and `result` puts its end in place of the one in `rule`. A
// custom editor cancelled later falls back to "Custom".
void RepeatPanelState::customRuleChosen(const RecurrenceRule &rule)
{
    m_currentRule = rule;
    m_selected = Custom;
    m_previouslySelected = Custom;
}

void RepeatPanelState::setOffsetType(int type)
{
    // Only a change to "Days" resets the number; choosing it again while it is selected keeps,
    // say, 7.
    if (type == offsetDays && m_choice.offsetType != offsetDays)
        m_choice.offsetNumber = 1;
    m_choice.offsetType = type;
}

RepeatChoice RepeatPanelState::result() const
{
    RepeatChoice choice = m_choice;
    choice.rule = m_currentRule;
    if (choice.rule) {
        switch (m_endMode) {
        case EndMode::None:
            choice.rule->recurrenceEnd.reset();
            break;
        case EndMode::Count:
            choice.rule->recurrenceEnd = m_shownEnd;
            break;
        case EndMode::Date:
            // A shown end that was not edited is kept to the second; a chosen day ends the
            // series after that whole day, so an occurrence later on the day still counts.
            if (m_shownEnd && m_shownEnd->endDate)
                choice.rule->recurrenceEnd = m_shownEnd;
            else
                choice.rule->recurrenceEnd =
                    RecurrenceEnd{QDateTime(m_endDate, QTime(23, 59, 59)), 0};
            break;
        }
    }
    return choice;
}

} // namespace jv
