// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

namespace jv {

// Screen sleep and wake, the end of the session, and changes of the time zone, as the desktop
// reports them: logind's PrepareForSleep and PrepareForShutdown (system bus), the session
// manager's request to save data (`QGuiApplication::commitDataRequest`), the screensaver's
// ActiveChanged (session bus) and timedated's change of "Timezone" (system bus). A bus or
// service that is absent is ignored.
class SessionWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SessionWatcher(QObject *parent = nullptr);

signals:
    void screensSlept();
    void screensWoke();
    // The user logs out or the machine shuts down: what is unsaved must be saved now.
    void sessionEnding();
    void timeZoneChanged();

private slots:
    void prepareForSleep(bool sleeping);
    void prepareForShutdown(bool shuttingDown);
    void screenSaverActiveChanged(bool active);
    void propertiesChanged(const QString &interface, const QVariantMap &changed,
                           const QStringList &invalidated);
};

} // namespace jv
