// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/SmartAddSnippets.h"

#include "actions/SmartAddRule.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"
#include "model/SyncServices.h"

#include <QCoreApplication>

#include <algorithm>

namespace jv {

namespace {

using T = SmartAddRuleType;
using R = SmartAddResultType;

// Whether a stored rule of a preset kind switches on switch `s`.
bool switchesOn(int s, const QVariantMap &rule)
{
    const std::optional<int> type = SmartAddRule::number(rule, "type");
    const std::optional<int> result = SmartAddRule::number(rule, "resultType");
    const QString word = SmartAddRule::word(rule);
    switch (s) {
    case 6:
        // The word is not compared, so a list rule with another prefix also turns the switch on.
        // rules() then writes the preset's "/" for it.
        return type == int(T::prefixRule) && result == int(R::toList);
    case 7:
        // The high priority rule alone stands for the whole group. A medium or low priority rule
        // without it leaves the switch off, while a switch that is on writes all three presets.
        return result == int(R::highPriority);
    case 14:
    case 15:
        return type == int(T::prefixRule) && result == int(R::tagToNotes) &&
               word == SmartAddRule::word(SmartAddRule::preset(s + 2));
    default:
        // Switch 7 covers presets 7, 8 and 9, so later switches lie two below their preset: switch
        // 8 compares with preset 10, "h:mampm", and switch 13 with preset 15, "M-dd".
        return type == int(T::codeRule) &&
               word == SmartAddRule::word(SmartAddRule::preset(s < 7 ? s : s + 2));
    }
}

// The position of a name is the unitIndex of SmartAddSnippetFields, and the name itself is what
// "resultUnit" stores, so neither order nor spelling can change alone.
const QStringList &units()
{
    static const QStringList names{QStringLiteral("Day"), QStringLiteral("Week"),
                                   QStringLiteral("Month"), QStringLiteral("Year")};
    return names;
}

// The order is shared with the day names in customDescription() and with the menu, where entry 4
// is Sunday and entry 10 is Saturday.
const QStringList &weekdays()
{
    static const QStringList names{
        QStringLiteral("sun"), QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
        QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat")};
    return names;
}

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

QString tr(const char *source)
{
    return QCoreApplication::translate("SmartAddSnippets", source);
}

} // namespace

// The inverse of switchesOn(): the rules that a switch writes when it is on. Together the switches
// cover presets 0 to 17 once each, and a number out of range gives an empty list.
QList<QVariantMap> SmartAddSnippets::presetsOfSwitch(int s)
{
    if (s < 0 || s >= kSwitchCount)
        return {};
    if (s < 7)
        return {SmartAddRule::preset(s)};
    if (s == 7)
        return {SmartAddRule::preset(7), SmartAddRule::preset(8), SmartAddRule::preset(9)};
    return {SmartAddRule::preset(s + 2)};
}

// Words are translated one by one and joined with fixed punctuation, so switch 0 reads "Due Date -
// Month/Day" followed by five spaces. Translations cannot reorder the parts.
QString SmartAddSnippets::switchLabel(int s)
{
    const QString dash = text(" - ");
    const QString dueDate = tr("Due Date") + dash;
    const QString dueTime = tr("Due Time") + dash;
    const QString five(5, QLatin1Char(' '));
    auto hourMinute = [&](const char *suffix) -> QString {
        return dueTime + tr("Hour") + text(":") + tr("Minute") + text(suffix) + five;
    };
    auto hour = [&](const char *suffix) -> QString {
        return dueTime + tr("Hour") + text(suffix) + five;
    };
    switch (s) {
    case 0:
        return dueDate + tr("Month") + text("/") + tr("Day") + five;
    case 1:
        return dueDate + tr("Day") + text("/") + tr("Month") + five;
    case 2:
        return hourMinute(" (24H)");
    case 3:
        return hourMinute(" (a/p)");
    case 4:
        return hour(" (24H)");
    case 5:
        return hour(" (a/p)");
    case 6:
        return tr("List") + five;
    case 7:
        return tr("Priorities") + five;
    // Switches 8 and 10 share one label, as do 9 and 11. Only switchExample() tells them apart, by
    // the space in "8:00 am" against "8:00am".
    case 8:
    case 10:
        return hourMinute(" (am/pm)");
    case 9:
    case 11:
        return hour(" (am/pm)");
    case 12:
        return dueDate + tr("Day") + text(".") + tr("Month") + five;
    case 13:
        return dueDate + tr("Month") + text("-") + tr("Day") + five;
    case 14:
        return text("#") + tr("Tag") + text("  ");
    case 15:
        return text("@") + tr("Tag") + text("  ");
    default:
        return QString();
    }
}

QString SmartAddSnippets::switchExample(int s)
{
    // Entries are found by position, so their order must follow the switch numbers. The last two
    // are empty because the tag switches return the arrow text below instead.
    static const char *const examples[kSwitchCount] = {
        "3/27, 12/1, 5/30, 10/22, ..",
        "27/3, 1/12, 30/5, 22/10, ..",
        "8:00, 14:20, 19:30, ..",
        "8:00a, 2:20p, 7:30p, ..",
        "8, 14, 22, ..",
        "8a, 2p, 10p, ..",
        "/Jorvane, /J, /R, /Re, /Reminders..",
        "!, !!, !!!. ",
        "8:00am, 2:20pm, 7:30pm, ..",
        "8am, 2pm, 10pm, ..",
        "8:00 am, 2:20 pm, 7:30 pm, ..",
        "8 am, 2 pm, 10 pm, ..",
        "27.03, 1.12, 30.5, 22.10, ..",
        "3-27, 12-1, 5-30, 10-22, ..",
        "",
        "",
    };
    // The range check has to come before any use of the table, which is indexed directly.
    if (s < 0 || s >= kSwitchCount)
        return QString();
    // The added words match the presets behind this switch, which all carry the place atStart.
    if (s == 7)
        return text(examples[s]) + tr("At Start");
    if (s >= 14)
        return QStringLiteral("\u2192 ") + tr("Notes");
    return text(examples[s]);
}

// An empty text means the rule has no description: its result type is not one a custom rule uses,
// or a key it needs is missing. Result and unit appear as stored, so "+3" with "Day" gives "Due
// Date. +3 Day" with only the first part translated.
QString SmartAddSnippets::customDescription(const QVariantMap &rule)
{
    const QString result = rule.value(text("result")).toString();
    const bool hasResult = rule.contains(text("result"));
    switch (SmartAddRule::number(rule, "resultType").value_or(-1)) {
    case int(R::dueTime):
        return hasResult ? tr("Due Time") + text(". ") + result : QString();
    case int(R::relativeDueDate):
        if (!hasResult || !rule.contains(text("resultUnit")))
            return QString();
        return tr("Due Date") + text(". ") + result + text(" ") +
               rule.value(text("resultUnit")).toString();
    case int(R::alertOn):
        return tr("Alert") + text(" ") + tr("On");
    case int(R::alertOff):
        return tr("Alert") + text(" ") + tr("Off");
    case int(R::weekday): {
        static const char *const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
        // An unknown day code gives no description here, unlike SmartAddRule::weekdayNumber(),
        // which reads it as Sunday.
        const qsizetype index = weekdays().indexOf(result);
        if (index < 0)
            return QString();
        return tr("Due Date") + text(" - ") + tr(names[index]);
    }
    default:
        return QString();
    }
}

// Splits the stored list into switches, notation rules and custom rules. Rules of a preset kind
// are used only to work out the switches and are not kept, so rules() returns fresh presets in
// their place, and one that turns on no switch does not come back.
SmartAddSnippets SmartAddSnippets::fromRules(const QList<QVariantMap> &rules)
{
    SmartAddSnippets snippets;
    QList<QVariantMap> presetKind;
    for (const QVariantMap &rule : rules) {
        const std::optional<int> type = SmartAddRule::number(rule, "type");
        const std::optional<int> result = SmartAddRule::number(rule, "resultType");
        // Unsigned comparison: a negative value counts as above the range.
        if (!type || !result || unsigned(*type) > unsigned(SmartAddRule::kLastType) ||
            unsigned(*result) > unsigned(SmartAddRule::kLastResultType))
            continue;
        // This test must come first: a notation rule is a code rule, so isPresetKind() would claim
        // it too, and with no switch for its word it would be lost on the next save.
        if (SmartAddRule::isWordNotationRule(rule))
            snippets.m_notationRules.append(rule);
        else if (SmartAddRule::isPresetKind(rule))
            presetKind.append(rule);
        else
            snippets.m_customRules.append(rule);
    }
    // Each switch is tested against all preset rules, so duplicates in the store collapse into one
    // switch. The exclusions of toggle() are not applied here: a list holding both "M/dd" and
    // "dd/M" loads with both switches on.
    for (int s = 0; s < kSwitchCount; ++s)
        snippets.m_switches[size_t(s)] =
            std::any_of(presetKind.cbegin(), presetKind.cend(),
                        [s](const QVariantMap &rule) { return switchesOn(s, rule); });
    return snippets;
}

// The result is grouped, not in the order that was loaded: presets by switch number, then
// notations, then custom rules in their own order. Since a scan takes the first match, a preset
// wins over a custom rule that matches the same text.
QList<QVariantMap> SmartAddSnippets::rules() const
{
    QList<QVariantMap> result;
    for (int s = 0; s < kSwitchCount; ++s)
        if (m_switches[size_t(s)])
            result.append(presetsOfSwitch(s));
    result.append(m_notationRules);
    result.append(m_customRules);
    return result;
}

SmartAddSnippets SmartAddSnippets::load()
{
    JVUser &user = JVUser::shared();
    // With Smart Add off the stored rules are not read and a default object is returned. save()
    // checks the same setting, so that object cannot overwrite the stored list.
    if (!user.boolValue(SettingsKey::v3SmartAdd))
        return {};
    // A stored value that is no list of maps counts as an empty list.
    return fromRules(SettingsValue::mapList(user.object(SettingsKey::v3SmartAddRules))
                         .value_or(QList<QVariantMap>()));
}

void SmartAddSnippets::save() const
{
    JVUser &user = JVUser::shared();
    if (!user.boolValue(SettingsKey::v3SmartAdd))
        return;
    QVariantList stored;
    for (const QVariantMap &rule : rules())
        stored.append(rule);
    // The new list is stored before the upload is requested, and the upload happens only with
    // automatic sync on.
    user.setValue(SettingsKey::v3SmartAddRules, stored);
    if (user.boolValue(SettingsKey::v3AutoSync))
        SyncServices::shared().uploadOthers();
}

// Returns false only for a number out of range, not for a switch that ends up off. The change
// stays in this object until save() is called.
bool SmartAddSnippets::toggle(int s)
{
    if (s < 0 || s >= kSwitchCount)
        return false;
    bool &entry = m_switches[size_t(s)];
    entry = !entry;
    // Turning a switch off never affects another one, so the exclusions below run only when one
    // has just been turned on.
    if (!entry)
        return true;
    // The four date orders exclude one another, and so do "h:m" and "h:msampm".
    static const QList<int> dateOrders{0, 1, 12, 13};
    // Turning on switch 12 ("dd.M"), for example, clears 0, 1 and 13. All four may be off at once.
    if (dateOrders.contains(s)) {
        for (int other : dateOrders)
            if (other != s)
                m_switches[size_t(other)] = false;
    } else if (s == 2) {
        m_switches[10] = false;
    } else if (s == 10) {
        m_switches[2] = false;
    }
    return true;
}

// The gate for addCustomRule() and replaceCustomRule(). It accepts word rules only, and a word
// made of spaces alone counts as empty.
bool SmartAddSnippets::isValidCustomRule(const QVariantMap &rule)
{
    if (SmartAddRule::word(rule).trimmed().isEmpty() ||
        SmartAddRule::type(rule) != SmartAddRuleType::wordRule)
        return false;
    // A result type that is absent or out of range is replaced by toList, which the default case
    // refuses.
    switch (SmartAddRule::resultType(rule).value_or(R::toList)) {
    case R::relativeDueDate:
        // A sign is allowed, since "+3", "-2" and "0" all read as integers. The unit must match
        // one of the four names exactly.
        return SmartAddRule::number(rule, "result").has_value() &&
               QStringList{QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month"),
                           QStringLiteral("Year")}
                   .contains(rule.value(QStringLiteral("resultUnit")).toString());
    case R::dueTime:
    case R::weekday:
        // Only the presence of the key is checked, not whether its text is a time or a day code.
        return rule.contains(QStringLiteral("result"));
    case R::alertOn:
    case R::alertOff:
        return true;
    default:
        return false;
    }
}

bool SmartAddSnippets::addCustomRule(const QVariantMap &rule)
{
    if (!isValidCustomRule(rule))
        return false;
    m_customRules.append(rule);
    return true;
}

bool SmartAddSnippets::replaceCustomRule(int index, const QVariantMap &rule)
{
    // Index and rule are both checked before anything changes, so a refused call leaves the list
    // as it was. The new rule replaces the old one whole, without merging keys.
    if (index < 0 || index >= m_customRules.size() || !isValidCustomRule(rule))
        return false;
    m_customRules[index] = rule;
    return true;
}

bool SmartAddSnippets::removeCustomRule(int index)
{
    if (index < 0 || index >= m_customRules.size())
        return false;
    m_customRules.removeAt(index);
    return true;
}

// A new rule means a due date zero days away. Its word is empty, so isValidCustomRule() refuses it
// until the user has entered one.
QVariantMap SmartAddSnippetFields::newRule()
{
    return {{text("type"), text("0")},
            {text("resultType"), text("2")},
            {text("result"), text("0")},
            {text("resultUnit"), text("Day")},
            {text("word"), QString()}};
}

// Turns a stored rule into the editor's fields, and rule() turns them back. Whatever cannot be
// read leaves its field at the default, including a result type with no menu entry.
SmartAddSnippetFields SmartAddSnippetFields::fromRule(const QVariantMap &rule)
{
    SmartAddSnippetFields fields;
    const QString result = rule.value(text("result")).toString();
    switch (SmartAddRule::number(rule, "resultType").value_or(-1)) {
    case int(R::dueTime):
        fields.menuIndex = 1;
        break;
    case int(R::alertOn):
        fields.menuIndex = 2;
        break;
    case int(R::alertOff):
        fields.menuIndex = 3;
        break;
    case int(R::weekday):
        if (weekdays().contains(result))
            fields.menuIndex = 4 + int(weekdays().indexOf(result));
        break;
    default:
        break;
    }
    fields.word = SmartAddRule::word(rule);
    if (rule.contains(text("result"))) {
        QString digits = result;
        // The sign and the amount are separate fields: "+3" gives plus true and number 3, "-2"
        // gives plus false and number 2. An unsigned "0" leaves plus at its default.
        if (result.startsWith(QLatin1Char('-')) || result.startsWith(QLatin1Char('+'))) {
            fields.plus = result.startsWith(QLatin1Char('+'));
            digits = result.mid(1);
        } else if (fields.menuIndex == 1) {
            if (const std::optional<QTime> time = JVFormatter::timeFromHourString(result))
                fields.time = *time;
        }
        bool ok = false;
        const int number = digits.toInt(&ok, 10);
        // Zero and text that is no number, such as the time "14:30", both end as 0.
        fields.number = ok && number >= 1 ? number : 0;
    }
    const qsizetype unit = units().indexOf(rule.value(text("resultUnit")).toString());
    if (unit >= 0)
        fields.unitIndex = int(unit);
    return fields;
}

std::optional<QVariantMap> SmartAddSnippetFields::rule(const QVariantMap &previous) const
{
    // A rule without a word would match nowhere or, in some readers, everywhere.
    if (word.trimmed().isEmpty())
        return std::nullopt;
    // Starting from the previous rule keeps keys the editor has no field for, such as "placeType".
    // Keys of an earlier kind stay too: a relative date changed to an alert still carries its
    // "result".
    QVariantMap rule = previous;
    rule.insert(text("word"), word);
    rule.insert(text("type"), text("0"));
    if (menuIndex <= 0) {
        rule.insert(text("resultType"), text("2"));
        // Zero is written without a sign, other amounts with one, which is the form fromRule()
        // splits again: plus with 3 gives "+3".
        rule.insert(text("result"), number < 1
                                        ? text("0")
                                        : (plus ? text("+") : text("-")) + QString::number(number));
        // An index outside the list leaves the previous rule's unit in place.
        if (unitIndex >= 0 && unitIndex < units().size())
            rule.insert(text("resultUnit"), units().at(unitIndex));
    } else if (menuIndex == 1) {
        rule.insert(text("resultType"), text("1"));
        rule.insert(text("result"), time.toString(QStringLiteral("HH:mm")));
    } else if (menuIndex == 2) {
        rule.insert(text("resultType"), text("7"));
    } else if (menuIndex == 3) {
        rule.insert(text("resultType"), text("8"));
    } else {
        rule.insert(text("resultType"), text("9"));
        // The branches above leave only entries from 4 up, so the index cannot be negative, and
        // the upper limit turns anything past entry 10 into "sat". Entry 6 gives index 2, "tue".
        rule.insert(text("result"), weekdays().at(std::min(menuIndex - 4, 6)));
    }
    return rule;
}

} // namespace jv
