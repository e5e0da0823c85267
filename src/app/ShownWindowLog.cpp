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
    if ((shown || event->type() == QEvent::WindowActivate) && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && widget->windowType() != Qt::ToolTip &&
            widget->windowType() != Qt::Popup) {
            const QString name = widget->objectName().isEmpty()
                                     ? QString::fromLatin1(widget->metaObject()->className())
                                     : widget->objectName();
            qCDebug(lcApp, "window %s: %s %llu", shown ? "shown" : "active", qPrintable(name),
                    static_cast<unsigned long long>(widget->winId()));
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace jv
