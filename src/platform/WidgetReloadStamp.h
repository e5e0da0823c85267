// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace jv {

// The widgets' reload request: a small file in the container folder that the widget host
// watches. Every request replaces it whole with a higher serial number and the widget kinds to
// reload (none named: every kind), so two requests in a row are always two changes.
namespace WidgetReloadStamp {

// The app-group folder + "/data/widgets-reload.json".
QString path();
// Writes {"serial": <previous + 1>, "kinds": [...]} atomically; false when it could not.
bool request(const QStringList &kinds);

} // namespace WidgetReloadStamp
} // namespace jv
