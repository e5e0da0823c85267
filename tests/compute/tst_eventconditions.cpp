// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "ComputeFixture.h"
#include "compute/EventConditions.h"

#include <algorithm>

using namespace jv;
using namespace jv::test;

namespace {

// A Wednesday. The rows that count in weeks start from Sunday 22 March.
const QDateTime kNow = local(2026, 3, 25, 10, 30);

JVItem named(const char *id, const char *title, qint64 start, qint64 end)
{
    JVItem item = calendarEvent(QString::fromLatin1(id), start, end);
    item.title = QString::fromLatin1(title);
    return item;
}

// Most events sit on an edge of 25 March: e1 runs into it, e4 ends exactly at its start, e5 starts
// exactly at its end. e6 and e7 do the same for 12:00, one starting before it and one at it.
QList<JVItem> fetchedEvents()
{
    QList<JVItem> events = {
        named("e1", "Late night call", secs(2026, 3, 24, 23), secs(2026, 3, 25, 1)),
        named("e2", "Holiday", secs(2026, 3, 25), secs(2026, 3, 26)),
        named("e3", "Conference week", secs(2026, 3, 22), secs(2026, 3, 29)),
        named("e4", "Dinner", secs(2026, 3, 24, 22), secs(2026, 3, 25)),
        named("e5", "Early flight", secs(2026, 3, 26), secs(2026, 3, 26, 1)),
        named("e6", "Standup", secs(2026, 3, 25, 11, 30), secs(2026, 3, 25, 13)),
        named("e7", "Lunch", secs(2026, 3, 25, 12), secs(2026, 3, 25, 13)),
        named("e8", "Dentist", secs(2026, 4, 20, 10), secs(2026, 4, 20, 11)),
        named("e9", "Review", secs(2026, 3, 1, 10), secs(2026, 3, 1, 11)),
        named("e10", "Unfiled", secs(2026, 5, 3, 10), secs(2026, 5, 3, 11)),
    };
    // The indexes count from 0, so these lines change e2, e6, e8 and e10. A new event belongs at
    // the end of the list, or they would hit the wrong ones.
    events[1].isAllDay = true;
    events[5].notes = QStringLiteral("Agenda");
    events[7].calendarJVIdentifier = QStringLiteral("C2");
    events[9].calendarJVIdentifier = QString();
    return events;
}

QStringList split(const char *ids)
{
    return QString::fromLatin1(ids).split(u' ', Qt::SkipEmptyParts);
}

// Plain text order puts e10 between e1 and e2. That does no harm as long as both sides of a
// comparison are sorted this way.
QStringList sorted(QStringList ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Adds the place of a rule in its list and whether it joins by AND or by OR. The map is taken by
// value, so shared rules such as kTomorrow stay unchanged.
QVariantMap ordered(QVariantMap r, int order, bool isAnd)
{
    r.insert(QStringLiteral("order"), order);
    r.insert(QStringLiteral("isAnd"), isAnd);
    return r;
}

const QVariantMap kToday = rule({{"type", 1}, {"today", true}});
const QVariantMap kTomorrow = rule({{"type", 1}, {"tomorrow", true}});

QVariantMap words(const char *text, bool inverted = false)
{
    return rule({{"type", 6}, {"text", QString::fromLatin1(text)}, {"not", inverted}});
}

} // namespace

// The tests go from the inside out: recognising a date rule, picking events by one rule, combining
// the rules of a list, and last the calls that may return no answer and move the event fetch by
// way of world.services.
class TestEventConditions : public QObject
{
    Q_OBJECT

private slots:
    void dateRangeCondition_data()
    {
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<bool>("expected");
        QTest::newRow("today") << kToday << true;
        QTest::newRow("tomorrow") << kTomorrow << true;
        QTest::newRow("ndays 3") << rule({{"type", 1}, {"ndays", 3}}) << true;
        // Zero is treated differently by the two counts: 0 days is no period, while 0 weeks still
        // is one.
        QTest::newRow("ndays 0") << rule({{"type", 1}, {"ndays", 0}}) << false;
        QTest::newRow("nweeks 0") << rule({{"type", 1}, {"nweeks", 0}}) << true;
        // Overdue alone does not make a date-range condition, even though eventsInDateCondition
        // below does find events for it.
        QTest::newRow("overdue alone") << rule({{"type", 1}, {"overdue", true}}) << false;
        QTest::newRow("no period") << rule({{"type", 1}}) << false;
        QTest::newRow("a text rule") << rule({{"type", 6}, {"today", true}}) << false;
        QTest::newRow("type as text") << rule({{"type", "1"}, {"today", true}}) << false;
    }

