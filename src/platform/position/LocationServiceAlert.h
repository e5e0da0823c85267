// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace jv {

// The alert that tells the user that the location service may not be used (refused, or no
// service at all) and where to allow it: "Location Service Disabled", where to turn it on on
// the second line, one "OK". The program says it in these words wherever it says it.
class LocationServiceAlert
{
public:
    // The first line and the second.
    static QString text();
    static QString informativeText();
    // Builds the alert (not shown) on `parent`.
    static QMessageBox *make(QWidget *parent);
    // Shows the alert modally for `parent` (the active window when null), without waiting; an
    // alert already shown is brought forward instead. Does nothing without a widget application.
    static QMessageBox *show(QWidget *parent = nullptr);
};

} // namespace jv
