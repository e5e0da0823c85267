// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A list kept in slices that are shared between copies: a copy of a list costs two reference
// counts, and a copy with a few elements replaced, added or left out costs a few slices, not the
// whole list. Arrays of tens of thousands of records that are published again after each small
// change are kept this way.
//
// A slice is a run of elements of a block (a QList) that other slices, of this list or of its
// copies, may share: a copy that leaves out one element of a block keeps the runs on either side
// of it as two slices of the same block, so the elements around a change are not copied. Runs
// too short to be worth a slice of their own are copied into their neighbour, so that no two
// neighbouring slices together hold `kChunkSize` elements or fewer, and a list of n elements
// has at most 2n / kChunkSize + 1 slices however often it was changed. A block keeps
// the elements its slices no longer show alive until its last slice goes.
//
// Reading is as with a QList: size(), at(), range-for, random-access iterators. A QList converts
// into a one-slice list without copying. An element is found by a binary search over the slices'
// ends (a list of one slice reads it directly), so a walk through the whole list should use the
// iterators or `chunk()` rather than `at()`.
//
// A type can have its blocks indexed by the keys its elements carry (identifiers, say) by
// specializing `ChunkIndexKeys`: each block then keeps, once asked, a sorted table of its keys'
// hashes with the elements that carry them, and a sorted table of a value its elements may
// have. The tables are shared by every slice of the block, so after a small change the elements
// with some keys, or the least value, are found by reading the few slices that were made anew
// and looking up the keys in the tables of the others, rather than by reading the whole list.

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

// Specialized for a type whose blocks are indexed:
//   static constexpr bool indexed = true;
//   template<typename Add> static void keys(const T &element, Add &&add);
//       calls add(const QString &) for each key the element carries (empty ones are skipped);
//   static std::optional<qint64> value(const T &element);   (optional member)
//       the value the block's least-value table holds for the element, if it has one.
template<typename T>
struct ChunkIndexKeys
{
    static constexpr bool indexed = false;
};

namespace chunkindex {

template<typename T>
concept HasValue = requires(const T &element)
{
    {
        ChunkIndexKeys<T>::value(element)
        } -> std::convertible_to<std::optional<qint64>>;
};

inline quint32 keyHash(QStringView key)
{
    return quint32(qHash(key, size_t(0)));
}

// The index of one block, built by the first reader that asks for it.
struct Index
{
    std::atomic<bool> built = false;
    // The key hashes as a filter of 512 bits, two for each key, read in one go with the flag
    // above: most small blocks a search passes over are left after this one read from memory.
    std::array<quint64, 8> filter{};
    std::once_flag once;
    std::vector<std::pair<quint32, quint32>> keys;  // (key hash, offset in the block), sorted
    std::vector<std::pair<qint64, quint32>> values; // (value, offset in the block), sorted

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
    void build(const QList<T> &block)
    {
        if (built.load(std::memory_order_acquire))
            return;
        std::call_once(once, [&] {
            for (qsizetype i = 0; i < block.size(); ++i) {
                ChunkIndexKeys<T>::keys(block.at(i), [&](const QString &key) {
                    if (!key.isEmpty())
                        keys.emplace_back(keyHash(key), quint32(i));
                });
                if constexpr (HasValue<T>) {
                    if (const std::optional<qint64> value = ChunkIndexKeys<T>::value(block.at(i)))
                        values.emplace_back(*value, quint32(i));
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
    // Elements added one by one go into the last slice up to this size; two neighbouring slices
    // that together hold this many or fewer are joined into one.
    static constexpr qsizetype kChunkSize = 64;
    // Up to this many keys, a search reads each block's filter before its table.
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
        Iterator(List *list, qsizetype index)
            : m_list(list)
            , m_index(index)
        {}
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

        Iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator it = *this;
            ++m_index;
            return it;
        }
        Iterator &operator--()
        {
            --m_index;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator it = *this;
            --m_index;
            return it;
        }
        Iterator &operator+=(qsizetype n)
        {
            m_index += n;
            return *this;
        }
        Iterator &operator-=(qsizetype n)
        {
            m_index -= n;
            return *this;
        }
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
            qsizetype c = m_list->chunkAt(m_index);
            if constexpr (Const) {
                m_base = m_list->m_slices.at(c).block.constData() + m_list->m_slices.at(c).offset;
            } else {
                c = m_list->writableSlice(c, m_index);
                m_base = m_list->m_slices[c].block.data();
            }
            m_begin = m_list->chunkStart(c);
            m_end = m_list->m_ends.at(c);
        }

        List *m_list = nullptr;
        qsizetype m_index = 0;
        // The slice last read: [m_begin, m_end) of the list's positions, from m_base.
        mutable pointer m_base = nullptr;
        mutable qsizetype m_begin = 0;
        mutable qsizetype m_end = 0;
    };
    using const_iterator = Iterator<true>;
    using iterator = Iterator<false>;

    ChunkedList() = default;
    // The list becomes one slice, sharing its block with `items`.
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
        const Slice &slice = m_slices.at(c);
        return slice.block.at(slice.offset + i - chunkStart(c));
    }
    const T &operator[](qsizetype i) const { return at(i); }
    // Copies at most a chunk's worth of elements around the one written to, when shared.
    T &operator[](qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        const qsizetype c = writableSlice(chunkAt(i), i);
        return m_slices[c].block[i - chunkStart(c)];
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
    // Writing through these copies the parts written to that are shared.
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, m_size); }

