#pragma once

// A list kept in chunks that are shared between copies: a copy of a list costs two reference
// counts, and a copy with a few elements replaced, added or left out costs the chunks those
// elements lie in, not the whole list. Arrays of tens of thousands of records that are published
// again after each small change are kept this way.
//
// Reading is as with a QList: size(), at(), range-for, random-access iterators. A QList converts
// into a one-chunk list without copying. Chunks have any size; an element is found by a binary
// search over the chunks' ends (a list of one chunk reads it directly), so a walk through the
// whole list should use the iterators or `chunk()` rather than `at()`.
//
// A type can have its chunks indexed by the keys its elements carry (identifiers, say) by
// specializing `ChunkIndexKeys`: each chunk then keeps, once asked, a sorted table of its keys'
// hashes with the elements that carry them, and a sorted table of a value its elements may
// have. The tables are shared by every copy that shares the chunk, so after a small change the
// elements with some keys, or the least value, are found by reading the few chunks that were
// made anew rather than the whole list.

#include <QList>
#include <QtGlobal>

#include <QHashFunctions>
#include <QSet>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace jv {

// Specialized for a type whose chunks are indexed:
//   static constexpr bool indexed = true;
//   template<typename Add> static void keys(const T &element, Add &&add);
//       calls add(const QString &) for each key the element carries (empty ones are skipped);
//   static std::optional<qint64> value(const T &element);   (optional member)
//       the value the chunk's least-value table holds for the element, if it has one.
template<typename T>
struct ChunkIndexKeys
{
    static constexpr bool indexed = false;
};

namespace chunkindex {

template<typename T>
concept HasValue = requires(const T &element) {
    { ChunkIndexKeys<T>::value(element) } -> std::convertible_to<std::optional<qint64>>;
};

inline quint32 keyHash(QStringView key)
{
    return quint32(qHash(key, size_t(0)));
}

// The index of one chunk, built by the first reader that asks for it.
struct Index
{
    std::atomic<bool> built = false;
    // The key hashes as a filter of 512 bits, two for each key, read in one go with the flag
    // above: most chunks a search passes over are left after this one read from memory.
    std::array<quint64, 8> filter{};
    std::once_flag once;
    std::vector<std::pair<quint32, quint32>> keys; // (key hash, offset in the chunk), sorted
    std::vector<qint64> values;                    // sorted

    static std::pair<quint32, quint32> filterBits(quint32 hash)
    {
        return {hash & 511u, (hash >> 9) & 511u};
    }
    bool mayHold(quint32 hash) const
    {
        const auto [a, b] = filterBits(hash);
        return (filter[a >> 6] & (quint64(1) << (a & 63))) &&
               (filter[b >> 6] & (quint64(1) << (b & 63)));
    }

    template<typename T>
    void build(const QList<T> &chunk)
    {
        if (built.load(std::memory_order_acquire))
            return;
        std::call_once(once, [&] {
            for (qsizetype i = 0; i < chunk.size(); ++i) {
                ChunkIndexKeys<T>::keys(chunk.at(i), [&](const QString &key) {
                    if (!key.isEmpty())
                        keys.emplace_back(keyHash(key), quint32(i));
                });
                if constexpr (HasValue<T>) {
                    if (const std::optional<qint64> value = ChunkIndexKeys<T>::value(chunk.at(i)))
                        values.push_back(*value);
                }
            }
            std::sort(keys.begin(), keys.end());
            std::sort(values.begin(), values.end());
            for (const auto &[hash, offset] : keys) {
                const auto [a, b] = filterBits(hash);
                filter[a >> 6] |= quint64(1) << (a & 63);
                filter[b >> 6] |= quint64(1) << (b & 63);
            }
            built.store(true, std::memory_order_release);
        });
    }
};

} // namespace chunkindex

template<typename T>
class ChunkedList
{
public:
    // The size up to which elements added one by one go into the last chunk.
    static constexpr qsizetype kChunkSize = 64;
    // Up to this many keys, a search reads each chunk's filter before its table.
    static constexpr size_t kFilteredKeys = 16;

    using value_type = T;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using const_reference = const T &;
    using reference = T &;

    template<bool Const>
    class Iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using reference = std::conditional_t<Const, const T &, T &>;
        using pointer = std::conditional_t<Const, const T *, T *>;
        using List = std::conditional_t<Const, const ChunkedList, ChunkedList>;

        Iterator() = default;
        Iterator(List *list, qsizetype index) : m_list(list), m_index(index) {}
        // A mutable iterator reads as a const one.
        operator Iterator<true>() const { return Iterator<true>(m_list, m_index); }

