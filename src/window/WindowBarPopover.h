// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFrame>

namespace jv {

class WindowBarStrip;

// A popover of the window's bar: a strip of items in a popup under the button that opened
// it, placed by `WindowBarItems::popoverPosition`. It stays open after a choice, except where
// its owner closes it.
class WindowBarPopover : public QFrame
{
    Q_OBJECT

public:
    // Takes the strip in.
    WindowBarPopover(WindowBarStrip *strip, QWidget *parent);

    WindowBarStrip *strip() const { return m_strip; }
    // Shows the popover under `anchor`, at most `maxWidth` wide.
    void popUp(QWidget *anchor, int maxWidth = 520);

private:
    WindowBarStrip *m_strip;
};

} // namespace jv
