// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "itemstore/HiddenEvents.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"
#include "window/HiddenEventHiding.h"

using namespace jv;
using namespace jv::test;

namespace {

// Hides one event through HiddenEventHiding and checks the two lists kept in the shared user's
// defaults, where entry i of the identifiers belongs to entry i of the end dates. Rows of
// hide_data seed the lists and give the expected result, while pruningAfterDrift also drops ended
// pairs through HiddenEvents. Both keys are cleared before and after a test, so no case sees
// another's pairs.
const QString kIdentifiers = QStringLiteral("hiddenCalendarEventIdentifiers");
const QString kEnds = QStringLiteral("hiddenCalendarEventEndDates");

// The end travels in dueDateInt; the tests expect that same number back in the end date list.
JVItem calendarEvent(const QString &identifier, qint64 end, bool repeating)
{
    JVItem item;
    item.externalIdentifier = identifier;
    item.dueDateInt = end;
    item.hasRecurrenceRules = repeating;
    return item;
}

QVariantList ends(std::initializer_list<qint64> values)
{
    QVariantList list;
    for (const qint64 value : values)
        list << QVariant(qlonglong(value));
    return list;
}

} // namespace

// Hiding an event records it in the two parallel lists, which stay in step.
class TestTaskHiddenEvents : public QObject
{
    Q_OBJECT

private:
    // Optional, so that each test function gets a fresh guard from init() and cleanup() can end it
    // at a chosen point.
    std::optional<ProcessStateGuard> m_process;

    static Defaults &suite() { return JVUser::shared().defaults(); }

private slots:
    void init()
    {
        m_process.emplace(Wiring::ItemStore);
        suite().removeObjectForKey(kIdentifiers);
        suite().removeObjectForKey(kEnds);
    }

    void cleanup()
    {
        suite().removeObjectForKey(kIdentifiers);
        suite().removeObjectForKey(kEnds);
        // Goes last, so the keys are removed while the guard is still in place.
        m_process.reset();
    }

    // An invalid QVariant in a "before" column means that hide() leaves that key unset.
    void hide_data()
    {
        QTest::addColumn<QVariant>("identifiersBefore");
        QTest::addColumn<QVariant>("endsBefore");
        QTest::addColumn<bool>("repeating");
        QTest::addColumn<QStringList>("identifiers");
        QTest::addColumn<QVariantList>("endDates");
        QTest::newRow("a single event")
            << QVariant() << QVariant() << false << QStringList{"EV"} << ends({7200});
        // The end is appended to the identifier, \"EV\" and 7200 giving \"EV7200\", so other
        // occurrences of the series keep identifiers of their own.
        QTest::newRow("one occurrence of a repeating event")
            << QVariant() << QVariant() << true << QStringList{"EV7200"} << ends({7200});
        QTest::newRow("the same event again: a second pair")
            << QVariant(QStringList{"EV"}) << QVariant(ends({7200})) << false
            << QStringList{"EV", "EV"} << ends({7200, 7200});
        // Lists that drifted apart are put back in step before the new pair is added, so
        // pruning by end date removes the identifier that belongs to it.
        QTest::newRow("unreadable end dates")
            << QVariant(QStringList{"OLD1", "OLD2"}) << QVariant(QStringLiteral("garbage")) << false
            << QStringList{"OLD1", "OLD2", "EV"} << ends({7200, 7200, 7200});
        // One identifier keeps only the first end, 100; 9000 and 50 go, then EV is added with
        // 7200.
        QTest::newRow("end dates without identifiers are dropped")
            << QVariant(QStringList{"OLD1"}) << QVariant(ends({100, 9000, 50})) << false
            << QStringList{"OLD1", "EV"} << ends({100, 7200});
        // The filler is the largest of the stored ends and the new one: of 100, 9000 and 7200,
        // OLD3 gets 9000.
        QTest::newRow("identifiers without end dates get the latest")
            << QVariant(QStringList{"OLD1", "OLD2", "OLD3"}) << QVariant(ends({100, 9000})) << false
            << QStringList{"OLD1", "OLD2", "OLD3", "EV"} << ends({100, 9000, 9000, 7200});
    }

    void hide()
    {
        QFETCH(QVariant, identifiersBefore);
        QFETCH(QVariant, endsBefore);
        QFETCH(bool, repeating);
        QFETCH(QStringList, identifiers);
        QFETCH(QVariantList, endDates);
        if (identifiersBefore.isValid())
            suite().setValue(kIdentifiers, identifiersBefore);
        if (endsBefore.isValid())
            suite().setValue(kEnds, endsBefore);
        HiddenEventHiding::hideCalendarEvent(calendarEvent(QStringLiteral("EV"), 7200, repeating));
        QCOMPARE(suite().objectForKey(kIdentifiers).toStringList(), identifiers);
        // Rebuilt as qlonglong values, the type ends() produces, so the comparison does not depend
        // on the number type the defaults return.
        QVariantList stored;
        for (const QVariant &value : suite().objectForKey(kEnds).toList())
            stored << QVariant(value.toLongLong());
        QCOMPARE(stored, endDates);
    }

    // After realigning, pruning removes exactly the pairs that ended.
    void pruningAfterDrift()
    {
        suite().setValue(kIdentifiers, QStringList{"OLD1", "OLD2"});
        // OLD2 has no end and gets 7200, the later of 100 and 7200. With 100 it would be pruned
        // along with OLD1 at the cutoff of 1000.
        suite().setValue(kEnds, ends({100}));
        HiddenEventHiding::hideCalendarEvent(calendarEvent(QStringLiteral("EV"), 7200, false));
        QVERIFY(HiddenEvents::removeEndedBefore(1000));
        QCOMPARE(suite().objectForKey(kIdentifiers).toStringList(), (QStringList{"OLD2", "EV"}));
    }
};

JV_TEST_MAIN(TestTaskHiddenEvents)
#include "tst_taskhiddenevents.moc"
