// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/SmartAddRule.h"

#include "model/Weekday.h"

namespace jv::SmartAddRule {

namespace {

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

} // namespace

// Reads through text, so a value stored as the integer 5 and one stored as "5" both give 5. A
// missing key, an empty text or one such as "1.5" gives none instead of 0, which matters because 0
// is itself a valid type, result and place.
std::optional<int> number(const QVariantMap &rule, const char *key)
{
    const QVariant value = rule.value(text(key));
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const int result = value.toString().toInt(&ok, 10);
    return ok ? std::optional<int>(result) : std::nullopt;
}

// The range is checked before the cast, so callers never hold an enum value without a name. A
// stored "4" gives none, while "3" gives reservedRule.
std::optional<SmartAddRuleType> type(const QVariantMap &rule)
{
    const std::optional<int> value = number(rule, "type");
    if (!value || *value < 0 || *value > kLastType)
        return std::nullopt;
    return SmartAddRuleType(*value);
}

std::optional<SmartAddResultType> resultType(const QVariantMap &rule)
{
    const std::optional<int> value = number(rule, "resultType");
    if (!value || *value < 0 || *value > kLastResultType)
        return std::nullopt;
    return SmartAddResultType(*value);
}

std::optional<SmartAddPlaceType> placeType(const QVariantMap &rule)
{
    if (!rule.contains(QStringLiteral("placeType")))
        return SmartAddPlaceType::anywhere;
    // Only a missing key means anywhere. A key that is present but unreadable, or above 3
    // (inMiddle), gives none, so a caller can tell a damaged place from an unrestricted one.
    const std::optional<int> value = number(rule, "placeType");
    if (!value || *value < 0 || *value > 3)
        return std::nullopt;
    return SmartAddPlaceType(*value);
}

QString word(const QVariantMap &rule)
{
    return rule.value(QStringLiteral("word")).toString();
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. The same holds for the three code lists below.
const QStringList &dateCodes()
{
    static const QStringList codes{QStringLiteral("M/dd"), QStringLiteral("dd/M"),
                                   QStringLiteral("dd.M"), QStringLiteral("M-dd")};
    return codes;
}

const QStringList &timeCodes()
{
    static const QStringList codes{QStringLiteral("h:m"),     QStringLiteral("h:map"),
                                   QStringLiteral("h:mampm"), QStringLiteral("h:msampm"),
                                   QStringLiteral("h"),       QStringLiteral("hap"),
                                   QStringLiteral("hampm"),   QStringLiteral("hsampm")};
    return codes;
}

const QStringList &wordDateCodes()
{
    static const QStringList codes{QStringLiteral("d MMMM"), QStringLiteral("d. MMMM"),
                                   QStringLiteral("MMMM d")};
    return codes;
}

const QStringList &wordTimeCodes()
{
    static const QStringList codes{QStringLiteral("H'h'mm"), QStringLiteral("H 'Uhr'")};
    return codes;
}

// The word is looked up only in the list of the rule's own result type: "H'h'mm" counts with a due
// time but not with a due date. A missing result type becomes -1 and ends in the default case.
bool isWordNotationRule(const QVariantMap &rule)
{
    if (number(rule, "type") != int(SmartAddRuleType::codeRule))
        return false;
    const QString code = word(rule);
    switch (number(rule, "resultType").value_or(-1)) {
    case int(SmartAddResultType::dueDate):
        return wordDateCodes().contains(code);
    case int(SmartAddResultType::dueTime):
        return wordTimeCodes().contains(code);
    default:
        return false;
    }
}

QVariantMap make(SmartAddRuleType type, SmartAddResultType resultType, const QString &word,
                 std::optional<SmartAddPlaceType> place)
{
    // Numbers are written as decimal text, the form number() reads back. A code rule for a due
    // time with the word "h:m" becomes type "1", resultType "1", word "h:m".
    QVariantMap rule{{QStringLiteral("type"), QString::number(int(type))},
                     {QStringLiteral("resultType"), QString::number(int(resultType))},
                     {QStringLiteral("word"), word}};
    if (place)
        rule.insert(QStringLiteral("placeType"), QString::number(int(*place)));
    return rule;
}

// The index is a contract with SmartAddSnippets, which computes preset numbers from switch
// numbers: 0 to 6 directly, 7 to 9 as one group, and 10 to 17 as the switch plus 2. Renumbering a
// case here would make its switches name other rules.
QVariantMap preset(int index)
{
    using T = SmartAddRuleType;
    using R = SmartAddResultType;
    auto code = [](R result, const char *word) { return make(T::codeRule, result, text(word)); };
    switch (index) {
    case 1:
        return code(R::dueDate, "dd/M");
    case 2:
        return code(R::dueTime, "h:m");
    case 3:
        return code(R::dueTime, "h:map");
    case 4:
        return code(R::dueTime, "h");
    case 5:
        return code(R::dueTime, "hap");
    case 6:
        return make(T::prefixRule, R::toList, QStringLiteral("/"));
    // The priority words run from longest to shortest, and presetsOfSwitch(7) keeps that order in
    // the list. Order counts, because a scan reports the first rule that matches.
    case 7:
        return make(T::wordRule, R::highPriority, QStringLiteral("!!!"),
                    SmartAddPlaceType::atStart);
    case 8:
        return make(T::wordRule, R::mediumPriority, QStringLiteral("!!"),
                    SmartAddPlaceType::atStart);
    case 9:
        return make(T::wordRule, R::lowPriority, QStringLiteral("!"), SmartAddPlaceType::atStart);
    case 10:
        return code(R::dueTime, "h:mampm");
    case 11:
        return code(R::dueTime, "hampm");
    case 12:
        return code(R::dueTime, "h:msampm");
    case 13:
        return code(R::dueTime, "hsampm");
    case 14:
        return code(R::dueDate, "dd.M");
    case 15:
        return code(R::dueDate, "M-dd");
    case 16:
        return make(T::prefixRule, R::tagToNotes, QStringLiteral("#"));
    case 17:
        return make(T::prefixRule, R::tagToNotes, QStringLiteral("@"));
    default:
        return code(R::dueDate, "M/dd");
    }
}

bool isPresetKind(const QVariantMap &rule)
{
    // A code rule qualifies whatever its word, so the word notations pass here too. Callers that
    // treat those separately must ask isWordNotationRule() first, as SmartAddSnippets::fromRules()
    // does.
    if (number(rule, "type") == int(SmartAddRuleType::codeRule))
        return true;
    switch (number(rule, "resultType").value_or(-1)) {
    case int(SmartAddResultType::lowPriority):
    case int(SmartAddResultType::mediumPriority):
    case int(SmartAddResultType::highPriority):
    case int(SmartAddResultType::toList):
    case int(SmartAddResultType::tagToNotes):
        return true;
    default:
        return false;
    }
}

int weekdayNumber(const QString &result)
{
    static const QStringList names{
        QStringLiteral("sun"), QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
        QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat")};
    // The position in the list plus one is the number: "wed" stands at index 3 and gives 4. The
    // comparison is case-sensitive, so "Wed" is not found and falls back to Sunday.
    const qsizetype index = names.indexOf(result);
    return index < 0 ? kSunday : int(index) + 1;
}

} // namespace jv::SmartAddRule
