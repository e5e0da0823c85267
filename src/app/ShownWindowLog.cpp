// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShownWindowLog.h"

#include "AppLog.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace jv {

void ShownWindowLog::installIfLogged()
{
    if (!lcApp().isDebugEnabled() || !qApp)
        return;
    qApp->installEventFilter(new ShownWindowLog(qApp));
}

bool ShownWindowLog::eventFilter(QObject *watched, QEvent *event)
{
    const bool shown = event->type() == QEvent::Show;
    const bool hidden = event->type() == QEvent::Hide;
    if ((shown || hidden || event->type() == QEvent::WindowActivate) && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // Pop-ups (menus, completion lists) only when named: a test waits for a named list.
        const bool popup = widget->windowType() == Qt::Popup;
        if (widget->isWindow() && widget->windowType() != Qt::ToolTip &&
            (!popup || !widget->objectName().isEmpty())) {
            const QString name = widget->objectName().isEmpty()
                                     ? QString::fromLatin1(widget->metaObject()->className())
                                     : widget->objectName();
            qCDebug(lcApp, "window %s: %s %llu",
                    shown    ? "shown"
                    : hidden ? "hidden"
                             : "active",
                    qPrintable(name), static_cast<unsigned long long>(widget->winId()));
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace jv
