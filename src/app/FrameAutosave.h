// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace jv {

// Keeps a window's frame in the standard defaults under "NSWindow Frame NAME": restored when
// the window is made, saved whenever it is hidden or closed.
class FrameAutosave : public QObject
{
    Q_OBJECT

public:
    static void install(QWidget *window, const QString &name);
    // The same for a page window: centred on the primary screen the first time, afterwards
    // where the user left it, kept whole on a screen (`keepOnScreen`).
    static void installCentred(QWidget *window, const QString &name);
    // Shrinks the window to its screen's free area and moves it inside, when it is not there.
    static void keepOnScreen(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FrameAutosave(QWidget *window, const QString &name);
    QString m_key;
};

} // namespace jv
