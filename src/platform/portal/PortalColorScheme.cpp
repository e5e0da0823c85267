// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/portal/PortalColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace jv {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

} // namespace

PortalColorScheme::PortalColorScheme(QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The notice is taken as a message: a slot with a variant among its parameters is not
    // connected by this Qt (the connect fails without a word), so no change would ever come.
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
                this, SLOT(settingChanged(QDBusMessage)));
    QDBusMessage message = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("Read"));
    message << kAppearanceNamespace << kColorScheme;
    // Asked without waiting: the caller's fallback answers until the portal does.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (!reply.isError())
            setValue(fromVariant(QVariant::fromValue(reply.value())));
        w->deleteLater();
    });
}

uint PortalColorScheme::fromVariant(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok ? scheme : NoPreference;
}

void PortalColorScheme::settingChanged(const QDBusMessage &message)
{
    // (namespace, key, value); anything else is not the portal's notice.
    const QList<QVariant> arguments = message.arguments();
    if (message.signature() != QLatin1String("ssv") || arguments.size() != 3)
        return;
    if (arguments.at(0).toString() == kAppearanceNamespace &&
        arguments.at(1).toString() == kColorScheme)
        setValue(fromVariant(arguments.at(2)));
}

void PortalColorScheme::setValue(uint value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit changed();
}

} // namespace jv
