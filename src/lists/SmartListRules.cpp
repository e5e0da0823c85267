// SPDX-License-Identifier: GPL-3.0-or-later

#include "SmartListRules.h"

#include "compute/RuleValues.h"

#include <algorithm>
#include <limits>

namespace jv {

namespace {

// Builds and reorders the rules of a smart list, each a variant map that holds its own rank, so
// rank and array position can differ. Edits enter through storeEditedRule, which hands over to
// moveToRank when a rank is asked for; moveToRank and removeRule both renumber through wholeRanks.
// These work on copies, so a caller must keep the returned list. convertOlderFields changes its
// argument instead and fills the same kind of array through appendJoined.
const QString kType = QStringLiteral("type");
const QString kOrder = QStringLiteral("order");
const QString kIsAnd = QStringLiteral("isAnd");
const QString kText = QStringLiteral("text");
const QString kNot = QStringLiteral("not");

QVariantMap joined(QVariantMap rule, int rank, bool isAnd)
{
    rule.insert(kIsAnd, isAnd);
    rule.insert(kOrder, qlonglong(rank));
    return rule;
}

// A rule appended after others is joined to them at the last rank.
void appendJoined(QList<QVariantMap> &rules, QVariantMap rule, bool isAnd)
{
    // The size before the append is the new rule's rank: a second rule gets 1, a fourth gets 3. A
    // first rule is stored as it came.
    if (!rules.isEmpty())
        rule = joined(rule, int(rules.size()), isAnd);
    rules.append(rule);
}

} // namespace

// Reads the array only for its size and does not add the rule to it. With three rules present, a
// task rule comes out with type 0, isAnd false and order 3.
QVariantMap SmartListRules::newRule(const QList<QVariantMap> &rules, bool eventRule)
{
    QVariantMap rule{{kType, qlonglong(eventRule ? 6 : 0)}};
    if (!rules.isEmpty())
        rule = joined(rule, int(rules.size()), false);
    return rule;
}

std::optional<int> SmartListRules::order(const QVariantMap &rule)
{
    const std::optional<qint64> value = RuleValue::integer(rule, "order");
    if (!value)
        return std::nullopt;
    return int(*value);
}

QString SmartListRules::orderText(const QVariantMap &rule)
{
    const std::optional<int> rank = order(rule);
    const QVariant isAnd = rule.value(kIsAnd);
    // Both halves are needed, and "isAnd" must hold a real bool; a number or text there also gives
    // the empty string.
    if (!rank || isAnd.typeId() != QMetaType::Bool)
        return {};
    return (isAnd.toBool() ? QStringLiteral("AND") : QStringLiteral("OR")) + QStringLiteral(" (") +
           QString::number(*rank) + QLatin1Char(')');
}

// The edited rule must still carry its old rank, because moveToRank reads the starting rank from
// it once it is in the array. With a target of 0 the ranks stay as passed in, without a
// renumbering.
QList<QVariantMap> SmartListRules::storeEditedRule(QList<QVariantMap> rules, int index,
                                                   const QVariantMap &rule, int targetOrder,
                                                   bool eventRule)
{
    if (eventRule) {
        const std::optional<QString> text = RuleValue::text(rule, "text");
        if (!text || text->isEmpty())
            return rules;
    }
    // An index past the end appends as well; index then points at the new last rule so that the
    // move below finds it.
    if (index < 0 || index >= rules.size()) {
        rules.append(rule);
        index = int(rules.size()) - 1;
    } else {
        rules[index] = rule;
    }
    if (targetOrder != 0)
        return moveToRank(rules, index, targetOrder);
    return rules;
}

// With ranks 1, 2, 3, moving rank 1 to 3 turns 2 into 1 and 3 into 2 before the moved rule takes
// 3; moving rank 3 to 1 raises the other two instead. A rule without a rank counts as 0 when it is
// the one moved and is passed over otherwise.
QList<QVariantMap> SmartListRules::moveToRank(QList<QVariantMap> rules, int index, int target)
{
    if (index < 0 || index >= rules.size())
        return rules;
    const int old = order(rules.at(index)).value_or(0);
    for (int i = 0; i < rules.size(); ++i) {
        if (i == index)
            continue;
        const std::optional<int> rank = order(rules.at(i));
        if (!rank)
            continue;
        if (old < *rank && *rank <= target)
            rules[i].insert(kOrder, qlonglong(*rank - 1));
        else if (target <= *rank && *rank < old)
            rules[i].insert(kOrder, qlonglong(*rank + 1));
    }
    rules[index].insert(kOrder, qlonglong(target));
    if (rules.at(index).value(kIsAnd).typeId() != QMetaType::Bool)
        rules[index].insert(kIsAnd, false);
    // Brings a target beyond the end back into range: 1, 2, 9 becomes 1, 2, 3. It also strips the
    // rank from the first rule, so a move of that rule leaves it first and unranked.
    return wholeRanks(rules);
}

QList<QVariantMap> SmartListRules::removeRule(QList<QVariantMap> rules, int index)
{
    if (index < 0 || index >= rules.size())
        return rules;
    // When the first rule goes, the next one in the array takes its place and loses its rank and
    // connective in the renumbering.
    rules.removeAt(index);
    return wholeRanks(rules);
}

QList<QVariantMap> SmartListRules::wholeRanks(QList<QVariantMap> rules)
{
    if (rules.isEmpty())
        return rules;
    rules[0].remove(kOrder);
    rules[0].remove(kIsAnd);
    QList<std::pair<int, int>> ranked; // (rank, position)
    // A missing rank sorts as the largest int and so goes last; equal ranks fall back on the
    // position in the pair. Ranks 5, none, 2 at positions 1, 2, 3 become 2, 3, 1.
    for (int i = 1; i < rules.size(); ++i)
        ranked.append({order(rules.at(i)).value_or(std::numeric_limits<int>::max()), i});
    std::stable_sort(ranked.begin(), ranked.end());
    for (int r = 0; r < ranked.size(); ++r) {
        QVariantMap &rule = rules[ranked.at(r).second];
        const QVariant isAnd = rule.value(kIsAnd);
        rule = joined(rule, r + 1, isAnd.typeId() == QMetaType::Bool && isAnd.toBool());
    }
    return rules;
}

// The kind is turned into a base rule first, because the texts and then the priorities are joined
// to whatever filters hold by then. An overdue list with the included texts "a" and "b", isOr true
// and priority "1" ends as four rules: overdue, OR (1), OR (2), AND (3).
void SmartListRules::convertOlderFields(OlderList &list)
{
    const auto base = [](std::initializer_list<std::pair<const char *, QVariant>> fields) {
        QVariantMap rule;
        for (const auto &[key, value] : fields)
            rule.insert(QString::fromLatin1(key), value);
        return QList<QVariantMap>{rule};
    };
    if (list.type) {
        switch (*list.type) {
        case ListType::Single:
        case ListType::NewFilter:
            return;
        case ListType::Default:
        case ListType::All:
            break;
        case ListType::Overdue:
            list.filters = base({{"type", qlonglong(1)}, {"overdue", true}});
            break;
        case ListType::Recurring:
            list.filters = base({{"type", qlonglong(2)}});
            break;
        case ListType::Undated:
            list.filters = base({{"type", qlonglong(0)}});
            break;
        case ListType::Scheduled:
            list.filters = base({{"type", qlonglong(1)}});
            break;
        case ListType::Location:
            list.filters = base({{"type", qlonglong(3)}});
            break;
        case ListType::Recent:
            list.filters = base({{"type", qlonglong(4)}, {"count", qlonglong(10)}});
            break;
        case ListType::Alert:
            list.filters = base({{"type", qlonglong(5)}});
            break;
        case ListType::Folder:
        case ListType::Blank:
            break;
        }
        // A folder or blank list keeps its kind here, but a non-empty text or priority field below
        // still makes it a NewFilter.
        if (*list.type != ListType::Folder && *list.type != ListType::Blank)
            list.type = ListType::NewFilter;
    }

    const auto appendTexts = [&](const std::optional<QStringList> &texts, bool exclude) {
        if (!texts || texts->isEmpty())
            return;
        list.type = ListType::NewFilter;
        for (const QString &text : *texts) {
            QVariantMap rule{{kType, qlonglong(6)}, {kText, text}};
            if (exclude)
                rule.insert(kNot, true);
            appendJoined(list.filters, rule, !list.isOr);
        }
    };
    appendTexts(list.included, false);
    appendTexts(list.excluded, true);

    if (list.priorities && !list.priorities->isEmpty()) {
        list.type = ListType::NewFilter;
        QVariantMap rule{{kType, qlonglong(7)}};
        const std::pair<const char *, const char *> classes[] = {
            {"1", "high"}, {"5", "mid"}, {"9", "low"}, {"0", "normal"}};
        for (const auto &[value, key] : classes) {
            if (list.priorities->contains(QLatin1String(value)))
                rule.insert(QLatin1String(key), true);
        }
        appendJoined(list.filters, rule, true);
    }
}

} // namespace jv
