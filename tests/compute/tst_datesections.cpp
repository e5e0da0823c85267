// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "ComputeFixture.h"
#include "compute/DateSections.h"
#include "model/DateTexts.h"
#include "model/ModelUtils.h"

using namespace jv;
using namespace jv::test;

namespace {

// Wednesday 25 March 2026, 10:30; weeks start on Sunday.
const QDateTime kNow = local(2026, 3, 25, 10, 30);

// Keys come from oneLineDateString instead of being typed out, so the expected names follow its
// wording. The year is fixed at 2026, the year of kNow.
QString day(int month, int dayOfMonth)
{
    return oneLineDateString(local(2026, month, dayOfMonth));
}

// Section keys written short: "3-24" is that day's key (of 2026; "2001-1-1" names the year
// too), O, N, E, C the undated sections.
QString key(const QString &shortKey)
{
    // The letters are tried first and anything else is taken as a dashed date. A word without a
    // dash would leave a single part and make parts.at(1) below go out of range.
    if (shortKey == u"O")
        return localized("Overdue");
    if (shortKey == u"N")
        return localized("No Due Date");
    if (shortKey == u"E")
        return localized("Calendar Events");
    if (shortKey == u"C")
        return localized("Completed");
    const QStringList parts = shortKey.split(u'-');
    // Three parts put the year in front: "2001-1-1" becomes local(2001, 1, 1), while "3-24" has
    // two parts and goes to day(3, 24).
    if (parts.size() == 3)
        return oneLineDateString(
            local(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt()));
    return day(parts.at(0).toInt(), parts.at(1).toInt());
}

// Expands a space-separated row such as "O 3-24" into full section names. Empty parts are skipped,
// so an empty string gives an empty list.
QStringList keys(const char *shortKeys)
{
    QStringList result;
    for (const QString &shortKey : QString::fromLatin1(shortKeys).split(u' ', Qt::SkipEmptyParts))
        result.append(key(shortKey));
    return result;
}

// Builds the input of orderDateSections in the order written, which stands for the order in which
// the sections were created. Sections without a day carry no date.
QList<SectionDate> pairs(const char *shortKeys)
{
    QList<SectionDate> result;
    for (const QString &shortKey : QString::fromLatin1(shortKeys).split(u' ', Qt::SkipEmptyParts)) {
        std::optional<QDateTime> date;
        // The dash is what marks a day. Only month and day fit here: the date is read as parts 0
        // and 1 in 2026, whereas key() would read three parts as year first, and name and date
        // would then disagree.
        if (shortKey.contains(u'-')) {
            const QStringList parts = shortKey.split(u'-');
            date = local(2026, parts.at(0).toInt(), parts.at(1).toInt());
        }
        result.append({key(shortKey), date});
    }
    return result;
}

QStringList split(const char *ids)
{
    return QString::fromLatin1(ids).split(u' ', Qt::SkipEmptyParts);
}

// A filter list whose single rule is "tomorrow", the one shape in showsTodaySection_data for which
// today's section is suppressed. A second rule here would bring that section back and defeat the
// tests that use it.
List tomorrowList()
{
    List list = plainList();
    list.type = ListType::NewFilter;
    list.filters = {rule({{"type", 1}, {"tomorrow", true}})};
    return list;
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. Tests that depend
// on the time, today or a preference build a ComputeWorld first; dayStarts and showsTodaySection
// work from their arguments alone.
class TestDateSections : public QObject
{
    Q_OBJECT

private slots:
    // In the view column 0 is the list, 1 the day, 2 the week and 3 the month. "created" and
    // "expected" use the short keys, and most rows create the sections out of order so that an
    // unchanged input can't pass.
    void sectionOrder_data()
    {
        QTest::addColumn<QString>("created");
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<bool>("separateEvents");
        QTest::addColumn<QString>("expected");
        // The stream operator fills the columns by position, so its order has to match the
        // addColumn calls above. Keeping it in one lambda means a new column is added in one
        // place.
        auto row = [](const char *name, const char *created, int view, bool descending,
                      int sortOrder, bool separateEvents, const char *expected) {
            QTest::newRow(name) << QString::fromLatin1(created) << view << descending << sortOrder
                                << separateEvents << QString::fromLatin1(expected);
        };
        // Overdue: first or last in the date views, beside today in the list view.
        row("week, ascending", "3-24 3-23 O", 2, false, 10, true, "O 3-23 3-24");
        row("week, descending", "3-24 3-23 O", 2, true, 10, true, "3-24 3-23 O");
        // Overdue sits between the past days and today whichever way the days run: ascending it
        // comes just before 3-25, and in the descending row just after it.
        row("list, ascending", "3-24 3-25 3-26 O", 0, false, 10, true, "3-24 O 3-25 3-26");
        row("list, descending", "3-24 3-25 3-26 O", 0, true, 10, true, "3-26 3-25 O 3-24");
        // With no section for today to stand beside, Overdue falls back to the places of the date
        // views: first when ascending, last when descending.
        row("list without today's section, ascending", "3-24 3-26 O", 0, false, 10, true,
            "O 3-24 3-26");
        row("list without today's section, descending", "3-24 3-26 O", 0, true, 10, true,
            "3-26 3-24 O");
        // Events kept with the days: only No Due Date is placed.
        row("events with the days, order 10", "N 3-24 3-25 C", 0, false, 10, false,
            "3-24 3-25 N C");
        // The same number means something else when events stay with the days: 11 puts No Due Date
        // first here, but last in the row "order 11: events, days, undated" below.
        row("events with the days, order 11", "N 3-24 3-25 C", 0, false, 11, false,
            "N 3-24 3-25 C");
        // E still leaves its created place, because the ascending date sort puts undated sections
        // behind the days. After that only N is moved, to the end.
        row("events with the days leave E alone", "E 3-24 N", 2, false, 10, false, "3-24 E N");
        // The six orders of the undated groups.
        row("order 10: days, undated, events", "N E 3-24 3-25", 2, false, 10, true,
            "3-24 3-25 N E");
        row("order 11: events, days, undated", "N E 3-24 3-25", 2, false, 11, true,
            "E 3-24 3-25 N");
        row("order 12: undated, days, events", "N E 3-24 3-25", 2, false, 12, true,
            "N 3-24 3-25 E");
        row("order 13: undated, events, days", "N E 3-24 3-25", 2, false, 13, true,
            "N E 3-24 3-25");
        // Descending turns the days round but not the groups: order 13 still begins with undated
        // and then events.
        row("order 13, descending", "N E 3-24 3-25", 2, true, 13, true, "N E 3-25 3-24");
        row("order 14: days, events, undated", "N E 3-24 3-25", 2, false, 14, true,
            "3-24 3-25 E N");
        row("order 15: events, undated, days", "N E 3-24 3-25", 2, false, 15, true,
            "E N 3-24 3-25");
        // A missing group is passed over and the others keep their relative order: events,
        // undated, days becomes undated, days.
        row("order 15 without events", "N 3-24 3-25", 2, false, 15, true, "N 3-24 3-25");
        row("order 14 without undated", "E 3-24 3-25", 2, false, 14, true, "3-24 3-25 E");
        row("order 10 without events", "N 3-24 3-25", 2, false, 10, true, "3-24 3-25 N");
        row("order 13 without undated", "E 3-24", 2, false, 13, true, "E 3-24");
        // 16 lies outside the handled orders 10 to 15, so the date sort alone decides: the day
        // first, then N and E in the order they were created.
        row("an unknown order moves nothing", "N E 3-24", 2, false, 16, true, "3-24 N E");
        // Completed is always last.
        row("completed last, order 10", "C N E 3-24", 0, false, 10, true, "3-24 N E C");
        row("completed last, order 14", "C N E 3-24", 0, false, 14, true, "3-24 E N C");
        // A descending date sort puts undated sections in front, so C would lead here if it were
        // not moved to the end as a step of its own.
        row("completed last, descending", "3-24 C 3-25", 2, true, 11, true, "3-25 3-24 C");
    }

    void sectionOrder()
    {
        QFETCH(QString, created);
        QFETCH(int, view);
        QFETCH(bool, descending);
        QFETCH(int, sortOrder);
        QFETCH(bool, separateEvents);
        QFETCH(QString, expected);
        // The world has to exist before the preferences are set, and it must outlive the call
        // below, whose result depends on them.
        ComputeWorld world(kNow);
        world.set(QStringLiteral("v3SortOrder"), sortOrder);
        world.set(QStringLiteral("v3SeparateCalendarEvents"), separateEvents);
        // The optional last argument receives the sorted pairs, dates included, as they stand
        // before Overdue, the undated groups and Completed are put in their places.
        QList<SectionDate> withDate;
        const QStringList order = DateSections::orderDateSections(
            pairs(created.toLatin1().constData()), view, descending, plainList(), &withDate);
        QCOMPARE(order, keys(expected.toLatin1().constData()));
        // The pairs keep the date order alone.
        for (qsizetype i = 1; i < withDate.size(); ++i) {
            // Neighbours are compared strictly, so two sections with the same date fail. A list of
            // one pair or none passes without a comparison.
            const SectionDate &a = withDate.at(i - 1);
            const SectionDate &b = withDate.at(i);
            // If either date is missing, the undated one must be on the proper side: second when
            // ascending, first when descending. Ascending, 3-24 before N passes and N before 3-24
            // fails.
            if (a.date && b.date)
                QVERIFY(descending ? *a.date > *b.date : *a.date < *b.date);
            else
                QVERIFY(descending ? !a.date : !b.date);
        }
    }

    // The user's order is 10 and the list's own is 12, which place the same three sections
    // differently, so the result shows which number was used. The list's number counts only while
    // it also has sort keys.
    void listSortOrderWins()
    {
        ComputeWorld world(kNow);
        world.set(QStringLiteral("v3SortOrder"), 10);
        List own = plainList({QStringLiteral("dateA")});
        own.sortOrder = 12;
        QCOMPARE(DateSections::orderDateSections(pairs("N E 3-24"), 2, false, own),
                 keys("N 3-24 E"));
        // Sort keys present but empty: the user's order applies.
        own.sorts = QStringList{};
        QCOMPARE(DateSections::orderDateSections(pairs("N E 3-24"), 2, false, own),
                 keys("3-24 N E"));
    }

    // With today known, an ascending list without today's section would put Overdue first. Without
    // today it isn't placed at all, and the date sort leaves it behind the dated section.
    void overdueStaysWhereItIsWithoutToday()
    {
        ComputeWorld world(kNow);
        world.clearToday();
        // "day" is not a formatted date on purpose: the sort works from the date in the pair and
        // hands the key back as it was given.
        const QList<SectionDate> created = {{localized("Overdue"), std::nullopt},
                                            {QStringLiteral("day"), local(2026, 3, 26)}};
        QCOMPARE(DateSections::orderDateSections(created, 0, false, plainList()),
                 (QStringList{QStringLiteral("day"), localized("Overdue")}));
    }

    void dayStarts_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("through");
        QTest::addColumn<QList<QDateTime>>("expected");
        // The first entry is the midnight before "from", not the next one: 15:00 on 3 April yields
        // 3 April 00:00. The end is inclusive, so 5 April 00:00 is listed as well.
        QTest::newRow("through a day's start includes it")
            << local(2026, 4, 3, 15) << local(2026, 4, 5)
            << QList<QDateTime>{local(2026, 4, 3), local(2026, 4, 4), local(2026, 4, 5)};
        QTest::newRow("backwards: none")
            << local(2026, 4, 5) << local(2026, 4, 3) << QList<QDateTime>{};
        // 29 March 2026 has only 23 hours in Berlin. Adding 24 hours to each start would give 30
        // March 01:00 as the third entry, so days must be stepped by calendar date.
        QTest::newRow("across the clock change, each at midnight")
            << local(2026, 3, 28, 12) << local(2026, 3, 30, 8)
            << QList<QDateTime>{local(2026, 3, 28), local(2026, 3, 29), local(2026, 3, 30)};
    }

    void dayStarts()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, through);
        QFETCH(QList<QDateTime>, expected);
        QCOMPARE(DateSections::dayStarts(from, through), expected);
    }

    // The answer is false for one shape only, a single rule whose "tomorrow" is a true Boolean.
    // The rows vary one trait at a time, and each variation brings today's section back.
    void showsTodaySection_data()
    {
        QTest::addColumn<QList<QVariantMap>>("filters");
        QTest::addColumn<bool>("expected");
        const QVariantMap tomorrow = rule({{"type", 1}, {"tomorrow", true}});
        QTest::newRow("no rules") << QList<QVariantMap>{} << true;
        QTest::newRow("only tomorrow") << QList<QVariantMap>{tomorrow} << false;
        QVariantMap tom = tomorrow;
        tom.insert(QStringLiteral("tom"), true);
        QTest::newRow("tomorrow with tom") << QList<QVariantMap>{tom} << true;
        QTest::newRow("two rules") << QList<QVariantMap>{tomorrow, rule({{"type", 0}})} << true;
        // The number 1 would convert to true, so this row makes sure that the type of the value is
        // checked and not just its truth.
        QTest::newRow("tomorrow not a Boolean")
            << QList<QVariantMap>{rule({{"type", 1}, {"tomorrow", 1}})} << true;
        QTest::newRow("today") << QList<QVariantMap>{rule({{"type", 1}, {"today", true}})} << true;
    }

    void showsTodaySection()
    {
        QFETCH(QList<QVariantMap>, filters);
        QFETCH(bool, expected);
        QCOMPARE(DateSections::showsTodaySection(smartList(filters)), expected);
    }

    // Events spread over the days they cover inside the shown period.
    void spreadEvents_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("showCompleted");
        QTest::addColumn<QString>("expected"); // "section:ids;section:ids"
        // An end at midnight is exclusive: allDay ends on 26 March 00:00 and is listed on the 25th
        // alone. The timed event ends on the 27th at 09:00 and so appears on three days. "monday"
        // and "ended" were over before today and are gone.
        QTest::newRow("list view from today")
            << 0 << false
            << QStringLiteral("3-25:timed,allDay,running;3-26:timed,running;3-27:timed");
        QTest::newRow("week view hides the days before today")
            << 2 << false
            << QStringLiteral("3-25:timed,allDay,running;3-26:timed,running;3-27:timed");
        // The running event began on 18 March but is cut to the shown week, so its first section
        // is Sunday 22 March. No section follows the 27th because no event reaches further.
        QTest::newRow("week view with completed tasks shows the whole week")
            << 2 << true
            << QStringLiteral("3-22:running;3-23:monday,running;3-24:ended,running;"
                              "3-25:timed,allDay,running;3-26:timed,running;3-27:timed");
        // Even "monday", which ended on 23 March, lands on the 25th. The day view does not check
        // the dates of events, so its caller has to pass only those of the shown day.
        QTest::newRow("day view: all on the shown day")
            << 1 << false << QStringLiteral("3-25:monday,ended,timed,allDay,running");
    }

    void spreadEvents()
    {
        QFETCH(int, view);
        QFETCH(bool, showCompleted);
        QFETCH(QString, expected);
        ComputeWorld world(kNow);
        // With this on, all events would be gathered under Calendar Events and none would be
        // spread.
        world.set(QStringLiteral("v3SeparateCalendarEvents"), false);
        const QList<JVItem> events = {
            calendarEvent(QStringLiteral("monday"), secs(2026, 3, 23, 9), secs(2026, 3, 23, 10)),
            calendarEvent(QStringLiteral("ended"), secs(2026, 3, 24, 9), secs(2026, 3, 24, 10)),
            calendarEvent(QStringLiteral("timed"), secs(2026, 3, 25, 10), secs(2026, 3, 27, 9)),
            calendarEvent(QStringLiteral("allDay"), secs(2026, 3, 25), secs(2026, 3, 26)),
            calendarEvent(QStringLiteral("running"), secs(2026, 3, 18, 8), secs(2026, 3, 26, 18)),
        };
        // The array is const, so a copy takes the all-day flag. Index 3 is "allDay"; inserting an
        // event before it would shift the flag to another one.
        QList<JVItem> items = events;
        items[3].isAllDay = true;
        // The week row with completed tasks expects sections from 22 March although currentDate is
        // Wednesday the 25th, so the week view finds the start of the week itself.
        const Sections result = DateSections::dateSections(items, plainList(),
                                                           {.view = view,
                                                            .currentDate = local(2026, 3, 25),
                                                            .includeToday = view != 0,
                                                            .descending = false,
                                                            .showCompleted = showCompleted});
        QStringList got;
        // Walking sortedSections checks the order of the sections too. The identifiers are sorted
        // on both sides, so the order inside a section is left to itemsSortedInsideSections.
        for (const QString &section : result.sortedSections) {
            QStringList ids = identifiers(result.sections.value(section));
            std::sort(ids.begin(), ids.end());
            got.append(section + u':' + ids.join(u','));
        }
        QStringList want;
        for (const QString &part : expected.split(u';')) {
            const QString shortKey = part.section(u':', 0, 0);
            QStringList ids = part.section(u':', 1).split(u',');
            std::sort(ids.begin(), ids.end());
            want.append(key(shortKey) + u':' + ids.join(u','));
        }
        QCOMPARE(got, want);
    }

    void separateEventsGoToOneSection()
    {
        ComputeWorld world(kNow);
        const QList<JVItem> items = {
            task(QStringLiteral("due"), secs(2026, 3, 26, 9)),
            calendarEvent(QStringLiteral("meeting"), secs(2026, 3, 25, 11), secs(2026, 3, 25, 12)),
            calendarEvent(QStringLiteral("trip"), secs(2026, 3, 27), secs(2026, 3, 29)),
        };
        const Sections result = DateSections::dateSections(items, plainList(),
                                                           {.view = 2,
                                                            .currentDate = local(2026, 3, 22),
                                                            .includeToday = true,
                                                            .descending = false,
                                                            .showCompleted = false});
        // 3-25 is there because includeToday adds today, not because of the meeting, which is
        // under E. The trip from the 27th to the 29th leaves no day sections either.
        QCOMPARE(result.sortedSections, keys("3-25 3-26 E"));
        QCOMPARE(identifiers(result.sections.value(key(QStringLiteral("E")))),
                 split("meeting trip"));
        QVERIFY(result.sortedSectionsWithDate.contains(
            SectionDate{localized("Calendar Events"), std::nullopt}));
    }

    // The same four tasks go through two views: the list gathers completed tasks in one section at
    // the end, and the week puts them on days.
    void completedTasks()
    {
        ComputeWorld world(kNow);
        const QList<JVItem> items = {
            completedTask(QStringLiteral("yesterday"), secs(2026, 3, 24, 17), secs(2026, 3, 24)),
            task(QStringLiteral("open"), secs(2026, 3, 26)),
            completedTask(QStringLiteral("hourAgo"), secs(2026, 3, 25, 9, 30)),
            completedTask(QStringLiteral("sameSecond"), secs(2026, 3, 25, 9, 30)),
        };
        const Sections list = DateSections::dateSections(items, plainList(),
                                                         {.view = 0,
                                                          .currentDate = local(2026, 3, 25),
                                                          .includeToday = false,
                                                          .descending = false,
                                                          .showCompleted = true});
        QCOMPARE(list.sortedSections, keys("3-25 3-26 C"));
        // The latest completion comes first. Two tasks completed in the same second, 09:30, are
        // expected in the order they were passed in.
        QCOMPARE(identifiers(list.sections.value(localized("Completed"))),
                 split("hourAgo sameSecond yesterday"));
        // Today's section is present but empty: the tasks completed on the 25th are under
        // Completed and must not be listed twice.
        QVERIFY(list.sections.value(key(QStringLiteral("3-25"))).isEmpty());

        const Sections week = DateSections::dateSections(items, plainList(),
                                                         {.view = 2,
                                                          .currentDate = local(2026, 3, 22),
                                                          .includeToday = true,
                                                          .descending = false,
                                                          .showCompleted = true});
        // There is no Completed section here, and no No Due Date section either, although hourAgo
        // and sameSecond were given no date besides their completion.
        QCOMPARE(week.sortedSections, keys("3-24 3-25 3-26"));
        QCOMPARE(identifiers(week.sections.value(key(QStringLiteral("3-24")))), split("yesterday"));
    }

    void overdueTasks_data()
    {
        QTest::addColumn<bool>("overdueNow");
        QTest::addColumn<QString>("expected");
        // Both tasks are past due at 10:30. Today's section is expected in both rows because the
        // list view adds it anyway; what changes is whether yesterday's task is under Overdue or
        // under its own day.
        QTest::newRow("overdue now") << true << QStringLiteral("O 3-25");
        QTest::newRow("days only") << false << QStringLiteral("3-24 3-25");
    }

    void overdueTasks()
    {
        QFETCH(bool, overdueNow);
        QFETCH(QString, expected);
        ComputeWorld world(kNow);
        world.set(QStringLiteral("v3OverdueNow"), overdueNow);
        const QList<JVItem> items = {task(QStringLiteral("today"), secs(2026, 3, 25, 9)),
                                     task(QStringLiteral("yesterday"), secs(2026, 3, 24, 9))};
        const Sections result = DateSections::dateSections(items, plainList(),
                                                           {.view = 0,
                                                            .currentDate = local(2026, 3, 25),
                                                            .includeToday = false,
                                                            .descending = false,
                                                            .showCompleted = false});
        QCOMPARE(result.sortedSections, keys(expected.toLatin1().constData()));
    }

    // A list that suppresses today's section must still show its overdue tasks.
    void overdueWithoutTodaySection()
    {
        ComputeWorld world(kNow);
        // The late task doesn't match the list's "tomorrow" rule and is kept all the same:
        // dateSections groups the items it is given and does not filter them by the list.
        const QList<JVItem> items = {task(QStringLiteral("late"), secs(2026, 3, 20, 9)),
                                     task(QStringLiteral("next"), secs(2026, 3, 26, 9))};
        const Sections result = DateSections::dateSections(items, tomorrowList(),
                                                           {.view = 0,
                                                            .currentDate = local(2026, 3, 25),
                                                            .includeToday = false,
                                                            .descending = false,
                                                            .showCompleted = false});
        QCOMPARE(result.sortedSections, keys("O 3-26"));
        QCOMPARE(identifiers(result.sections.value(localized("Overdue"))), split("late"));
    }

    void todaySection()
    {
        ComputeWorld world(kNow);
        // The only task is due on the 27th, so a section for the 25th can come from nothing but
        // the rule for adding today.
        const QList<JVItem> items = {task(QStringLiteral("friday"), secs(2026, 3, 27, 9))};
        // The list view adds today unless the list suppresses it; the week view when it shows
        // the current week.
        QCOMPARE(DateSections::dateSections(items, plainList(),
                                            {.view = 0,
                                             .currentDate = kNow,
                                             .includeToday = false,
                                             .descending = false,
                                             .showCompleted = false})
                     .sortedSections,
                 keys("3-25 3-27"));
        QCOMPARE(DateSections::dateSections(items, tomorrowList(),
                                            {.view = 0,
                                             .currentDate = kNow,
                                             .includeToday = false,
                                             .descending = false,
                                             .showCompleted = false})
                     .sortedSections,
                 keys("3-27"));
        // includeToday decides in the week view, as this call and the next show. The list view
        // above adds today although the flag is false there.
        QCOMPARE(DateSections::dateSections(items, plainList(),
                                            {.view = 2,
                                             .currentDate = local(2026, 3, 22),
                                             .includeToday = true,
                                             .descending = false,
                                             .showCompleted = false})
                     .sortedSections,
                 keys("3-25 3-27"));
        QCOMPARE(DateSections::dateSections(items, plainList(),
                                            {.view = 2,
                                             .currentDate = local(2026, 3, 22),
                                             .includeToday = false,
                                             .descending = false,
                                             .showCompleted = false})
                     .sortedSections,
                 keys("3-27"));
        // With no current day there is nothing to add, even though includeToday is true: the
        // task's own section is the only one left.
        world.clearToday();
        QCOMPARE(DateSections::dateSections(items, plainList(),
                                            {.view = 2,
                                             .currentDate = local(2026, 3, 22),
                                             .includeToday = true,
                                             .descending = false,
                                             .showCompleted = false})
                     .sortedSections.size(),
                 1);
    }

    void emptyDays_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QDateTime>("currentDate");
        QTest::addColumn<QList<QDateTime>>("dues");
        QTest::addColumn<int>("sections");
        QTest::addColumn<QString>("firstAndLast");
        // The five are the 23rd, which has the task, and the 25th to 28th. The 22nd and 24th are
        // past and empty, so they are not filled in.
        QTest::newRow("week: only the days after today")
            << 2 << local(2026, 3, 22) << QList<QDateTime>{local(2026, 3, 23, 9)} << 5
            << QStringLiteral("3-23 3-28");
        QTest::newRow("list: the gap between two days")
            << 0 << kNow << QList<QDateTime>{local(2026, 3, 28, 9)} << 4
            << QStringLiteral("3-25 3-28");
        // Today, the seven days from 26 March to 1 April, and 24 May make 9. Filling the whole gap
        // would add a section for each day of almost two months.
        QTest::newRow("list: 7 days when the first two lie far apart")
            << 0 << kNow << QList<QDateTime>{local(2026, 5, 24, 9)} << 9
            << QStringLiteral("3-25 5-24");
        // Today, the 35 days from 26 March to 29 April, and 24 May make 37. The task on 3 April
        // falls inside the 35 and adds no section of its own.
        QTest::newRow("list: 35 days when they lie close")
            << 0 << kNow << QList<QDateTime>{local(2026, 4, 3, 9), local(2026, 5, 24, 9)} << 37
            << QStringLiteral("3-25 5-24");
        QTest::newRow("month: the days after today to the month's end")
            << 3 << local(2026, 3, 1) << QList<QDateTime>{} << 7 << QStringLiteral("3-25 3-31");
        // 35 days from 22 March end on 25 April. Those before today are left out, which leaves 7
        // in March and 25 in April, 32 in all.
        QTest::newRow("five weeks from the week's start")
            << 3 << local(2026, 3, 22) << QList<QDateTime>{} << 32 << QStringLiteral("3-25 4-25");
    }

    void emptyDays()
    {
        QFETCH(int, view);
        QFETCH(QDateTime, currentDate);
        QFETCH(QList<QDateTime>, dues);
        QFETCH(int, sections);
        QFETCH(QString, firstAndLast);
        ComputeWorld world(kNow);
        world.set(QStringLiteral("listViewHideEmptySections"), false);
        // The setting is tied to the row by its name, so renaming that row without changing this
        // line would run it as a plain month and its count would no longer hold.
        world.set(QStringLiteral("next5Weeks"),
                  QTest::currentDataTag() == QLatin1String("five weeks from the week's start"));
        world.setToday(local(2026, 3, 25));
        QList<JVItem> items;
        for (const QDateTime &due : dues)
            items.append(task(QStringLiteral("t%1").arg(items.size()), toReferenceSeconds(due)));
        const Sections result = DateSections::dateSections(items, plainList(),
                                                           {.view = view,
                                                            .currentDate = currentDate,
                                                            .includeToday = view != 0,
                                                            .descending = false,
                                                            .showCompleted = false});
        const QStringList ends = keys(firstAndLast.toLatin1().constData());
        // The count is compared first because a failed QCOMPARE leaves the test at once; first()
        // and last() are then not called on an empty list.
        QCOMPARE(result.sortedSections.size(), sections);
        QCOMPARE(result.sortedSections.first(), ends.first());
        QCOMPARE(result.sortedSections.last(), ends.last());
        // A day is one section: items and empty days never share a key twice.
        QCOMPARE(QSet<QString>(result.sortedSections.cbegin(), result.sortedSections.cend()).size(),
                 result.sortedSections.size());
        // Looking up each task by the formatted due date shows that filling in empty days has not
        // replaced a section that already held a task.
        for (const JVItem &item : items)
            QCOMPARE(result.sections.value(oneLineDateString(fromReferenceSeconds(item.dueDateInt)))
                         .size(),
                     1);
    }

    // Tasks of one day share their section whatever their times, across the clock change and
    // up to the last second before today.
    void daysAcrossTheClockChange()
    {
        ComputeWorld world(kNow);
        // The Sunday has 23 hours, so "monday" at 00:30 is only 23.5 hours after Sunday's
        // midnight. Counting days as 24 hours would put it under the 29th together with
        // lateSunday.
        QList<JVItem> items = {
            task(QStringLiteral("lastSecond"), secs(2026, 3, 24, 23, 59, 59)),
            task(QStringLiteral("midnight"), secs(2026, 3, 25)),
            task(QStringLiteral("beforeChange"), secs(2026, 3, 29, 1, 30)),
            task(QStringLiteral("afterChange"), secs(2026, 3, 29, 3, 30)),
            task(QStringLiteral("lateSunday"), secs(2026, 3, 29, 23, 59)),
            task(QStringLiteral("monday"), secs(2026, 3, 30, 0, 30)),
            completedTask(QStringLiteral("neverCompleted"), 0),
        };
        // The shown week starts on 29 March, yet tasks from other weeks keep their sections. The
        // week view has no Overdue here: lastSecond stays on the 24th.
        const Sections week = DateSections::dateSections(items, plainList(),
                                                         {.view = 2,
                                                          .currentDate = local(2026, 3, 29),
                                                          .includeToday = false,
                                                          .descending = false,
                                                          .showCompleted = false});
        // A completed record's 0 is the reference date (1 January 2001, 01:00 in Berlin): the
        // task another program marked completed without a date sits on that day, not undated.
        QCOMPARE(week.sortedSections, keys("2001-1-1 3-24 3-25 3-29 3-30"));
        QCOMPARE(identifiers(week.sections.value(key(QStringLiteral("3-29")))),
                 split("beforeChange afterChange lateSunday"));
        QCOMPARE(identifiers(week.sections.value(key(QStringLiteral("2001-1-1")))),
                 split("neverCompleted"));
        const Sections list = DateSections::dateSections(items, plainList(),
                                                         {.view = 0,
                                                          .currentDate = kNow,
                                                          .includeToday = false,
                                                          .descending = false,
                                                          .showCompleted = false});
        // The list view does move lastSecond to Overdue, while the task due at today's midnight
        // stays out of it although 10:30 has passed. The completed task is still listed with
        // showCompleted false.
        QCOMPARE(list.sortedSections, keys("O 3-25 3-29 3-30 C"));
        QCOMPARE(identifiers(list.sections.value(localized("Overdue"))), split("lastSecond"));
    }

    // Both pairs are passed in the opposite of the expected order. Descending turns the sections
    // round but not the items: 08:00 still comes before 18:00 on the 26th.
    void itemsSortedInsideSections()
    {
        ComputeWorld world(kNow);
        QList<JVItem> items = {task(QStringLiteral("late"), secs(2026, 3, 26, 18)),
                               task(QStringLiteral("early"), secs(2026, 3, 26, 8)),
                               task(QStringLiteral("undatedB")), task(QStringLiteral("undatedA"))};
        // Indexes 2 and 3 are undatedB and undatedA. The lower number comes first, so A with 1
        // goes ahead of B with 5.
        items[2].priority = 5;
        items[3].priority = 1;
        const Sections result = DateSections::dateSections(items, plainList(),
                                                           {.view = 0,
                                                            .currentDate = kNow,
                                                            .includeToday = false,
                                                            .descending = true,
                                                            .showCompleted = false});
        QCOMPARE(result.sortedSections, keys("3-26 3-25 N"));
        QCOMPARE(identifiers(result.sections.value(key(QStringLiteral("3-26")))),
                 split("early late"));
        QCOMPARE(identifiers(result.sections.value(localized("No Due Date"))),
                 split("undatedA undatedB"));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so the generated .moc has to be included after it.
// Without that include the meta-object would be missing at link time.
JV_TEST_MAIN(TestDateSections)
#include "tst_datesections.moc"
