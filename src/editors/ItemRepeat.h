// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editors/RepeatPanelState.h"

namespace jv {

class JVItem;
class TaskEdits;

// The repeat of one task as the repeat panel edits it: what the panel opens on, and how its
// answer reaches the task (the rule through the opener's `TaskEdits`; "After", "ClearNotes",
// "OffsetType" and "OffsetNumber" in the task's per-item data). The detail editor and the
// new-task window both answer the panel this way.
class ItemRepeat
{
public:
    static RepeatChoice choiceFor(const JVItem &item);
    // A rule equal to the task's own is not handed on, so Done without an edit writes nothing.
    // Without a rule, "After" goes back to 0 and the other values stay.
    static void apply(TaskEdits &edits, JVItem &item, const RepeatChoice &choice);
};

} // namespace jv
