// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/HiddenEvents.h"
#include "itemstore/JVData.h"
#include "platform/DateConversion.h"

using namespace jv;
using namespace jv::test;

// Hidden events are kept as two parallel lists in the defaults, end dates and identifiers, matched
// by position. The tests fill both lists, prune or hide, and read both back, since removing from
// one without the other would pair identifiers with wrong ends.
class TestHiddenEvents : public QObject
{
    Q_OBJECT

private slots:
    // Defaults are registered once; the stored values are cleared before each test and each data
    // row.
    void initTestCase() { JVUser::shared().registerDefaults(); }
    void init() { clearStoredSettings(); }

    // The bound is 500 in each row. Columns are QVariant so that a row can also stand for a
    // missing list.
    void hiddenEventsThatEndedBeforeTheMonthGo_data()
    {
        QTest::addColumn<QVariant>("ends");
        QTest::addColumn<QVariant>("identifiers");
        QTest::addColumn<QVariant>("keptEnds");
        QTest::addColumn<QVariant>("keptIdentifiers");
        const QVariantList ends{qlonglong(100), qlonglong(900), qlonglong(200)};
        // 100 and 200 are below 500, so positions 0 and 2 go from both lists and "b" stays with
        // 900.
        QTest::newRow("before and after the bound")
            << QVariant(ends) << QVariant(QStringList{"a", "b", "c"})
            << QVariant(QVariantList{qlonglong(900)}) << QVariant(QStringList{"b"});
        // The comparison is strict: 499 goes, 500 stays.
        QTest::newRow("an end at the bound stays")
            << QVariant(QVariantList{qlonglong(500), qlonglong(499)})
            << QVariant(QStringList{"a", "b"}) << QVariant(QVariantList{qlonglong(500)})
            << QVariant(QStringList{"a"});
        // Both ends of 100 must take their own identifiers along, "a" and "c"; a lookup by value
        // that hit the same position twice would lose "b".
        QTest::newRow("equal ends go one by one with their identifiers")
            << QVariant(QVariantList{qlonglong(100), qlonglong(600), qlonglong(100)})
            << QVariant(QStringList{"a", "b", "c"}) << QVariant(QVariantList{qlonglong(600)})
            << QVariant(QStringList{"b"});
        // The end 200 at position 2 has no identifier. It is still removed, and the shorter list
        // is not read past its end.
        QTest::newRow("fewer identifiers than ends")
            << QVariant(ends) << QVariant(QStringList{"a", "b"})
            << QVariant(QVariantList{qlonglong(900)}) << QVariant(QStringList{"b"});
        QTest::newRow("no end dates: nothing written, identifiers stay")
            << QVariant() << QVariant(QStringList{"a"}) << QVariant() << QVariant(QStringList{"a"});
        // The surplus "z" survives because the lists are not rewritten when no end is due.
        QTest::newRow("nothing before the bound: nothing written")
            << QVariant(QVariantList{qlonglong(700)}) << QVariant(QStringList{"a", "z"})
            << QVariant(QVariantList{qlonglong(700)}) << QVariant(QStringList{"a", "z"});
    }

    void hiddenEventsThatEndedBeforeTheMonthGo()
    {
        QFETCH(QVariant, ends);
        QFETCH(QVariant, identifiers);
        QFETCH(QVariant, keptEnds);
        QFETCH(QVariant, keptIdentifiers);
        Defaults &suite = JVUser::shared().defaults();
        suite.setValue("hiddenCalendarEventEndDates", ends);
        suite.setValue("hiddenCalendarEventIdentifiers", identifiers);
        const bool removed = HiddenEvents::removeEndedBefore(500);
        // The result tells whether anything was removed, so it must agree with a change of the end
        // dates.
        QCOMPARE(removed, keptEnds != ends);
        QCOMPARE(suite.objectForKey("hiddenCalendarEventEndDates"), keptEnds);
        QCOMPARE(suite.objectForKey("hiddenCalendarEventIdentifiers").toStringList(),
                 keptIdentifiers.toStringList());
    }

    void theBoundIsTheStartOfTheMonth()
    {
        JVData data;
        const QDateTime monthStart = localTime(2026, 3, 1);
        ScopedManualClock clock(localTime(2026, 3, 15, 10, 30));
        Defaults &suite = JVUser::shared().defaults();
        const qint64 start = toReferenceSeconds(monthStart);
        // Stores three ends under "a", "b" and "c", so the identifiers left over show which
        // positions survived.
        const auto store = [&suite](const QList<qint64> &ends) {
            QVariantList list;
            for (qint64 end : ends)
                list << qlonglong(end);
            suite.setValue("hiddenCalendarEventEndDates", list);
            suite.setValue("hiddenCalendarEventIdentifiers", QStringList{"a", "b", "c"});
        };
        // Without the month the current moment is the bound.
        store({start - 1, start + 3600, toReferenceSeconds(clock.clock().now()) + 1});
        data.pruneHiddenEvents();
        QCOMPARE(suite.stringArrayForKey("hiddenCalendarEventIdentifiers"), QStringList{"c"});
        // Once today is known the bound falls back to 1 March 00:00: start - 1 goes, start itself
        // stays.
        data.setToday(localTime(2026, 3, 15));
        store({start - 1, start, start + 3600});
        data.pruneHiddenEvents();
        QCOMPARE(suite.stringArrayForKey("hiddenCalendarEventIdentifiers"),
                 (QStringList{"b", "c"}));
    }

    // A single event is stored under its external identifier alone. A repeating one gets its end
    // in seconds appended without a separator, "EV-2" + "800000000", so that one occurrence can be
    // hidden without the others. The conversion of events builds the same key when it filters.
    void hidingAnEventUsesTheKeyOfTheConversion()
    {
        JVItem single;
        single.externalIdentifier = "EV-1";
        single.dueDateInt = 800000000;
        JVItem repeating = single;
        repeating.externalIdentifier = "EV-2";
        repeating.hasRecurrenceRules = true;
        HiddenEvents::hide(single);
        HiddenEvents::hide(repeating);
        Defaults &suite = JVUser::shared().defaults();
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(suite.stringArrayForKey("hiddenCalendarEventIdentifiers"),
                 (QStringList{"EV-1", "EV-2800000000"}));
        QCOMPARE(suite.objectForKey("hiddenCalendarEventEndDates"),
                 QVariant(QVariantList{qlonglong(800000000), qlonglong(800000000)}));
    }
};

JV_TEST_MAIN(TestHiddenEvents)
#include "tst_hiddenevents.moc"
