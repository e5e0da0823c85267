// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainWindowDropTarget.h"

#include "DragOrigin.h"
#include "MainWindowDropRules.h"
#include "storewriter/StoreWriter.h"

#include <QDropEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QWidget>

namespace jv {

// Turns drags from other programs into tasks by filtering the window's events. The verdict reached
// on DragEnter is kept in m_takesDrag and answers each DragMove after it, while Drop reads the
// data afresh and creates the tasks. The window is the filter's parent and so deletes it.
MainWindowDropTarget *MainWindowDropTarget::install(QWidget *window)
{
    return new MainWindowDropTarget(window);
}

MainWindowDropTarget::MainWindowDropTarget(QWidget *window)
    : QObject(window)
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

int MainWindowDropTarget::createTasks(const QMimeData &data)
{
    const QList<MainWindowDropRules::DroppedTask> tasks = MainWindowDropRules::tasksFromDrop(data);
    for (const MainWindowDropRules::DroppedTask &task : tasks)
        StoreWriter::shared().addTaskFromText(task.title, task.notes, false);
    return int(tasks.size());
}

bool MainWindowDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDropEvent *>(event);
        // A drag of this program carries its own types and has its own targets. The drag's
        // data are read once, when it enters.
        m_takesDrag = !DragOrigin::isOurs(*drag) && drag->mimeData() &&
                      MainWindowDropRules::accepts(*drag->mimeData());
        // The enter event is answered by the same code as a move, which needs the flag set above.
        [[fallthrough]];
    }
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (!m_takesDrag) {
            drag->ignore();
            return true;
        }
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        // A drop is not followed by a DragLeave, so the flag is cleared here as well.
        m_takesDrag = false;
        auto *drop = static_cast<QDropEvent *>(event);
        // createTasks stands last because it has a side effect: a drag of this program, or one
        // without data, must not reach it. A count of 0 ignores the drop.
        if (DragOrigin::isOurs(*drop) || !drop->mimeData() || createTasks(*drop->mimeData()) == 0) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    case QEvent::DragLeave:
        m_takesDrag = false;
        return QObject::eventFilter(watched, event);
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace jv
