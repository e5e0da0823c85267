// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/CurrentPosition.h"

#include <functional>

class QGeoPositionInfoSource;

namespace jv {

// The desktop's current position through QtPositioning (GeoClue on most desktops): the last
// known fix when it is fresh enough to be valid, else one update asked for with the timeout.
class QtCurrentPosition : public CurrentPosition
{
public:
    // How a position source is made; by default QtPositioning's default source. Returning
    // nullptr means no positioning is available.
    using SourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;
    explicit QtCurrentPosition(SourceFactory factory = {});

    void request(QObject *context, Answer answer) override;

private:
    SourceFactory m_factory;
};

} // namespace jv
