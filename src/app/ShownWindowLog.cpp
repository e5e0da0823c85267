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
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && widget->windowType() != Qt::ToolTip &&
            widget->windowType() != Qt::Popup) {
            const QString name = widget->objectName().isEmpty()
                                     ? QString::fromLatin1(widget->metaObject()->className())
                                     : widget->objectName();
            qCDebug(lcApp, "window shown: %s %llu", qPrintable(name),
                    static_cast<unsigned long long>(widget->winId()));
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace jv
