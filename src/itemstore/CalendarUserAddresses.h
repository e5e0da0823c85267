// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace jv {

// The user's own calendar addresses: an attendee of an invitation at one of them is the user,
// who can answer it (Accept, Maybe, Decline). They are what the user typed on the preferences'
// Advanced tab, kept on this computer in the standard defaults under "calendarUserAddresses";
// nothing else is read for them and nothing is looked up.
namespace CalendarUserAddresses {

QStringList saved();
// The addresses of a text the user typed: split at commas, semicolons and white space, a
// "mailto:" in front dropped, only those of the form local@domain, each once (letter case
// aside), in the order typed.
QStringList parse(const QString &text);
// Before the store's connection is made: the store marks the attendees at the saved addresses.
void applySaved();
// Saves the addresses; when they differ from those in use, the store's connection is made
// again over them and everything is fetched again.
void choose(const QStringList &addresses);

} // namespace CalendarUserAddresses

} // namespace jv
