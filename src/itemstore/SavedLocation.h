// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace jv {

// One location the user saved in the location-alarm editor, an entry of "v3Locations". The
// one definition for the editor that keeps the list and for the store writers that make an
// alarm from an entry by its title.
struct SavedLocation
{
    QString title;
    double latitude = 0;
    double longitude = 0;
    double radius = 0; // metres; 0 reads as 100 where an alarm is made
    int proximity = 1; // 1 arriving, any other value (2 as stored by the editor) leaving

    QVariantMap toMap() const;
    // All five keys with the right kinds of value (a text title, four finite numbers); none
    // otherwise.
    static std::optional<SavedLocation> fromValue(const QVariant &value);
};

} // namespace jv
