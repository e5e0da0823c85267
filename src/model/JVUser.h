// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SettingsKeys.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace jv {

class Defaults;

// The facade of the settings the application and its extensions share: one defaults object
// on the app-group suite. Every shared setting and stored data set is read and written
// through `JVUser::shared().defaults()`.
//
// Creating the facade registers nothing. The application and the widget programs call
// `registerDefaults()` themselves before they read a setting; the intents, share and app
// intents programs never do, so that there a key nobody stored reads as absent.
class JVUser
{
public:
    // The one instance of the process, created on first use (thread-safe).
    static JVUser &shared();

    // The app-group suite ("K7R2M9Q4XT.group.lumbrook.jorvane3").
    Defaults &defaults() const { return *m_defaults; }

    // Installs the 103 shared defaults in this process's registration domain and
    // synchronizes. Running it again registers the same values again.
    void registerDefaults();

    // The dictionary `registerDefaults()` registers, with the localised texts resolved for
    // the current language. Exposed for the settings sync and for tests.
    static QVariantMap registeredDefaults();

    // Shorthands on `defaults()` for the keys of the shared suite, with the usual user-defaults
    // conversions: a missing key reads as false, 0, an empty string, list or map; `object()`
    // gives an invalid QVariant. Keys built at run time go through `defaults()`.
    QVariant object(SettingsKey key) const;
    bool boolValue(SettingsKey key) const;
    qint64 integer(SettingsKey key) const;
    QString string(SettingsKey key) const;
    QVariantList array(SettingsKey key) const;
    QVariantMap dictionary(SettingsKey key) const;
    void setValue(SettingsKey key, const QVariant &value);
    void remove(SettingsKey key);

    JVUser(const JVUser &) = delete;
    JVUser &operator=(const JVUser &) = delete;

private:
    JVUser();
    Defaults *m_defaults;
};

} // namespace jv
