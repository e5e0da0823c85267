// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QVariant>
#include <QVariantMap>

namespace jv {

// The sidebar row and view saved when the application resigns active or terminates, under
// "jvRestoration" of the standard defaults: {"mac": {"row", "view"}} beside entries of other
// devices, which are carried over. A position, not a list identifier.
namespace SidebarRestoration {

inline constexpr const char *kKey = "jvRestoration";

// The dictionary to store for `row` and `view` given what is stored now. A stored dictionary of
// 11 entries or more is cut down to its last two keys (in key order, so always the same two)
// before "mac" is set.
QVariantMap saved(const QVariant &stored, int row, int view);

// What a stored record restores: row 0 and view -1 (keep the view) unless "mac" is a
// dictionary of integers; only such a record is removed once read.
struct Restore
{
    int row = 0;
    int view = -1;
    bool removeRecord = false;
};
Restore restored(const QVariant &stored);

} // namespace SidebarRestoration
} // namespace jv
