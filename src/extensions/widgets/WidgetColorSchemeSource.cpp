// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetColorSchemeSource.h"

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

// The portal wraps the value in one or two variants.
uint portalValueFrom(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok ? scheme : 0;
}

} // namespace

WidgetColorSchemeSource::WidgetColorSchemeSource(QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
                this, SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage message = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("Read"));
    message << kAppearanceNamespace << kColorScheme;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (!reply.isError())
            setPortalValue(portalValueFrom(QVariant::fromValue(reply.value())));
        w->deleteLater();
    });
}

WidgetColorScheme WidgetColorSchemeSource::schemeFor(uint portalValue, bool darkPalette)
{
    if (portalValue == 1)
        return WidgetColorScheme::dark;
    if (portalValue == 2)
        return WidgetColorScheme::light;
    return darkPalette ? WidgetColorScheme::dark : WidgetColorScheme::light;
}

WidgetColorScheme WidgetColorSchemeSource::scheme() const
{
    const bool darkPalette = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
                             QGuiApplication::palette().window().color().lightness() < 128;
    return schemeFor(m_portalValue, darkPalette);
}

void WidgetColorSchemeSource::settingChanged(const QString &nameSpace, const QString &key,
                                             const QDBusVariant &value)
{
    if (nameSpace == kAppearanceNamespace && key == kColorScheme)
        setPortalValue(portalValueFrom(QVariant::fromValue(value)));
}

void WidgetColorSchemeSource::setPortalValue(uint value)
{
    if (value == m_portalValue)
        return;
    m_portalValue = value;
    emit changed();
}

} // namespace jv
