// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace jv {

// The calendar folder the user chose in the intro window, kept in the standard defaults under
// "calendarRoot" and used from then on. JORVANE_CALENDAR_ROOT, when set, still wins.
class StoreRoot
{
public:
    static QString saved();
    // Before the store's connection is made: opens it on the saved folder.
    static void applySaved();
    // Saves the folder and reopens the store's connection on it.
    static void choose(const QString &root);
};

} // namespace jv
