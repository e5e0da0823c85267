// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/WidgetConfig.h"
#include "extensions/widgets/data/BoardWidgetTimeline.h"
#include "extensions/widgets/data/JVWidgetDB.h"

#include <functional>

namespace jv {

// The timeline provider of the extra-large board widget: the configured list's board from the
// item selection and its day's timeline from the injected clock.
namespace BoardWidgetProvider {

inline const QString kKind = QStringLiteral("com.lumbrook.jorvane.JVWidget.extralarge");

// The configured intent decoded: the list's identifier (empty when unset), the raw board view
// and mode, the two theme identifiers ("z" when unset).
BoardWidgetConfiguration decode(const WidgetConfig &config);

using Done = std::function<void(Timeline<BoardWidgetEntry>)>;
// `done` on the main thread, once. Without caches after the wait: one empty-state entry and a
// policy a minute on.
void timeline(const WidgetConfig &config, Done done, int waitMs = JVWidgetDB::kCacheWaitMs);

} // namespace BoardWidgetProvider
} // namespace jv
