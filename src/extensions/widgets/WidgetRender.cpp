// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetRender.h"

#include "extensions/widgets/ListWidgetProvider.h"
#include "extensions/widgets/WidgetWindow.h"

#include <QCoreApplication>

namespace jv::WidgetRender {

// Turns a widget's configuration and entry into a picture: the entry becomes a view input, the
// input a layout, and a temporary WidgetWindow draws the layout with its QML view. The order
// matters: the window gets its layout, is shown, runs a few rounds of events, and then is grabbed.
// A caller that has a layout already joins at the window step.
ListWidgetView::Input input(const WidgetConfig &config, const ListWidgetEntry &entry,
                            WidgetColorScheme scheme)
{
    ListWidgetView::Input in;
    in.entry = entry;
    // The view lays out what the entry shows at its time.
    in.entry.itemsArray = ListWidgetTimeline::shownItems(entry);
    // The items above are already those of the entry's time, so the copy drops the mark.
    in.entry.eventsEndedBy.reset();
    in.size = ListWidgetProvider::sizeForKind(config.kind).value_or(ListWidgetSize::small);
    in.widgetSize = QSizeF(WidgetConfigs::familySize(config.family));
    in.scheme = scheme;
    in.settings = ListWidgetSettings::current();
    in.metrics = WidgetItemTexts::RowMetrics::system();
    return in;
}

QImage render(const WidgetConfig &config, const ListWidgetEntry &entry, WidgetColorScheme scheme)
{
    WidgetWindow window(config);
    window.showLayout(ListWidgetView::layout(input(config, entry, scheme)));
    window.show();
    // Images come from the provider on the first frames.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return window.render();
}

QImage renderLayout(const WidgetConfig &config, const QVariantMap &layout)
{
    WidgetWindow window(config);
    window.showLayout(layout);
    window.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return window.render();
}

} // namespace jv::WidgetRender
