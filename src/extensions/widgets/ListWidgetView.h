// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/data/WidgetItemTexts.h"
#include "extensions/widgets/data/WidgetRowFitting.h"
#include "extensions/widgets/data/WidgetThemes.h"
#include "extensions/widgets/data/WidgetTimeline.h"

#include <QSet>
#include <QSizeF>
#include <QVariantMap>

namespace jv {

// The shared settings the list widgets' rows and calendars read, taken once per drawing.
struct ListWidgetSettings
{
    bool hideTaskIcon = false;
    int taskIcon = 1;
    bool eventIcon2 = false; // "v3JV2EventIcon"
    bool next5Weeks = false;
    int firstWeekday = 1; // "v3StartWeek", 0 read as 1
    int widgetAction = 0;
    bool highlightOverdueTitle = false;
    static ListWidgetSettings current();
};

// Lays one list widget entry out for its QML view: which layout, which rows fit in which
// column with what texts, colours, markers and links, the day header, the month grid with its
// heat map and the footer. Everything the view draws is decided here, without a display.
class ListWidgetView
{
public:
    struct Input
    {
        ListWidgetEntry entry;
        ListWidgetSize size = ListWidgetSize::small;
        QSizeF widgetSize;
        WidgetColorScheme scheme = WidgetColorScheme::light;
        ListWidgetSettings settings;
        WidgetItemTexts::RowMetrics metrics;
        // Tasks whose completion runs now: their check shows "on".
        QSet<QString> completing;
        bool refreshing = false;
    };

    static constexpr qreal kPadding = 12;

    // The view's model (see resources/qml/widgets/ListWidget.qml for the keys).
    static QVariantMap layout(const Input &input);
    // The rows of fitted items drawn as a large one-column list widget draws them, for the
    // columns of another widget (the board).
    static QVariantList rows(const Input &input, const WidgetRowFit &fit);
};

} // namespace jv
