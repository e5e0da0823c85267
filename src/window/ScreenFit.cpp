// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace jv::ScreenFit {

// Windows are shrunk and moved to lie inside the available area of their screen. keepOnScreen
// attaches an event filter once per window; at each Show event the filter looks up the screen's
// area, clamps the size of the contents and then shifts the frame. An invalid area leaves size and
// position as they are. The size has to be settled before the position, since the frame to be
// placed depends on it.
QRect fitted(const QRect &frame, const QRect &available)
{
    if (!available.isValid())
        return frame;
    QRect result(frame.topLeft(), frame.size().boundedTo(available.size()));
    if (result.right() > available.right())
        result.moveRight(available.right());
    if (result.bottom() > available.bottom())
        result.moveBottom(available.bottom());
    if (result.left() < available.left())
        result.moveLeft(available.left());
    if (result.top() < available.top())
        result.moveTop(available.top());
    return result;
}

QSize clamped(const QSize &wanted, const QRect &available, const QSize &frame)
{
    if (!available.isValid())
        return wanted;
    // A negative decoration counts as zero, so it cannot enlarge the area. With 1000x800 available
    // and a 10x40 decoration the contents get at most 990x760.
    return wanted.boundedTo(available.size() - frame.expandedTo(QSize(0, 0)));
}

QRect availableGeometryOf(const QWidget *window)
{
    if (!window)
        return {};
    QScreen *screen = window->screen();
    if (!screen && window->parentWidget())
        screen = window->parentWidget()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

class OnScreen : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (window && event->type() == QEvent::Show && window->isWindow())
            fit(window);
        return QObject::eventFilter(watched, event);
    }

private:
    static void fit(QWidget *window)
    {
        const QRect available = availableGeometryOf(window);
        if (!available.isValid())
            return;
        const QSize decoration = window->frameGeometry().size() - window->size();
        const QSize size = clamped(window->size(), available, decoration);
        if (size != window->size()) {
            // A window of a fixed size keeps its size fixed, at the size that fits.
            if (window->minimumSize() == window->maximumSize())
                window->setFixedSize(size);
            else
                window->resize(size);
        }
        // The frame is read again because the resize above may have changed it, and the position
        // must suit the new size.
        const QRect frame = fitted(window->frameGeometry(), available);
        if (frame.topLeft() != window->frameGeometry().topLeft())
            window->move(frame.topLeft());
    }
};

} // namespace

void keepOnScreen(QWidget *window)
{
    // The property marks a window that already has its filter, so a second call adds none. The
    // filter is the window's child and is deleted with it.
    if (!window || window->property("jvKeptOnScreen").toBool())
        return;
    window->setProperty("jvKeptOnScreen", true);
    window->installEventFilter(new OnScreen(window));
}

} // namespace jv::ScreenFit
