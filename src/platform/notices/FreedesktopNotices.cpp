// SPDX-License-Identifier: GPL-3.0-or-later

#include "FreedesktopNotices.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QLoggingCategory>

namespace jv {

namespace {

// Sends notices to the notification server over D-Bus and turns its signals back into
// actionInvoked and closed. show makes a blocking call and records the id it gets in m_issued;
// adopt adds ids obtained elsewhere. That set decides which notices close may touch and which
// signals are listened to, and the signal handlers also check the sender. An id leaves the set
// when the server reports the notice closed.
Q_LOGGING_CATEGORY(lcDesktopNotices, "jorvane.notices.dbus")

constexpr QLatin1StringView kInterface{"org.freedesktop.Notifications"};
// Applies to one call. show makes two in a row, so its caller can be held up for about 10 seconds.
constexpr int kCallTimeoutMs = 5000;

} // namespace

FreedesktopNotices::FreedesktopNotices(QDBusConnection connection, QObject *parent)
    : NoticeDelivery(parent)
    , m_connection(std::move(connection))
{
    // The empty service name accepts the signal from any sender. The slots take the whole message
    // so that fromServer can look at who sent it.
    m_connection.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                         SLOT(onActionInvoked(QDBusMessage)));
    m_connection.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                         SLOT(onNotificationClosed(QDBusMessage)));
}

bool FreedesktopNotices::isAuthorised() const
{
    const QDBusConnectionInterface *bus = m_connection.interface();
    return bus && bus->isServiceRegistered(kService).value();
}

bool FreedesktopNotices::serverReadsMarkup() const
{
    // Asked again for each notice, as the server can be replaced while we run. A failed call
    // counts as no markup, and the body then goes out unescaped.
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                             QStringLiteral("GetCapabilities"));
    const QDBusReply<QStringList> reply = m_connection.call(call, QDBus::Block, kCallTimeoutMs);
    return reply.isValid() && reply.value().contains(QStringLiteral("body-markup"));
}

quint32 FreedesktopNotices::show(const NoticeRequest &request, const QList<NoticeButton> &buttons,
                                 quint32 replaces)
{
    // A flat list of key and title pairs, starting with the default action, which has an empty
    // title. A button "done" titled "Done" adds those two strings in that order.
    QStringList actions{QString(kDefaultAction), QString()};
    for (const NoticeButton &button : buttons)
        actions << button.identifier << button.title;
    QString body = request.body;
    // The protocol has no subtitle, so it becomes the first line of the body. Joining comes before
    // escaping, so that both parts are escaped.
    if (!request.subtitle.isEmpty())
        body = body.isEmpty() ? request.subtitle : request.subtitle + u'\n' + body;
    // The summary is plain text on every server; only the body may be read as markup, and
    // then only where the server says so.
    QString summary = request.title;
    if (serverReadsMarkup())
        body = escapeNoticeMarkup(body);
    if (summary.isEmpty())
        summary = QString(kAppName);
    // The urgency must travel as a byte, hence uchar: 2 is critical, 1 is normal.
    QVariantMap hints{
        {QStringLiteral("desktop-entry"), QString(kDesktopEntry)},
        {QStringLiteral("category"), QString(kCategory)},
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(request.timeSensitive ? 2 : 1))}};
    // The application plays the notice's own sound.
    if (!request.sound.isEmpty())
        hints.insert(QStringLiteral("suppress-sound"), true);
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The order and the integer types are fixed by the Notify signature. A `replaces` of 0 asks
    // for a new notice, and -1 leaves the expiry time to the server.
    call << QString(kAppName) << replaces << QString(kDesktopEntry) << summary << body << actions
         << hints << qint32(-1);
    const QDBusReply<quint32> reply = m_connection.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid()) {
        qCWarning(lcDesktopNotices) << "notification refused:" << reply.error().message();
        // The server never gives out id 0, so it can mean "not shown".
        return 0;
    }
    m_issued.insert(reply.value());
    return reply.value();
}

void FreedesktopNotices::close(quint32 serverId)
{
    if (!m_issued.contains(serverId))
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("CloseNotification"));
    // The id stays in m_issued until the server confirms, otherwise its closing signal would be
    // ignored.
    call << serverId;
    m_connection.call(call, QDBus::NoBlock);
}

void FreedesktopNotices::adopt(quint32 serverId)
{
    if (serverId != 0)
        m_issued.insert(serverId);
}

bool FreedesktopNotices::fromServer(const QDBusMessage &message) const
{
    const QDBusConnectionInterface *bus = m_connection.interface();
    if (!bus)
        return false;
    // A message carries its sender's unique name, such as ":1.42", so it is compared with the
    // owner of the service name and not with that name. This asks the bus, which is why callers
    // look in m_issued first.
    const QDBusReply<QString> owner = bus->serviceOwner(kService);
    return owner.isValid() && !owner.value().isEmpty() && message.service() == owner.value();
}

void FreedesktopNotices::onActionInvoked(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    if (args.size() < 2)
        return;
    const quint32 id = args.at(0).toUInt();
    if (!m_issued.contains(id) || !fromServer(message))
        return;
    emit actionInvoked(id, args.at(1).toString());
}

void FreedesktopNotices::onNotificationClosed(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    if (args.isEmpty())
        return;
    const quint32 id = args.at(0).toUInt();
    if (!m_issued.contains(id) || !fromServer(message))
        return;
    // Forgotten before the signal goes out, so a repeated closing signal for this id is not passed
    // on.
    m_issued.remove(id);
    emit closed(id);
}

} // namespace jv
