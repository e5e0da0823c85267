// SPDX-License-Identifier: GPL-3.0-or-later

#include "PasteIntoList.h"

#include "EditCommands.h"
#include "itemstore/JVData.h"
#include "window/ShortcutTable.h"

#include <QApplication>

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace jv::PasteIntoList {

void install(QMainWindow *window)
{
    if (!window)
        return;
    QMenu *edit = nullptr;
    for (QAction *action : window->menuBar()->actions())
        if (action->menu() && action->text() == QObject::tr("&Edit"))
            edit = action->menu();
    if (!edit)
        edit = window->menuBar()->addMenu(QObject::tr("&Edit"));
    const QPointer<QMainWindow> owner(window);
    // From the menu, a focused text field takes the paste; the list gets it otherwise.
    const auto paste = [owner] {
        EditCommands::run(EditCommands::Command::Paste, QApplication::focusWidget(),
                          JVData::shared().viewState().currentSelectedItems(), owner);
    };
    // Text fields take the key first, so the window gets it only when the list has focus.
    QAction *pasteAction = edit->addAction(QObject::tr("Paste"));
    pasteAction->setObjectName(QStringLiteral("pasteIntoList"));
    pasteAction->setShortcuts(ShortcutTable::keys(ShortcutTable::Command::Paste));
    QObject::connect(pasteAction, &QAction::triggered, pasteAction, paste);
}

} // namespace jv::PasteIntoList
