// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/WidgetConfig.h"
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
void run(const QString &mode, const WidgetConfig &config, WidgetColorScheme scheme,
         const QString &outPath, Out out, Finished finished, int waitMs);

} // namespace BoardWidgetCommandLine
} // namespace jv
