// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgetintents/WidgetIntentTypes.h"

namespace jv {

class Defaults;

// The option lists of the configuration parameters whose choices come from the shared suite:
// lists, Next entries, calendars and lists for holidays and special days, themes and
// favourites. Each reads the suite afresh; `suite` null stands for a suite that cannot be
// opened. A key of another form than expected counts as absent; nothing ever fails.
namespace WidgetOptionBuilders {

QList<WidgetOption> listOptions(const Defaults *suite);
// Identifier: the entry's position in "jvNext" in decimal; entries lacking a text
// "identifier" or an integer "view" are skipped without changing the later positions.
QList<WidgetOption> nextListOptions(const Defaults *suite);
// Three sections: "None" ("z"), "Calendars" and "Lists" (connected, local, not hidden).
WidgetOptionCollection calendarAndListSections(const Defaults *suite);
QList<WidgetOption> themeOptions(const Defaults *suite);
QList<WidgetOption> favoriteOptions(const Defaults *suite);
// "00" (none) first, then the favourites.
QList<WidgetOption> favoriteMediumOptions(const Defaults *suite);

// The collection a builder of the definition names (these six, or one of its fixed option
// lists); none for an unknown name.
std::optional<WidgetOptionCollection> collection(const QString &builder, const Defaults *suite);

} // namespace WidgetOptionBuilders
} // namespace jv
