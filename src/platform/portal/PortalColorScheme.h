// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>

namespace jv {

// The desktop portal's org.freedesktop.appearance "color-scheme": asked without waiting when
// made and followed while it changes. 0 until the portal answers, and where there is none.
class PortalColorScheme : public QObject
{
    Q_OBJECT

public:
    enum : uint { NoPreference = 0, PrefersDark = 1, PrefersLight = 2 };

    explicit PortalColorScheme(QObject *parent = nullptr);

    uint value() const { return m_value; }
    // The portal wraps the value in one or two variants; anything but a number is 0.
    static uint fromVariant(QVariant value);

signals:
    void changed();

private slots:
    void settingChanged(const QDBusMessage &message);

private:
    void setValue(uint value);

    uint m_value = NoPreference;
};

} // namespace jv
