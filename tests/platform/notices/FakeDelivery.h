// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notices/NoticeDelivery.h"

namespace jv::test {

// A notification server in memory: records what it was asked to show.
class FakeDelivery : public NoticeDelivery
{
public:
    struct Shown
    {
        NoticeRequest request;
        QList<NoticeButton> buttons;
        quint32 replaces = 0;
        quint32 id = 0;
    };

    QList<Shown> shown;
    QList<quint32> closedIds;
    bool authorised = true;

    bool isAuthorised() const override { return authorised; }
    quint32 show(const NoticeRequest &request, const QList<NoticeButton> &buttons,
                 quint32 replaces) override
    {
        const quint32 id = replaces != 0 ? replaces : m_next++;
        shown.append({request, buttons, replaces, id});
        return id;
    }
    void close(quint32 serverId) override
    {
        closedIds.append(serverId);
        emit closed(serverId);
    }
    void press(quint32 serverId, const QString &key) { emit actionInvoked(serverId, key); }

private:
    quint32 m_next = 41;
};

} // namespace jv::test