        reference operator*() const
        {
            if (m_index < m_begin || m_index >= m_end)
                locate();
            return m_base[m_index - m_begin];
        }
        pointer operator->() const { return &**this; }
        reference operator[](qsizetype n) const { return *(*this + n); }

        Iterator &operator++() { ++m_index; return *this; }
        Iterator operator++(int) { Iterator it = *this; ++m_index; return it; }
        Iterator &operator--() { --m_index; return *this; }
        Iterator operator--(int) { Iterator it = *this; --m_index; return it; }
        Iterator &operator+=(qsizetype n) { m_index += n; return *this; }
        Iterator &operator-=(qsizetype n) { m_index -= n; return *this; }
        friend Iterator operator+(Iterator it, qsizetype n) { return it += n; }
        friend Iterator operator+(qsizetype n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, qsizetype n) { return it -= n; }
        friend qsizetype operator-(const Iterator &a, const Iterator &b)
        {
            return a.m_index - b.m_index;
        }
        friend bool operator==(const Iterator &a, const Iterator &b)
        {
            return a.m_index == b.m_index;
        }
        friend auto operator<=>(const Iterator &a, const Iterator &b)
        {
            return a.m_index <=> b.m_index;
        }

    private:
        void locate() const
        {
            const qsizetype c = m_list->chunkAt(m_index);
            m_begin = m_list->chunkStart(c);
            m_end = m_list->m_ends.at(c);
            if constexpr (Const)
                m_base = m_list->m_chunks.at(c).constData();
            else {
                m_list->changingChunk(c);
                m_base = m_list->m_chunks[c].data();
            }
        }

