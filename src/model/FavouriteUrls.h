// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace jv::FavouriteUrls {

// The address that opens a favourite in the application: "jorvane3://openadd" with the
// new-task preset fields ("type" 1), "jorvane3://opengoals" and the other pages (2 to 7), or,
// for any other type, "jorvane3://view?" with the list's "identifier" and the "view" plus one,
// each only when stored with its type; "jorvane3://" when a list favourite has neither. Every
// query value is percent-encoded whole, so an identifier holding "&", "=", "#" or blanks stays
// one value and can never add query items.
QUrl url(const QVariantMap &favourite);

// The new-task preset keys a favourite's address carries, in the order it carries them; only
// text values count.
const QStringList &presetKeys();

// The colour a favourite is drawn in: a "colorHash" of six characters read as hexadecimal
// RRGGBB (an optional "0x" first; the digits read up to the first that is not one, none
// giving black), grey for a text of another length, orange when there is no text.
QColor color(const QVariantMap &favourite);

} // namespace jv::FavouriteUrls
