// SPDX-License-Identifier: GPL-3.0-or-later

#include "PageWindow.h"

#include "platform/Defaults.h"
#include "window/ScreenFit.h"
#include "window/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace jv {

PageWindow::PageWindow(const QString &title, SettingsKey pinKey, QWidget *page, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_pinKey(pinKey)
    , m_page(page)
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("pageWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(kWidth, 200);
    setMaximumSize(kWidth, 1000);
    resize(kWidth, 640);
    // Whole on the screen it opens on, whatever size it was given or saved at.
    ScreenFit::keepOnScreen(this);

    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pageWindowStrip"));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(10, 4, 6, 0);
    m_title = new QLabel(title, strip);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont small = m_title->font();
    small.setBold(true);
    m_title->setFont(small);
    m_pin = new QToolButton(strip);
    m_pin->setObjectName(QStringLiteral("pinButton"));
    m_pin->setAutoRaise(true);
    m_pin->setCheckable(true);
    m_pin->setIcon(SymbolIcons::icon(QStringLiteral("window-pin")));
    m_pin->setToolTip(tr("Keep Window in Front"));
    m_pin->setAccessibleName(tr("Keep Window in Front"));
    m_close = new QToolButton(strip);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setAutoRaise(true);
    m_close->setIcon(SymbolIcons::icon(QStringLiteral("window-close")));
    if (m_close->icon().isNull())
        m_close->setText(QStringLiteral("\u2715"));
    m_close->setToolTip(tr("Close"));
    m_close->setAccessibleName(tr("Close"));
    stripLayout->addWidget(m_title);
    stripLayout->addStretch(1);
    stripLayout->addWidget(m_pin);
    stripLayout->addWidget(m_close);
    connect(m_pin, &QToolButton::clicked, this, [this] { togglePinned(); });
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    page->setParent(this);
    layout->addWidget(page, 1);

    applyPinned(isPinned());
}

bool PageWindow::isPinned() const
{
    return Defaults::standard().boolForKey(settingsKeyName(m_pinKey));
}

void PageWindow::togglePinned()
{
    const bool pinned = !isPinned();
    Defaults::standard().setBool(settingsKeyName(m_pinKey), pinned);
    applyPinned(pinned);
    emit pinnedChanged(pinned);
}

void PageWindow::applyPinned(bool pinned)
{
    m_pin->setChecked(pinned);
    const bool shown = isVisible();
    const QRect frame = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, pinned);
    // Changing a window flag hides the window; it comes back where it was.
    if (shown) {
        setGeometry(frame);
        show();
    }
}

void PageWindow::applyAppearance(bool dark)
{
    m_dark = dark;
    QPalette palette = this->palette();
    const QColor background = dark ? QColor(30, 30, 30) : QColor(Qt::white);
    const QColor text = dark ? QColor(0xe9, 0xe9, 0xeb) : QColor(0x1d, 0x1d, 0x1f);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Button, dark ? QColor(0x3a, 0x3a, 0x3c) : QColor(0xe5, 0xe5, 0xea));
    setPalette(palette);
    setAutoFillBackground(true);
}

void PageWindow::present(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

void PageWindow::mousePressEvent(QMouseEvent *event)
{
    // The background moves the window: the desktop's own move, so it snaps and stays on screen.
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace jv
