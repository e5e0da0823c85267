// SPDX-License-Identifier: GPL-3.0-or-later

#include "NewTaskListBar.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>

namespace jv {

NewTaskListBar::NewTaskListBar(QWidget *parent)
    : QWidget(parent)
    , m_button(new QToolButton(this))
{
    setObjectName(QStringLiteral("newTaskListBar"));
    m_button->setObjectName(QStringLiteral("listButton"));
    m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_button->setAutoRaise(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->addWidget(m_button);
    layout->addStretch(1);
    connect(m_button, &QToolButton::clicked, this, &NewTaskListBar::openPopover);
    // The button stays hidden until setLists() is given a valid index.
    m_button->hide();
}

void NewTaskListBar::setLists(const QList<WindowBarStrip::Entry> &lists, int current)
{
    // The lists are stored even when `current` is out of range; an open popover keeps the entries
    // it was made with.
    m_lists = lists;
    if (current < 0 || current >= lists.size()) {
        m_button->hide();
        return;
    }
    m_button->setIcon(lists.at(current).icon);
    m_button->setText(lists.at(current).title);
    m_button->show();
}

void NewTaskListBar::openPopover()
{
    // Deletion waits for the event loop, while m_popover moves on to the new popover at once.
    if (m_popover)
        m_popover->deleteLater();
    auto *strip = new WindowBarStrip;
    strip->setObjectName(QStringLiteral("lists"));
    strip->setEntries(m_lists);
    m_popover = new WindowBarPopover(strip, this);
    // Closing deletes the popover, and the QPointer then turns null by itself.
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    connect(strip, &WindowBarStrip::chosen, this, [this](int index) {
        // The timer belongs to the bar and dies with it. The popover may already have gone within
        // the delay, hence the second test; the pick is reported either way.
        QTimer::singleShot(kPickDelayMs, this, [this, index] {
            if (m_popover)
                m_popover->close();
            emit listPicked(index);
        });
    });
    m_popover->popUp(m_button);
}

} // namespace jv
