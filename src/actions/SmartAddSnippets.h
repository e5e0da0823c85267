// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QTime>
#include <QVariantMap>

#include <array>
#include <optional>

namespace jv {

// The Text Snippets pane without its widgets: the sixteen preset switches that stand for the
// eighteen preset rules, and the custom word rules, read from and written to
// "v3SmartAddRules" (the code rules of the notations with words, which no switch shows, are
// written back as they were read). Every change is written at once; nothing is written while Smart
// Add
// ("v3SmartAdd") is off. Main thread.
class SmartAddSnippets
{
public:
    static constexpr int kSwitchCount = 16;

    // The switches and custom rules of a stored array: rules of a preset kind only set
    // switches; a rule of an unknown type or result type is dropped.
    static SmartAddSnippets fromRules(const QList<QVariantMap> &rules);
    // The array the switches and custom rules stand for: the presets of the switches that are
    // on, in switch order, then the custom rules unchanged.
    QList<QVariantMap> rules() const;

    // The presets switch `s` writes: one preset, or the three priorities for switch 7.
    static QList<QVariantMap> presetsOfSwitch(int s);

    // What a switch row shows: its label (ending in its spaces) and the examples of what it
    // recognises, in the application's language. Empty for a switch that does not exist.
    static QString switchLabel(int s);
    static QString switchExample(int s);
    // What a custom rule's row shows after its word: the result it sets; empty when the rule
    // lacks what its result needs.
    static QString customDescription(const QVariantMap &rule);

    // Reads the stored array (no switches and no rules while Smart Add is off).
    static SmartAddSnippets load();
    // Writes `rules()` when Smart Add is on, and asks for the settings upload when that is on.
    void save() const;

    const std::array<bool, kSwitchCount> &switches() const { return m_switches; }
    const QList<QVariantMap> &customRules() const { return m_customRules; }

    // Flips switch `s`; switched on, it switches off the date orders or the time form it
    // excludes. False for a switch that does not exist.
    bool toggle(int s);

    // A custom rule as the snippet editor makes it: refused (false) when its word is empty or
    // it is not a word rule of a due-date, due-time, alert or weekday result.
    static bool isValidCustomRule(const QVariantMap &rule);
    bool addCustomRule(const QVariantMap &rule);
    bool replaceCustomRule(int index, const QVariantMap &rule);
    bool removeCustomRule(int index);

private:
    std::array<bool, kSwitchCount> m_switches{};
    QList<QVariantMap> m_customRules;
    // The code rules of the notations with words, which no switch shows: kept as they are.
    QList<QVariantMap> m_notationRules;
};

// The snippet editor's fields without its widgets: the trigger word and the result menu (0 a
// due date some days, weeks, months or years away, 1 a due time, 2 alert on, 3 alert off, 4 to
// 10 the next Sunday to Saturday) with the inputs of the first two.
struct SmartAddSnippetFields
{
    QString word;
    int menuIndex = 0;
    bool plus = true;
    int number = 0;
    int unitIndex = 0; // "Day", "Week", "Month", "Year"
    QTime time;

    // The rule a new snippet starts from.
    static QVariantMap newRule();
    // The fields that show `rule` for editing.
    static SmartAddSnippetFields fromRule(const QVariantMap &rule);
    // `previous` with the fields written into it; none when the word is empty (refused).
    std::optional<QVariantMap> rule(const QVariantMap &previous) const;
};

} // namespace jv
