// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PerItemData.h"
#include "platform/calstore/CalendarTypes.h"

#include <QVariantMap>

namespace jv {

// The previous major version kept a task's data in its notes as a JSON object between "..jv3["
// and "]jv3". These read that block and move it where the data lives now: the numbers into the
// per-item data ("jorvaneData"), the subtasks into checklist lines. The block is parsed at each
// read (our reminders are plain values without a per-object cache).
//
// `calendar` is the reminder's calendar, needed for the stable identifier that per-item data is
// keyed by; it may be null.

// The block's object; empty when the notes hold no complete block or it is not a JSON object.
QVariantMap legacyDataBlock(const calstore::Reminder &reminder);

// Moves a block out of the notes: "After" 1, "AutoSnoozeTimes" with "AutoSnoozeMinutes" (both
// at least 1) and "Sort" (0 or more) replace the reminder's per-item data entry when any of
// them is there; the notes lose the block (text before and after it stays) and gain the block's
// "Subtasks" as checklist lines. False, and nothing changed, without a block. The reminder is
// not saved.
bool migrateLegacyDataBlock(calstore::Reminder &reminder, const calstore::Calendar *calendar);

// The repeat date shift ("OffsetType", "OffsetNumber") of the reminder's per-item data entry;
// zeros when there is none.
PerItemData::RepeatOffset repeatOffset(const calstore::Reminder &reminder,
                                       const calstore::Calendar *calendar);

} // namespace jv
