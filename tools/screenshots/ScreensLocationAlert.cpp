// SPDX-License-Identifier: GPL-3.0-or-later

// The alert shown when the desktop gives the program no position: "Location Service Disabled"
// with the desktop's location setting, on a plain window.

#include "ScreenSet.h"
#include "platform/position/LocationServiceAlert.h"

#include <QMessageBox>
#include <QWidget>

namespace {

bool renderLocationAlert(screenshots::Shooter &shooter)
{
    QWidget window;
    window.resize(640, 420);
    window.show();
    QMessageBox *box = jv::LocationServiceAlert::make(&window);
    box->setWindowModality(Qt::WindowModal);
    box->open();
    const bool ok = shooter.save(*box, QStringLiteral("location-service-disabled"));
    box->reject();
    return ok;
}

} // namespace

JV_SCREEN_SET(renderLocationAlert);
