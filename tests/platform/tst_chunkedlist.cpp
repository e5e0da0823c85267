// SPDX-License-Identifier: GPL-3.0-or-later

// The chunked list: it reads as the list it stands for, a copy with a few elements changed
// shares every chunk it did not change, and writing to a copy never shows in the original.

#include "testmain/TestMain.h"

#include "platform/ChunkedList.h"

#include <QSet>

#include <algorithm>

using namespace jv;

namespace {

// An element with two keys and maybe a value, indexed as the item arrays are.
struct Keyed
{
    QString key;
    QString otherKey;
    std::optional<qint64> value;
    friend bool operator==(const Keyed &, const Keyed &) = default;
};

} // namespace

template<>
struct jv::ChunkIndexKeys<Keyed>
{
    static constexpr bool indexed = true;
    template<typename Add>
    static void keys(const Keyed &element, Add &&add)
    {
        add(element.key);
        add(element.otherKey);
    }
    static std::optional<qint64> value(const Keyed &element) { return element.value; }
};

namespace {

using KeyedList = ChunkedList<Keyed>;

// Element i: key "k<i>", the other key "o<i / 2>" (so two elements share each), no other key
// for every fifth, and the value 1000 - i for every third.
Keyed keyed(qsizetype i)
{
    return Keyed{QStringLiteral("k%1").arg(i),
                 i % 5 == 0 ? QString() : QStringLiteral("o%1").arg(i / 2),
                 i % 3 == 0 ? std::optional<qint64>(1000 - i) : std::nullopt};
}

KeyedList keyedList(qsizetype count)
{
    KeyedList list;
    for (qsizetype i = 0; i < count; ++i)
        list.append(keyed(i));
    return list;
}

// What positionsWithKeys must give: a walk through every element.
QList<qsizetype> positionsByWalk(const KeyedList &list, const QSet<QString> &keys)
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (keys.contains(list.at(i).key) ||
            (!list.at(i).otherKey.isEmpty() && keys.contains(list.at(i).otherKey)))
            positions.append(i);
    }
    return positions;
}

QList<qsizetype> positionsByIndex(const KeyedList &list, const QSet<QString> &keys)
{
    return list.positionsWithKeys(keys, [&keys](const Keyed &element) {
        return keys.contains(element.key) ||
               (!element.otherKey.isEmpty() && keys.contains(element.otherKey));
    });
}

std::optional<qint64> leastByWalk(const KeyedList &list, qsizetype count,
                                  std::optional<qint64> atLeast)
{
    std::optional<qint64> least;
    for (qsizetype i = 0; i < count; ++i) {
        const std::optional<qint64> value = list.at(i).value;
        if (value && (!atLeast || *value >= *atLeast) && (!least || *value < *least))
            least = value;
    }
    return least;
}

using Ints = ChunkedList<int>;
constexpr qsizetype kChunk = Ints::kChunkSize;

QList<int> sequence(qsizetype count, int first = 0)
{
    QList<int> values;
    values.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        values.append(first + int(i));
    return values;
}

// The values added a chunk's worth at a time, as the item store builds its arrays.
Ints chunkedOf(const QList<int> &values)
{
    Ints list;
    for (qsizetype from = 0; from < values.size(); from += kChunk)
        list.appendChunk(values.mid(from, kChunk));
    return list;
}

// The chunks of `a` whose elements `b` reads from the same memory.
qsizetype sharedChunks(const Ints &a, const Ints &b)
{
    QSet<const int *> inB;
    for (qsizetype c = 0; c < b.chunkCount(); ++c)
        inB.insert(b.chunk(c).data());
    qsizetype shared = 0;
    for (qsizetype c = 0; c < a.chunkCount(); ++c)
        shared += inB.contains(a.chunk(c).data()) ? 1 : 0;
    return shared;
}

// How many of the list's elements it reads from `block`'s memory rather than from a copy.
qsizetype readFrom(const Ints &list, const QList<int> &block)
{
    const int *begin = block.constData();
    const int *end = begin + block.size();
    qsizetype count = 0;
    for (qsizetype c = 0; c < list.chunkCount(); ++c) {
        for (const int &value : list.chunk(c))
            count += (&value >= begin && &value < end) ? 1 : 0;
    }
    return count;
}

QList<int> viaIterators(const Ints &list)
{
    return QList<int>(list.cbegin(), list.cend());
}

QList<int> viaAt(const Ints &list)
{
    QList<int> values;
    for (qsizetype i = 0; i < list.size(); ++i)
        values.append(list.at(i));
    return values;
}

} // namespace

