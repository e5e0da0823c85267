// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShareLists.h"

#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QVariantMap>

namespace jv::ShareLists {

namespace {

// Turns the saved list order and default list into calendars of the store. Both public functions
// go through the same map from saved list identifiers to calendar identifiers, and a setting of an
// unexpected type counts as absent. offeredLists() has to run first, since defaultListIndex()
// returns a position in the list it is given, not in the store's.
QVariantMap identifierMap(const Defaults &suite)
{
    const QVariant map =
        suite.objectForKey(settingsKeyName(SettingsKey::jvCalendarIdentifiersLocal));
    return map.typeId() == QMetaType::QVariantMap ? map.toMap() : QVariantMap();
}

} // namespace

QList<calstore::Calendar> offeredLists(const QList<calstore::Calendar> &storeLists,
                                       const Defaults &suite)
{
    const QVariant order = suite.objectForKey(settingsKeyName(SettingsKey::jvListOrder));
    // A value that is not a list gives an empty order, which ends in the fallback to the store's
    // lists.
    const QStringList identifiers =
        order.typeId() == QMetaType::QVariantList || order.typeId() == QMetaType::QStringList
            ? suite.stringArrayForKey(settingsKeyName(SettingsKey::jvListOrder))
            : QStringList();
    const QVariantMap map = identifierMap(suite);
    QList<calstore::Calendar> offered;
    for (const QString &identifier : identifiers) {
        const QVariant calendarIdentifier = map.value(identifier);
        // An identifier the map does not know yields an invalid QVariant, which is not a string
        // and is skipped here.
        if (calendarIdentifier.typeId() != QMetaType::QString)
            continue;
        for (const calstore::Calendar &list : storeLists) {
            if (list.calendarIdentifier == calendarIdentifier.toString()) {
                // Two identifiers can map to one calendar; it is offered once, at its first place.
                // With the order A, B, C, where A and C map to the same calendar and B to none,
                // one list is offered.
                if (!offered.contains(list))
                    offered << list;
                break;
            }
        }
    }
    // A share must never go nowhere because the application has not saved its lists yet.
    if (offered.isEmpty())
        return storeLists;
    return offered;
}

std::optional<qsizetype> defaultListIndex(const QList<calstore::Calendar> &offered,
                                          const Defaults &suite)
{
    if (offered.isEmpty())
        return std::nullopt;
    const QVariant defaults = suite.objectForKey(settingsKeyName(SettingsKey::jvNewTaskDefault));
    if (defaults.typeId() == QMetaType::QVariantMap) {
        const QVariant list = defaults.toMap().value(QStringLiteral("list"));
        const QVariant calendar = list.typeId() == QMetaType::QString
                                      ? identifierMap(suite).value(list.toString())
                                      : QVariant();
        if (calendar.typeId() == QMetaType::QString && !calendar.toString().isEmpty()) {
            for (qsizetype i = 0; i < offered.size(); ++i)
                if (offered.at(i).calendarIdentifier == calendar.toString())
                    return i;
        }
    }
    // Index 0 is valid because an empty list has already returned above.
    return 0;
}

} // namespace jv::ShareLists
