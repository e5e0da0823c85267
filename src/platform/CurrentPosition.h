// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace jv {

// One answer to "where is this computer now": a single position fix, delivered once on the
// main thread, or a failure (no positioning source, permission refused, or no fix within
// `kTimeoutMs`). The desktop implementation asks QtPositioning (GeoClue); tests install a fake.
class CurrentPosition
{
public:
    struct Fix
    {
        bool ok = false;
        double accuracy = 0; // radius in metres around the position
        double latitude = 0;
        double longitude = 0;
        QString failure;      // why there is no position, for the user
        bool alerted = false; // the user was already told (the location-service alert)
    };
    using Answer = std::function<void(const Fix &)>;

    static constexpr int kTimeoutMs = 5000;

    virtual ~CurrentPosition() = default;

    static CurrentPosition &shared();
    // Installs the source for the whole process; nullptr restores the default one, which has
    // no positioning and answers with a failure.
    static void install(std::shared_ptr<CurrentPosition> source);

    // Asks for one fix; `answer` runs exactly once, later, on the main thread, unless `context`
    // is destroyed first.
    virtual void request(QObject *context, Answer answer) = 0;
};

class NoCurrentPosition : public CurrentPosition
{
public:
    void request(QObject *context, Answer answer) override;
};

} // namespace jv
