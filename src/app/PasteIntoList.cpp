#include "PasteIntoList.h"

#include "window/TaskClipboard.h"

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
    edit->addSeparator();
    const QPointer<QMainWindow> owner(window);
    const auto paste = [owner] { TaskClipboard::pasteIntoCurrentList(owner); };
    // Text fields take these keys first, so the window gets them only when the list has focus.
    QAction *pasteAction = edit->addAction(QObject::tr("Paste"));
    pasteAction->setObjectName(QStringLiteral("pasteIntoList"));
    pasteAction->setShortcut(QKeySequence::Paste);
    QObject::connect(pasteAction, &QAction::triggered, pasteAction, paste);
    QAction *plain = edit->addAction(QObject::tr("Paste and Match Style"));
    plain->setObjectName(QStringLiteral("pasteAsPlainText"));
    plain->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_V));
    QObject::connect(plain, &QAction::triggered, plain, paste);
}

} // namespace jv::PasteIntoList
