// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>

namespace jv {

// A small key-value cache that any thread may use: lookups that are cheap to redo, emptied
// whenever what they depend on may have changed.
template<typename T>
class LookupCache
{
public:
    std::optional<T> value(const QString &key) const
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_values.constFind(key);
        return it == m_values.cend() ? std::nullopt : std::optional<T>(*it);
    }
    void insert(const QString &key, const T &value)
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(key, value);
    }
    void remove(const QString &key)
    {
        QMutexLocker lock(&m_mutex);
        m_values.remove(key);
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_values.clear();
    }
    int count() const
    {
        QMutexLocker lock(&m_mutex);
        return int(m_values.size());
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, T> m_values;
};

} // namespace jv
