// SPDX-License-Identifier: GPL-3.0-or-later

#include "SystemAppearance.h"

#include "Appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPalette>

namespace jv {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

SystemAppearance *&installed()
{
    static SystemAppearance *appearance = nullptr;
    return appearance;
}

// The portal wraps the value in one or two variants.
uint schemeFromVariant(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok ? scheme : 0;
}

} // namespace

SystemAppearance &SystemAppearance::shared()
{
    if (installed())
        return *installed();
    static PortalAppearance *portal = new PortalAppearance;
    return *portal;
}

void SystemAppearance::install(SystemAppearance *appearance)
{
    installed() = appearance;
}

PortalAppearance::PortalAppearance()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
                this, SLOT(settingChanged(QString, QString, QDBusVariant)));
    readScheme();
}

void PortalAppearance::readScheme()
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("Read"));
    message << kAppearanceNamespace << kColorScheme;
    // Asked without waiting: the palette answers until the portal does.
    auto *watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (!reply.isError())
            setScheme(schemeFromVariant(QVariant::fromValue(reply.value())));
        w->deleteLater();
    });
}

void PortalAppearance::settingChanged(const QString &nameSpace, const QString &key,
                                      const QDBusVariant &value)
{
    if (nameSpace == kAppearanceNamespace && key == kColorScheme)
        setScheme(schemeFromVariant(QVariant::fromValue(value)));
}

void PortalAppearance::setScheme(uint scheme)
{
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    emit changed();
}

bool PortalAppearance::isDark() const
{
    if (m_scheme == 1)
        return true;
    if (m_scheme == 2)
        return false;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    // The desktop's palette, not the one a chosen theme set.
    return Appearance::isDarkPalette(Appearance::systemPalette());
}

} // namespace jv
