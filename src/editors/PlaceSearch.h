// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/SettingsKeys.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace jv {

// One place a geocoder found.
struct PlaceResult
{
    QString name;
    QStringList addressLines;
    double latitude = 0;
    double longitude = 0;
};

// The region the search looks near (the map's region).
struct SearchRegion
{
    double latitude = 0;
    double longitude = 0;
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

// Place search and address geocoding through a Nominatim-style geocoder (its URL the setting
// "placeSearchURL"). Search text leaves the computer only after the user agreed once
// ("placeSearchAgreed"); without that agreement nothing is sent, a contact's address
// included. Requests carry a real user agent; a new search cancels the one running, and an
// answer to an older request is dropped.
class PlaceSearch : public QObject
{
    Q_OBJECT

public:
    static SettingsKey urlKey();
    static SettingsKey agreedKey();
    static QString defaultUrl();

    explicit PlaceSearch(QObject *parent = nullptr);
    ~PlaceSearch() override;

    static bool isAgreed();
    static void setAgreed(bool agreed);
    // The geocoder's base URL from the settings (the default when unset).
    static QUrl serviceUrl();

    // The request for a query near a region (limit: the most results asked for).
    static QUrl searchUrl(const QUrl &service, const QString &query,
                          const std::optional<SearchRegion> &region, int limit);
    // The places of a geocoder answer (a JSON array); unnamed ones are dropped.
    static QList<PlaceResult> parseResults(const QByteArray &json);

    // Starts a search; false (nothing sent) without the agreement or for empty text.
    bool search(const QString &query, const std::optional<SearchRegion> &region);
    // Finds the coordinate of an address; false (nothing sent) without the agreement.
    bool geocode(const QString &address);
    void cancel();

signals:
    void searchFinished(const QString &query, const QList<PlaceResult> &places);
    void geocodeFinished(const QString &address, const std::optional<PlaceResult> &place);
    void failed(const QString &message);

private:
    QNetworkReply *get(const QUrl &url);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_search;
    QPointer<QNetworkReply> m_geocode;
};

} // namespace jv
