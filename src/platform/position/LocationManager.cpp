// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/position/LocationManager.h"

#include "platform/position/LocationServiceAlert.h"

#include <QGeoPositionInfoSource>

#include <utility>

namespace jv {

LocationManager::LocationManager(SourceFactory factory, Alert alert, QObject *parent)
    : QObject(parent)
    , m_factory(std::move(factory))
    , m_alert(std::move(alert))
{
    if (!m_factory)
        m_factory = [](QObject *owner) {
            return QGeoPositionInfoSource::createDefaultSource(owner);
        };
    if (!m_alert)
        m_alert = [] { LocationServiceAlert::show(); };
}

LocationManager::~LocationManager() = default;

QGeoPositionInfoSource *LocationManager::prepareManager()
{
    if (!m_source) {
        m_refused = false;
        m_told = false;
        m_source = m_factory(this);
        if (!m_source) {
            m_refused = true;
            m_told = true;
            alertDisabled();
            return nullptr;
        }
        // A region of 100 m needs the best fix the service has: a source asked for no method
        // in particular (GeoClue's accuracy level "none") gives city-wide positions or none.
        m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
        connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
                [this](QGeoPositionInfoSource::Error error) {
                    // Refused, or no service to ask (no system bus, no position daemon): the
                    // alarms cannot work either way, and the user is told so.
                    if (error != QGeoPositionInfoSource::AccessError &&
                        error != QGeoPositionInfoSource::UnknownSourceError)
                        return;
                    m_refused = true;
                    emit refused();
                    // Once per source: a refusal repeated by every restart tells nothing new.
                    if (!std::exchange(m_told, true))
                        alertDisabled();
                });
    }
    m_source->startUpdates();
    return m_source;
}

void LocationManager::stopUpdating()
{
    if (m_source)
        m_source->stopUpdates();
}

LocationManager::Availability LocationManager::checkAvailability() const
{
    return m_refused ? Availability::Refused : Availability::Available;
}

void LocationManager::alertDisabled() const
{
    if (m_alert)
        m_alert();
}

} // namespace jv
