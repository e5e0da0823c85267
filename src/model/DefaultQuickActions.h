// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QVariantList>

namespace jv {

// The 28 quick actions a new user starts with ("jvQuickActions2"): dictionaries of
// "identifier", "actions" (steps run in order) and, for some, "title" and "deselect". Titles
// are localised for the current language when the list is built.
QVariantList defaultQuickActions();

// The identifiers of the favourite quick actions a new user starts with ("favQuickActions2").
QVariantList defaultFavouriteQuickActions();

} // namespace jv
