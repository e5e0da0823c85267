// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NoticeDelivery.h"

#include <QDBusConnection>
#include <QSet>

class QDBusMessage;

namespace jv {

// Shows notices through the desktop's notification server (org.freedesktop.Notifications on
// the session bus). Answers count only when they come from the bus name that owns the service
// and name a notice this object showed; anyone else on the bus can send the same signals.
class FreedesktopNotices : public NoticeDelivery
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView kService{"org.freedesktop.Notifications"};
    static constexpr QLatin1StringView kPath{"/org/freedesktop/Notifications"};
    static constexpr QLatin1StringView kAppName{"Jorvane"};
    static constexpr QLatin1StringView kDesktopEntry{"jorvane"};
    static constexpr QLatin1StringView kCategory{"x-jorvane.task"};

    explicit FreedesktopNotices(QDBusConnection connection = QDBusConnection::sessionBus(),
                                QObject *parent = nullptr);

    bool isAuthorised() const override;
    quint32 show(const NoticeRequest &request, const QList<NoticeButton> &buttons,
                 quint32 replaces) override;
    void close(quint32 serverId) override;
    void adopt(quint32 serverId) override;

private slots:
    void onActionInvoked(const QDBusMessage &message);
    void onNotificationClosed(const QDBusMessage &message);

private:
    bool fromServer(const QDBusMessage &message) const;
    bool serverReadsMarkup() const;

    QDBusConnection m_connection;
    QSet<quint32> m_issued;
};

} // namespace jv
