// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QUrl>
#include <QVariantMap>

namespace jv::FavouriteUrls {

// The address that opens a favourite in the application: "jorvane3://openadd?" with the
// new-task preset fields, "jorvane3://opengoals" and the other pages, or "jorvane3://view?"
// with the list's identifier and the view plus one. Every query value is percent-encoded
// whole, so an identifier holding "&", "=", "#" or blanks stays one value.
QUrl url(const QVariantMap &favourite);

// The colour a favourite is drawn in: its "colorHash" when that is six hexadecimal digits,
// grey for any other text, orange without one.
QColor color(const QVariantMap &favourite);

} // namespace jv::FavouriteUrls
