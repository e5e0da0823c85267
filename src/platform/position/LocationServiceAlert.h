// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace jv {

// The alert that tells the user that the location service may not be used and where to allow
// it: "Location Service Disabled", the desktop's location setting on the second line, one "OK".
class LocationServiceAlert
{
public:
    // The second line: the location setting of the desktop the program runs on.
    static QString informativeText(const QString &desktop);
    // Builds the alert (not shown) on `parent`.
    static QMessageBox *make(QWidget *parent);
    // Shows the alert modally for `parent` (the active window when null), without waiting; an
    // alert already shown is brought forward instead. Does nothing without a widget application.
    static QMessageBox *show(QWidget *parent = nullptr);
};

} // namespace jv
