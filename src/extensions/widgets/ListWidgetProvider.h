// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/WidgetConfig.h"
#include "extensions/widgets/data/JVWidgetDB.h"
#include "extensions/widgets/data/WidgetTimeline.h"

#include <functional>

namespace jv {

// The timeline provider of the small, medium and large list widgets: it decodes the widget's
// configured intent, asks the item selection for the list's items and builds the day's
// timeline from the injected clock.
namespace ListWidgetProvider {

std::optional<ListWidgetSize> sizeForKind(const QString &kind);
// The configured intent decoded; unset options and unknown letters take their fallbacks. A
// small widget with the day header asks for no holiday or special items.
ListWidgetConfiguration decode(const WidgetConfig &config);

using Done = std::function<void(Timeline<ListWidgetEntry>)>;
// `done` on the main thread, once. Without caches after the wait: one empty-state entry and a
// policy a minute on.
void timeline(const WidgetConfig &config, Done done, int waitMs = JVWidgetDB::kCacheWaitMs);

} // namespace ListWidgetProvider
} // namespace jv
