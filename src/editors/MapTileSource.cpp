// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/MapTileSource.h"

#include "model/JVUser.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace jv {

// Delivers map tiles as images without waiting: `tile` returns what is in memory, or a null image
// while it queues the download. `requestNext` keeps a limited number of downloads running, and
// each one that ends starts the next. `tileArrived` tells that asking again will now succeed.
// `m_asked` holds true for a tile that is waiting or loading and false for one that failed.
SettingsKey MapTileSource::urlKey()
{
    return SettingsKey::mapTileURL;
}

QString MapTileSource::defaultTemplate()
{
    return QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
}

MapTileSource::MapTileSource(QObject *parent)
    : QObject(parent)
{
    const QVariant stored = JVUser::shared().object(urlKey());
    // A missing value or one that is not a string gives the default. A stored empty string
    // switches tiles off: `m_network` stays null and `tile` requests nothing.
    m_template = stored.typeId() == QMetaType::QString ? stored.toString() : defaultTemplate();
    if (m_template.isEmpty())
        return;
    m_network = new QNetworkAccessManager(this);
    auto *cache = new QNetworkDiskCache(m_network);
    cache->setCacheDirectory(Paths::cacheFolder() + QStringLiteral("/tiles"));
    cache->setMaximumCacheSize(100LL * 1024 * 1024);
    m_network->setCache(cache);
}

MapTileSource &MapTileSource::shared()
{
    // Created at first use with the application as parent, so the application object must exist by
    // then.
    static MapTileSource *source = new MapTileSource(QCoreApplication::instance());
    return *source;
}

QString MapTileSource::tileUrl(const QString &urlTemplate, int zoom, int x, int y)
{
    // A template lacking one of the placeholders would give the same address for different tiles,
    // so it gives none.
    if (!urlTemplate.contains(QStringLiteral("{z}")) ||
        !urlTemplate.contains(QStringLiteral("{x}")) ||
        !urlTemplate.contains(QStringLiteral("{y}")))
        return {};
    QString url = urlTemplate;
    url.replace(QStringLiteral("{z}"), QString::number(zoom));
    url.replace(QStringLiteral("{x}"), QString::number(x));
    url.replace(QStringLiteral("{y}"), QString::number(y));
    const QUrl parsed(url);
    if (!parsed.isValid() ||
        (parsed.scheme() != QStringLiteral("https") && parsed.scheme() != QStringLiteral("http")))
        return {};
    return url;
}

QImage MapTileSource::tile(int zoom, int x, int y)
{
    const Key key{zoom, x, y};
    if (const QImage *image = m_tiles.object(key))
        return *image;
    // `contains` is true for failed tiles as well, so these are not requested again at every
    // repaint.
    if (!m_network || m_asked.contains(key))
        return {};
    m_asked.insert(key, true);
    // New wishes go to the end, where `requestNext` takes them, so the latest are loaded first.
    // Those dropped from the front leave `m_asked` too and can be asked for again.
    m_wanted.append(key);
    // Only what is on screen now: an old wish list is dropped when it grows.
    while (m_wanted.size() > 64)
        m_asked.remove(m_wanted.takeFirst());
    requestNext();
    return {};
}

void MapTileSource::requestNext()
{
    while (m_running < maxRequests && !m_wanted.isEmpty()) {
        const Key key = m_wanted.takeLast();
        const QString url = tileUrl(m_template, key.zoom, key.x, key.y);
        if (url.isEmpty()) {
            m_asked.insert(key, false);
            continue;
        }
        QNetworkRequest request{QUrl(url)};
        const QString version = QCoreApplication::applicationVersion();
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QStringLiteral("Jorvane/%1 (Linux desktop task manager)")
                              .arg(version.isEmpty() ? QStringLiteral("3") : version));
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::PreferCache);
        // A stalled transfer ends as an error and so frees its place among the running requests.
        request.setTransferTimeout(15000);
        QNetworkReply *reply = m_network->get(request);
        ++m_running;
        connect(reply, &QNetworkReply::finished, this, [this, reply, key] {
            reply->deleteLater();
            --m_running;
            QImage image;
            // Reads at most 1 MiB. Data that does not decode leaves the image null, which counts
            // as a failure below.
            if (reply->error() == QNetworkReply::NoError)
                image.loadFromData(reply->read(1024 * 1024));
            if (image.isNull() || image.width() > 1024 || image.height() > 1024) {
                m_asked.insert(key, false);
            } else {
                // From now on `m_tiles` answers for this key. Should the image leave it, the tile
                // can be requested anew.
                m_asked.remove(key);
                m_tiles.insert(key, new QImage(image));
                emit tileArrived();
            }
            requestNext();
        });
    }
}

} // namespace jv
