// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NoticeRequest.h"

#include <QList>
#include <QObject>

namespace jv {

// The desktop's notification server as the scheduler uses it. Server ids are the server's own
// numbers of the notices shown; 0 means none.
class NoticeDelivery : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The key of a click on the notice itself.
    static constexpr QLatin1StringView kDefaultAction{"default"};

    // True when a notification server is there to show notices.
    virtual bool isAuthorised() const = 0;
    // Shows the notice with its buttons, in place of the notice `replaces` when not 0. Returns
    // the server id, 0 when the server refused or is absent.
    virtual quint32 show(const NoticeRequest &request, const QList<NoticeButton> &buttons,
                         quint32 replaces) = 0;
    // Takes a shown notice away.
    virtual void close(quint32 serverId) = 0;
    // Takes on a notice shown earlier (by this program before it restarted, or by the
    // notifier), so that its answers count.
    virtual void adopt(quint32 serverId) { Q_UNUSED(serverId) }

signals:
    // The user clicked the notice ("default") or one of its buttons. Only for notices this
    // delivery showed.
    void actionInvoked(quint32 serverId, const QString &actionKey);
    // The notice went away (dismissed, expired or closed by us).
    void closed(quint32 serverId);
};

} // namespace jv
