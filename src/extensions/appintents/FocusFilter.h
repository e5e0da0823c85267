// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace jv {

class Defaults;

// The focus filter "Filter Lists & Calendars": the chosen list and calendar identifiers and an
// on/off flag in the shared suite ("focusFilterLists", "focusFilterCalendars",
// "focusFilterActive"). The desktop has no focus modes, so the command line is the switch;
// every item store (the application's and the widgets') follows the three keys.
struct FocusFilterChoice
{
    QStringList lists;
    QStringList calendars;

    bool isActive() const { return !lists.isEmpty() || !calendars.isEmpty(); }
};

namespace FocusFilter {

// `perform`: writes both arrays and then the flag (true when either array has an element), and
// asks every widget to reload. The identifiers are written as given; readers skip unknown ones.
// False when the suite could not store them.
bool perform(Defaults &suite, const FocusFilterChoice &choice);
// What the suite holds now (a missing or mistyped array reads empty).
FocusFilterChoice current(const Defaults &suite);
bool isActive(const Defaults &suite);

// "Filter Lists & Calendars".
QString title();
// "%i Lists", ", ", "%i Calendars" for what is chosen; empty when nothing is.
QString subtitle(const FocusFilterChoice &choice);

} // namespace FocusFilter
} // namespace jv
