// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace jv {

class EditFavouriteDialog;

// Opens the favourites editor as a sheet of the main window; once it saved, the window's
// Favourites menu (Alt+1..9) and its window bar's favourites strip are built again.
EditFavouriteDialog *openFavouritesEditor(QWidget *window);

} // namespace jv
