// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefRows.h"

#include "model/DeviceDefaults.h"
#include "model/JVUser.h"
#include "model/SyncServices.h"
#include "platform/Defaults.h"

namespace jv::PrefRows {

namespace {

// Reads and writes the settings behind a PrefRow without touching widgets. Each key goes to the
// shared or the device defaults by its domain, and a key with an entry means one value inside a
// dictionary setting. shownIndex() compares the stored values with each choice to find the one to
// show; write() and writeChanged() go the other way through writeValues(). The upload functions
// act only while automatic sync is on.
Defaults &defaultsOf(SettingsKey key)
{
    return settingsDomain(key) == SettingsDomain::Shared ? JVUser::shared().defaults()
                                                         : Defaults::standard();
}

// Bool is left out on purpose, since sameValue() compares it separately.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

QVariant read(const PrefKey &key)
{
    const QVariant value = defaultsOf(key.key).objectForKey(settingsKeyName(key.key));
    if (key.entry.isEmpty())
        return value;
    // A missing dictionary converts to an empty map, so an absent entry gives an invalid value
    // like an absent setting.
    return value.toMap().value(key.entry);
}

QVariantList stored(const PrefRow &row)
{
    QVariantList values;
    for (const PrefKey &key : row.keys)
        values.append(read(key));
    return values;
}

bool sameValue(const QVariant &storedValue, const QVariant &wanted)
{
    if (!wanted.isValid())
        return false;
    // An absent value reads as the plain accessors read it: false, 0 or the empty text.
    QVariant stored = storedValue;
    if (!stored.isValid()) {
        if (wanted.typeId() == QMetaType::Bool)
            stored = false;
        else if (isNumber(wanted))
            stored = qlonglong(0);
        else if (wanted.typeId() == QMetaType::QString)
            stored = QString();
        else
            return false;
    }
    // Both must be Bool: a stored number 1 does not match a wanted true.
    if (wanted.typeId() == QMetaType::Bool || stored.typeId() == QMetaType::Bool)
        return stored.typeId() == wanted.typeId() && stored.toBool() == wanted.toBool();
    if (isNumber(wanted) && isNumber(stored))
        return stored.toLongLong() == wanted.toLongLong();
    return stored == wanted;
}

int shownIndex(const PrefRow &row, const QVariantList &stored)
{
    if (row.show)
        return row.show(stored);
    // The first match wins. With choices 0, 1 and 2, a stored 2 shows index 2 and a stored 7 the
    // fallback. A choice whose values are all invalid matches anything and hides the later ones.
    for (int index = 0; index < row.values.size(); ++index) {
        const QVariantList &values = row.values.at(index);
        bool matches = true;
        for (int k = 0; k < values.size() && k < stored.size(); ++k) {
            if (values.at(k).isValid() && !sameValue(stored.at(k), values.at(k)))
                matches = false;
        }
        if (matches)
            return index;
    }
    return row.fallback;
}

int shownIndex(const PrefRow &row)
{
    return shownIndex(row, stored(row));
}

namespace {

// Writes the chosen values; a dictionary setting is read whole, changed and written whole.
bool writeValues(const PrefRow &row, int index, bool onlyChanged)
{
    if (index < 0 || index >= row.values.size())
        return false;
    const QVariantList &values = row.values.at(index);
    const QVariantList before = stored(row);
    // Keeps the keys in the row's order, which the map, sorted by key, would lose.
    QList<SettingsKey> order;
    QMap<SettingsKey, QVariant> writes;
    for (int k = 0; k < row.keys.size() && k < values.size(); ++k) {
        const PrefKey &key = row.keys.at(k);
        const QVariant &value = values.at(k);
        if (!value.isValid() || (onlyChanged && sameValue(before.at(k), value)))
            continue;
        // The dictionary is read once per key, so several entries add up in one write and the
        // others survive: setting b to 3 in {a: 1, b: 2} gives {a: 1, b: 3}.
        if (!writes.contains(key.key)) {
            order.append(key.key);
            writes.insert(key.key,
                          key.entry.isEmpty() ? QVariant() : QVariant(read({key.key, {}}).toMap()));
        }
        if (key.entry.isEmpty()) {
            writes[key.key] = value;
        } else {
            QVariantMap dictionary = writes.value(key.key).toMap();
            dictionary.insert(key.entry, value);
            writes[key.key] = dictionary;
        }
    }
    for (const SettingsKey key : order)
        defaultsOf(key).setValue(settingsKeyName(key), writes.value(key));
    return !order.isEmpty();
}

} // namespace

bool write(const PrefRow &row, int index)
{
    return writeValues(row, index, false);
}

bool writeChanged(const PrefRow &row, int index)
{
    // Leaves a stored value that fits no choice alone when the user kept the fallback shown for
    // it, unless the row asks to store it.
    if (index == shownIndex(row) && !row.storesShownChoice)
        return false;
    return writeValues(row, index, true);
}

void uploadOthers()
{
    if (JVUser::shared().boolValue(SettingsKey::v3AutoSync))
        SyncServices::shared().uploadOthers();
}

void uploadBadge()
{
    if (JVUser::shared().boolValue(SettingsKey::v3AutoSync))
        SyncServices::shared().uploadBadge();
}

// The parts "A" and "B" give "A - B:", and an empty second part gives "A:".
QString caption(const QString &first, const QString &second)
{
    return (second.isEmpty() ? first : first + QStringLiteral(" - ") + second) + QLatin1Char(':');
}

} // namespace jv::PrefRows
