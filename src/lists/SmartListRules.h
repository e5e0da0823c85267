// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace jv {

// The rule arrays of a smart list as the editor changes them: new rules, rank changes,
// removals and the conversion of the older list kinds. Every rule after the first carries
// "order" (the rank of the connective joining it to the rule before it, 1 joined first) and
// "isAnd"; the first carries neither. After every move or removal the ranks are made whole
// again (1 to n - 1, relative rank kept), so the array always joins every rule it holds: an
// array with a gap, or a first rule with a rank, would drop rules or let everything through.
class SmartListRules
{
public:
    // {"type": 0} for a task rule, {"type": 6} for an event rule; joined by OR at the last
    // rank when the array already holds rules.
    static QVariantMap newRule(const QList<QVariantMap> &rules, bool eventRule);

    // The rule's rank; none without an integer "order".
    static std::optional<int> order(const QVariantMap &rule);
    // "AND (2)" / "OR (1)"; empty for a rule that is not joined.
    static QString orderText(const QVariantMap &rule);

    // Puts the edited rule at `index` (appends it when `index` is negative) and, when
    // `targetOrder` is not 0, moves it to that rank, shifting the ranks between. An event rule
    // without text is not stored.
    static QList<QVariantMap> storeEditedRule(QList<QVariantMap> rules, int index,
                                              const QVariantMap &rule, int targetOrder,
                                              bool eventRule);
    // Gives the rule at `index` the rank `target`: the ranks above its old one up to the
    // target move down by one, those from the target below its old one up by one.
    static QList<QVariantMap> moveToRank(QList<QVariantMap> rules, int index, int target);
    // Removes the rule at `index` (nothing for an index outside the array).
    static QList<QVariantMap> removeRule(QList<QVariantMap> rules, int index);
    // The first rule without rank, the others ranked 1 to n - 1 in their present rank order
    // (a rule without rank after those with one, ties in array order), each with "isAnd".
    static QList<QVariantMap> wholeRanks(QList<QVariantMap> rules);

    // The older fields of a list that predate rules.
    struct OlderList
    {
        std::optional<ListType> type;
        QList<QVariantMap> filters;
        std::optional<QStringList> included;
        std::optional<QStringList> excluded;
        std::optional<QStringList> priorities;
        bool isOr = true;
    };
    // Turns an older list kind and its text and priority fields into rules; a reminders list
    // or a list already made of rules is left as it is. The older fields themselves stay.
    static void convertOlderFields(OlderList &list);
};

} // namespace jv