    void dateRangeCondition()
    {
        // The fetched variable hides the helper rule() for the rest of this function, so rules
        // have to be built in the _data slot.
        QFETCH(QVariantMap, rule);
        QFETCH(bool, expected);
        QCOMPARE(EventConditions::isDateRangeCondition(rule), expected);
    }

    void eventsInDateCondition_data()
    {
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("today: touching, not ending at its start, not starting at its end")
            << kToday << split("e1 e2 e3 e6 e7");
        // e6 starts at 11:30 and is in; e7 starts at 12:00, the exclusive end, and is out. e1 was
        // over at 01:00.
        QTest::newRow("today 09:00-12:00")
            << rule({{"type", 1}, {"today", true}, {"startTime", "09:00"}, {"endTime", "12:00"}})
            << split("e2 e3 e6");
        QTest::newRow("not today")
            << rule({{"type", 1}, {"today", true}, {"not", true}}) << split("e4 e5 e8 e9 e10");
        QTest::newRow("tomorrow") << kTomorrow << split("e3 e5");
        QTest::newRow("ndays 1 is today")
            << rule({{"type", 1}, {"ndays", 1}}) << split("e1 e2 e3 e6 e7");
        QTest::newRow("nweeks 0: covering the week's start only")
            << rule({{"type", 1}, {"nweeks", 0}}) << split("e3");
        QTest::newRow("nweeks 2 from the week's start")
            << rule({{"type", 1}, {"nweeks", 2}}) << split("e1 e2 e3 e4 e5 e6 e7");
        // The window ends where today begins. e1 and e3 started earlier and reach into it, while
        // e2 starts exactly at its end and is left out.
        QTest::newRow("overdue: the month before today")
            << rule({{"type", 1}, {"overdue", true}}) << split("e1 e3 e4 e9");
        QTest::newRow("overdue wins over today")
            << rule({{"type", 1}, {"today", true}, {"overdue", true}}) << split("e1 e3 e4 e9");
        QTest::newRow("no period") << rule({{"type", 1}}) << QStringList{};
        // Inverting a rule without a period does not turn "none" into "all"; there is no window to
        // take the complement of.
        QTest::newRow("no period, inverted") << rule({{"type", 1}, {"not", true}}) << QStringList{};
        QTest::newRow("not a scheduled rule") << words("Lunch") << QStringList{};
    }

    void eventsInDateCondition()
    {
        QFETCH(QVariantMap, rule);
        QFETCH(QStringList, expected);
        ComputeWorld world(kNow);
        // The identifiers are compared unsorted, so the events must also come back in the order
        // they were fetched.
        QCOMPARE(identifiers(EventConditions::eventsInDateCondition(rule, fetchedEvents())),
                 expected);
    }

    void eventsInDateConditionWithoutToday()
    {
        ComputeWorld world(kNow);
        world.clearToday();
        QVERIFY(EventConditions::eventsInDateCondition(kToday, fetchedEvents()).isEmpty());
    }

