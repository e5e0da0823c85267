// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/WidgetConfig.h"

#include <QList>
#include <QString>

namespace jv {

// The widgets the host offers, in the gallery's order: the three list widgets, the two
// favourites widgets and the Next widget, then the board. All are drawn without the system's
// content margins and with their controls live.
struct WidgetKindInfo
{
    QString kind;
    QList<WidgetFamily> families;
    QString intentClass;
    QString galleryName; // the string table's key
    QString description; // the string table's key
};

namespace WidgetBundle {

const QList<WidgetKindInfo> &kinds();
const WidgetKindInfo *find(const QString &kind);
// The gallery name and description translated.
QString displayName(const WidgetKindInfo &info);
QString displayDescription(const WidgetKindInfo &info);

} // namespace WidgetBundle
} // namespace jv
