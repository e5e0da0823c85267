// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace jv {

// Access to the user's reminders: granted when the calendar store's root is a folder this user
// can read and write.
class StoreAccess
{
public:
    static QString rootPath();
    // None when access is granted; otherwise what is wrong with which folder.
    static std::optional<QString> problem();
    // The same check of another folder.
    static std::optional<QString> problemFor(const QString &root);
    static bool isAuthorized() { return !problem(); }
};

} // namespace jv
