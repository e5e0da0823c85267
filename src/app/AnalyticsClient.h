// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantMap>

namespace jv {

// The usage-analytics client. Events stay on this computer: each is one JSON line appended to
// "analytics.log" in the caches folder; nothing is sent anywhere. Nothing is recorded before
// `start()`, which the launch calls once it has read the user's opt-out.
class AnalyticsClient
{
public:
    static AnalyticsClient &shared();

    // Starts recording, with collection on or off.
    void start(bool collectionEnabled);
    bool isStarted() const { return m_started; }
    void setCollectionEnabled(bool enabled) { m_collectionEnabled = enabled; }
    bool collectionEnabled() const { return m_collectionEnabled; }

    // Appends the event, when started with collection on.
    void logEvent(const QString &name, const QVariantMap &parameters);

    static QString logFilePath();

private:
    bool m_started = false;
    bool m_collectionEnabled = false;
};

} // namespace jv
