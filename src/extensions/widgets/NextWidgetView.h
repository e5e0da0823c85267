// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/ListWidgetView.h"
#include "extensions/widgets/WidgetConfig.h"
#include "extensions/widgets/data/NextWidgetTimeline.h"

#include <QDateTime>
#include <QSet>
#include <QSizeF>
#include <QVariantMap>

namespace jv {

// Lays one Next widget entry out for resources/qml/widgets/NextWidget.qml: the list's icon and
// title, the task (a completion toggle, or a link into the application when "hideTaskIcon" is
// on or "widgetAction" is 1) with its priority, notes, date and first open subtask, and the
// bottom bar: the focus period's start and the time since (live), the task's web link, refresh
// and the forward button to the Next page. Decided here, without a display.
class NextWidgetView
{
public:
    enum class Family { small, medium };
    struct Input
    {
        NextWidgetEntry entry;
        Family family = Family::small;
        QSizeF widgetSize{170, 170};
        WidgetColorScheme scheme = WidgetColorScheme::light;
        ListWidgetSettings settings;
        // The moment the focus time counts to: the host's clock at each drawing.
        QDateTime now;
        QSet<QString> completing;
        bool refreshing = false;
    };

    static constexpr qreal kPadding = 12;

    // Toggle mode: the task completes where it stands.
    static bool isToggleMode(const ListWidgetSettings &settings);
    static QVariantMap layout(const Input &input);
    // The input of an entry drawn now in a widget of that family.
    static Input input(WidgetFamily family, const NextWidgetEntry &entry, WidgetColorScheme scheme);
};

} // namespace jv