        List *m_list = nullptr;
        qsizetype m_index = 0;
        // The chunk last read: [m_begin, m_end) of the list's positions, from m_base.
        mutable pointer m_base = nullptr;
        mutable qsizetype m_begin = 0;
        mutable qsizetype m_end = 0;
    };
    using const_iterator = Iterator<true>;
    using iterator = Iterator<false>;

    ChunkedList() = default;
    // The list becomes the one chunk, shared with `items`.
    ChunkedList(const QList<T> &items) { appendChunk(items); }
    ChunkedList(QList<T> &&items) { appendChunk(std::move(items)); }
    ChunkedList(std::initializer_list<T> items) { appendChunk(QList<T>(items)); }

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }

    const T &at(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        const qsizetype c = chunkAt(i);
        return m_chunks.at(c).at(i - chunkStart(c));
    }
    const T &operator[](qsizetype i) const { return at(i); }
    // Detaches the one chunk that holds the element.
    T &operator[](qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        const qsizetype c = chunkAt(i);
        changingChunk(c);
        return m_chunks[c][i - chunkStart(c)];
    }
    const T &first() const { return at(0); }
    const T &last() const { return at(m_size - 1); }
    const T &constFirst() const { return at(0); }
    const T &constLast() const { return at(m_size - 1); }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    // Writing through these detaches the chunks written to.
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, m_size); }

    // The chunks, to walk the list part by part (also side by side).
    qsizetype chunkCount() const { return m_chunks.size(); }
    std::span<const T> chunk(qsizetype c) const
    {
        return std::span<const T>(m_chunks.at(c).constData(), size_t(m_chunks.at(c).size()));
    }
    qsizetype chunkStart(qsizetype c) const { return c == 0 ? 0 : m_ends.at(c - 1); }

    // The elements in one list: the chunk itself when there is one.
    QList<T> toList() const
    {
        if (m_chunks.size() == 1)
            return m_chunks.first();
        QList<T> items;
        items.reserve(m_size);
        for (const QList<T> &c : m_chunks)
            items.append(c);
        return items;
    }

    void clear() { *this = ChunkedList(); }

    // The positions, ascending, of the elements that carry one of `keys` and for which `match`
    // holds. Reads the chunks' key indexes, building those not yet built, and then only the
    // elements whose key hashes are among those of `keys`.
    template<typename Match>
        requires ChunkIndexKeys<T>::indexed
    QList<qsizetype> positionsWithKeys(const QSet<QString> &keys, const Match &match) const
    {
        QList<qsizetype> positions;
        if (keys.isEmpty())
            return positions;
        std::vector<quint32> hashes;
        hashes.reserve(size_t(keys.size()));
        for (const QString &key : keys)
            hashes.push_back(chunkindex::keyHash(key));
        std::sort(hashes.begin(), hashes.end());
        hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
        for (qsizetype c = 0; c < m_chunks.size(); ++c) {
            const QList<T> &chunk = m_chunks.at(c);
            chunkindex::Index &index = *m_indexes.at(c);
            index.build(chunk);
            if (hashes.size() <= kFilteredKeys &&
                std::none_of(hashes.cbegin(), hashes.cend(),
                             [&index](quint32 hash) { return index.mayHold(hash); }))
                continue;
            const qsizetype start = chunkStart(c);
            const qsizetype first = positions.size();
            const auto take = [&](quint32 offset) {
                if (match(chunk.at(offset)))
                    positions.append(start + offset);
            };
            if (hashes.size() * 16 < index.keys.size()) {
                // A few keys: each looked up.
                for (const quint32 hash : hashes) {
                    auto it = std::lower_bound(index.keys.cbegin(), index.keys.cend(),
                                               std::pair<quint32, quint32>(hash, 0));
                    for (; it != index.keys.cend() && it->first == hash; ++it)
                        take(it->second);
                }
            } else {
                // Many: both walked in order.
                auto h = hashes.cbegin();
                for (const auto &[hash, offset] : index.keys) {
                    while (h != hashes.cend() && *h < hash)
                        ++h;
                    if (h == hashes.cend())
                        break;
                    if (*h == hash)
                        take(offset);
                }
            }
            // An element with two of the keys was taken twice.
            if (positions.size() - first > 1) {
                std::sort(positions.begin() + first, positions.end());
                positions.erase(std::unique(positions.begin() + first, positions.end()),
                                positions.end());
            }
        }
        return positions;
    }

    // The least value (as the element type's index gives it) not below `atLeast`, among the
    // first `count` elements.
    std::optional<qint64> leastValue(qsizetype count, std::optional<qint64> atLeast) const
        requires chunkindex::HasValue<T>
    {
        std::optional<qint64> least;
        const auto consider = [&](qint64 value) {
            if ((!atLeast || value >= *atLeast) && (!least || value < *least))
                least = value;
        };
        for (qsizetype c = 0; c < m_chunks.size() && chunkStart(c) < count; ++c) {
            const QList<T> &chunk = m_chunks.at(c);
            if (m_ends.at(c) > count) {
                // The chunk that `count` cuts: its first elements are read.
                for (qsizetype i = 0; i < count - chunkStart(c); ++i) {
                    if (const std::optional<qint64> value = ChunkIndexKeys<T>::value(chunk.at(i)))
                        consider(*value);
                }
                break;
            }
            chunkindex::Index &index = *m_indexes.at(c);
            index.build(chunk);
            const auto it = atLeast ? std::lower_bound(index.values.cbegin(),
                                                       index.values.cend(), *atLeast)
                                    : index.values.cbegin();
            if (it != index.values.cend())
                consider(*it);
        }
        return least;
    }

    void append(const T &item)
    {
        if (m_chunks.isEmpty() || m_chunks.last().size() >= kChunkSize)
            pushChunk(QList<T>());
        changingChunk(m_chunks.size() - 1);
        m_chunks.last().append(item);
        ++m_ends.last();
        ++m_size;
    }
    void append(T &&item)
    {
        if (m_chunks.isEmpty() || m_chunks.last().size() >= kChunkSize)
            pushChunk(QList<T>());
        changingChunk(m_chunks.size() - 1);
        m_chunks.last().append(std::move(item));
        ++m_ends.last();
        ++m_size;
    }
    // Appends [from, to) of `other`: its chunks that lie wholly inside and are at least half
    // the chunk size are shared, the other elements copied.
    void append(const ChunkedList &other, qsizetype from, qsizetype to)
    {
        from = std::max<qsizetype>(from, 0);
        to = std::min(to, other.m_size);
        if (from >= to)
            return;
        for (qsizetype c = other.chunkAt(from); c < other.m_chunks.size(); ++c) {
            const qsizetype start = other.chunkStart(c);
            if (start >= to)
                break;
            const qsizetype begin = std::max(from, start);
            const qsizetype end = std::min(to, other.m_ends.at(c));
            const QList<T> &source = other.m_chunks.at(c);
            if (begin == start && end - begin == source.size() &&
                source.size() >= kChunkSize / 2) {
                appendShared(source, other.m_indexes.at(c));
                continue;
            }
            for (qsizetype i = begin; i < end; ++i)
                append(source.at(i - start));
        }
    }
    void append(const ChunkedList &other) { append(other, 0, other.m_size); }
    // Adds `items` as a chunk of their own when they are many; else one by one.
    void appendChunk(QList<T> items)
    {
        if (items.isEmpty())
            return;
        if (items.size() < kChunkSize / 2) {
            for (T &item : items)
                append(std::move(item));
            return;
        }
        m_size += items.size();
        pushChunk(std::move(items));
        m_ends.last() = m_size;
    }

    // Leaves out the element at i; the chunks before and after it stay shared.
    void removeAt(qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        ChunkedList kept;
        kept.append(*this, 0, i);
        kept.append(*this, i + 1, m_size);
        *this = std::move(kept);
    }

    // The elements for which `remove` does not hold; a chunk without any to remove is kept.
    template<typename Predicate>
    qsizetype removeIf(Predicate remove)
    {
        ChunkedList kept;
        for (qsizetype i = 0; i < m_chunks.size(); ++i) {
            const QList<T> &c = m_chunks.at(i);
            if (std::none_of(c.cbegin(), c.cend(), remove)) {
                if (c.size() >= kChunkSize / 2)
                    kept.appendShared(c, m_indexes.at(i));
                else
                    kept.appendChunk(c);
                continue;
            }
            for (const T &item : c) {
                if (!remove(item))
                    kept.append(item);
            }
        }
        const qsizetype removed = m_size - kept.m_size;
        *this = std::move(kept);
        return removed;
    }

    bool isSharedWith(const ChunkedList &other) const
    {
        return m_size == other.m_size && m_chunks.isSharedWith(other.m_chunks);
    }

    friend bool operator==(const ChunkedList &a, const ChunkedList &b)
    {
        if (a.m_size != b.m_size)
            return false;
        if (a.m_chunks.isSharedWith(b.m_chunks))
            return true;
        return std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator!=(const ChunkedList &a, const ChunkedList &b) { return !(a == b); }

private:
    void pushChunk(QList<T> items, std::shared_ptr<chunkindex::Index> index = {})
    {
        m_chunks.append(std::move(items));
        m_ends.append(m_size);
        m_indexes.append(index ? std::move(index) : std::make_shared<chunkindex::Index>());
    }

    // A chunk shared with another list, with its index.
    void appendShared(const QList<T> &chunk, const std::shared_ptr<chunkindex::Index> &index)
    {
        m_size += chunk.size();
        pushChunk(chunk, index);
        m_ends.last() = m_size;
    }

    // Chunk c is about to be written to: its index no longer holds, and it may be shared.
    void changingChunk(qsizetype c)
    {
        std::shared_ptr<chunkindex::Index> &index = m_indexes[c];
        if (index.use_count() > 1 || index->built.load(std::memory_order_acquire))
            index = std::make_shared<chunkindex::Index>();
    }

    // The chunk that holds position i (0 <= i < size).
    qsizetype chunkAt(qsizetype i) const
    {
        if (m_chunks.size() <= 1)
            return 0;
        return qsizetype(std::upper_bound(m_ends.cbegin(), m_ends.cend(), i) - m_ends.cbegin());
    }

    QList<QList<T>> m_chunks;
    QList<qsizetype> m_ends; // the position after each chunk's last element
    // Each chunk's index, shared with the lists that share the chunk.
    QList<std::shared_ptr<chunkindex::Index>> m_indexes;
    qsizetype m_size = 0;
};