    void eventsForList_data()
    {
        QTest::addColumn<std::optional<bool>>("showCalendars");
        QTest::addColumn<QStringList>("calendars");
        QTest::addColumn<QList<QVariantMap>>("filters");
        QTest::addColumn<QList<QVariantMap>>("calFilters");
        QTest::addColumn<bool>("ignoreDates");
        QTest::addColumn<QStringList>("expected");
        using Rules = QList<QVariantMap>;
        const QStringList all = split("e1 e2 e3 e4 e5 e6 e7 e8 e9 e10");
        QTest::newRow("every fetched event")
            << std::optional<bool>() << QStringList{} << Rules{} << Rules{} << false << all;
        QTest::newRow("no calendars shown") << std::optional<bool>(false) << QStringList{}
                                            << Rules{kToday} << Rules{} << false << QStringList{};
        QTest::newRow("shown, none named")
            << std::optional<bool>(true) << QStringList{} << Rules{} << Rules{} << false << all;
        QTest::newRow("named calendars; an event without one never")
            << std::optional<bool>(true) << QStringList{QStringLiteral("C2")} << Rules{} << Rules{}
            << false << split("e8");
        QTest::newRow("today's events") << std::optional<bool>() << QStringList{} << Rules{kToday}
                                        << Rules{} << false << split("e1 e2 e3 e6 e7");
        // Only the text rule is left to work: "u" occurs in Standup, Lunch and Unfiled.
        QTest::newRow("date conditions ignored, event conditions not")
            << std::optional<bool>() << QStringList{} << Rules{kToday} << Rules{words("u")} << true
            << split("e6 e7 e10");
        QTest::newRow("no date-range condition among the task rules")
            << std::optional<bool>() << QStringList{}
            << Rules{rule({{"type", 7}, {"high", true}}), rule({{"type", 1}, {"overdue", true}})}
            << Rules{} << false << all;
        // A real AND would leave nothing, since a rule of another type finds no events. The
        // expected result is the whole of today's set.
        QTest::newRow("AND with a rule that is no date condition is not admitted")
            << std::optional<bool>() << QStringList{}
            << Rules{kToday, ordered(rule({{"type", 7}, {"high", true}}), 1, true)} << Rules{}
            << false << split("e1 e2 e3 e6 e7");
        QTest::newRow("today AND tomorrow")
            << std::optional<bool>() << QStringList{} << Rules{kToday, ordered(kTomorrow, 1, true)}
            << Rules{} << false << split("e3");
        // The overdue rule is not used to narrow but its events are added: e3 and e5 for tomorrow,
        // plus e1, e3, e4 and e9. A real AND would leave only e3.
        QTest::newRow("AND with overdue alone is not admitted")
            << std::optional<bool>() << QStringList{}
            << Rules{kTomorrow, ordered(rule({{"type", 1}, {"overdue", true}}), 1, true)} << Rules{}
            << false << split("e1 e3 e4 e5 e9");
        QTest::newRow("text condition, any case, title or notes")
            << std::optional<bool>() << QStringList{} << Rules{} << Rules{words("AGENDA")} << false
            << split("e6");
        QTest::newRow("text condition inverted")
            << std::optional<bool>() << QStringList{} << Rules{} << Rules{words("n", true)} << false
            << split("e2 e5 e9");
        // An empty text has to be handled apart, because every string contains the empty string
        // and a plain search would match all events.
        QTest::newRow("empty text: none") << std::optional<bool>() << QStringList{} << Rules{}
                                          << Rules{words("")} << false << QStringList{};
        QTest::newRow("empty text inverted: all")
            << std::optional<bool>() << QStringList{} << Rules{} << Rules{words("", true)} << false
            << all;
        QTest::newRow("an event condition of another type keeps all")
            << std::optional<bool>() << QStringList{} << Rules{} << Rules{kToday} << false << all;
        // The AND rule has the lower number, 1, and binds to the "n" rule: e6, e7 and e10 have
        // both letters, and "late" adds e1.
        QTest::newRow("P or (Q and S)")
            << std::optional<bool>() << QStringList{} << Rules{}
            << Rules{words("late"), ordered(words("n"), 2, false), ordered(words("u"), 1, true)}
            << false << split("e1 e10 e6 e7");
        // With numbers 2 and 3 the AND applies to everything before it, so e1 drops out: "Late
        // night call" has no "u".
        QTest::newRow("numbers that skip join in their order: (P or Q) and S")
            << std::optional<bool>() << QStringList{} << Rules{}
            << Rules{words("late"), ordered(words("n"), 2, false), ordered(words("u"), 3, true)}
            << false << split("e10 e6 e7");
    }

