// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/WidgetLinks.h"

#include "model/AppLinks.h"
#include "model/ItemLinks.h"

#include <QStringList>

namespace jv::WidgetLinks {

namespace {

// Builds the links a widget opens in the application and collects the outside links of an item.
// The application links differ only in the action and the query values they pass here. The
// collected links go through a scheme check and a duplicate check before they enter the list.
QUrl link(const QString &action, const QList<std::pair<QString, QString>> &values)
{
    return AppLinks::make(action, values);
}

bool allowed(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"));
}

} // namespace

QUrl viewUrl(const QString &listIdentifier, int openView)
{
    // The view number is one higher than `openView`, so 0 is sent as "1"; a task row sends its
    // `listView` unchanged.
    return link(QStringLiteral("view"), {{QStringLiteral("identifier"), listIdentifier},
                                         {QStringLiteral("view"), QString::number(openView + 1)}});
}

QUrl taskRowUrl(const QString &identifier, const QString &listIdentifier, int listView)
{
    return link(QStringLiteral("widget"), {{QStringLiteral("identifier"), identifier},
                                           {QStringLiteral("listIdentifier"), listIdentifier},
                                           {QStringLiteral("view"), QString::number(listView)}});
}

QUrl eventRowUrl(const QString &identifier)
{
    return link(QStringLiteral("widget"), {{QStringLiteral("identifier"), identifier}});
}

QUrl openAddUrl()
{
    return link(QStringLiteral("openadd"), {});
}

QList<QUrl> webLinks(const JVItem &item)
{
    QList<QUrl> urls;
    const auto add = [&urls](const QUrl &url) {
        if (allowed(url) && !urls.contains(url))
            urls.append(url);
    };
    // The item's own URL goes in first and therefore leads the list. Strict parsing makes a
    // malformed string an invalid URL, which `allowed` refuses.
    if (!item.urlString.isEmpty())
        add(QUrl(item.urlString, QUrl::StrictMode));
    // Title and notes are each cut to the scan limit separately, so a long title takes nothing
    // from the notes.
    for (const QString &text : {item.title, item.realNotes}) {
        for (const ItemLink &found : linksInText(text.left(kMaxLinkScanLength), true))
            add(found.url);
    }
    return urls;
}

} // namespace jv::WidgetLinks
