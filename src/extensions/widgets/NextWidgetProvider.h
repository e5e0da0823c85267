// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/WidgetConfig.h"
#include "extensions/widgets/data/JVWidgetDB.h"
#include "extensions/widgets/data/NextWidgetTimeline.h"

#include <functional>

namespace jv {

// The timeline provider of the Next widget: the running focus period's list ("data/
// _active.json"), else the configured "jvNext" entry; its first open task from the item
// selection and the day's timeline from the injected clock.
namespace NextWidgetProvider {

inline const QString kKind = QStringLiteral("com.lumbrook.jorvane.JVWidget.next");

// The list and view the widget follows now, read from the focus file and the settings.
NextWidgetSource source(const WidgetConfig &config);

using Done = std::function<void(Timeline<NextWidgetEntry>)>;
// `done` on the main thread, once. Without caches after the wait: one empty-state entry and a
// policy a minute on.
void timeline(const WidgetConfig &config, Done done, int waitMs = JVWidgetDB::kCacheWaitMs);

} // namespace NextWidgetProvider
} // namespace jv
