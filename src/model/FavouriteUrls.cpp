// SPDX-License-Identifier: GPL-3.0-or-later

#include "FavouriteUrls.h"

#include "AppLinks.h"
#include "JVUserValues.h"

#include <QRegularExpression>

namespace jv::FavouriteUrls {

namespace {

QUrl withQuery(const QString &host, const QList<std::pair<QString, QString>> &items)
{
    return AppLinks::make(host, items);
}

} // namespace

QUrl url(const QVariantMap &favourite)
{
    const std::optional<qint64> type =
        SettingsValue::integer(favourite.value(QStringLiteral("type")));
    static const char *const pages[] = {"opengoals", "openreports",  "opentoday",
                                        "opennext",  "openaddevent", "opensearch"};
    if (type && *type >= 2 && *type <= 7) {
        QUrl page;
        page.setScheme(QStringLiteral("jorvane3"));
        page.setHost(QString::fromLatin1(pages[*type - 2]));
        return page;
    }
    if (type && *type == 1) {
        QList<std::pair<QString, QString>> items;
        const QVariantMap preset = favourite.value(QStringLiteral("inputParameters")).toMap();
        for (auto it = preset.begin(); it != preset.end(); ++it) {
            if (SettingsValue::isText(it.value()))
                items.append({it.key(), it.value().toString()});
        }
        return withQuery(QStringLiteral("openadd"), items);
    }
    QList<std::pair<QString, QString>> items;
    const QVariant identifier = favourite.value(QStringLiteral("identifier"));
    items.append({QStringLiteral("identifier"),
                  SettingsValue::isText(identifier) ? identifier.toString() : QString()});
    if (const std::optional<qint64> view =
            SettingsValue::integer(favourite.value(QStringLiteral("view"))))
        items.append({QStringLiteral("view"), QString::number(*view + 1)});
    return withQuery(QStringLiteral("view"), items);
}

QColor color(const QVariantMap &favourite)
{
    const QVariant hash = favourite.value(QStringLiteral("colorHash"));
    if (!favourite.contains(QStringLiteral("colorHash")) || !SettingsValue::isText(hash))
        return QColor(255, 149, 0);
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!sixDigits.match(hash.toString()).hasMatch())
        return QColor(142, 142, 147);
    return QColor(QLatin1Char('#') + hash.toString());
}

} // namespace jv::FavouriteUrls