    // The slices, to walk the list part by part (also side by side).
    qsizetype chunkCount() const { return m_slices.size(); }
    std::span<const T> chunk(qsizetype c) const
    {
        const Slice &slice = m_slices.at(c);
        return std::span<const T>(slice.block.constData() + slice.offset, size_t(sliceLength(c)));
    }
    qsizetype chunkStart(qsizetype c) const { return c == 0 ? 0 : m_ends.at(c - 1); }

    // The elements in one list: the block itself when the list is the whole of one block.
    QList<T> toList() const
    {
        if (m_slices.size() == 1 && isWholeBlock(0))
            return m_slices.first().block;
        QList<T> items;
        items.reserve(m_size);
        for (qsizetype c = 0; c < m_slices.size(); ++c) {
            for (const T &item : chunk(c))
                items.append(item);
        }
        return items;
    }

    void clear() { *this = ChunkedList(); }

    // The positions, ascending, of the elements that carry one of `keys` and for which `match`
    // holds. Reads the blocks' key indexes, building those not yet built, and then only the
    // elements whose key hashes are among those of `keys`.
    template<typename Match>
    requires ChunkIndexKeys<T>::indexed QList<qsizetype>
    positionsWithKeys(const QSet<QString> &keys, const Match &match)
    const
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
        for (qsizetype c = 0; c < m_slices.size(); ++c) {
            const Slice &slice = m_slices.at(c);
            chunkindex::Index &index = *slice.index;
            index.build(slice.block);
            if (hashes.size() <= kFilteredKeys &&
                std::none_of(hashes.cbegin(), hashes.cend(),
                             [&index](quint32 hash) { return index.mayHold(hash); }))
                continue;
            // The index counts offsets in the block, of which the slice shows [from, to).
            const quint32 from = quint32(slice.offset);
            const quint32 to = quint32(slice.offset + sliceLength(c));
            const qsizetype start = chunkStart(c) - slice.offset;
            const qsizetype first = positions.size();
            const auto take = [&](quint32 offset) {
                if (offset >= from && offset < to && match(slice.block.at(offset)))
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
    std::optional<qint64>
    leastValue(qsizetype count,
               std::optional<qint64> atLeast) const requires chunkindex::HasValue<T>
    {
        std::optional<qint64> least;
        const auto consider = [&](qint64 value) {
            if ((!atLeast || value >= *atLeast) && (!least || value < *least))
                least = value;
        };
        for (qsizetype c = 0; c < m_slices.size() && chunkStart(c) < count; ++c) {
            const Slice &slice = m_slices.at(c);
            if (m_ends.at(c) > count) {
                // The slice that `count` cuts: its first elements are read.
                for (const T &element : chunk(c).first(size_t(count - chunkStart(c)))) {
                    if (const std::optional<qint64> value = ChunkIndexKeys<T>::value(element))
                        consider(*value);
                }
                break;
            }
            chunkindex::Index &index = *slice.index;
            index.build(slice.block);
            // The first value from the bound on that lies in the part of the block the slice
            // shows.
            const qsizetype from = slice.offset;
            const qsizetype to = slice.offset + sliceLength(c);
            auto it = atLeast ? std::lower_bound(index.values.cbegin(), index.values.cend(),
                                                 std::pair<qint64, quint32>(*atLeast, 0))
                              : index.values.cbegin();
            for (; it != index.values.cend(); ++it) {
                if (least && it->first >= *least)
                    break;
                if (qsizetype(it->second) >= from && qsizetype(it->second) < to) {
                    consider(it->first);
                    break;
                }
            }
        }
        return least;
    }

    void append(const T &item) { appendOne(item); }
    void append(T &&item) { appendOne(std::move(item)); }
    // Appends [from, to) of `other`, sharing its blocks: only runs short enough to be joined to
    // a neighbour are copied.
    void append(const ChunkedList &other, qsizetype from, qsizetype to)
    {
        from = std::max<qsizetype>(from, 0);
        to = std::min(to, other.m_size);
        if (from >= to)
            return;
        if (&other == this) {
            const ChunkedList copy = other;
            append(copy, from, to);
            return;
        }
        for (qsizetype c = other.chunkAt(from); c < other.m_slices.size(); ++c) {
            const qsizetype start = other.chunkStart(c);
            if (start >= to)
                break;
            const qsizetype begin = std::max(from, start);
            const qsizetype end = std::min(to, other.m_ends.at(c));
            const Slice &source = other.m_slices.at(c);
            pushSlice(source.block, source.index, source.offset + begin - start, end - begin);
        }
    }
    void append(const ChunkedList &other) { append(other, 0, other.m_size); }
    // Adds `items` as a block of their own, unless they are few enough to join the last slice.
    void appendChunk(QList<T> items)
    {
        const qsizetype count = items.size();
        pushSlice(std::move(items), {}, 0, count);
    }

    // Leaves out the element at i; the slices before and after it stay shared.
    void removeAt(qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        ChunkedList kept;
        kept.append(*this, 0, i);
        kept.append(*this, i + 1, m_size);
        *this = std::move(kept);
    }

    // The elements for which `remove` does not hold; the runs of them are kept shared.
    template<typename Predicate>
    qsizetype removeIf(Predicate remove)
    {
        ChunkedList kept;
        for (qsizetype c = 0; c < m_slices.size(); ++c) {
            const std::span<const T> part = chunk(c);
            const Slice &slice = m_slices.at(c);
            size_t run = 0; // the first element of the run of kept ones that goes on
            for (size_t i = 0; i <= part.size(); ++i) {
                if (i < part.size() && !remove(part[i]))
                    continue;
                kept.pushSlice(slice.block, slice.index, slice.offset + qsizetype(run),
                               qsizetype(i - run));
                run = i + 1;
            }
        }
        const qsizetype removed = m_size - kept.m_size;
        *this = std::move(kept);
        return removed;
    }

    bool isSharedWith(const ChunkedList &other) const
    {
        return m_size == other.m_size && m_slices.isSharedWith(other.m_slices);
    }

    friend bool operator==(const ChunkedList &a, const ChunkedList &b)
    {
        if (a.m_size != b.m_size)
            return false;
        if (a.m_slices.isSharedWith(b.m_slices))
            return true;
        return std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator!=(const ChunkedList &a, const ChunkedList &b) { return !(a == b); }

private:
    // A run of a block's elements, [offset, offset + its length) of the block, with the
    // block's index; the length follows from the list's ends.
    struct Slice
    {
        QList<T> block;
        std::shared_ptr<chunkindex::Index> index;
        qsizetype offset = 0;
    };

    qsizetype sliceLength(qsizetype c) const { return m_ends.at(c) - chunkStart(c); }
    bool isWholeBlock(qsizetype c) const
    {
        return m_slices.at(c).offset == 0 && m_slices.at(c).block.size() == sliceLength(c);
    }

    // Adds [offset, offset + count) of `block` as a slice: a slice of it when it and the last
    // slice together are more than a chunk's worth, else joined to the last slice by copying.
    template<typename Block>
    void pushSlice(Block &&block, std::shared_ptr<chunkindex::Index> index, qsizetype offset,
                   qsizetype count)
    {
        if (count <= 0)
            return;
        if (!m_slices.isEmpty() && sliceLength(m_slices.size() - 1) + count <= kChunkSize) {
            const qsizetype last = m_slices.size() - 1;
            ownWholeBlock(last);
            QList<T> &into = m_slices[last].block;
            into.reserve(into.size() + count);
            for (qsizetype i = offset; i < offset + count; ++i)
                into.append(std::as_const(block).at(i));
            m_size += count;
            m_ends.last() = m_size;
            return;
        }
        m_slices.append(Slice{std::forward<Block>(block),
                              index ? std::move(index) : std::make_shared<chunkindex::Index>(),
                              offset});
        m_size += count;
        m_ends.append(m_size);
    }

    template<typename Item>
    void appendOne(Item &&item)
    {
        if (!m_slices.isEmpty()) {
            const qsizetype last = m_slices.size() - 1;
            // Into the last slice while it is short of a chunk's worth: made this list's own
            // block first when it is not.
            if (sliceLength(last) < kChunkSize) {
                ownWholeBlock(last);
                m_slices[last].block.append(std::forward<Item>(item));
                ++m_size;
                m_ends.last() = m_size;
                return;
            }
        }
        QList<T> block;
        block.append(std::forward<Item>(item));
        m_slices.append(Slice{std::move(block), std::make_shared<chunkindex::Index>(), 0});
        ++m_size;
        m_ends.append(m_size);
    }

    // Slice c is about to be written to: it becomes the whole of a block (its elements copied
    // when it shows part of one), and its index, which no longer holds, a new one. The block
    // itself copies on write when another list shares it.
    void ownWholeBlock(qsizetype c)
    {
        Slice &slice = m_slices[c];
        if (!isWholeBlock(c)) {
            const T *data = slice.block.constData() + slice.offset;
            QList<T> own;
            own.reserve(sliceLength(c));
            for (qsizetype i = 0; i < sliceLength(c); ++i)
                own.append(data[i]);
            slice.block = std::move(own);
            slice.offset = 0;
            slice.index = std::make_shared<chunkindex::Index>();
            return;
        }
        if (slice.index.use_count() > 1 || slice.index->built.load(std::memory_order_acquire))
            slice.index = std::make_shared<chunkindex::Index>();
    }

    // Makes the element at position i writable, in slice c that holds it: a long slice is cut
    // so that only a chunk's worth around the element is copied. Gives the slice that holds the
    // element then.
    qsizetype writableSlice(qsizetype c, qsizetype i)
    {
        const qsizetype start = chunkStart(c);
        const qsizetype length = sliceLength(c);
        // Written in place when no other list can read the block.
        const bool own =
            m_slices.isDetached() && isWholeBlock(c) && m_slices.at(c).block.isDetached();
        if (!own && length > kChunkSize) {
            const qsizetype from = (i - start) / kChunkSize * kChunkSize;
            const qsizetype to = std::min(length, from + kChunkSize);
            const Slice whole = m_slices.at(c);
            QList<Slice> cut;
            QList<qsizetype> ends;
            for (const auto &[begin, end] :
                 {std::pair(qsizetype(0), from), std::pair(from, to), std::pair(to, length)}) {
                if (begin == end)
                    continue;
                cut.append(Slice{whole.block, whole.index, whole.offset + begin});
                ends.append(start + end);
            }
            m_slices.remove(c);
            m_ends.remove(c);
            for (qsizetype k = 0; k < cut.size(); ++k) {
                m_slices.insert(c + k, cut.at(k));
                m_ends.insert(c + k, ends.at(k));
            }
            if (from > 0)
                ++c;
        }
        ownWholeBlock(c);
        return c;
    }

    // The slice that holds position i (0 <= i < size).
    qsizetype chunkAt(qsizetype i) const
    {
        if (m_slices.size() <= 1)
            return 0;
        return qsizetype(std::upper_bound(m_ends.cbegin(), m_ends.cend(), i) - m_ends.cbegin());
    }

    QList<Slice> m_slices;
    QList<qsizetype> m_ends; // the position after each slice's last element
    qsizetype m_size = 0;
};

// `list` without the elements at the `removed` positions and with the `inserted` elements,
// each put before the element at its position (or at the end); both in ascending positions.
// The elements that are neither removed nor inserted are shared with `list`, but for a few
// next to the changes.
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
// greater. The elements that are neither removed nor added are shared with `sorted`, but for a
// few next to the changes.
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
