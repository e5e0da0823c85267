// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "itemstore/SortDescriptors.h"
#include "window/SearchMatcher.h"
#include "window/SearchPlacement.h"

#include <QTest>

using namespace jv;

namespace {

constexpr qint64 kToday = 800000000; // the start of today, seconds since 2001

// The title doubles as the identifier, so tasks in one test need distinct titles. A due date of 0
// stands for no date.
JVItem task(const QString &title, const QString &notes = {}, qint64 due = 0)
{
    JVItem item;
    item.identifier = title;
    item.title = title;
    item.notes = notes;
    item.isTask = true;
    item.dueDateInt = due;
    return item;
}

// An event keeps its end in dueDateInt, the field that holds a task's due date, and starts an hour
// earlier. An end of 0 leaves the start at 0 too, so an undated event gets no negative start.
JVItem makeEvent(const QString &title, qint64 end)
{
    JVItem item = task(title, {}, end);
    item.isTask = false;
    item.startDateInt = end == 0 ? 0 : end - 3600;
    return item;
}

List smartList(const QString &title, const QString &memo = {})
{
    List list;
    list.type = ListType::NewFilter;
    list.title = title;
    list.memo = memo;
    return list;
}

// Flattens the results in the order the search gave them, lists before items, so that one
// comparison checks both content and order. The prefix keeps a list apart from a task of the same
// title.
QStringList titlesOf(const SearchResults &results)
{
    QStringList titles;
    for (const List &list : results.lists)
        titles << QStringLiteral("list:") + list.title.value_or(QString());
    for (const JVItem &item : results.items)
        titles << item.title;
    return titles;
}

// The descriptors are dereferenced unchecked, so each key must be one that sortDescriptorForKey
// knows. The order of the descriptors matters: the first decides, and the second settles ties, as
// between undated open tasks, which come out by title.
SearchSources sources()
{
    SearchSources sources;
    sources.todaySeconds = kToday;
    sources.openOrder = {*sortDescriptorForKey(QStringLiteral("dateA"), nullptr),
                         *sortDescriptorForKey(QStringLiteral("alphabetA"), nullptr)};
    sources.completedOrder = {*sortDescriptorForKey(QStringLiteral("completed"), nullptr),
                              *sortDescriptorForKey(QStringLiteral("completionDateB"), nullptr)};
    return sources;
}

} // namespace