class TestChunkedList : public QObject
{
    Q_OBJECT

private slots:
    void aListIsSharedAsOneChunk()
    {
        const QList<int> values = sequence(5000);
        const Ints list(values);
        QCOMPARE(list.chunkCount(), 1);
        QVERIFY(list.toList().isSharedWith(values));
        QCOMPARE(viaAt(list), values);
        QCOMPARE(Ints().toList(), QList<int>());
        QVERIFY(Ints().isEmpty());
    }

    // Read through every path: at(), the iterators, the chunks and the flat copy.
    void readsAsTheListItStandsFor_data()
    {
        QTest::addColumn<qsizetype>("count");
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("one") << qsizetype(1);
        QTest::newRow("one chunk exactly") << kChunk;
        QTest::newRow("one past a chunk") << kChunk + 1;
        QTest::newRow("many chunks") << 10 * kChunk + 17;
    }
    void readsAsTheListItStandsFor()
    {
        QFETCH(qsizetype, count);
        const QList<int> values = sequence(count);
        const Ints list = chunkedOf(values);
        QCOMPARE(list.size(), count);
        QCOMPARE(viaAt(list), values);
        QCOMPARE(viaIterators(list), values);
        QCOMPARE(list.toList(), values);
        QList<int> byChunks;
        for (qsizetype c = 0; c < list.chunkCount(); ++c) {
            QCOMPARE(list.chunkStart(c), byChunks.size());
            byChunks.append(QList<int>(list.chunk(c).begin(), list.chunk(c).end()));
        }
        QCOMPARE(byChunks, values);
        if (count > 0) {
            QCOMPARE(list.first(), values.first());
            QCOMPARE(list.last(), values.last());
            // Random access from the end and back across chunks.
            auto it = list.cend() - 1;
            QCOMPARE(*it, values.last());
            QCOMPARE(it - list.cbegin(), count - 1);
            QCOMPARE(*(list.cbegin() + count / 2), values.at(count / 2));
            QCOMPARE(std::find(list.cbegin(), list.cend(), values.at(count / 3)) - list.cbegin(),
                     count / 3);
        }
        QVERIFY(list == Ints(values));
    }

    // A copy with the elements at some positions replaced by others (none, one or several
    // each): equal to the same change made to a flat list, and sharing every chunk that holds
    // none of the positions.
    void aSpliceSharesTheChunksItLeaves_data()
    {
        QTest::addColumn<QList<qsizetype>>("positions");
        QTest::addColumn<int>("replacements");
        QTest::newRow("one replaced in the middle") << QList<qsizetype>{5 * kChunk + 3} << 1;
        QTest::newRow("the first") << QList<qsizetype>{0} << 1;
        QTest::newRow("the last") << QList<qsizetype>{10 * kChunk - 1} << 1;
        QTest::newRow("at a chunk's start") << QList<qsizetype>{3 * kChunk} << 1;
        QTest::newRow("one left out") << QList<qsizetype>{4 * kChunk + 9} << 0;
        QTest::newRow("one becomes three") << QList<qsizetype>{2 * kChunk + 1} << 3;
        QTest::newRow("two in one chunk") << QList<qsizetype>{7 * kChunk + 1, 7 * kChunk + 2} << 1;
        QTest::newRow("in three chunks")
            << QList<qsizetype>{kChunk + 5, 6 * kChunk + 5, 9 * kChunk + 5} << 2;
    }
    void aSpliceSharesTheChunksItLeaves()
    {
        QFETCH(QList<qsizetype>, positions);
        QFETCH(int, replacements);
        const QList<int> values = sequence(10 * kChunk);
        const Ints original = chunkedOf(values);

        Ints spliced;
        QList<int> expected;
        qsizetype next = 0;
        QSet<qsizetype> touchedChunks;
        for (const qsizetype position : std::as_const(positions)) {
            spliced.append(original, next, position);
            expected.append(values.mid(next, position - next));
            for (int r = 0; r < replacements; ++r) {
                spliced.append(-1 - r);
                expected.append(-1 - r);
            }
            next = position + 1;
            touchedChunks.insert(position / kChunk);
        }
        spliced.append(original, next, original.size());
        expected.append(values.mid(next));

        QCOMPARE(spliced.toList(), expected);
        QCOMPARE(viaIterators(spliced), expected);
        QCOMPARE(viaAt(spliced), expected);
        QCOMPARE(original.toList(), values); // the original stands as it was
        // Every untouched chunk is shared; those around a change may be copied with it.
        QVERIFY2(sharedChunks(original, spliced) >=
                     original.chunkCount() - 2 * touchedChunks.size(),
                 qPrintable(QString::number(sharedChunks(original, spliced))));

        // The next change of the spliced list shares as much again, less the small slices the
        // first one left, which it merges.
        Ints again;
        again.append(spliced, 0, 1);
        again.append(42);
        again.append(spliced, 2, spliced.size());
        expected[1] = 42;
        QCOMPARE(again.toList(), expected);
        QVERIFY(sharedChunks(spliced, again) >=
                spliced.chunkCount() - 2 - 2 * touchedChunks.size());
    }

