// SPDX-License-Identifier: GPL-3.0-or-later

#include "FrameAutosave.h"

#include "platform/Defaults.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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
    keepOnScreen(window);
}

void FrameAutosave::keepOnScreen(QWidget *window)
{
    // A frame saved on a larger screen, or on one no longer there, would leave the window's
    // buttons out of reach: it is made to fit the screen it lies on (else the primary one)
    // and moved inside it.
    const QRect frame = window->geometry();
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    if (available.contains(frame))
        return;
    QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
    fitted.moveLeft(
        std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1));
    fitted.moveTop(
        std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1));
    window->setGeometry(fitted);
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
