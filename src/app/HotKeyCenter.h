// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HotKeyCombination.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>

namespace jv {

// System-wide key combinations: on X11 each is a key grab on the root window (also with Caps
// Lock and Num Lock on), watched by a native event filter. Elsewhere (Wayland, offscreen) the
// desktop refuses grabs: registering fails and the hot key simply has no effect; a desktop
// shortcut that runs `jorvane jorvane3://openadd` does the same job there.
class HotKeyCenter : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    static HotKeyCenter &shared();
    ~HotKeyCenter() override;

    // Whether this session can grab keys at all.
    static bool isAvailable();
    // Grabs the combination under the identifier (replacing an earlier one of that
    // identifier); false when the desktop refused it.
    bool registerHotKey(const QString &identifier, const HotKeyCombination &combination);
    void unregisterHotKey(const QString &identifier);
    bool isRegistered(const QString &identifier) const { return m_keys.contains(identifier); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void activated(const QString &identifier);

private:
    HotKeyCenter();
    struct Grab
    {
        HotKeyCombination combination;
        QList<quint8> keycodes;
    };
    void ungrab(const Grab &grab);

    QHash<QString, Grab> m_keys;
    bool m_filterInstalled = false;
};

} // namespace jv
