// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowBarPopover.h"

#include "WindowBarItems.h"
#include "WindowBarStrip.h"
#include "window/SymbolIcons.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QToolButton>

namespace jv {

// Wraps a strip and a close button in a popup window that deletes itself on closing, so holders of
// a pointer to it must expect it to vanish. The layout makes the strip a child of the popover, and
// the two are destroyed together. Showing it sizes the strip first, then the frame, and only then
// computes the position.
WindowBarPopover::WindowBarPopover(WindowBarStrip *strip, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_strip(strip)
{
    setObjectName(QStringLiteral("windowBarPopover"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoRaise(true);
    close->setIcon(SymbolIcons::icon(QStringLiteral("window-close")));
    close->setToolTip(tr("Close"));
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    layout->addWidget(close);
    layout->addWidget(m_strip, 1);
}

void WindowBarPopover::popUp(QWidget *anchor, int maxWidth)
{
    // Contents of 80 give 120, and of 900 give the default 520. maxWidth must be at least 120,
    // since std::clamp needs ordered bounds.
    const int stripWidth = std::clamp(m_strip->contentWidth(), 120, maxWidth);
    m_strip->setMinimumWidth(stripWidth);
    // Must precede the move, which places the popover by its size().
    adjustSize();
    const QRect anchorRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QScreen *screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    move(WindowBarItems::popoverPosition(anchorRect, size(), available));
    show();
}

} // namespace jv
