// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/SettingsKeys.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace jv {

// The small window a page lives in: frameless, 400 wide and 200 to 1000 high, moved by
// dragging its background, light or dark with the theme, and kept above other windows while
// pinned (a device-local switch, read when the window is made). Its strip at the top holds the
// title, the pin and the close button; the page fills the rest.
class PageWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 400;

    PageWindow(const QString &title, SettingsKey pinKey, QWidget *page, QWidget *parent = nullptr);

    QWidget *page() const { return m_page; }
    bool isPinned() const;
    // Flips the pin setting and the window's level.
    void togglePinned();
    void applyAppearance(bool dark);
    bool isDark() const { return m_dark; }

    QToolButton *pinButton() const { return m_pin; }
    QToolButton *closeButton() const { return m_close; }

    // Shows a window made before, or raises the one already shown.
    static void present(QWidget *window);

signals:
    void pinnedChanged(bool pinned);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void applyPinned(bool pinned);

    SettingsKey m_pinKey;
    QWidget *m_page;
    QLabel *m_title;
    QToolButton *m_pin;
    QToolButton *m_close;
    bool m_dark = false;
};

} // namespace jv
