// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SidebarRestoration.h"

#include "model/JVUserValues.h"

namespace jv::SidebarRestoration {

// Merges the sidebar's row and view into a stored dictionary and reads them back as a position to
// restore. Both functions work on the value passed in and leave the settings alone: the caller
// loads it, stores the merged map, and deletes the record when the result says so.
QVariantMap saved(const QVariant &stored, int row, int view)
{
    QVariantMap record;
    if (stored.typeId() == QMetaType::QVariantMap) {
        const QVariantMap old = stored.toMap();
        if (old.size() < 11) {
            record = old;
        } else {
            const QStringList keys = old.keys();
            for (qsizetype i = keys.size() - 2; i < keys.size(); ++i)
                record.insert(keys.at(i), old.value(keys.at(i)));
        }
    }
    // Inserting under an existing key overwrites it, so an earlier "mac" position is replaced.
    record.insert(QStringLiteral("mac"), QVariantMap{{QStringLiteral("row"), qlonglong(row)},
                                                     {QStringLiteral("view"), qlonglong(view)}});
    return record;
}

Restore restored(const QVariant &stored)
{
    Restore restore;
    if (stored.typeId() != QMetaType::QVariantMap)
        return restore;
    const QVariant mac = stored.toMap().value(QStringLiteral("mac"));
    if (mac.typeId() != QMetaType::QVariantMap)
        return restore;
    const QVariantMap values = mac.toMap();
    // One value that is not an integer rejects the whole record: row 0 and view -1 come back and
    // the record is not marked for removal.
    for (const QVariant &value : values) {
        if (!SettingsValue::isInteger(value))
            return restore;
    }
    if (values.contains(QStringLiteral("row")))
        restore.row = values.value(QStringLiteral("row")).toInt();
    if (values.contains(QStringLiteral("view")))
        restore.view = values.value(QStringLiteral("view")).toInt();
    restore.removeRecord = true;
    return restore;
}

} // namespace jv::SidebarRestoration
