// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

namespace jv {

// With the debug lines of "jv.app" on, says each top-level window the program shows, by its
// object name (its class where it has none) and its native window identifier:
//   window shown: detailWindow 4194319
// and each that the program takes in as having the keyboard (it has then handled the window's
// mapping, and sent the window manager any activation it asked for before that):
//   window active: detailWindow 4194319
// and each it hides again ("window hidden: ..."). Pop-ups (menus, completion lists) are said
// only when they have an object name.
// Something driving the program from outside (an end-to-end test, a script under a window
// manager) finds a window by what it is, not by a title that the platform may decorate.
class ShownWindowLog : public QObject
{
public:
    // Installs the log on the application when the debug lines are on; otherwise does nothing.
    static void installIfLogged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace jv
