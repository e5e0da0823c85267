// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/WidgetConfig.h"
#include "extensions/widgets/data/JVWidgetDB.h"
#include "extensions/widgets/data/WidgetThemes.h"

#include <QDateTime>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace jv {

// One timeline entry of a list widget, as its view reads it: the items and the colours and
// texts of the theme in force. With no items yet (the caches are not there) the empty state,
// asked again after `reloadAfterSeconds`.
struct WidgetEntry
{
    QDateTime date;
    std::optional<WidgetListItems> items;
    WidgetTheme theme;
    WidgetColorScheme scheme = WidgetColorScheme::light;
    int reloadAfterSeconds = 0;

    QVariantMap toVariant() const;
};

namespace WidgetEntries {

// The list widget's configuration decoded: list, view, holiday and special ("z" as none).
struct ListRequest
{
    QString list;
    int view = 1;
    QString holiday;
    QString special;
    QString themeId = QStringLiteral("z");
    QString themeDarkId = QStringLiteral("z");
};
ListRequest listRequest(const WidgetConfig &config);

// Builds the entry of a configured list widget; `done` on the main thread.
void build(const WidgetConfig &config, WidgetColorScheme scheme,
           std::function<void(WidgetEntry)> done, int waitMs = JVWidgetDB::kCacheWaitMs);

} // namespace WidgetEntries
} // namespace jv
