// SPDX-License-Identifier: GPL-3.0-or-later

#include "AppConstants.h"

namespace jv {

QString AppConstants::containerIdentifier()
{
    return QStringLiteral("iCloud.com.lumbrook.Jorvane3");
}

QString AppConstants::appGroup()
{
    return QStringLiteral("K7R2M9Q4XT.group.lumbrook.jorvane3");
}

QString AppConstants::subsystemName()
{
    return QStringLiteral("com.lumbrook.Jorvane3");
}

QString AppConstants::currentUserOwnerName()
{
    return QStringLiteral("__currentUser__");
}

const RecordZoneID &AppConstants::customZoneID()
{
    // A function-local static is built once, safely from any thread.
    static const RecordZoneID zone{QStringLiteral("Jorvane3Zone"), currentUserOwnerName()};
    return zone;
}

} // namespace jv
