// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/CurrentPosition.h"

#include <functional>

class QGeoPositionInfoSource;

namespace jv {

// The desktop's current position through QtPositioning (GeoClue on most desktops): the last
// known fix when it is fresh enough to be valid, else one update asked for with the timeout.
// Without a position (no service, refused, none in time) the user is told how to allow it
// (`LocationServiceAlert`) and the answer says so.
class QtCurrentPosition : public CurrentPosition
{
public:
    // How a position source is made; by default QtPositioning's default source. Returning
    // nullptr means no positioning is available.
    using SourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;
    // How the user is told; by default `LocationServiceAlert::show()`.
    using Alert = std::function<void()>;
    explicit QtCurrentPosition(SourceFactory factory = {}, Alert alert = {});

    void request(QObject *context, Answer answer) override;

private:
    SourceFactory m_factory;
    Alert m_alert;
};

} // namespace jv
