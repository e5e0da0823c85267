// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/calstore/ChunkedMap.h"
#include "platform/calstore/ShardedHash.h"

#include <QHash>
#include <QMap>

using namespace jv::calstore;

namespace {

// Puts ChunkedMap and ShardedHash through the same script of inserts, a copy, removals and
// overwrites as Qt's own QMap and QHash, then demands equal answers from each pair. Keys come from
// keyOf(), whose five padded digits make text order follow number order below 100000, and nth()
// decides the order they arrive in. The copy is taken midway, so later changes to the original
// would show in it if the two still shared data. A second test checks the order of keys inserted
// from both directions.
QString keyOf(int n)
{
    return QStringLiteral("/root/acct/list/item-%1.ics").arg(n, 5, 10, QLatin1Char('0'));
}

// The n-th of `count` keys in a scrambled but repeatable order (`stride` prime to `count`).
int nth(int n, int count, int stride)
{
    // The product is taken in 64 bits so it cannot overflow. With `count` 1500 and `stride` 1499
    // the results are 7, 6, 5 down to 0, then 1499, 1498 and so on. A `count` of 0 would divide by
    // zero, but the loops in runScript() then make no call.
    return int((qint64(n) * stride + 7) % count);
}

// Inserts every key in the order `stride` gives, takes a copy, then removes every `removeEvery`
// key (in another order), overwrites the values of the rest and removes some absent keys.
template<typename Tested, typename Reference>
void runScript(Tested &tested, Reference &reference, Tested &copy, Reference &referenceCopy,
               int count, int stride, int removeEvery)
{
    for (int i = 0; i < count; ++i) {
        const int n = nth(i, count, stride);
        tested.insert(keyOf(n), n);
        reference.insert(keyOf(n), n);
    }
    copy = tested;
    referenceCopy = reference;
    for (int i = count - 1; i >= 0; --i) {
        const int n = nth(i, count, stride);
        // Key 0 is always removed, since 0 leaves no remainder, so each overwritten value -n
        // differs from the n it replaces.
        if (n % removeEvery == 0) {
            QCOMPARE(tested.remove(keyOf(n)), true);
            reference.remove(keyOf(n));
        } else {
            tested.insert(keyOf(n), -n);
            reference.insert(keyOf(n), -n);
        }
    }
    for (int n = count; n < count + 5; ++n)
        QCOMPARE(tested.remove(keyOf(n)), false);
}

} // namespace

class TestIndexShards : public QObject
{
    Q_OBJECT

private slots:
    void scripts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stride");
        QTest::addColumn<int>("removeEvery");
        QTest::newRow("empty") << 0 << 1 << 1;
        QTest::newRow("one key, removed") << 1 << 1 << 1;
        QTest::newRow("within one chunk, ascending") << 200 << 1 << 3;
        QTest::newRow("many chunks, ascending") << 1500 << 1 << 7;
        QTest::newRow("many chunks, descending") << 1500 << 1499 << 2;
        QTest::newRow("many chunks, scrambled") << 2003 << 389 << 5;
        QTest::newRow("many chunks, all removed") << 1201 << 17 << 1;
    }

    // The ordered map answers as a plain map does, in key order, and a copy taken earlier keeps
    // what it held while the original is changed.
    void scripts()
    {
        QFETCH(int, count);
        QFETCH(int, stride);
        QFETCH(int, removeEvery);
        ChunkedMap<QString, int> map, mapCopy;
        QMap<QString, int> reference, referenceCopy;
        runScript(map, reference, mapCopy, referenceCopy, count, stride, removeEvery);
        // A QCOMPARE that fails in a helper returns from that helper alone, so the test has to
        // stop itself here.
        if (QTest::currentTestFailed())
            return;
        const auto same = [](const ChunkedMap<QString, int> &tested,
                             const QMap<QString, int> &expected) {
            QCOMPARE(tested.size(), expected.size());
            QCOMPARE(tested.isEmpty(), expected.isEmpty());
            QCOMPARE(tested.keys(), expected.keys());
            auto it = tested.cbegin();
            for (auto want = expected.cbegin(); want != expected.cend(); ++want, ++it) {
                // Stops the walk before `it` is read past the end, should the tested map yield too
                // few entries.
                QVERIFY(it != tested.cend());
                QCOMPARE(it.key(), want.key());
                QCOMPARE(it.value(), want.value());
                // 99999 lies outside the stored values, which stay between -2002 and 2002, so it
                // can only mean a missing key.
                QCOMPARE(tested.value(want.key(), 99999), want.value());
            }
            QVERIFY(it == tested.cend());
        };
        same(map, reference);
        if (QTest::currentTestFailed())
            return;
        same(mapCopy, referenceCopy);
        // Covers the removed keys and five that were never inserted.
        for (int n = 0; n < count + 5; ++n) {
            QCOMPARE(map.contains(keyOf(n)), reference.contains(keyOf(n)));
            QCOMPARE(map.value(keyOf(n), 99999), reference.value(keyOf(n), 99999));
        }

        // A hash promises no order, so it is compared by size and lookup instead of by walking it.
        ShardedHash<QString, int> hash, hashCopy;
        QHash<QString, int> hashReference, hashReferenceCopy;
        runScript(hash, hashReference, hashCopy, hashReferenceCopy, count, stride, removeEvery);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(hash.size(), hashReference.size());
        QCOMPARE(hashCopy.size(), hashReferenceCopy.size());
        for (int n = 0; n < count + 5; ++n) {
            const QString key = keyOf(n);
            QCOMPARE(hash.contains(key), hashReference.contains(key));
            QCOMPARE(hash.value(key, 99999), hashReference.value(key, 99999));
            const int *found = hashCopy.find(key);
            QCOMPARE(found ? *found : 99999, hashReferenceCopy.value(key, 99999));
        }
    }

    // Keys that fall between chunks, before the first and after the last go where they belong.
    void orderAcrossChunkBounds()
    {
        ChunkedMap<QString, int> map;
        for (int n = 0; n < 2000; n += 2)
            map.insert(keyOf(n), n);
        for (int n = 1999; n > 0; n -= 2)
            map.insert(keyOf(n), n);
        map.insert(QStringLiteral("/a"), -1);
        map.insert(QStringLiteral("/z"), -2);
        const QStringList keys = map.keys();
        // 1000 even keys rising, 1000 odd ones falling and the two outer keys.
        QCOMPARE(keys.size(), 2002);
        QVERIFY(std::is_sorted(keys.cbegin(), keys.cend()));
        QCOMPARE(keys.first(), QStringLiteral("/a"));
        QCOMPARE(keys.last(), QStringLiteral("/z"));
    }
};

JV_TEST_MAIN(TestIndexShards)
#include "tst_indexshards.moc"
