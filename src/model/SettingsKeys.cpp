// SPDX-License-Identifier: GPL-3.0-or-later

#include "SettingsKeys.h"

#include "JVUser.h"
#include "platform/Defaults.h"

#include <QHash>

namespace jv {

namespace {

// Turns the setting lists of the header into one table and answers from it: a key gives its stored
// name, domain and registration, and a name gives back its key. The table is built on first use
// and does not change afterwards; the hashes for lookups by name are made from it, one per domain.
// The notifier builds on these lookups: a defaults object reports a changed name, which is looked
// up in that object's domain and sent on as a typed key, or dropped when no registered setting has
// it.
struct Entry
{
    SettingsKey key;
    QString name;
    SettingsDomain domain;
    bool registered;
};

const QList<Entry> &entries()
{
    // A row's position must equal its enumerator's number, so the four lists stand here in the
    // order in which the enum expands them: v3Sorts is 0, v3Locations is 1. The spelling of the
    // enumerator becomes the stored key, so renaming one cuts it off from values saved under the
    // old name.
    static const QList<Entry> table = {
#define JV_ENTRY(name, domain, registered)                                                         \
    {SettingsKey::name, QStringLiteral(#name), SettingsDomain::domain, registered},
#define JV_SHARED_ENTRY(name) JV_ENTRY(name, Shared, true)
#define JV_DEVICE_ENTRY(name) JV_ENTRY(name, Device, true)
#define JV_SHARED_STORED_ENTRY(name) JV_ENTRY(name, Shared, false)
#define JV_DEVICE_STORED_ENTRY(name) JV_ENTRY(name, Device, false)
        JV_SHARED_SETTINGS(JV_SHARED_ENTRY) JV_DEVICE_SETTINGS(JV_DEVICE_ENTRY)
            JV_SHARED_STORED_SETTINGS(JV_SHARED_STORED_ENTRY)
                JV_DEVICE_STORED_SETTINGS(JV_DEVICE_STORED_ENTRY)
#undef JV_SHARED_ENTRY
#undef JV_DEVICE_ENTRY
#undef JV_SHARED_STORED_ENTRY
#undef JV_DEVICE_STORED_ENTRY
#undef JV_ENTRY
    };
    return table;
}

// The table is in the order of the enumerators.
const Entry &entryOf(SettingsKey key)
{
    return entries().at(qsizetype(key));
}

const QHash<QString, SettingsKey> &keysByName(SettingsDomain domain)
{
    static const auto build = [](SettingsDomain wanted) {
        QHash<QString, SettingsKey> keys;
        for (const Entry &entry : entries()) {
            // Keys stored without a registered value are left out, which is why the notifier stays
            // silent about them.
            if (entry.registered && entry.domain == wanted)
                keys.insert(entry.name, entry.key);
        }
        return keys;
    };
    static const QHash<QString, SettingsKey> shared = build(SettingsDomain::Shared);
    static const QHash<QString, SettingsKey> device = build(SettingsDomain::Device);
    return domain == SettingsDomain::Shared ? shared : device;
}

} // namespace

QString settingsKeyName(SettingsKey key)
{
    return entryOf(key).name;
}

SettingsDomain settingsDomain(SettingsKey key)
{
    return entryOf(key).domain;
}

std::optional<SettingsKey> settingsKeyForName(const QString &name, SettingsDomain domain)
{
    const QHash<QString, SettingsKey> &keys = keysByName(domain);
    const auto it = keys.constFind(name);
    return it == keys.cend() ? std::nullopt : std::optional<SettingsKey>(*it);
}

bool isRegisteredSetting(SettingsKey key)
{
    return entryOf(key).registered;
}

namespace {

QList<SettingsKey> keysWhere(bool registered)
{
    QList<SettingsKey> keys;
    for (const Entry &entry : entries()) {
        if (entry.registered == registered)
            keys.append(entry.key);
    }
    return keys;
}

} // namespace

QList<SettingsKey> allSettingsKeys()
{
    return keysWhere(true);
}

QList<SettingsKey> unregisteredSettingsKeys()
{
    return keysWhere(false);
}

SettingsChangeNotifier::SettingsChangeNotifier(QObject *parent)
    : SettingsChangeNotifier(JVUser::shared().defaults(), Defaults::standard(), parent)
{}

SettingsChangeNotifier::SettingsChangeNotifier(Defaults &shared, Defaults &device, QObject *parent)
    : QObject(parent)
{
    // Each connection carries its own domain, so the name of a device setting reported by the
    // shared suite finds no key and emits nothing.
    const auto relay = [this](SettingsDomain domain) {
        return [this, domain](const QString &name) {
            if (const std::optional<SettingsKey> key = settingsKeyForName(name, domain))
                emit changed(*key);
        };
    };
    connect(&shared, &Defaults::valueChanged, this, relay(SettingsDomain::Shared));
    connect(&device, &Defaults::valueChanged, this, relay(SettingsDomain::Device));
}

} // namespace jv
