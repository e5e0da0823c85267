// SPDX-License-Identifier: GPL-3.0-or-later

#include "LauncherBadge.h"

#include "AppLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace jv {

// Keeps the last badge text and broadcasts it on the session bus. The text is stored before
// sending, so resend() can repeat it even when no bus was connected at the time.
LauncherBadge &LauncherBadge::shared()
{
    static LauncherBadge badge;
    return badge;
}

void LauncherBadge::setLabel(const QString &text)
{
    m_label = text;
    send(text);
}

void LauncherBadge::resend() const
{
    if (m_label)
        send(*m_label);
}

void LauncherBadge::send(const QString &text) const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Only a whole number is shown: "12" sends count 12 and visible, while the empty text fails to
    // parse and sends 0 and hidden.
    bool isNumber = false;
    const qint64 count = text.toLongLong(&isNumber);
    QDBusMessage signal = QDBusMessage::createSignal(
        kObjectPath, QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    signal << QString(QStringLiteral("application://") + kDesktopId)
           << QVariantMap{{QStringLiteral("count"), isNumber ? count : qint64(0)},
                          {QStringLiteral("count-visible"), isNumber && !text.isEmpty()}};
    if (!bus.send(signal))
        qCDebug(lcApp, "the launcher badge could not be sent");
}

} // namespace jv
