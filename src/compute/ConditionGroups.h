// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ComputeTypes.h"

#include <QList>
#include <QVariantMap>

#include <functional>

namespace jv {

// Joins the rules of one rule array. Every rule after the first carries "order" (1 is joined
// first) and "isAnd" (AND with the rule before it when true, else OR). Each step joins the rule
// with the lowest "order" (the first such in array order) to the rule before it, and the earlier
// rule then stands for both: AND applies the later rule to what the earlier one left, OR unites
// the later rule's result on the whole base. Ranks with gaps join in their order; a rule
// without "order" joins after the ranked ones; the first rule's own "order" joins nothing. Every
// rule takes part: a left-over single rule is applied, never passed over. The rules themselves
// are never changed.
class ConditionGroups
{
public:
    // One rule applied to a selection of the array the group works on.
    using Step = std::function<Selection(const QVariantMap &rule, const Selection &items)>;
    // Whether an AND between two rules is admitted; a refused AND becomes an OR.
    using Admission = std::function<bool(const QVariantMap &left, const QVariantMap &right)>;

    // Two or more rules; with fewer the caller applies the rule itself.
    static Selection evaluate(const QList<QVariantMap> &rules, const Selection &base,
                              const Step &step, const Admission &admitAnd = {});

    // Each position once: a's, then those of b that a lacks.
    static Selection unite(const Selection &a, const Selection &b);
    // The positions of a that b holds too, in a's order.
    static Selection intersect(const Selection &a, const Selection &b);
};

} // namespace jv
