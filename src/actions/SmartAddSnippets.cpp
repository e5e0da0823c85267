// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/SmartAddSnippets.h"

#include "actions/SmartAddRule.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"
#include "model/SyncServices.h"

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
        return type == int(T::prefixRule) && result == int(R::toList);
    case 7:
        return result == int(R::highPriority);
    case 14:
    case 15:
        return type == int(T::prefixRule) && result == int(R::tagToNotes) &&
               word == SmartAddRule::word(SmartAddRule::preset(s + 2));
    default:
        return type == int(T::codeRule) &&
               word == SmartAddRule::word(SmartAddRule::preset(s < 7 ? s : s + 2));
    }
}

} // namespace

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
        if (SmartAddRule::isPresetKind(rule))
            presetKind.append(rule);
        else
            snippets.m_customRules.append(rule);
    }
    for (int s = 0; s < kSwitchCount; ++s)
        snippets.m_switches[size_t(s)] =
            std::any_of(presetKind.cbegin(), presetKind.cend(),
                        [s](const QVariantMap &rule) { return switchesOn(s, rule); });
    return snippets;
}

QList<QVariantMap> SmartAddSnippets::rules() const
{
    QList<QVariantMap> result;
    for (int s = 0; s < kSwitchCount; ++s)
        if (m_switches[size_t(s)])
            result.append(presetsOfSwitch(s));
    result.append(m_customRules);
    return result;
}

SmartAddSnippets SmartAddSnippets::load()
{
    JVUser &user = JVUser::shared();
    if (!user.boolValue(SettingsKey::v3SmartAdd))
        return {};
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
    user.setValue(SettingsKey::v3SmartAddRules, stored);
    if (user.boolValue(SettingsKey::v3AutoSync))
        SyncServices::shared().uploadOthers();
}

bool SmartAddSnippets::toggle(int s)
{
    if (s < 0 || s >= kSwitchCount)
        return false;
    bool &entry = m_switches[size_t(s)];
    entry = !entry;
    if (!entry)
        return true;
    // The four date orders exclude one another, and so do "h:m" and "h:msampm".
    static const QList<int> dateOrders{0, 1, 12, 13};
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

bool SmartAddSnippets::isValidCustomRule(const QVariantMap &rule)
{
    if (SmartAddRule::word(rule).trimmed().isEmpty() ||
        SmartAddRule::type(rule) != SmartAddRuleType::wordRule)
        return false;
    switch (SmartAddRule::resultType(rule).value_or(R::toList)) {
    case R::relativeDueDate:
        return SmartAddRule::number(rule, "result").has_value() &&
               QStringList{QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month"),
                           QStringLiteral("Year")}
                   .contains(rule.value(QStringLiteral("resultUnit")).toString());
    case R::dueTime:
    case R::weekday:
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

} // namespace jv
