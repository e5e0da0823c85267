// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The request to the widget host to reload its widgets' timelines: a small JSON file in the
// container folder "data", {"serial": N, "kinds": [...]}, replaced atomically with a serial
// one higher than the last. The host watches the file; an empty kind list means every widget.
namespace WidgetReloadStamp {

// The group folder's "data/widgets-reload.json".
QString path();
// Writes the next stamp; false when the folder cannot be made or the file not written.
bool request(const QStringList &kinds);

} // namespace WidgetReloadStamp
