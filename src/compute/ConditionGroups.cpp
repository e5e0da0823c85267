// SPDX-License-Identifier: GPL-3.0-or-later

#include "ConditionGroups.h"

#include "RuleValues.h"

#include <QSet>

#include <limits>
#include <optional>

namespace jv {

namespace {

QSet<qsizetype> asSet(const Selection &positions)
{
    return QSet<qsizetype>(positions.cbegin(), positions.cend());
}

} // namespace

Selection ConditionGroups::unite(const Selection &a, const Selection &b)
{
    QSet<qsizetype> seen = asSet(a);
    Selection result = a;
    for (qsizetype position : b) {
        if (!seen.contains(position)) {
            seen.insert(position);
            result.append(position);
        }
    }
    return result;
}

Selection ConditionGroups::intersect(const Selection &a, const Selection &b)
{
    const QSet<qsizetype> inB = asSet(b);
    Selection result;
    for (qsizetype position : a) {
        if (inB.contains(position))
            result.append(position);
    }
    return result;
}

Selection ConditionGroups::evaluate(const QList<QVariantMap> &rules, const Selection &base,
                                    const Step &step, const Admission &admitAnd)
{
    if (rules.isEmpty())
        return base;
    QList<QVariantMap> working = rules;
    // What each rule stands for once it was joined with a later one.
    QList<std::optional<Selection>> joined(working.size());
    // The rank of each connective, by position; one without a readable "order" is joined
    // after every ranked one, in array order.
    constexpr qint64 unranked = std::numeric_limits<qint64>::max();
    QList<qint64> ranks;
    for (const QVariantMap &rule : std::as_const(working)) {
        const std::optional<qint64> order = RuleValue::integer(rule, "order");
        ranks.append(order ? *order : unranked);
    }
    while (working.size() > 1) {
        // The connective of the lowest rank joins next: ranks in order join 1, 2, 3..., and
        // ranks with gaps or duplicates still join every rule (the first rule's own rank
        // joins nothing before it).
        qsizetype at = 1;
        for (qsizetype i = 2; i < working.size(); ++i) {
            if (ranks.at(i) < ranks.at(at))
                at = i;
        }
        const QVariantMap &left = working.at(at - 1);
        const QVariantMap &right = working.at(at);
        const Selection leftItems = joined.at(at - 1) ? *joined.at(at - 1) : step(left, base);
        const bool isAnd = RuleValue::flag(right, "isAnd") && (!admitAnd || admitAnd(left, right));
        Selection combined;
        if (isAnd) {
            combined =
                joined.at(at) ? intersect(leftItems, *joined.at(at)) : step(right, leftItems);
        } else {
            combined = unite(leftItems, joined.at(at) ? *joined.at(at) : step(right, base));
        }
        working.removeAt(at);
        joined.removeAt(at);
        ranks.removeAt(at);
        joined[at - 1] = std::move(combined);
    }
    return joined.first() ? *joined.first() : step(working.first(), base);
}

} // namespace jv
