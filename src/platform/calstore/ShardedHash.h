// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>

#include <array>
#include <functional>

namespace jv::calstore {

// A hash split into a fixed number of implicitly shared shards, chosen by a hash of the key. A
// copy shares every shard; a change to the copy detaches only the shard the key falls in, so
// updating one key of a published copy costs a shard, not the whole table.
template<typename Key, typename T, int Shards = 128>
class ShardedHash
{
public:
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    // The value of `key`, or null; valid until this hash changes.
    const T *find(const Key &key) const
    {
        const QHash<Key, T> &shard = m_shards[shardOf(key)];
        const auto it = shard.constFind(key);
        return it == shard.cend() ? nullptr : &it.value();
    }
    bool contains(const Key &key) const { return find(key) != nullptr; }
    T value(const Key &key, const T &fallback = T()) const
    {
        const T *found = find(key);
        return found ? *found : fallback;
    }

    // Room for about `count` keys in all.
    void reserve(qsizetype count)
    {
        for (QHash<Key, T> &shard : m_shards)
            shard.reserve(count / Shards + count / (4 * Shards) + 1);
    }

    // The value of `key`, inserted default-constructed when missing.
    T &operator[](const Key &key)
    {
        QHash<Key, T> &shard = m_shards[shardOf(key)];
        const qsizetype before = shard.size();
        T &value = shard[key];
        m_size += shard.size() - before;
        return value;
    }

    void insert(const Key &key, const T &value)
    {
        QHash<Key, T> &shard = m_shards[shardOf(key)];
        const qsizetype before = shard.size();
        shard.insert(key, value);
        m_size += shard.size() - before;
    }
    // Filling the shards side by side: each shard by one thread, through `shard(index)` for
    // the keys whose `shardIndex` it is; then `recount`.
    static constexpr int kShards = Shards;
    static int shardIndex(const Key &key) { return int(shardOf(key)); }
    QHash<Key, T> &shard(int index) { return m_shards[size_t(index)]; }
    void recount()
    {
        m_size = 0;
        for (const QHash<Key, T> &shard : m_shards)
            m_size += shard.size();
    }

    bool remove(const Key &key)
    {
        QHash<Key, T> &shard = m_shards[shardOf(key)];
        if (!std::as_const(shard).contains(key))
            return false; // a miss must not detach a shared shard
        shard.remove(key);
        --m_size;
        return true;
    }

private:
    // A fixed seed: the shard of a key must not depend on the process's hash seed, only spread.
    static size_t shardOf(const Key &key) { return qHash(key, size_t(0x9e3779b9)) % Shards; }

    std::array<QHash<Key, T>, Shards> m_shards;
    qsizetype m_size = 0;
};

} // namespace jv::calstore
