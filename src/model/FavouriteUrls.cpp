// SPDX-License-Identifier: GPL-3.0-or-later

#include "FavouriteUrls.h"

#include "JVUserValues.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace jv::FavouriteUrls {

namespace {

// Every character outside the unreserved set is encoded, "+" too, so that no reader takes
// a value apart or reads a blank into it.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QUrl withQuery(const QString &host, const QList<std::pair<QString, QString>> &items)
{
    QUrl url;
    url.setScheme(QStringLiteral("jorvane3"));
    url.setHost(host);
    QUrlQuery query;
    for (const auto &[key, value] : items)
        query.addQueryItem(key, encoded(value));
    url.setQuery(query);
    return url;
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
