// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/WidgetConfig.h"
#include "extensions/widgets/data/JVWidgetDB.h"
#include "extensions/widgets/data/WidgetThemes.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace jv {

// `jorvane-widgets --dump-timeline`, `--dump-links` and `--render` of the board and Next
// widgets: the timeline's entries one a line, the links an entry offers, or the entry shown
// at the run's clock drawn to a PNG.
namespace BoardWidgetCommandLine {

using Out = std::function<void(const QByteArray &)>;
using Finished = std::function<void(int)>;

// Whether the kind is one of these two.
bool handles(const QString &kind);
// What a run dumps or draws: its `mode` ("--dump-timeline", "--dump-links" or "--render"), the
// widget, the colour scheme, the PNG a render writes and how long the item selection waits for
// the caches.
struct DumpRequest
{
    QString mode;
    WidgetConfig config;
    WidgetColorScheme scheme = WidgetColorScheme::light;
    QString outPath;
    int waitMs = JVWidgetDB::kCacheWaitMs;
};
void run(const DumpRequest &request, Out out, Finished finished);

} // namespace BoardWidgetCommandLine
} // namespace jv
