// SPDX-License-Identifier: GPL-3.0-or-later

#include "JVUser.h"

#include "AppConstants.h"
#include "RegisteredDefaults.h"
#include "platform/Defaults.h"

namespace jv {

JVUser &JVUser::shared()
{
    static JVUser instance;
    return instance;
}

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

QVariant JVUser::object(const QString &key) const
{
    return m_defaults->objectForKey(key);
}

bool JVUser::boolValue(const QString &key) const
{
    return m_defaults->boolForKey(key);
}

qint64 JVUser::integer(const QString &key) const
{
    return m_defaults->integerForKey(key);
}

QString JVUser::string(const QString &key) const
{
    return m_defaults->stringForKey(key);
}

QVariantList JVUser::array(const QString &key) const
{
    return m_defaults->arrayForKey(key);
}

QVariantMap JVUser::dictionary(const QString &key) const
{
    return m_defaults->dictionaryForKey(key);
}

void JVUser::setValue(const QString &key, const QVariant &value)
{
    m_defaults->setValue(key, value);
}

void JVUser::remove(const QString &key)
{
    m_defaults->removeObjectForKey(key);
}

} // namespace jv
