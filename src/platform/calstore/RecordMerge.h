// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Three-way merge of a record: the caller's version, the version it was read as, and the item
// as its file says now. A save writes only what the caller changed, so another program's change
// to any other field stays.

#include "platform/calstore/CalendarTypes.h"

#include <QStringList>

namespace jv::calstore {

template<typename Record>
struct MergeResult
{
    Record record;         // the file's version with the caller's changes on top
    QStringList conflicts; // fields both changed to different values; empty when none
};

// `current` with the fields in which `mine` differs from `readAs` taken from `mine`. A field
// another program changed as well, to something else, is a conflict. Identifiers come from
// `mine`.
MergeResult<Reminder> mergeReminder(const Reminder &readAs, const Reminder &mine,
                                    const Reminder &current);
MergeResult<Event> mergeEvent(const Event &readAs, const Event &mine, const Event &current);

} // namespace jv::calstore