// `list` without the elements at the `removed` positions and with the `inserted` elements,
// each put before the element at its position (or at the end); both in ascending positions.
// The chunks that neither lose nor gain an element are shared with `list`.
template<typename T>
ChunkedList<T> splicedChunks(const ChunkedList<T> &list, const QList<qsizetype> &removed,
                             QList<std::pair<qsizetype, T>> inserted)
{
    ChunkedList<T> result;
    qsizetype next = 0;
    qsizetype r = 0;
    const auto copyUpTo = [&](qsizetype position) {
        for (; r < removed.size() && removed.at(r) < position; ++r) {
            result.append(list, next, removed.at(r));
            next = removed.at(r) + 1;
        }
        if (next < position) {
            result.append(list, next, position);
            next = position;
        }
    };
    for (auto &[position, item] : inserted) {
        copyUpTo(position);
        result.append(std::move(item));
    }
    copyUpTo(list.size());
    return result;
}

// `sorted` (in the order of `key`) without the elements at the `removed` positions (ascending)
// and with `added` (in the order of `key`) merged in, each after every element whose key is not
// greater. The chunks that neither lose nor gain an element are shared with `sorted`.
template<typename T, typename Key>
ChunkedList<T> mergedChunks(const ChunkedList<T> &sorted, const QList<qsizetype> &removed,
                            QList<T> added, const Key &key)
{
    QList<std::pair<qsizetype, T>> inserted;
    inserted.reserve(added.size());
    for (T &item : added) {
        const auto itemKey = key(item);
        const qsizetype at =
            std::upper_bound(sorted.cbegin(), sorted.cend(), itemKey,
                             [&key](const auto &k, const T &element) { return k < key(element); }) -
            sorted.cbegin();
        inserted.append({at, std::move(item)});
    }
    return splicedChunks(sorted, removed, std::move(inserted));
}

} // namespace jv
