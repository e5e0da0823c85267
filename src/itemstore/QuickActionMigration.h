// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace jv {

// Earlier versions kept each quick action as one flat record of a numbered kind under
// "jvQuickActions", and the favourites as positions in that array under "favQuickActions".
// This turns such records into quick actions of steps and favourites by identifier.
struct QuickActionMigration
{
    QList<QVariantMap> quickActions;
    QStringList favourites;
};

// The converted quick actions, or none when nothing is to be converted: `current` (the value
// read under "jvQuickActions2") is a list of the user's own, or `oldRecords` is no array of
// dictionaries. Records of an unknown kind or without a required field give no quick action;
// a favourite identifier is given out before its record is converted and stays even when the
// record is dropped. `newIdentifier` makes each quick action's identifier.
std::optional<QuickActionMigration>
migrateQuickActionRecords(const QVariant &current, const QVariant &oldRecords,
                          const QVariant &oldFavourites,
                          const std::function<QString()> &newIdentifier);

} // namespace jv
