// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/WindowBarPopover.h"
#include "window/WindowBarStrip.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace jv {

// The new-task sheet's part of the window bar: a button with the task's list (its colour dot
// and title) that opens a popover strip of the lists the sheet offers. Picking a list there
// closes the popover and, a tenth of a second later, reports the list's index.
class NewTaskListBar : public QWidget
{
    Q_OBJECT

public:
    explicit NewTaskListBar(QWidget *parent = nullptr);

    // The lists the popover offers, and the one the button shows; with `current` out of range
    // the bar has no button.
    void setLists(const QList<WindowBarStrip::Entry> &lists, int current);

    QToolButton *listButton() const { return m_button; }
    // The open popover, if any.
    WindowBarPopover *popover() const { return m_popover; }

    static constexpr int kPickDelayMs = 100;

signals:
    void listPicked(int index);

private:
    void openPopover();

    QToolButton *m_button;
    QList<WindowBarStrip::Entry> m_lists;
    QPointer<WindowBarPopover> m_popover;
};

} // namespace jv
