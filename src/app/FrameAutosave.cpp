// SPDX-License-Identifier: GPL-3.0-or-later

#include "FrameAutosave.h"

#include "platform/Defaults.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace jv {

FrameAutosave::FrameAutosave(QWidget *window, const QString &name)
    : QObject(window)
    , m_key(QStringLiteral("NSWindow Frame ") + name)
{}

void FrameAutosave::installCentred(QWidget *window, const QString &name)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window->size());
        frame.moveCenter(screen->availableGeometry().center());
        window->setGeometry(frame);
    }
    install(window, name);
}

void FrameAutosave::install(QWidget *window, const QString &name)
{
    auto *autosave = new FrameAutosave(window, name);
    const QByteArray frame = Defaults::standard().dataForKey(autosave->m_key);
    if (!frame.isEmpty())
        window->restoreGeometry(frame);
    window->installEventFilter(autosave);
}

bool FrameAutosave::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
        if (auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow())
            Defaults::standard().setValue(m_key, window->saveGeometry());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace jv
