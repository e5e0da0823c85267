// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

#include <algorithm>
#include <utility>

namespace jv::calstore {

// An ordered map kept as a list of implicitly shared, sorted chunks of bounded size. A copy
// shares every chunk; a change to the copy detaches the list of chunks (one handle each) and
// the one chunk the key falls in, so updating one key of a published copy of a large map costs
// a chunk, not the whole map. Iteration is in key order.
template<typename Key, typename T>
class ChunkedMap
{
    using Entry = std::pair<Key, T>;
    using Chunk = QList<Entry>;
    // Chunks split in two above this size and are dropped when empty.
    static constexpr qsizetype kMaxChunk = 256;

public:
    class const_iterator
    {
    public:
        const Key &key() const { return entry().first; }
        const T &value() const { return entry().second; }
        const T &operator*() const { return value(); }
        const_iterator &operator++()
        {
            if (++m_index == (*m_chunks)[m_chunk].size()) {
                ++m_chunk;
                m_index = 0;
            }
            return *this;
        }
        bool operator==(const const_iterator &other) const
        {
            return m_chunk == other.m_chunk && m_index == other.m_index;
        }
        bool operator!=(const const_iterator &other) const { return !(*this == other); }

    private:
        friend class ChunkedMap;
        const_iterator(const QList<Chunk> *chunks, qsizetype chunk, qsizetype index)
            : m_chunks(chunks)
            , m_chunk(chunk)
            , m_index(index)
        {}
        const Entry &entry() const { return (*m_chunks)[m_chunk][m_index]; }

        const QList<Chunk> *m_chunks;
        qsizetype m_chunk;
        qsizetype m_index;
    };

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    const_iterator cbegin() const { return const_iterator(&m_chunks, 0, 0); }
    const_iterator cend() const { return const_iterator(&m_chunks, m_chunks.size(), 0); }
    const_iterator begin() const { return cbegin(); }
    const_iterator end() const { return cend(); }

    // The value of `key`, or null; valid until this map changes.
    const T *find(const Key &key) const
    {
        const qsizetype c = chunkFor(key);
        if (c < 0)
            return nullptr;
        const Chunk &chunk = m_chunks.at(c);
        const auto at = lowerBound(chunk, key);
        return at != chunk.cend() && at->first == key ? &at->second : nullptr;
    }
    bool contains(const Key &key) const { return find(key) != nullptr; }
    T value(const Key &key, const T &fallback = T()) const
    {
        const T *found = find(key);
        return found ? *found : fallback;
    }

    QList<Key> keys() const
    {
        QList<Key> keys;
        keys.reserve(m_size);
        for (const Chunk &chunk : m_chunks) {
            for (const Entry &entry : chunk)
                keys.append(entry.first);
        }
        return keys;
    }

    // A map of `entries`, which are sorted by key without repeats: filled in one pass, in
    // chunks with room to grow.
    static ChunkedMap fromSorted(QList<Entry> entries)
    {
        ChunkedMap map;
        map.m_size = entries.size();
        constexpr qsizetype kFill = kMaxChunk / 2;
        if (entries.size() <= kMaxChunk) {
            if (!entries.isEmpty())
                map.m_chunks.append(std::move(entries));
            return map;
        }
        map.m_chunks.reserve((entries.size() + kFill - 1) / kFill);
        for (qsizetype at = 0; at < entries.size(); at += kFill) {
            const qsizetype end = std::min(entries.size(), at + kFill);
            Chunk chunk;
            chunk.reserve(end - at);
            for (qsizetype i = at; i < end; ++i)
                chunk.append(std::move(entries[i]));
            map.m_chunks.append(std::move(chunk));
        }
        return map;
    }

    void insert(const Key &key, const T &value)
    {
        if (m_chunks.isEmpty()) {
            m_chunks.append(Chunk{Entry{key, value}});
            m_size = 1;
            return;
        }
        const qsizetype c = chunkFor(key);
        Chunk &chunk = m_chunks[c];
        const qsizetype at = lowerBound(std::as_const(chunk), key) - chunk.cbegin();
        if (at < chunk.size() && std::as_const(chunk)[at].first == key) {
            chunk[at].second = value;
            return;
        }
        chunk.insert(at, Entry{key, value});
        ++m_size;
        if (chunk.size() > kMaxChunk) {
            Chunk upper(chunk.cbegin() + chunk.size() / 2, chunk.cend());
            chunk.resize(chunk.size() / 2);
            m_chunks.insert(c + 1, std::move(upper));
        }
    }

    bool remove(const Key &key)
    {
        const qsizetype c = chunkFor(key);
        if (c < 0)
            return false;
        const Chunk &found = m_chunks.at(c);
        const qsizetype at = lowerBound(found, key) - found.cbegin();
        if (at == found.size() || found[at].first != key)
            return false; // a miss must not detach a shared chunk
        Chunk &chunk = m_chunks[c];
        chunk.removeAt(at);
        --m_size;
        if (chunk.isEmpty())
            m_chunks.removeAt(c);
        return true;
    }

private:
    static typename Chunk::const_iterator lowerBound(const Chunk &chunk, const Key &key)
    {
        return std::lower_bound(chunk.cbegin(), chunk.cend(), key,
                                [](const Entry &entry, const Key &k) { return entry.first < k; });
    }

    // The chunk that holds `key` or would take it: the first whose last key is not below it,
    // else the last; -1 when there is none.
    qsizetype chunkFor(const Key &key) const
    {
        if (m_chunks.isEmpty())
            return -1;
        const auto it = std::lower_bound(
            m_chunks.cbegin(), m_chunks.cend(), key,
            [](const Chunk &chunk, const Key &k) { return chunk.constLast().first < k; });
        return it == m_chunks.cend() ? m_chunks.size() - 1 : it - m_chunks.cbegin();
    }

    QList<Chunk> m_chunks; // each non-empty and sorted; together in key order
    qsizetype m_size = 0;
};

} // namespace jv::calstore
