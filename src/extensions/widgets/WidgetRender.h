// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/ListWidgetView.h"
#include "extensions/widgets/WidgetConfig.h"

#include <QImage>

namespace jv {

// A list widget drawn offscreen, as its window on the desktop shows it.
namespace WidgetRender {

ListWidgetView::Input input(const WidgetConfig &config, const ListWidgetEntry &entry,
                            WidgetColorScheme scheme);
QImage render(const WidgetConfig &config, const ListWidgetEntry &entry, WidgetColorScheme scheme);
// Any widget's laid-out entry drawn by its window's view (the board and Next widgets).
QImage renderLayout(const WidgetConfig &config, const QVariantMap &layout);

} // namespace WidgetRender
} // namespace jv
