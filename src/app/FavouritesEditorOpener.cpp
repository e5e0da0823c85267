// SPDX-License-Identifier: GPL-3.0-or-later

#include "FavouritesEditorOpener.h"

#include "AppMenus.h"
#include "preferences/MacEditFavViewController.h"
#include "window/MainWindow.h"
#include "window/WindowBar.h"

#include <QPointer>

namespace jv {

MacEditFavViewController *openFavouritesEditor(QWidget *window)
{
    auto *editor = new MacEditFavViewController(window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> owner = window;
    QObject::connect(editor, &MacEditFavViewController::favouritesChanged, editor, [owner] {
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
