#pragma once

#include <QObject>

namespace jv {

// Screen sleep and wake, and changes of the time zone, as the desktop reports them over D-Bus:
// logind's PrepareForSleep (system bus), the screensaver's ActiveChanged (session bus) and
// timedated's change of "Timezone" (system bus). A bus or service that is absent is ignored.
class SessionWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SessionWatcher(QObject *parent = nullptr);

signals:
    void screensSlept();
    void screensWoke();
    void timeZoneChanged();

private slots:
    void prepareForSleep(bool sleeping);
    void screenSaverActiveChanged(bool active);
    void propertiesChanged(const QString &interface, const QVariantMap &changed,
                           const QStringList &invalidated);
};

} // namespace jv
