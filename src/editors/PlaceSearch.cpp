// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/PlaceSearch.h"

#include "model/JVUser.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace jv {

namespace {

// Turns search text or an address into an HTTP GET and the JSON answer into places, which go out
// by signal. search() and geocode() share the URL building, the request set-up and the parser, but
// each keeps its own running reply, so one does not cancel the other. Both check the stored
// agreement before they build a request, and both report network errors through failed().
constexpr qint64 kAnswerLimit = 2 * 1024 * 1024;

QByteArray userAgent()
{
    const QString version = QCoreApplication::applicationVersion();
    return QStringLiteral("Jorvane/%1 (Linux desktop task manager)")
        .arg(version.isEmpty() ? QStringLiteral("3") : version)
        .toUtf8();
}

} // namespace

SettingsKey PlaceSearch::urlKey()
{
    return SettingsKey::placeSearchURL;
}

SettingsKey PlaceSearch::agreedKey()
{
    return SettingsKey::placeSearchAgreed;
}

QString PlaceSearch::defaultUrl()
{
    return QStringLiteral("https://nominatim.openstreetmap.org/search");
}

PlaceSearch::PlaceSearch(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{}

PlaceSearch::~PlaceSearch()
{
    // Aborting here lets the finished handlers run while this object is still whole.
    cancel();
}

bool PlaceSearch::isAgreed()
{
    return JVUser::shared().boolValue(agreedKey());
}

void PlaceSearch::setAgreed(bool agreed)
{
    JVUser::shared().setValue(agreedKey(), agreed);
}

QUrl PlaceSearch::serviceUrl()
{
    const QVariant stored = JVUser::shared().object(urlKey());
    // A stored value that is not a string, or is empty, counts as unset.
    const QUrl url(stored.typeId() == QMetaType::QString && !stored.toString().isEmpty()
                       ? stored.toString()
                       : defaultUrl());
    return url;
}

QUrl PlaceSearch::searchUrl(const QUrl &service, const QString &query,
                            const std::optional<SearchRegion> &region, int limit)
{
    QUrl url = service;
    // Starts from the service URL's own query, so parameters in the configured address are kept.
    QUrlQuery items(url);
    items.addQueryItem(QStringLiteral("q"), query);
    items.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    items.addQueryItem(QStringLiteral("limit"), QString::number(limit));
    // A region without extent in either direction gives no box, and the search is then not tied to
    // a place.
    if (region && region->latitudeDelta > 0 && region->longitudeDelta > 0) {
        const double left = region->longitude - region->longitudeDelta / 2;
        const double right = region->longitude + region->longitudeDelta / 2;
        const double top = region->latitude + region->latitudeDelta / 2;
        const double bottom = region->latitude - region->latitudeDelta / 2;
        // The order is left, top, right, bottom. A centre at latitude 50, longitude 10 with deltas
        // 2 and 4 gives 8.000000,51.000000,12.000000,49.000000.
        items.addQueryItem(QStringLiteral("viewbox"), QStringLiteral("%1,%2,%3,%4")
                                                          .arg(left, 0, 'f', 6)
                                                          .arg(top, 0, 'f', 6)
                                                          .arg(right, 0, 'f', 6)
                                                          .arg(bottom, 0, 'f', 6));
    }
    url.setQuery(items);
    return url;
}

QList<PlaceResult> PlaceSearch::parseResults(const QByteArray &json)
{
    QList<PlaceResult> result;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Text that is not valid JSON, or an object such as an error message, gives an empty list.
    if (!document.isArray())
        return result;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        bool latOk = false;
        bool lonOk = false;
        // The coordinates are expected as JSON strings; a JSON number becomes an empty string
        // here, fails to convert and drops the entry.
        const double latitude = object.value(QStringLiteral("lat")).toString().toDouble(&latOk);
        const double longitude = object.value(QStringLiteral("lon")).toString().toDouble(&lonOk);
        if (!latOk || !lonOk || latitude < -90 || latitude > 90 || longitude < -180 ||
            longitude > 180)
            continue;
        QStringList lines = object.value(QStringLiteral("display_name"))
                                .toString()
                                .split(QStringLiteral(", "), Qt::SkipEmptyParts);
        // The name falls back to the first part of the display name, and a first part equal to the
        // name is taken out of the address. "Cafe" with "Cafe, Main Street 5, Berlin" leaves the
        // lines "Main Street 5" and "Berlin".
        QString name = object.value(QStringLiteral("name")).toString().trimmed();
        if (name.isEmpty() && !lines.isEmpty())
            name = lines.first();
        if (!lines.isEmpty() && lines.first() == name)
            lines.removeFirst();
        if (name.isEmpty())
            continue;
        result.append({name, lines, latitude, longitude});
    }
    return result;
}

QNetworkReply *PlaceSearch::get(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setRawHeader("Accept", "application/json");
    // Follows redirects, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(15000);
    return m_network->get(request);
}

bool PlaceSearch::search(const QString &query, const std::optional<SearchRegion> &region)
{
    // abort() emits finished at once, so the old reply's handler clears m_search before the new
    // reply is stored. This comes before the checks below, so an empty query also stops the
    // running search.
    if (m_search)
        m_search->abort();
    if (query.isEmpty() || !isAgreed())
        return false;
    QNetworkReply *reply = get(searchUrl(serviceUrl(), query, region, 10));
    m_search = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, query] {
        // The reply is freed on every path, also when it is outdated or failed.
        reply->deleteLater();
        if (reply != m_search)
            return;
        m_search = nullptr;
        if (reply->error() != QNetworkReply::NoError) {
            // A cancelled request ends silently; the other errors reach the user.
            if (reply->error() != QNetworkReply::OperationCanceledError)
                emit failed(tr("The place search failed: %1").arg(reply->errorString()));
            return;
        }
        // Reads at most 2 MiB. A longer answer is cut off, no longer parses as JSON and gives no
        // places.
        emit searchFinished(query, parseResults(reply->read(kAnswerLimit)));
    });
    return true;
}

bool PlaceSearch::geocode(const QString &address)
{
    if (m_geocode)
        m_geocode->abort();
    if (address.isEmpty() || !isAgreed())
        return false;
    // The request needs the address on one line, while the signal returns it as it was passed in,
    // so the receiver can match it to its own text.
    QString oneLine = address;
    oneLine.replace(QLatin1Char('\n'), QStringLiteral(", "));
    QNetworkReply *reply = get(searchUrl(serviceUrl(), oneLine, std::nullopt, 1));
    m_geocode = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        if (reply != m_geocode)
            return;
        m_geocode = nullptr;
        if (reply->error() != QNetworkReply::NoError) {
            if (reply->error() != QNetworkReply::OperationCanceledError)
                emit failed(tr("The address could not be found: %1").arg(reply->errorString()));
            return;
        }
        const QList<PlaceResult> places = parseResults(reply->read(kAnswerLimit));
        // An address without a match still emits, with no place; a network error emits failed()
        // instead.
        emit geocodeFinished(
            address, places.isEmpty() ? std::nullopt : std::optional<PlaceResult>(places.first()));
    });
    return true;
}

void PlaceSearch::cancel()
{
    if (m_search)
        m_search->abort();
    if (m_geocode)
        m_geocode->abort();
}

} // namespace jv
