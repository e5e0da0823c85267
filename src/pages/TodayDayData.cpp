// SPDX-License-Identifier: GPL-3.0-or-later

#include "TodayDayData.h"

#include "TodayStages.h"

#include "itemstore/JVData.h"
#include "model/JVUserValues.h"

namespace jv {

// Gives typed access to single keys of the day data map that JVData holds. It keeps no copy:
// getters read the map afresh, and setters go through store, which replaces one key and hands the
// whole map back. The JVData object must therefore outlive this one. Setters compare with the raw
// stored value and not with their getter, so a badly typed value is replaced even when it already
// reads the same as the new one.
TodayDayData::TodayDayData(JVData &data)
    : m_data(data)
{}

int TodayDayData::currentViewState() const
{
    return TodayStages::storedStage(m_data.currentTodayData().value(kStage));
}

void TodayDayData::setCurrentViewState(int state)
{
    const QVariant stored = m_data.currentTodayData().value(kStage);
    if (SettingsValue::isInteger(stored) && stored.toLongLong() == state)
        return;
    store(kStage, state);
}

QStringList TodayDayData::identifiers(const QString &key) const
{
    return SettingsValue::textList(m_data.currentTodayData().value(key)).value_or(QStringList());
}

void TodayDayData::setIdentifiers(const QStringList &identifiers, const QString &key)
{
    const std::optional<QStringList> stored =
        SettingsValue::textList(m_data.currentTodayData().value(key));
    // A key without a valid list reads as empty but does not equal an empty list, so setting an
    // empty list still stores it.
    if (stored && *stored == identifiers)
        return;
    store(key, identifiers);
}

void TodayDayData::appendTask(const QString &identifier)
{
    if (identifier.isEmpty())
        return;
    QStringList tasks = tasksArray();
    // Adds at the end without looking for the identifier, so a caller that wants it only once has
    // to check tasksArray first.
    tasks << identifier;
    setTasksArray(tasks);
}

QMap<QString, QStringList> TodayDayData::pendingActions() const
{
    QMap<QString, QStringList> actions;
    const QVariant stored = m_data.currentTodayData().value(kPending);
    if (stored.typeId() != QMetaType::QVariantMap)
        return actions;
    const QVariantMap map = stored.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // An entry whose value is not a text list is left out; the others are still returned.
        if (const std::optional<QStringList> ids = SettingsValue::textList(it.value()))
            actions.insert(it.key(), *ids);
    }
    return actions;
}

void TodayDayData::setPendingActions(const QMap<QString, QStringList> &actions)
{
    const QVariant stored = m_data.currentTodayData().value(kPending);
    // The size test catches entries that pendingActions leaves out. A stored {a: list, b: number}
    // reads as equal to {a: list}, but 2 entries against 1 force the rewrite that drops b.
    if (stored.typeId() == QMetaType::QVariantMap && pendingActions() == actions &&
        stored.toMap().size() == actions.size())
        return;
    QVariantMap map;
    for (auto it = actions.cbegin(); it != actions.cend(); ++it)
        map.insert(it.key(), it.value());
    store(kPending, map);
}

QString TodayDayData::text(const QString &key) const
{
    const QVariant stored = m_data.currentTodayData().value(key);
    return SettingsValue::isText(stored) ? stored.toString() : QString();
}

void TodayDayData::setText(const QString &key, const QString &text)
{
    const QVariant stored = m_data.currentTodayData().value(key);
    if (SettingsValue::isText(stored) && stored.toString() == text)
        return;
    store(key, text);
}

void TodayDayData::store(const QString &key, const QVariant &value)
{
    // Changes a copy and sets it back whole, so the other keys stay as they were. There is no
    // comparison here; the setters do it first.
    QVariantMap data = m_data.currentTodayData();
    data.insert(key, value);
    m_data.setCurrentTodayData(data);
}

} // namespace jv
