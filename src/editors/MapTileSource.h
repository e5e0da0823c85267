// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/SettingsKeys.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace jv {

// Map tiles from an OpenStreetMap-style tile server (the URL template the setting
// "mapTileURL", with {z}, {x} and {y}), kept to the server's usage rules: a real user agent, a
// disk cache that is used before the network, only the tiles on screen, a few requests at a
// time, nothing fetched ahead. An empty template means no network: the map draws its grid.
class MapTileSource : public QObject
{
    Q_OBJECT

public:
    static SettingsKey urlKey();
    static QString defaultTemplate();
    static constexpr int maxRequests = 4;

    explicit MapTileSource(QObject *parent = nullptr);

    // The process's source, made on first use with the settings' template.
    static MapTileSource &shared();

    // The tile when it is here; otherwise asks for it (once) and answers a null image.
    QImage tile(int zoom, int x, int y);
    // The template's address of a tile; empty for an empty or unusable template.
    static QString tileUrl(const QString &urlTemplate, int zoom, int x, int y);

signals:
    void tileArrived();

private:
    struct Key
    {
        int zoom, x, y;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.zoom, k.x, k.y);
        }
    };
    void requestNext();

    QString m_template;
    QNetworkAccessManager *m_network = nullptr;
    QCache<Key, QImage> m_tiles{256};
    QList<Key> m_wanted;
    QHash<Key, bool> m_asked; // true while in flight, false after a failure
    int m_running = 0;
};

} // namespace jv