    void eventsForList()
    {
        QFETCH(std::optional<bool>, showCalendars);
        QFETCH(QStringList, calendars);
        QFETCH(QList<QVariantMap>, filters);
        QFETCH(QList<QVariantMap>, calFilters);
        QFETCH(bool, ignoreDates);
        QFETCH(QStringList, expected);
        ComputeWorld world(kNow);
        world.services->events = fetchedEvents();
        List list = smartList(filters);
        list.showCalendars = showCalendars;
        if (!calendars.isEmpty())
            list.eventCalendars = calendars;
        list.calFilters = calFilters;
        // The copy is compared at the end to make sure that evaluating the rules, which depends on
        // their order numbers, does not rearrange the list itself.
        const List before = list;
        QCOMPARE(sorted(identifiers(EventConditions::eventsForList(list, ignoreDates))),
                 sorted(expected));
        QCOMPARE(list, before);
    }

    // Both ends are exclusive: with the anchor on 25 March 2026, 25 September is out on either
    // side and one second further in is in.
    void eventSpan_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("expected");
        QTest::newRow("the anchor") << local(2026, 3, 25) << true;
        QTest::newRow("a second short of six months") << local(2026, 9, 24, 23, 59, 59) << true;
        QTest::newRow("six months after") << local(2026, 9, 25) << false;
        QTest::newRow("six months before") << local(2025, 9, 25) << false;
        QTest::newRow("a second inside, before") << local(2025, 9, 25, 0, 0, 1) << true;
    }

    void eventSpan()
    {
        QFETCH(QDateTime, date);
        QFETCH(bool, expected);
        ComputeWorld world(kNow);
        // This has to run before the anchor is set. Without one no date counts as within the span.
        QVERIFY(!EventConditions::isWithinEventSpan(date)); // no anchor yet
        world.services->anchor = local(2026, 3, 25);
        QCOMPARE(EventConditions::isWithinEventSpan(date), expected);
    }

    void scheduledEvents()
    {
        ComputeWorld world(kNow);
        world.services->events = fetchedEvents();
        world.services->anchor = local(2026, 3, 25);
        List plain = smartList({rule({{"type", 6}, {"text", "x"}})});
        // No value means that the list has no date-range condition. Callers must tell this apart
        // from an empty list, which means that no events were found.
        QVERIFY(!EventConditions::scheduledEventsForList(plain)); // absent, not empty
        const List todayList = smartList({kToday});
        const std::optional<QList<JVItem>> events =
            EventConditions::scheduledEventsForList(todayList);
        QVERIFY(events);
        QCOMPARE(identifiers(*events), split("e1 e2 e3 e6 e7"));
        // Today lies within six months of the anchor, so the answer comes from the events at hand
        // and no new fetch is started.
        QCOMPARE(world.services->refreshes, 0);
    }

