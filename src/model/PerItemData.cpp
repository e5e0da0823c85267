// SPDX-License-Identifier: GPL-3.0-or-later

#include "PerItemData.h"

#include "ItemStoreServices.h"
#include "JVItem.h"
#include "JVUser.h"
#include "JVUserValues.h"

namespace jv::PerItemData {

namespace {

// Keeps a few integers per item inside one settings dictionary. The getters go through `entry` and
// `read`, which turn a missing or wrongly typed value into a default. The savers hand a small edit
// to `write`, which loads the whole dictionary, changes one entry and stores the whole again.
// `SortReader` works from a copy taken when it is built, so it does not see orders saved
// afterwards.
const QString kAlarmDiff = QStringLiteral("AlarmDiff");
const QString kAutoSnoozeMinutes = QStringLiteral("AutoSnoozeMinutes");
const QString kAutoSnoozeTimes = QStringLiteral("AutoSnoozeTimes");
const QString kAfter = QStringLiteral("After");
const QString kClearNotes = QStringLiteral("ClearNotes");
const QString kOffsetType = QStringLiteral("OffsetType");
const QString kOffsetNumber = QStringLiteral("OffsetNumber");
const QString kSort = QStringLiteral("Sort");

// The item's entry, or none when the dictionary or the entry is missing or wrongly typed.
std::optional<QVariantMap> entry(const JVItem &item)
{
    const QString key = entryKey(item);
    if (key.isEmpty())
        return std::nullopt;
    const QVariant all = JVUser::shared().object(kKey);
    if (!SettingsValue::isMap(all))
        return std::nullopt;
    const QVariant value = all.toMap().value(key);
    if (!SettingsValue::isMap(value))
        return std::nullopt;
    return value.toMap();
}

// Takes an entry already looked up, so a caller can read several keys from one lookup. The
// overload below fetches the dictionary anew on each call.
qint64 read(const std::optional<QVariantMap> &entry, const QString &key, qint64 absent)
{
    if (!entry)
        return absent;
    return SettingsValue::integer(entry->value(key)).value_or(absent);
}

qint64 read(const JVItem &item, const QString &key, qint64 absent)
{
    return read(entry(item), key, absent);
}

// Reads the whole dictionary, lets `change` edit the item's entry and writes the dictionary
// back. Without a stored dictionary an empty result writes nothing, and a new dictionary is
// reported to the settings sync.
template<class Change>
void write(const JVItem &item, Change change)
{
    const QString key = entryKey(item);
    // An item not yet saved has no identifier; an entry under the empty key would be shared
    // by every such item.
    if (key.isEmpty())
        return;
    JVUser &user = JVUser::shared();
    const SettingsKey dataKey = kKey;
    const QVariant stored = user.object(dataKey);
    // A stored value of another type counts as no dictionary: it is replaced when the edit leaves
    // something to store, and stays untouched otherwise.
    const bool haveDictionary = SettingsValue::isMap(stored);
    QVariantMap dictionary = haveDictionary ? stored.toMap() : QVariantMap();
    QVariantMap itemEntry;
    if (haveDictionary && SettingsValue::isMap(dictionary.value(key)))
        itemEntry = dictionary.value(key).toMap();

    // The edit works on a copy of the entry, empty when there is none, and what it leaves decides
    // the rest. Removing "Sort" from {Sort: 5} leaves nothing, so the item's key goes as well;
    // from {Sort: 5, After: 1} it leaves {After: 1}, which is stored.
    change(itemEntry);

    if (haveDictionary) {
        if (itemEntry.isEmpty())
            dictionary.remove(key);
        else
            dictionary.insert(key, itemEntry);
        user.setValue(dataKey, dictionary);
        return;
    }
    if (itemEntry.isEmpty())
        return;
    user.setValue(dataKey, QVariantMap{{key, itemEntry}});
    ItemStoreServices::shared().setTasksEditedLocallyCheckingForCloudSync(true);
}

} // namespace

QString entryKey(const JVItem &item)
{
    // The record's external identifier is the item's stable identifier.
    return item.externalIdentifier;
}

qint64 alarmDiff(const JVItem &item)
{
    return read(item, kAlarmDiff, 0);
}

qint64 autoSnoozeMinutes(const JVItem &item)
{
    return read(item, kAutoSnoozeMinutes, 0);
}

qint64 autoSnoozeTimes(const JVItem &item)
{
    // The default is -1 rather than 0, so a stored 0 can be told from no stored value.
    return read(item, kAutoSnoozeTimes, -1);
}

qint64 repeatAfter(const JVItem &item)
{
    return read(item, kAfter, 0);
}

qint64 clearNotes(const JVItem &item)
{
    return read(item, kClearNotes, 0);
}

qint64 offsetType(const JVItem &item)
{
    return read(item, kOffsetType, 0);
}

qint64 offsetNumber(const JVItem &item)
{
    return read(item, kOffsetNumber, 0);
}

RepeatOffset repeatOffset(const JVItem &item)
{
    // One lookup serves both values, so type and number come from the same state of the entry.
    const std::optional<QVariantMap> itemEntry = entry(item);
    return {read(itemEntry, kOffsetType, 0), read(itemEntry, kOffsetNumber, 0)};
}

qint64 sort(const JVItem &item)
{
    // Copies the dictionary for this one item. Code that orders many items should keep one
    // `SortReader` instead.
    return SortReader().sort(item);
}

SortReader::SortReader()
{
    // With no usable dictionary `m_all` stays empty, and `sort` then answers `kNoSort` for every
    // item.
    const QVariant all = JVUser::shared().object(kKey);
    if (SettingsValue::isMap(all))
        m_all = all.toMap();
}

qint64 SortReader::sort(const JVItem &item) const
{
    // An event gets `kNoSort` even if its entry holds a "Sort" value. As the largest qint64,
    // `kNoSort` puts items without a place last in an ascending order.
    if (!item.isTask || m_all.isEmpty())
        return kNoSort;
    const QString key = entryKey(item);
    if (key.isEmpty())
        return kNoSort;
    const auto it = m_all.constFind(key);
    if (it == m_all.cend() || !SettingsValue::isMap(*it))
        return kNoSort;
    return read(it->toMap(), kSort, kNoSort);
}

void saveAlarmDiff(const JVItem &item, qint64 seconds)
{
    // A stored 0 reads back like a missing key, but it keeps the entry from being empty, so
    // `write` does not remove it.
    write(item, [&](QVariantMap &e) { e.insert(kAlarmDiff, seconds); });
}

void saveRepeatAfter(const JVItem &item, qint64 after)
{
    write(item, [&](QVariantMap &e) {
        // Saving 5, for example, removes the key, and `repeatAfter` then gives 0, not 5.
        if (after == 1)
            e.insert(kAfter, qint64(1));
        else
            e.remove(kAfter);
    });
}

void saveClearNotes(const JVItem &item, qint64 value)
{
    write(item, [&](QVariantMap &e) {
        if (value == 0)
            e.remove(kClearNotes);
        else
            e.insert(kClearNotes, value);
    });
}

void saveRepeatOffset(const JVItem &item, qint64 type, qint64 number)
{
    write(item, [&](QVariantMap &e) {
        // The number has no meaning of its own without a type: saving type 0 with number 3 reads
        // back as 0 and 0.
        if (type == 0) {
            e.remove(kOffsetType);
            e.remove(kOffsetNumber);
        } else {
            e.insert(kOffsetType, type);
            e.insert(kOffsetNumber, number);
        }
    });
}

void saveSort(const JVItem &item, qint64 sort)
{
    write(item, [&](QVariantMap &e) {
        // 0 is a real place and is stored. After saving -1, `sort` gives `kNoSort`, not -1.
        if (sort < 0)
            e.remove(kSort);
        else
            e.insert(kSort, sort);
    });
}

} // namespace jv::PerItemData
