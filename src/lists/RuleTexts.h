// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantMap>

namespace jv {

// The words the editors show for smart-list rules: the title of a rule type and the title and
// detail line of one rule in the rules table, a phrase a user reads at a glance ("Within 3
// days (7)", "Today, 10 Recently Completed Tasks"). Reads rules leniently, as the evaluation
// does.
class RuleTexts
{
public:
    struct Description
    {
        QString title;
        QString detail;
    };

    // 0 "Undated" ... 10 "Attachments"; empty for any other type.
    static QString filterTypeTitle(int type);
    // A task rule: its type's title (with the place of a location rule), and a line naming its
    // range, count, words or levels; both empty for a rule without a known type.
    static Description filterDescription(const QVariantMap &rule);
    // An event rule (type 6 only): "Text", and "Include" or "Exclude" with its text.
    static Description textFilterDescription(const QVariantMap &rule);
};

} // namespace jv
