// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ItemRepeat.h"

#include "actions/TaskEdits.h"
#include "model/JVItem.h"
#include "model/PerItemData.h"
#include "model/RecurrenceConversions.h"

namespace jv {

namespace {

// Reads a task's repeat settings into the panel's choice and writes back an edited one. Both
// directions get the rule through one helper, which gives none when the item has no recurrence
// rules, so the comparison before saving is like for like.
std::optional<calstore::RecurrenceRule> ruleOf(const JVItem &item)
{
    return item.hasRecurrenceRules ? recurrenceRuleFromItem(item) : std::nullopt;
}

} // namespace

RepeatChoice ItemRepeat::choiceFor(const JVItem &item)
{
    RepeatChoice choice;
    choice.rule = ruleOf(item);
    choice.isAfter = PerItemData::repeatAfter(item) == 1;
    choice.clearNotes = int(PerItemData::clearNotes(item));
    choice.offsetType = int(PerItemData::offsetType(item));
    choice.offsetNumber = int(PerItemData::offsetNumber(item));
    return choice;
}

void ItemRepeat::apply(TaskEdits &edits, JVItem &item, const RepeatChoice &choice)
{
    if (choice.rule != ruleOf(item))
        edits.changeRecurrenceRule(item, choice.rule);
    const qint64 after = PerItemData::repeatAfter(item);
    // Returns before the clear-notes and offset saves, which therefore need a rule.
    if (!choice.rule) {
        if (after == 1)
            PerItemData::saveRepeatAfter(item, 0);
        return;
    }
    // Written only when the stored flag differs; a value other than 0 or 1 is left alone.
    if (choice.isAfter && after == 0)
        PerItemData::saveRepeatAfter(item, 1);
    else if (!choice.isAfter && after == 1)
        PerItemData::saveRepeatAfter(item, 0);
    PerItemData::saveClearNotes(item, choice.clearNotes);
    PerItemData::saveRepeatOffset(item, choice.offsetType, choice.offsetNumber);
}

} // namespace jv
