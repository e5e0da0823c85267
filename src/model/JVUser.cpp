// SPDX-License-Identifier: GPL-3.0-or-later

#include "JVUser.h"

#include "AppConstants.h"
#include "RegisteredDefaults.h"
#include "platform/Defaults.h"

namespace jv {

// Each call turns its SettingsKey into the stored name with settingsKeyName() and passes it on to
// one Defaults object that the constructor looks up; no value is kept here, so every read asks
// that object again.
JVUser &JVUser::shared()
{
    static JVUser instance;
    return instance;
}

// suite() returns a reference, so the pointer is never null and defaults() can dereference it
// without a check. The facade does not own the object and never deletes it.
JVUser::JVUser()
    : m_defaults(&Defaults::suite(AppConstants::appGroup()))
{}

void JVUser::registerDefaults()
{
    m_defaults->registerDefaults(registeredDefaults());
    m_defaults->synchronize();
}

QVariantMap JVUser::registeredDefaults()
{
    return registeredSharedDefaults();
}

QVariant JVUser::object(SettingsKey key) const
{
    return m_defaults->objectForKey(settingsKeyName(key));
}

bool JVUser::boolValue(SettingsKey key) const
{
    return m_defaults->boolForKey(settingsKeyName(key));
}

qint64 JVUser::integer(SettingsKey key) const
{
    return m_defaults->integerForKey(settingsKeyName(key));
}

QString JVUser::string(SettingsKey key) const
{
    return m_defaults->stringForKey(settingsKeyName(key));
}

QVariantList JVUser::array(SettingsKey key) const
{
    return m_defaults->arrayForKey(settingsKeyName(key));
}

QVariantMap JVUser::dictionary(SettingsKey key) const
{
    return m_defaults->dictionaryForKey(settingsKeyName(key));
}

void JVUser::setValue(SettingsKey key, const QVariant &value)
{
    m_defaults->setValue(settingsKeyName(key), value);
}

void JVUser::remove(SettingsKey key)
{
    m_defaults->removeObjectForKey(settingsKeyName(key));
}

} // namespace jv
