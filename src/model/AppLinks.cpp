// SPDX-License-Identifier: GPL-3.0-or-later

#include "AppLinks.h"

#include <QStringList>

namespace jv::AppLinks {

// Builds the application's own links, with the action as the host. Values are percent-encoded
// before the pairs are joined, so the separators stay distinct from the data: "a&b" becomes
// "a%26b". Keys go in unencoded.
QUrl make(const QString &action, const QList<std::pair<QString, QString>> &values)
{
    QUrl url;
    url.setScheme(QStringLiteral("jorvane3"));
    url.setHost(action);
    if (!values.isEmpty()) {
        QStringList pairs;
        for (const auto &[key, value] : values)
            pairs.append(key + QLatin1Char('=') +
                         QString::fromLatin1(QUrl::toPercentEncoding(value)));
        url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    return url;
}

} // namespace jv::AppLinks
