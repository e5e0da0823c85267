// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/ListWidgetView.h"
#include "extensions/widgets/data/BoardWidgetTimeline.h"

#include <QSet>
#include <QSizeF>
#include <QVariantMap>

namespace jv {

// Lays one board widget entry out for resources/qml/widgets/BoardWidget.qml: three columns,
// each with its header (title, subtitle, count) and the rows that fit its height, drawn as
// the list widgets draw theirs, over the footer (today's date except on the board by date, the
// list's title, refresh and "+"). Decided here, without a display.
class BoardWidgetView
{
public:
    struct Input
    {
        BoardWidgetEntry entry;
        QSizeF widgetSize{800, 380};
        WidgetColorScheme scheme = WidgetColorScheme::light;
        ListWidgetSettings settings;
        WidgetItemTexts::RowMetrics metrics;
        QSet<QString> completing;
        bool refreshing = false;
    };

    static constexpr qreal kPadding = 12;

    // The measures of one column for a widget size.
    struct Geometry
    {
        qreal columnHeight = 0; // H - 24 - 2p - 6
        qreal rowWidth = 0;     // W / 3 - p - 20
        qreal rowsHeight = 0;   // the column's height less its header
        qreal columnWidth = 0;  // a third of the padded width, less the two gaps of 1
    };
    static Geometry geometry(const QSizeF &widgetSize);

    static QVariantMap layout(const Input &input);
    // The input of an entry drawn now: the shared settings and the system font's measures.
    static Input input(const BoardWidgetEntry &entry, WidgetColorScheme scheme);
};

} // namespace jv