// The words of a search and what they find, without a display.
class TestSearchMatcher : public QObject
{
    Q_OBJECT

private slots:
    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("two words") << "milk bread" << QStringList{"milk", "bread"};
        // Empty words are harmless to a search, because every text contains them: the doubled
        // space finds the same as a single one.
        QTest::newRow("two spaces keep an empty word")
            << "milk  bread" << QStringList{"milk", "", "bread"};
        QTest::newRow("leading and trailing spaces") << " milk " << QStringList{"", "milk", ""};
        QTest::newRow("tabs and line breaks are no separators")
            << "milk\tbread\nrye" << QStringList{"milk\tbread\nrye"};
        QTest::newRow("no-break space is no separator")
            << QStringLiteral("milk\u00A0bread") << QStringList{QStringLiteral("milk\u00A0bread")};
    }
    void words()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(SearchMatcher::words(text), words);
    }

    // Which of the tasks a text finds: all words in the title, or all in the notes.
    void matching_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("empty text finds nothing") << "" << QStringList{};
        // Two spaces split into three empty words, each contained in every title, so all tasks
        // match. They come back in title order, not in the order of the sources.
        QTest::newRow("only spaces find everything")
            << "  " << QStringList{QStringLiteral("Caf\u00E9 order"), "Call Bob", "Pay rent"};
        QTest::newRow("upper case finds lower case") << "CALL" << QStringList{"Call Bob"};
        QTest::newRow("both words in the notes") << "invoice april" << QStringList{"Pay rent"};
        // "pay" stands only in the title and "april" only in the notes; neither field holds both
        // words, so the task is not found.
        QTest::newRow("words split between title and notes") << "pay april" << QStringList{};
        QTest::newRow("é does not find e")
            << QStringLiteral("caf\u00E9") << QStringList{QStringLiteral("Caf\u00E9 order")};
        QTest::newRow("e does not find é") << "cafe" << QStringList{};
        // The letter e followed by U+0301 composes to U+00E9, so both spellings have to be brought
        // to one form before they are compared.
        QTest::newRow("decomposed é finds the composed one")
            << QStringLiteral("cafe\u0301") << QStringList{QStringLiteral("Caf\u00E9 order")};
        // The text is split first, so this looks for "ll" and "b" separately and not for the
        // phrase.
        QTest::newRow("a substring anywhere") << "ll b" << QStringList{"Call Bob"};
    }
    void matching()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        SearchSources all = sources();
        all.tasks = {task(QStringLiteral("Call Bob")), task(QStringLiteral("Caf\u00E9 order")),
                     task(QStringLiteral("Pay rent"), QStringLiteral("Invoice for April"))};
        QCOMPARE(titlesOf(SearchMatcher::search(text, all)), found);
    }

    // The notes are stored decomposed: the search in NFC still finds them.
    void decomposedNotesAreFound()
    {
        SearchSources all = sources();
        all.tasks = {task(QStringLiteral("Order"), QStringLiteral("Cafe\u0301 au lait"))};
        QCOMPARE(titlesOf(SearchMatcher::search(QStringLiteral("caf\u00E9"), all)),
                 QStringList{"Order"});
    }

    void listsByTitleOrMemo()
    {
        SearchSources all = sources();
        // The folder and the list without a type both have "work" in their titles, yet neither may
        // appear in the results: the kind of list is checked besides its text.
        List group = List::folder(QStringLiteral("Work group"));
        List space = List::blank();
        List untyped;
        untyped.title = QStringLiteral("Work filler");
        all.lists = {group,
                     smartList(QStringLiteral("Work")),
                     space,
                     untyped,
                     smartList(QStringLiteral("Home"), QStringLiteral("work at home")),
                     smartList(QStringLiteral("Errands"))};
        QCOMPARE(titlesOf(SearchMatcher::search(QStringLiteral("work"), all)),
                 (QStringList{"list:Work", "list:Home"}));
        // As with tasks, one field must hold all the words: the memo "work at home" does, in
        // another order, while the title "Home" alone does not.
        QCOMPARE(titlesOf(SearchMatcher::search(QStringLiteral("home work"), all)),
                 QStringList{"list:Home"});
    }

    // Open tasks with upcoming events by date, then completed tasks, then past events in
    // source order; future occurrences only when completed.
    void grouping()
    {
        SearchSources all = sources();
        // Completed tasks are ordered by completion, latest first: this one, finished 100 seconds
        // before today, follows the one finished 10 seconds before. Its due date plays no part.
        JVItem done = task(QStringLiteral("x done early"), {}, kToday - 86400 * 3);
        done.isCompleted = true;
        done.completionDateInt = kToday - 100;
        JVItem doneLater = task(QStringLiteral("x done late"));
        doneLater.isCompleted = true;
        doneLater.completionDateInt = kToday - 10;
        // It matches the text but is an open future occurrence, so it is missing from the expected
        // titles.
        JVItem future = task(QStringLiteral("x next occurrence"), {}, kToday + 86400 * 7);
        future.isFutureRecurring = true;
        all.tasks = {task(QStringLiteral("x undated")), done,
                     task(QStringLiteral("x tomorrow"), {}, kToday + 86400 + 3600), future,
                     doneLater};
        // The end of an event decides its group: tonight's lies after the start of today and sorts
        // among the open tasks, yesterday's lies before it. The undated event counts as past, and
        // past events keep this order, which is not by date.
        all.events = {makeEvent(QStringLiteral("x yesterday"), kToday - 3600),
                      makeEvent(QStringLiteral("x tonight"), kToday + 20 * 3600),
                      makeEvent(QStringLiteral("x undated event"), 0),
                      makeEvent(QStringLiteral("x last week"), kToday - 86400 * 7)};
        // An item marked as a task in the event array is passed over, so this title must not turn
        // up in the results.
        JVItem taskAmongEvents = task(QStringLiteral("x task among events"));
        all.events.append(taskAmongEvents);
        QCOMPARE(titlesOf(SearchMatcher::search(QStringLiteral("x"), all)),
                 (QStringList{"x tonight", "x tomorrow", "x undated", "x done late", "x done early",
                              "x yesterday", "x undated event", "x last week"}));

        // With no start of today there is nothing to divide past from upcoming events by, but the
        // event must still be found.
        all.todaySeconds.reset();
        QCOMPARE(titlesOf(SearchMatcher::search(QStringLiteral("tonight"), all)),
                 QStringList{"x tonight"});
    }

    // The sources' folded texts follow every new array, including arrays that share blocks
    // (or parts of them) with an array folded before: each search finds what a search that
    // folds every item afresh finds.
    void foldedTextsFollowTheArrays()
    {
        QList<JVItem> many;
        for (int i = 0; i < 200; ++i)
            many << task(QStringLiteral("task %1").arg(i),
                         i % 3 == 0 ? QStringLiteral("Note %1").arg(i) : QString());
        SearchSources all = sources();
        // Searches twice, once on a copy whose indexes are dropped and once on the sources
        // themselves. These are captured by reference, so folded texts kept from one call meet the
        // changed arrays of the next, and a stale text shows up as a difference.
        const auto sameAsUnfolded = [&all](const QString &text) {
            SearchSources unfolded = all;
            unfolded.taskIndex.reset();
            unfolded.eventIndex.reset();
            const QStringList expected = titlesOf(SearchMatcher::search(text, unfolded));
            const QStringList found = titlesOf(SearchMatcher::search(text, all));
            // QVERIFY would report only that the call returned false, so the differing titles are
            // logged here.
            if (found != expected)
                qWarning() << text << "found" << found << "instead of" << expected;
            return found == expected;
        };
        const ItemArray whole(many);
        ItemArray shorter = whole;
        shorter.removeAt(150); // [0, 150) of the block, then [151, 200)
        all.tasks = shorter;
        QVERIFY(sameAsUnfolded(QStringLiteral("task 19")));
        all.tasks = whole; // the same first element, more of the block than folded before
        QVERIFY(sameAsUnfolded(QStringLiteral("task 19")));
        // Only every third task has notes, so of the numbers containing 19 just 192, 195 and 198
        // are found.
        QVERIFY(sameAsUnfolded(QStringLiteral("note 19")));
        // The array keeps its length while two items change in place, so neither the size nor the
        // untouched first item reveals that folded texts are out of date.
        all.tasks[150].title = QStringLiteral("Needle");
        all.tasks[7].notes = QStringLiteral("Another needle");
        QVERIFY(sameAsUnfolded(QStringLiteral("needle")));
        // The old title of item 150 must be forgotten: no other title contains 150, so nothing is
        // found.
        QVERIFY(sameAsUnfolded(QStringLiteral("task 150")));
        QVERIFY(sameAsUnfolded(QStringLiteral("note 7")));
        all.tasks = ItemArray(QList<JVItem>{task(QStringLiteral("Only one"))});
        QVERIFY(sameAsUnfolded(QStringLiteral("task")));
        QVERIFY(sameAsUnfolded(QStringLiteral("one")));
        all.tasks.clear();
        QVERIFY(sameAsUnfolded(QStringLiteral("one")));
        // Compared with a literal result, since the helper only shows that two searches agree and
        // would miss a mistake common to both.
        QCOMPARE(titlesOf(SearchMatcher::search(QStringLiteral("needle"), all)), QStringList{});
    }

    void placement_data()
    {
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QPoint>("topLeft");
        // Screen area 0,0 1000x700 (a panel below at 700); panel 400x300.
        QTest::newRow("inside") << QPoint(100, 50) << QPoint(100, 50);
        // The panel would end at 600 + 300 = 900, past 700, so it moves up to 700 - 300 = 400,
        // flush with the bottom edge.
        QTest::newRow("near the bottom") << QPoint(100, 600) << QPoint(100, 400);
        // Unlike at the bottom, 5 pixels stay free at the right: 1000 - 400 - 5 = 595.
        QTest::newRow("near the right edge") << QPoint(800, 50) << QPoint(595, 50);
        QTest::newRow("both") << QPoint(900, 650) << QPoint(595, 400);
    }
    void placement()
    {
        QFETCH(QPoint, anchor);
        QFETCH(QPoint, topLeft);
        QCOMPARE(SearchPlacement::topLeft(anchor, QSize(400, 300), QRect(0, 0, 1000, 700)),
                 topLeft);
    }
};

JV_TEST_MAIN(TestSearchMatcher)
#include "tst_searchmatcher.moc"