    void scheduledEventsMoveTheFetch_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<bool>("moves");
        QTest::newRow("moves to today") << true << true << true;
        QTest::newRow("no event calendar selected") << false << true << false;
        QTest::newRow("an event fetch still running") << true << false << false;
    }

    void scheduledEventsMoveTheFetch()
    {
        QFETCH(bool, selected);
        QFETCH(bool, delivered);
        QFETCH(bool, moves);
        ComputeWorld world(kNow);
        // Six months from 1 June 2025 end on 1 December, so today is outside the span and each row
        // gets no value. The fetch moves only if a calendar is selected and the last fetch has
        // delivered.
        const QDateTime old = local(2025, 6, 1);
        world.services->anchor = old;
        world.services->selectedEventCalendars = selected;
        world.services->eventsDelivered = delivered;
        QVERIFY(!EventConditions::scheduledEventsForList(smartList({kToday})));
        // The new anchor is today's midnight, not 10:30.
        QCOMPARE(world.services->anchor, moves ? local(2026, 3, 25) : old);
        QCOMPARE(world.services->refreshes, moves ? 1 : 0);

        world.clearToday();
        QVERIFY(!EventConditions::scheduledEventsForList(smartList({kToday})));
    }

    void eventsForWindow_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("fiveWeeks");
        QTest::addColumn<QStringList>("expected");
        const QDateTime today = local(2026, 3, 25);
        QTest::newRow("one day") << 1 << today << 0 << false << split("e1 e2 e3 e6 e7");
        // A negative count is treated as 0, giving the same events as the row above.
        QTest::newRow("negative extra days: one day")
            << 1 << today << -3 << false << split("e1 e2 e3 e6 e7");
        QTest::newRow("two extra days") << 1 << today << 2 << false << split("e1 e2 e3 e5 e6 e7");
        QTest::newRow("a week") << 2 << local(2026, 3, 22) << 0 << false
                                << split("e1 e2 e3 e4 e5 e6 e7");
        QTest::newRow("a month from 1 April")
            << 3 << local(2026, 4, 1) << 0 << false << split("e8");
        // 35 days from 1 April run through 5 May and take in e10 on 3 May. Counted from Sunday 29
        // March they would end with 2 May and miss it.
        QTest::newRow("five weeks from 1 April reach 3 May")
            << 3 << local(2026, 4, 1) << 0 << true << split("e8 e10");
        // The list's rule asks for today, but the window is the 26th and its events are returned,
        // so the window replaces the list's own date rule.
        QTest::newRow("tomorrow, the list's date rule ignored")
            << 1 << local(2026, 3, 26) << 0 << false << split("e3 e5");
    }

    void eventsForWindow()
    {
        QFETCH(int, view);
        QFETCH(QDateTime, start);
        QFETCH(int, days);
        QFETCH(bool, fiveWeeks);
        QFETCH(QStringList, expected);
        ComputeWorld world(kNow);
        world.set(QStringLiteral("next5Weeks"), fiveWeeks);
        world.services->events = fetchedEvents();
        world.services->anchor = local(2026, 3, 25);
        const std::optional<QList<JVItem>> events =
            EventConditions::eventsForWindow(view, start, smartList({kToday}), days);
        QVERIFY(events);
        QCOMPARE(identifiers(*events), expected);
    }

    void eventsForWindowOutsideTheFetch()
    {
        ComputeWorld world(kNow);
        world.services->events = fetchedEvents();
        world.services->anchor = local(2026, 3, 25);
        const List list = smartList({});
        // The list view has no window of its own, so there is no value and the fetch stays where
        // it is.
        QVERIFY(!EventConditions::eventsForWindow(0, local(2026, 3, 25), list, 0));
        QCOMPARE(world.services->refreshes, 0);

        // A month that runs past the fetched half-year: none, and the fetch moves there.
        world.services->eventsDelivered = false;
        // 1 September is still within six months of the anchor, but the month runs past 25
        // September, so the end of the window counts too. This goes before the delivered case,
        // which moves the anchor.
        QVERIFY(!EventConditions::eventsForWindow(3, local(2026, 9, 1), list, 0));
        QCOMPARE(world.services->anchor, local(2026, 3, 25));
        world.services->eventsDelivered = true;
        QVERIFY(!EventConditions::eventsForWindow(3, local(2026, 9, 1), list, 0));
        // The fetch is now centred on the start of the window, and one refresh in total confirms
        // that the undelivered call started none.
        QCOMPARE(world.services->anchor, local(2026, 9, 1));
        QCOMPARE(world.services->refreshes, 1);
    }
};

JV_TEST_MAIN(TestEventConditions)
#include "tst_eventconditions.moc"
