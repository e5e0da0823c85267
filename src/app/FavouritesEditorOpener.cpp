// SPDX-License-Identifier: GPL-3.0-or-later

#include "FavouritesEditorOpener.h"

#include "AppMenus.h"
#include "preferences/EditFavouriteDialog.h"
#include "window/MainWindow.h"
#include "window/WindowBar.h"

#include <QPointer>

namespace jv {

// Opens the favourites editor on the window and returns at once, while the dialog is still open.
// The dialog deletes itself when closed, so a caller must not keep the plain pointer past that.
EditFavouriteDialog *openFavouritesEditor(QWidget *window)
{
    auto *editor = new EditFavouriteDialog(window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> owner = window;
    QObject::connect(editor, &EditFavouriteDialog::favouritesChanged, editor, [owner] {
        // A destroyed owner reads as null here, and both casts then fail quietly.
        if (auto *window = qobject_cast<QMainWindow *>(owner.data())) {
            if (AppMenus *menus = AppMenus::install(window))
                menus->buildFavoritesMenu();
        }
        if (auto *main = qobject_cast<MainWindow *>(owner.data())) {
            if (WindowBar *bar = main->windowBar())
                bar->rebuild();
        }
    });
    editor->open();
    return editor;
}

} // namespace jv
