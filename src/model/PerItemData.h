// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SettingsKeys.h"

#include <QString>
#include <QVariantMap>

#include <limits>

namespace jv {

class JVItem;

// The values the system keeps per task beside the calendar store: one dictionary under
// "jorvaneData" in the shared suite, from an item's stable identifier to a dictionary of
// integers. Every reader and writer, here and in other subsystems, finds an item's entry
// through `entryKey()`, so all of them agree on the key.
//
// Readers give the absent value when the dictionary, the entry or the key is missing or has
// another type. Writers replace the whole dictionary (read, change, write back); an entry
// that becomes empty is removed.
namespace PerItemData {

inline constexpr SettingsKey kKey = SettingsKey::jorvaneData;
inline constexpr qint64 kNoSort = std::numeric_limits<qint64>::max();

// The key of the item's entry: its stable identifier.
QString entryKey(const JVItem &item);

struct RepeatOffset
{
    qint64 type = 0;
    qint64 number = 0;
    friend bool operator==(const RepeatOffset &, const RepeatOffset &) = default;
};

qint64 alarmDiff(const JVItem &item);         // "AlarmDiff", 0
qint64 autoSnoozeMinutes(const JVItem &item); // "AutoSnoozeMinutes", 0
qint64 autoSnoozeTimes(const JVItem &item);   // "AutoSnoozeTimes", -1
qint64 repeatAfter(const JVItem &item);       // "After", 0
qint64 clearNotes(const JVItem &item);        // "ClearNotes", 0
qint64 offsetType(const JVItem &item);        // "OffsetType", 0
qint64 offsetNumber(const JVItem &item);      // "OffsetNumber", 0
RepeatOffset repeatOffset(const JVItem &item);
// The manual order: `kNoSort` for an event and for a task without a stored place.
qint64 sort(const JVItem &item);

// The manual order of many items against one read of the dictionary: what `sort` gives for
// each, without looking the dictionary up in the settings per item.
class SortReader
{
public:
    SortReader();
    qint64 sort(const JVItem &item) const;

private:
    QVariantMap m_all;
};

void saveAlarmDiff(const JVItem &item, qint64 seconds); // 0 is stored too
void saveRepeatAfter(const JVItem &item, qint64 after); // 1 stores, anything else removes
void saveClearNotes(const JVItem &item, qint64 value);  // 0 removes
void saveRepeatOffset(const JVItem &item, qint64 type, qint64 number); // type 0 removes both
void saveSort(const JVItem &item, qint64 sort);                        // negative removes

} // namespace PerItemData
} // namespace jv
