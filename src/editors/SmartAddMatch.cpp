// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/SmartAddMatch.h"

namespace jv {

// Just the matched text goes, and spaces around it stay: "Buy milk today" without "today" gives
// "Buy milk " with its trailing space. When the match includes the spaces on both sides, keepSpace
// stops the neighbouring words from joining: "call today Bob" without " today " becomes "call
// Bob".
std::optional<QString> SmartAddMatch::cut(const QString &title, const QString &matched,
                                          bool keepSpace, bool ignoreCase)
{
    if (matched.isEmpty())
        return std::nullopt;
    // Found in the title as it stands: lower-casing can change the length of a text.
    const qsizetype at =
        title.indexOf(matched, 0, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (at < 0)
        return std::nullopt;
    QString result = title;
    result.replace(at, matched.size(), keepSpace ? QStringLiteral(" ") : QString());
    return result;
}

SmartAddMatch SmartAddMatch::apply(const QString &title, const SmartAddScanResult &scan)
{
    const QString &matched = scan.matched;
    const QVariantMap &rule = scan.rule;
    const bool keepSpace = scan.keepSpace;
    const QString &value = scan.value;
    const bool found = scan.found;
    SmartAddMatch match;
    if (!found)
        return match;
    // Zero is a valid number for both, so the checks below ask whether a value is present, not
    // whether it is non-zero.
    const std::optional<int> type = SmartAddRule::number(rule, "type");
    const std::optional<int> resultType = SmartAddRule::number(rule, "resultType");
    if (!type || !resultType)
        return match;
    const bool dateResult =
        *resultType == 0 || *resultType == 1 || *resultType == 2 || *resultType == 9;
    switch (*type) {
    case 0:
        // If the word is not found, the title is set to its old text and the effect still applies,
        // unlike in case 2.
        match.title = cut(title, matched, keepSpace, true).value_or(title);
        switch (*resultType) {
        case 3:
        case 4:
        case 5:
            match.effect = Effect::Priority;
            // Result type 3 gives priority 9, type 4 gives 5 and type 5 gives 1.
            match.priority = *resultType == 3 ? 9 : *resultType == 4 ? 5 : 1;
            break;
        case 7:
            match.effect = Effect::AlertAtDue;
            break;
        case 8:
            match.effect = Effect::AlertRemoved;
            break;
        // A result type without an effect here, such as 6, still cuts the word and leaves the
        // effect at None.
        default:
            if (dateResult) {
                match.effect = Effect::DueDate;
                match.rule = rule;
            }
            break;
        }
        return match;
    case 1:
        match.title = cut(title, matched, keepSpace, false).value_or(title);
        if (dateResult) {
            match.effect = Effect::DueDate;
            match.rule = rule;
            // The value goes into the match's own copy of the rule, where dueDate can pass it on;
            // the scan's rule is unchanged.
            match.rule.insert(QStringLiteral("value"), value);
        }
        return match;
    case 2: {
        // Tested before the cut, so other result types leave the title unset.
        if (*resultType != 6 && *resultType != 10)
            return match;
        match.title = cut(title, matched, keepSpace, false);
        if (!match.title)
            return match; // the token is no longer there: nothing changes
        if (*resultType == 6) {
            match.effect = Effect::List;
            // The first character of the value is dropped, while the tag below is taken from the
            // matched text with its outer spaces removed.
            match.listName = value.mid(1);
        } else {
            match.effect = Effect::Tag;
            match.tag = matched.trimmed();
        }
        return match;
    }
    default:
        return match;
    }
}

std::optional<QDateTime> SmartAddMatch::dueDate(const QVariantMap &rule, const DateContext &context)
{
    return SmartAdd::smartAddDates(rule, context);
}

} // namespace jv
