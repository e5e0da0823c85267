// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"

#include <QVariantMap>

namespace jv {

// The launcher badge's options, "v3AppIconBadge": read whole, changed and written whole, then
// the badge is hidden at once (switched off) or counted again, and the badge category is
// uploaded while "v3AutoSync" is on.
class BadgeSettings
{
public:
    // The pop-up's order.
    enum class Mode { Overdue = 0, AllTasks = 1, AllItems = 2, Date = 3 };

    // The stored dictionary (the registered one when nothing is stored).
    static QVariantMap stored();
    // "isDate" beats "isAllTasks", which beats "isAllItems"; none of them: Overdue.
    static Mode mode(const QVariantMap &settings);
    // A Boolean of the dictionary; a missing or mistyped one is `absent`.
    static bool flag(const QVariantMap &settings, const QString &key, bool absent = false);

    // The writers. Each stores the whole dictionary and follows the write protocol.
    static void setOn(bool on);
    static void setListIdentifier(const QString &identifier);
    // Writes all three mode flags, at most one of them true.
    static void setMode(Mode mode);
    static void setInclude(const QString &key, bool on);

    // The lists the badge can count, in order: every list with an identifier and a title that
    // is not inside the "Recent Searches" folder.
    static QList<List> offeredLists(const QList<List> &lists, const QString &recentSearches);

private:
    static void store(const QVariantMap &settings, bool turnedOff);
};

} // namespace jv
