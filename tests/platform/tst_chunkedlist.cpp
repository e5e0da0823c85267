// The chunked list: it reads as the list it stands for, a copy with a few elements changed
// shares every chunk it did not change, and writing to a copy never shows in the original.

#include "testmain/TestMain.h"

#include "platform/ChunkedList.h"

#include <QSet>

#include <algorithm>

using namespace jv;

namespace {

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
        QTest::newRow("two in one chunk") << QList<qsizetype>{7 * kChunk + 1, 7 * kChunk + 2}
                                          << 1;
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
        QVERIFY2(sharedChunks(original, spliced) >= original.chunkCount() - 2 * touchedChunks.size(),
                 qPrintable(QString::number(sharedChunks(original, spliced))));

        // The next change of the spliced list shares as much again, less the small pieces the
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

    // Small pieces left by many changes are merged again as later copies pass them, so the
    // number of chunks stays near that of a list cut whole.
    void repeatedChangesKeepTheChunksFew()
    {
        const QList<int> values = sequence(20 * kChunk);
        Ints list = chunkedOf(values);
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