    // Sorted elements with some left out and others merged in: each added one after every
    // element whose key is not greater, as a merge of the flat lists gives.
    void mergedChunksKeepTheOrder_data()
    {
        QTest::addColumn<QList<qsizetype>>("removed");
        QTest::addColumn<QList<int>>("added");
        QTest::newRow("nothing") << QList<qsizetype>() << QList<int>();
        QTest::newRow("one added in the middle") << QList<qsizetype>() << QList<int>{2001};
        QTest::newRow("equal keys go after") << QList<qsizetype>() << QList<int>{2000, 2000};
        QTest::newRow("before all and after all") << QList<qsizetype>() << QList<int>{-5, 99999};
        QTest::newRow("one replaced in its place") << QList<qsizetype>{1000} << QList<int>{2000};
        QTest::newRow("moved later") << QList<qsizetype>{10} << QList<int>{5000};
        QTest::newRow("several left out, several added")
            << QList<qsizetype>{0, 1, kChunk, 3 * kChunk - 1} << QList<int>{3, 3, 4001, 6001};
    }
    void mergedChunksKeepTheOrder()
    {
        QFETCH(QList<qsizetype>, removed);
        QFETCH(QList<int>, added);
        QList<int> values; // even numbers
        for (int i = 0; i < 3 * kChunk; ++i)
            values.append(2 * i);
        const Ints sorted = chunkedOf(values);

        QList<int> expected;
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (!removed.contains(i))
                expected.append(values.at(i));
        }
        for (const int value : std::as_const(added))
            expected.insert(std::upper_bound(expected.begin(), expected.end(), value) -
                                expected.begin(),
                            value);
        const Ints merged = mergedChunks(sorted, removed, added, [](int value) { return value; });
        QCOMPARE(merged.toList(), expected);
        QVERIFY(sharedChunks(sorted, merged) >=
                sorted.chunkCount() - 2 * (removed.size() + added.size()));
    }

    // Writing to a copy, through an index or an iterator, leaves the original as it was and
    // copies only the chunk written to.
    void writingToACopyLeavesTheOriginal()
    {
        const QList<int> values = sequence(4 * kChunk);
        const Ints original = chunkedOf(values);
        Ints copy = original;
        copy[2 * kChunk + 1] = -5;
        QCOMPARE(original.toList(), values);
        QCOMPARE(copy.at(2 * kChunk + 1), -5);
        QCOMPARE(sharedChunks(original, copy), original.chunkCount() - 1);

        Ints written = original;
        for (int &value : written)
            value += 1;
        QCOMPARE(original.toList(), values);
        QCOMPARE(written.first(), 1);
        QCOMPARE(written.last(), int(4 * kChunk));

        Ints grown = original;
        grown.append(7);
        QCOMPARE(original.size(), 4 * kChunk);
        QCOMPARE(grown.size(), 4 * kChunk + 1);
        QCOMPARE(grown.last(), 7);
    }

    void removeIfKeepsTheChunksItRemovesNothingFrom()
    {
        const QList<int> values = sequence(6 * kChunk);
        Ints list = chunkedOf(values);
        const Ints before = list;
        const qsizetype removed =
            list.removeIf([](int value) { return value == 3 * kChunk + 10 || value == 11; });
        QCOMPARE(removed, 2);
        QList<int> expected = values;
        expected.removeIf([](int value) { return value == 3 * kChunk + 10 || value == 11; });
        QCOMPARE(list.toList(), expected);
        QCOMPARE(before.toList(), values);
        QVERIFY(sharedChunks(before, list) >= before.chunkCount() - 3);
    }

    // A list that is one long block, as a fetch hands it over: a copy with a few elements
    // replaced, left out, written in place or removed keeps reading the others from the block,
    // copying no more than a chunk's worth next to each change.
    void aChangeInALongBlockCopiesLittle_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("one replaced in the middle") << QStringLiteral("splice");
        QTest::newRow("one replaced near the start") << QStringLiteral("splice near start");
        QTest::newRow("one left out") << QStringLiteral("removeAt");
        QTest::newRow("written in place") << QStringLiteral("write");
        QTest::newRow("two removed by a predicate") << QStringLiteral("removeIf");
        QTest::newRow("merged in its order") << QStringLiteral("merge");
    }
    void aChangeInALongBlockCopiesLittle()
    {
        QFETCH(QString, change);
        const QList<int> values = sequence(10000);
        const Ints original(values);
        QList<int> expected = values;
        Ints changed;
        qsizetype changedCount = 1;
        if (change.startsWith(QLatin1String("splice"))) {
            const qsizetype at = change.endsWith(QLatin1String("start")) ? 5 : 5000;
            changed = splicedChunks(original, {at}, {{at, -1}});
            expected[at] = -1;
        } else if (change == QLatin1String("removeAt")) {
            changed = original;
            changed.removeAt(7000);
            expected.removeAt(7000);
        } else if (change == QLatin1String("write")) {
            changed = original;
            changed[4321] = -1;
            expected[4321] = -1;
        } else if (change == QLatin1String("removeIf")) {
            changed = original;
            QCOMPARE(changed.removeIf([](int value) { return value == 100 || value == 9000; }), 2);
            expected.removeIf([](int value) { return value == 100 || value == 9000; });
            changedCount = 2;
        } else {
            // 5000 moved to after 8000.
            changed = mergedChunks(original, {5000}, {8000}, [](int value) { return value; });
            expected.removeAt(5000);
            expected.insert(8000, 8000);
        }
        QCOMPARE(changed.toList(), expected);
        QCOMPARE(viaIterators(changed), expected);
        QCOMPARE(original.toList(), values);
        QVERIFY2(readFrom(changed, values) >= changed.size() - changedCount * 2 * kChunk,
                 qPrintable(QString::number(changed.size() - readFrom(changed, values))));
    }

    // The elements with some keys, found through the chunks' filters and indexes, are those a
    // walk through the list finds: for keys of one element, of two, of none, an element named
    // by both its keys, many keys at once, and after the list was changed by a splice, by a
    // write in place and by an append to a shared chunk.
    void keysAreFoundAsAWalkFindsThem_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("one key") << QStringList{QStringLiteral("k77")};
        QTest::newRow("a key two elements carry") << QStringList{QStringLiteral("o40")};
        QTest::newRow("both keys of one element")
            << QStringList{QStringLiteral("k81"), QStringLiteral("o40")};
        QTest::newRow("no such key") << QStringList{QStringLiteral("k-1"), QStringLiteral("x")};
        QTest::newRow("the first and the last")
            << QStringList{QStringLiteral("k0"), QStringLiteral("k%1").arg(12 * kChunk - 1)};
        QTest::newRow("an empty key matches nothing") << QStringList{QString()};
        QStringList many;
        for (int i = 0; i < 12 * kChunk; i += 3)
            many.append(QStringLiteral("k%1").arg(i));
        QTest::newRow("many keys") << many;
    }
    void keysAreFoundAsAWalkFindsThem()
    {
        QFETCH(QStringList, keys);
        const QSet<QString> wanted(keys.cbegin(), keys.cend());
        const KeyedList original = keyedList(12 * kChunk);
        QCOMPARE(positionsByIndex(original, wanted), positionsByWalk(original, wanted));

        // One long block, and slices of it around a change: a slice finds only the keys of
        // the part of the block it shows.
        const KeyedList block(original.toList());
        QCOMPARE(positionsByIndex(block, wanted), positionsByWalk(block, wanted));
        for (const qsizetype at : {qsizetype(0), qsizetype(77), 6 * kChunk + 5}) {
            KeyedList slices;
            slices.append(block, 0, at);
            slices.append(Keyed{QStringLiteral("k0"), QStringLiteral("o40"), 5});
            slices.append(block, at + 1, block.size());
            QCOMPARE(positionsByIndex(slices, wanted), positionsByWalk(slices, wanted));
        }
        // Asked again, from the indexes built the first time.
        QCOMPARE(positionsByIndex(original, wanted), positionsByWalk(original, wanted));

        // A splice shares the built indexes of the chunks it leaves; the slices it copies are
        // indexed anew.
        KeyedList spliced;
        spliced.append(original, 0, 5 * kChunk + 3);
        spliced.append(Keyed{QStringLiteral("k77"), QStringLiteral("new"), 5});
        spliced.append(original, 5 * kChunk + 4, original.size());
        QCOMPARE(positionsByIndex(spliced, wanted), positionsByWalk(spliced, wanted));

        // Written in place: the old keys are no longer found there, the new ones are.
        KeyedList written = original;
        written[3 * kChunk + 1] = Keyed{QStringLiteral("k0"), QStringLiteral("o40"), 1};
        written[77] = Keyed{QStringLiteral("gone"), QString(), {}};
        QCOMPARE(positionsByIndex(written, wanted), positionsByWalk(written, wanted));
        QCOMPARE(positionsByIndex(original, wanted), positionsByWalk(original, wanted));

        // Appended to a last chunk the original shares.
        KeyedList grown = original;
        grown.append(Keyed{QStringLiteral("k0"), QStringLiteral("k77"), {}});
        QCOMPARE(positionsByIndex(grown, wanted), positionsByWalk(grown, wanted));
        QCOMPARE(positionsByIndex(original, wanted), positionsByWalk(original, wanted));
    }

    // The least value among the first elements, with or without a lower bound, as a walk finds
    // it, also where the count cuts a chunk and after a write in place.
    void leastValueAsAWalkFindsIt_data()
    {
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<std::optional<qint64>>("atLeast");
        QTest::newRow("all, no bound") << 10 * kChunk << std::optional<qint64>();
        QTest::newRow("all, bound") << 10 * kChunk << std::optional<qint64>(500);
        QTest::newRow("a chunk and a half") << kChunk + kChunk / 2 << std::optional<qint64>(990);
        QTest::newRow("none") << qsizetype(0) << std::optional<qint64>();
        QTest::newRow("bound above all") << 10 * kChunk << std::optional<qint64>(5000);
    }
    void leastValueAsAWalkFindsIt()
    {
        QFETCH(qsizetype, count);
        QFETCH(std::optional<qint64>, atLeast);
        const KeyedList list = keyedList(10 * kChunk);
        QCOMPARE(list.leastValue(count, atLeast), leastByWalk(list, count, atLeast));
        // One long block, and slices of it that leave out its least values.
        const KeyedList block(list.toList());
        QCOMPARE(block.leastValue(count, atLeast), leastByWalk(block, count, atLeast));
        KeyedList slices;
        slices.append(block, 3, 2 * kChunk);
        slices.append(Keyed{QStringLiteral("n"), QString(), 2000});
        slices.append(block, 5 * kChunk, block.size() - 3);
        const qsizetype inSlices = std::min(count, slices.size());
        QCOMPARE(slices.leastValue(inSlices, atLeast), leastByWalk(slices, inSlices, atLeast));
        KeyedList written = list;
        written[kChunk / 3] = Keyed{QStringLiteral("w"), QString(), -50};
        written[0] = Keyed{QStringLiteral("w0"), QString(), {}};
        QCOMPARE(written.leastValue(count, atLeast), leastByWalk(written, count, atLeast));
        QCOMPARE(list.leastValue(count, atLeast), leastByWalk(list, count, atLeast));
    }

    // Small slices left by many changes are merged again as later copies pass them, so the
    // number of slices stays near that of a list cut whole, whether the list began as chunks or
    // as one long block.
    void repeatedChangesKeepTheChunksFew_data()
    {
        QTest::addColumn<bool>("oneBlock");
        QTest::newRow("chunks") << false;
        QTest::newRow("one long block") << true;
    }
    void repeatedChangesKeepTheChunksFew()
    {
        QFETCH(bool, oneBlock);
        const QList<int> values = sequence(20 * kChunk);
        Ints list = oneBlock ? Ints(values) : chunkedOf(values);
        QList<int> expected = values;
        for (int round = 0; round < 200; ++round) {
            const qsizetype position = (qsizetype(round) * 7919) % list.size();
            Ints next;
            next.append(list, 0, position);
            // Alternately one in the place of one, two in its place, and none.
            for (int r = 0; r < round % 3; ++r)
                next.append(round);
            next.append(list, position + 1, list.size());
            expected.remove(position);
            for (int r = 0; r < round % 3; ++r)
                expected.insert(position + r, round);
            list = next;
        }
        QCOMPARE(list.toList(), expected);
        QVERIFY2(list.chunkCount() <= 3 * (list.size() / kChunk + 1),
                 qPrintable(QString::number(list.chunkCount())));
    }
};

JV_TEST_MAIN(TestChunkedList)
#include "tst_chunkedlist.moc"
