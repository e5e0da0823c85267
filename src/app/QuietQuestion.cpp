// SPDX-License-Identifier: GPL-3.0-or-later

#include "QuietQuestion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace jv::QuietQuestion {

namespace {

// An activation this soon after the question appeared, before any click on it, is the window
// system's own doing, not the user's.
constexpr qint64 kImposedActivationMilliseconds = 1000;

// Hands the keyboard back after the first activation of the question that the user did not ask
// for, then goes.
class KeyboardHandBack : public QObject
{
public:
    KeyboardHandBack(QWidget *question, QWidget *window, QWidget *focus)
        : QObject(question)
        , m_question(question)
        , m_window(window)
        , m_focus(focus)
    {
        m_shown.start();
        question->installEventFilter(this);
        if (QWindow *handle = question->windowHandle())
            handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            // The user turned to the question: from now on it may have the keyboard.
            deleteLater();
            break;
        case QEvent::WindowActivate:
            if (watched == m_question) {
                if (m_shown.elapsed() < kImposedActivationMilliseconds && m_window &&
                    m_window != m_question) {
                    m_window->activateWindow();
                    if (m_focus)
                        m_focus->setFocus(Qt::ActiveWindowFocusReason);
                }
                deleteLater();
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_question;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
    QElapsedTimer m_shown;
};

} // namespace

void show(QWidget *dialog)
{
    if (!dialog)
        return;
    QWidget *window = QApplication::activeWindow();
    QWidget *focus = QApplication::focusWidget();
    dialog->setWindowModality(Qt::NonModal);
    dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    dialog->show();
    if (!window || window == dialog)
        return;
    if (QApplication::activeWindow() == dialog) {
        // Activated while it was shown (window-system events delivered at once).
        window->activateWindow();
        if (focus)
            focus->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    new KeyboardHandBack(dialog, window, focus);
}

} // namespace jv::QuietQuestion
