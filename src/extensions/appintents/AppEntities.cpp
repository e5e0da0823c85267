// SPDX-License-Identifier: GPL-3.0-or-later

#include "AppEntities.h"

#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace jv::AppEntities {

// Reads an identifier-to-title dictionary from the shared defaults and returns it as entities.
// entities() filters the result of allEntities(), so both treat a malformed dictionary alike and
// see the suite as it is at the time of the call.
QList<AppEntity> allEntities(const Defaults &suite, EntityKind kind)
{
    const QVariant stored = suite.objectForKey(settingsKeyName(
        kind == EntityKind::List ? SettingsKey::jvListDict : SettingsKey::jvCalendarDict));
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap dictionary = stored.toMap();
    QList<AppEntity> result;
    // QVariantMap iterates in ascending key order, so the result is sorted by identifier, not by
    // title.
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        // Nothing is taken from a dictionary that does not convert as a whole.
        if (it.value().typeId() != QMetaType::QString)
            return {};
        result.append({it.key(), it.value().toString()});
    }
    return result;
}

QList<AppEntity> entities(const Defaults &suite, EntityKind kind, const QStringList &identifiers)
{
    QList<AppEntity> result;
    // Looping over the stored entities drops unknown and repeated identifiers: asking for B, A, B
    // gives A, B.
    for (const AppEntity &entity : allEntities(suite, kind)) {
        if (identifiers.contains(entity.id))
            result.append(entity);
    }
    return result;
}

QString typeDisplayName(EntityKind kind)
{
    return kind == EntityKind::List ? QCoreApplication::translate("AppEntities", "List")
                                    : QCoreApplication::translate("AppEntities", "Calendar");
}

} // namespace jv::AppEntities
