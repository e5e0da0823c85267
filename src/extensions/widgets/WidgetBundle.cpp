// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetBundle.h"

#include <QCoreApplication>

namespace jv::WidgetBundle {

// Holds the fixed table of widget kinds and the lookups on it. The table is built on the first
// call and lives until the process ends, which is why find() can hand out pointers into it. Its
// text fields are translation keys rather than finished texts; displayName() and
// displayDescription() translate them at each call, so the table itself does not depend on the
// language in use.
const QList<WidgetKindInfo> &kinds()
{
    static const QString prefix = QStringLiteral("com.lumbrook.jorvane.JVWidget");
    static const QList<WidgetKindInfo> all{
        {prefix,
         {WidgetFamily::small},
         QStringLiteral("ConfigurationMacIntent"),
         QStringLiteral("List"),
         QStringLiteral("Widget Description")},
        {prefix + QStringLiteral(".medium"),
         {WidgetFamily::medium},
         QStringLiteral("ConfigurationMacMediumIntent"),
         QStringLiteral("List"),
         QStringLiteral("Widget Description")},
        {prefix + QStringLiteral(".large"),
         {WidgetFamily::large},
         QStringLiteral("ConfigurationMacLargeIntent"),
         QStringLiteral("List"),
         QStringLiteral("Widget Description")},
        {prefix + QStringLiteral(".favorites"),
         {WidgetFamily::small},
         QStringLiteral("FavoritesMacIntent"),
         QStringLiteral("Favorites"),
         QStringLiteral("Favorites Widget Description")},
        {prefix + QStringLiteral(".favorites.medium"),
         {WidgetFamily::medium},
         QStringLiteral("FavoritesMacMediumIntent"),
         QStringLiteral("Favorites"),
         QStringLiteral("Favorites Widget Description")},
        {prefix + QStringLiteral(".next"),
         {WidgetFamily::small, WidgetFamily::medium},
         QStringLiteral("NextIntent"),
         QStringLiteral("Next Page"),
         QStringLiteral("Next Widget Description")},
        {prefix + QStringLiteral(".extralarge"),
         {WidgetFamily::extraLarge},
         QStringLiteral("ConfigurationBoardIntent"),
         QStringLiteral("Board"),
         QStringLiteral("Board Widget Description")},
    };
    return all;
}

// Compares the whole name, so the plain prefix does not match its ".medium" variant. An unknown
// kind gives null, which callers have to test; the pointer is not theirs to delete.
const WidgetKindInfo *find(const QString &kind)
{
    for (const WidgetKindInfo &info : kinds()) {
        if (info.kind == kind)
            return &info;
    }
    return nullptr;
}

QString displayName(const WidgetKindInfo &info)
{
    // The UTF-8 temporary lives until the call ends, long enough for constData(). Without a
    // translation the key itself comes back.
    return QCoreApplication::translate("WidgetBundle", info.galleryName.toUtf8().constData());
}

QString displayDescription(const WidgetKindInfo &info)
{
    return QCoreApplication::translate("WidgetBundle", info.description.toUtf8().constData());
}

} // namespace jv::WidgetBundle
