// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace jv {

class Defaults;

// The lists and calendars the application offers to other programs, as the item store last
// saved them: "jvListDict" and "jvCalendarDict" in the shared suite (identifier to title).
// Nothing else is read; nothing is written or kept between calls.
struct AppEntity
{
    QString id;
    QString displayString;
    bool operator==(const AppEntity &) const = default;
};

enum class EntityKind { List, Calendar };

namespace AppEntities {

// One entity per entry of the kind's dictionary, in its stored order. A missing key, a value of
// another type or a dictionary with any value that is not text gives none at all.
QList<AppEntity> allEntities(const Defaults &suite, EntityKind kind);
// Those whose identifier is one of `identifiers` (exactly: no case folding, no trimming), each
// once, in the entities' order.
QList<AppEntity> entities(const Defaults &suite, EntityKind kind, const QStringList &identifiers);
// The type's name: "List" or "Calendar".
QString typeDisplayName(EntityKind kind);

} // namespace AppEntities
} // namespace jv
