// SPDX-License-Identifier: GPL-3.0-or-later

#include "AnalyticsClient.h"

#include "AppLog.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace jv {

// Appends usage events to a local log through one shared object. Events are dropped silently until
// start() has run and while collection is off; the file is opened anew for each event, so no
// handle stays open between calls.
AnalyticsClient &AnalyticsClient::shared()
{
    static AnalyticsClient client;
    return client;
}

void AnalyticsClient::start(bool collectionEnabled)
{
    m_started = true;
    m_collectionEnabled = collectionEnabled;
}

QString AnalyticsClient::logFilePath()
{
    return Paths::cacheFolder() + QStringLiteral("/analytics.log");
}

void AnalyticsClient::logEvent(const QString &name, const QVariantMap &parameters)
{
    if (!m_started || !m_collectionEnabled)
        return;
    if (!Paths::ensureFolder(Paths::cacheFolder()))
        return;
    QJsonObject line;
    line.insert(QStringLiteral("event"), name);
    line.insert(QStringLiteral("date"), Clock::currentDateTime().toUTC().toString(Qt::ISODate));
    line.insert(QStringLiteral("parameters"), QJsonObject::fromVariantMap(parameters));
    QFile file(logFilePath());
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly)) {
        qCWarning(lcApp, "cannot write the usage log %s", qPrintable(file.fileName()));
        return;
    }
    // Set after opening, since the open may just have created the file; only the owner may read or
    // write it.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // Compact JSON contains no line breaks, so the newline reliably separates events.
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace jv
