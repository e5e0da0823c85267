// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace jv {

// The record-zone identifier of the change trigger of the settings sync.
struct RecordZoneID
{
    QString zoneName;
    QString ownerName;
};

// The fixed identifiers that tie the programs to each other and to the user's sync folder.
// Every program carries the same values.
struct AppConstants
{
    static QString containerIdentifier(); // "iCloud.com.lumbrook.Jorvane3"
    static QString appGroup();            // "K7R2M9Q4XT.group.lumbrook.jorvane3"
    static QString subsystemName();       // "com.lumbrook.Jorvane3"
    // Zone "Jorvane3Zone" of the current user; built once, the same object afterwards.
    static const RecordZoneID &customZoneID();

    // The owner name that stands for the current user.
    static QString currentUserOwnerName();
};

} // namespace jv
