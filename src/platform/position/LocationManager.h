// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QGeoPositionInfoSource;

namespace jv {

// The program's one continuous position source (QtPositioning, GeoClue on most desktops), made
// on demand for the region monitor of location alarms, and the check whether positions may be
// used. When the desktop refuses them (or offers none) the user is told once per source how to
// allow them (`LocationServiceAlert`). Main thread.
class LocationManager : public QObject
{
    Q_OBJECT

public:
    enum class Availability {
        Available, // positions arrive, or may
        Refused,   // no position service, or the desktop refused this program
    };

    // How a position source is made; nullptr: the desktop has none.
    using SourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;
    // How the user is told; by default `LocationServiceAlert::show()`.
    using Alert = std::function<void()>;

    explicit LocationManager(SourceFactory factory = {}, Alert alert = {},
                             QObject *parent = nullptr);
    ~LocationManager() override;

    // The source, made and started when there is none; nullptr when the desktop has none (the
    // user was told).
    QGeoPositionInfoSource *prepareManager();
    // Stops the updates (the source is kept for the next start).
    void stopUpdating();
    Availability checkAvailability() const;
    // Tells the user that positions may not be used.
    void alertDisabled() const;

signals:
    // The desktop refused positions to the running source.
    void refused();

private:
    SourceFactory m_factory;
    Alert m_alert;
    QPointer<QGeoPositionInfoSource> m_source;
    bool m_refused = false;
    bool m_told = false;
};

} // namespace jv
