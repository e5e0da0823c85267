// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "rendering/BoardPrinting.h"
#include "views/BoardContents.h"
#include "views/BoardDropRules.h"
#include "views/BoardKeyNavigation.h"
#include "views/BoardMenuBuilder.h"
#include "views/BoardPasteRunner.h"
#include "views/BoardRegrouping.h"
#include "window/SidebarDropRules.h"

#include <QCborArray>
#include <QCborMap>
#include <QMimeData>
#include <QTest>

using namespace jv;

namespace {

// The external identifier differs from the identifier by "-x", so a test can tell which of the two
// the code compares: task("A") has "A" and "A-x". Without a title the item is named after its
// identifier.
JVItem task(const QString &identifier, const QString &title = {})
{
    JVItem item;
    item.isTask = true;
    item.identifier = identifier;
    item.externalIdentifier = identifier + QStringLiteral("-x");
    item.title = title.isEmpty() ? identifier : title;
    return item;
}

// Differs from a task by the flag alone, so a different result for an event can only come from
// that flag.
JVItem calendarEvent(const QString &identifier)
{
    JVItem item = task(identifier);
    item.isTask = false;
    return item;
}

// Items from a pattern: a letter per row, upper case a task, lower case an event.
QList<JVItem> column(const QString &pattern)
{
    // "ABcD" becomes the tasks A, B and D with the event c at row 2. Each letter is also the
    // identifier and the title, so a result can be read back as a text.
    QList<JVItem> items;
    for (const QChar c : pattern)
        items << (c.isUpper() ? task(QString(c)) : calendarEvent(QString(c)));
    return items;
}

// Reads the rows in the given order and joins their identifiers: the order {3, 0, 1, 2, 4} over
// the items A to E gives "DABCE".
QString titles(const QList<JVItem> &items, const QList<int> &order)
{
    QString text;
    for (int row : order)
        text += items.at(row).identifier;
    return text;
}

// Only the memo varies between calls; the identifier and title are fixed.
List listWithMemo(const QString &memo)
{
    List list;
    list.identifier = QStringLiteral("list-1");
    list.title = QStringLiteral("Home");
    list.memo = memo;
    return list;
}

} // namespace

// The board's plain rules: its columns and counts, the scroll memory, the regrouping of moved
// tasks, the drop validation, the row menu, the column steps and the pasted lines.
class TestBoardRules : public QObject
{
    Q_OBJECT

private slots:
    void memoColumnStandsFirst_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QStringList>("titles");
        // With a memo and no hiding the memo column comes in front of the two task columns, which
        // makes three titles.
        QTest::newRow("memo shown")
            << QStringLiteral("Buy in bulk") << false
            << QStringList{QStringLiteral("List Memo"), QStringLiteral("Today"),
                           QStringLiteral("Later")};
        QTest::newRow("memo hidden by the setting")
            << QStringLiteral("Buy in bulk") << true
            << QStringList{QStringLiteral("Today"), QStringLiteral("Later")};
        // Without a memo there is no column for it, even though the setting does not hide it.
        QTest::newRow("empty memo")
            << QString() << false << QStringList{QStringLiteral("Today"), QStringLiteral("Later")};
    }
    void memoColumnStandsFirst()
    {
        QFETCH(QString, memo);
        QFETCH(bool, hide);
        // Inside this test the fetched list hides the helper function of the same name.
        QFETCH(QStringList, titles);
        // The columns hold two tasks and one task, three items in all; the item count below relies
        // on that.
        const QList<BoardColumn> columns{
            {QStringLiteral("Today"), QStringLiteral("Dec 17"), column(QStringLiteral("AB"))},
            {QStringLiteral("Later"), std::nullopt, column(QStringLiteral("C"))}};
        const List list = listWithMemo(memo);
        const QList<BoardColumnData> boards = BoardContents::boards(columns, list, hide);
        QStringList shown;
        for (const BoardColumnData &board : boards)
            shown << board.title;
        QCOMPARE(shown, titles);
        // Three expected titles mean that the memo column is among them, so the length doubles as
        // the expected answer.
        QCOMPARE(BoardContents::hasMemoColumn(list, hide), titles.size() == 3);
        if (titles.size() == 3) {
            QCOMPARE(boards.first().memo, std::optional<QString>(memo));
            // The memo column brings its text and no items, which is why the total below stays 3
            // with it and without it.
            QVERIFY(boards.first().items.isEmpty());
        }
        QCOMPARE(BoardContents::allItems(boards).size(), 3);
        // Without a list there is no memo that could be shown.
        QCOMPARE(BoardContents::hasMemoColumn(std::nullopt, false), false);
    }

    void countsText_data()
    {
        QTest::addColumn<QString>("pattern"); // T open task, C completed task, e event
        QTest::addColumn<QString>("text");
        // In "TeTCeT" the open tasks are at places 0, 2 and 5, the completed one at 3 and the
        // events at 1 and 4. A completed task is not counted among the open ones.
        QTest::newRow("all three") << QStringLiteral("TeTCeT")
                                   << QStringLiteral("Tasks: 3\nCompleted: 1\nCalendar Events: 2");
        // A count of zero leaves out its whole line, and the text does not begin or end with a
        // line break.
        QTest::newRow("events only")
            << QStringLiteral("ee") << QStringLiteral("Calendar Events: 2");
        QTest::newRow("nothing") << QString() << QString();
    }
    void countsText()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QList<JVItem> items;
        for (int i = 0; i < pattern.size(); ++i) {
            // The identifiers are the places in the pattern, since its letters repeat and would
            // not tell the items apart.
            JVItem item = pattern.at(i) == QLatin1Char('e') ? calendarEvent(QString::number(i))
                                                            : task(QString::number(i));
            item.isCompleted = pattern.at(i) == QLatin1Char('C');
            items << item;
        }
        QCOMPARE(BoardContents::countsText(BoardContents::counts(items)), text);
    }

    void scrollRestoreSequence_data()
    {
        QTest::addColumn<double>("saved");
        QTest::addColumn<QList<double>>("offsets");
        // The first offset is -10. Then come steps from 1800 on, 1000 apart, as long as they are
        // below the saved offset, which itself comes last: 2800 is no longer below 2500.
        QTest::newRow("2500") << 2500.0 << QList<double>{-10, 1800, 2500};
        // The comparison is strict, so a saved 1800 appears once, as the final offset, and not
        // also as a step.
        QTest::newRow("1800 is not below 1800") << 1800.0 << QList<double>{-10, 1800};
        // The steps end after ten of them, at 1800 + 9 * 1000 = 10800; from there the sequence
        // jumps straight to the saved 20000.
        QTest::newRow("20000") << 20000.0 << QList<double>{-10,  1800, 2800, 3800, 4800,  5800,
                                                           6800, 7800, 8800, 9800, 10800, 20000};
    }
    void scrollRestoreSequence()
    {
        QFETCH(double, saved);
        QFETCH(QList<double>, offsets);
        QCOMPARE(BoardContents::restoreSequence(saved), offsets);
    }

    // Rows moved after row r: a task from below lands just below r, one from above on r.
    void moveRows_data()
    {
        QTest::addColumn<QList<int>>("dropped");
        QTest::addColumn<int>("r");
        QTest::addColumn<QString>("result");
        // Position -1 means above the first row, so D lands at -1 + 1 = 0.
        QTest::newRow("to the top") << QList<int>{3} << -1 << QStringLiteral("DABCE");
        // A starts above row 2, so it takes that place itself, and B and C close up: B, C, A.
        QTest::newRow("down past two") << QList<int>{0} << 2 << QStringLiteral("BCADE");
        // A row that is already at the target place stays there and the order is unchanged.
        QTest::newRow("just below itself") << QList<int>{2} << 2 << QStringLiteral("ABCDE");
        // E goes below A first, giving A E B C D, then D goes to the same place and pushes E down:
        // A D E B C. Dropping 3 before 4 would leave E above D. The dropped numbers are the
        // original rows, not places in the changed order.
        QTest::newRow("two upwards, reversed by the drop")
            << QList<int>{4, 3} << 0 << QStringLiteral("ADEBC");
        // A moves to place 3, giving B C D A E, then B moves to place 3 and A slips up one: C D A
        // B E. Downward moves therefore keep their order when the rows come in ascending order.
        QTest::newRow("two downwards") << QList<int>{0, 1} << 3 << QStringLiteral("CDABE");
    }
    void moveRows()
    {
        QFETCH(QList<int>, dropped);
        QFETCH(int, r);
        QFETCH(QString, result);
        const QList<JVItem> items = column(QStringLiteral("ABCDE"));
        // The order starts as the identity and is changed in place; its values are rows of the
        // items, which themselves are not moved.
        QList<int> order{0, 1, 2, 3, 4};
        BoardRegrouping::moveRows(order, dropped, r);
        QCOMPARE(titles(items, order), result);
    }

    // The selected cards move as one block; the first row (up) or the last (down) stops it.
    void cardMoves_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("result"); // empty: nothing moves, nothing scheduled
        // A result is the whole column after the move, so it also proves that the unselected cards
        // keep their order.
        QTest::newRow("B up") << QStringLiteral("ABCDE") << QList<int>{1} << true
                              << QStringLiteral("BACDE");
        QTest::newRow("B down") << QStringLiteral("ABCDE") << QList<int>{1} << false
                                << QStringLiteral("ACBDE");
        QTest::newRow("C and D up")
            << QStringLiteral("ABCDE") << QList<int>{2, 3} << true << QStringLiteral("ACDBE");
        QTest::newRow("C and D down")
            << QStringLiteral("ABCDE") << QList<int>{2, 3} << false << QStringLiteral("ABECD");
        // Scattered cards close up into one block: B is the topmost selected card and moves up by
        // one, and D joins it directly below, in front of A and C.
        QTest::newRow("B and D up")
            << QStringLiteral("ABCDE") << QList<int>{1, 3} << true << QStringLiteral("BDACE");
        // Downwards the lowest selected card leads: D steps past E and B is pulled along to stand
        // right above it.
        QTest::newRow("B and D down")
            << QStringLiteral("ABCDE") << QList<int>{1, 3} << false << QStringLiteral("ACEBD");
        QTest::newRow("A and C down")
            << QStringLiteral("ABCDE") << QList<int>{0, 2} << false << QStringLiteral("BDACE");
        // A is selected and already first, so C does not move either, although it has room above
        // it.
        QTest::newRow("A up: nothing")
            << QStringLiteral("ABCDE") << QList<int>{0, 2} << true << QString();
        // The mirror case at the bottom: E is the last row and there is no place below it.
        QTest::newRow("E down: nothing")
            << QStringLiteral("ABCDE") << QList<int>{4} << false << QString();
        // The selected event still counts for where the block starts. That start is row 2, so the
        // target lies right below A, and D alone lands there, above both B and c.
        QTest::newRow("event c passed over, up")
            << QStringLiteral("ABcDE") << QList<int>{2, 3} << true << QStringLiteral("ADBcE");
        // D steps below E while the event keeps its row.
        QTest::newRow("event c passed over, down")
            << QStringLiteral("ABcDE") << QList<int>{2, 3} << false << QStringLiteral("ABcED");
    }
    void cardMoves()
    {
        QFETCH(QString, pattern);
        QFETCH(QList<int>, selected);
        QFETCH(bool, up);
        QFETCH(QString, result);
        const QList<JVItem> items = column(pattern);
        // The same rows are passed for both row arguments, so these cases do not cover a call
        // where the two differ.
        const auto move = up ? BoardRegrouping::cardMoveUp(int(items.size()), selected, selected)
                             : BoardRegrouping::cardMoveDown(int(items.size()), selected, selected);
        // An empty expected text stands for "no move", so the presence of an answer has to match
        // it before anything is read from the answer.
        QCOMPARE(move.has_value(), !result.isEmpty());
        if (!move)
            return;
        QList<int> tasks;
        // The test takes the events out before applying the move; moveRows itself only sees row
        // numbers and would move them along.
        for (int row : move->rows) {
            if (items.at(row).isTask)
                tasks << row;
        }
        // Five rows are assumed here, so a pattern in the table has to have five letters.
        QList<int> order{0, 1, 2, 3, 4};
        BoardRegrouping::moveRows(order, tasks, move->position);
        QCOMPARE(titles(items, order), result);
    }

    // The manual order numbers of the moved task's group: from the least "Sort" (0 when none
    // has one), +1 each, +30 where the list changes.
    void manualSort_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<qint64>>("sorts");
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QList<int>>("priorities");
        QTest::addColumn<QList<qint64>>("values"); // per row, -1 for no new value
        // Stands for a task without an old order number. The same value is passed to
        // manualSortValues below, so that it knows which numbers to treat as missing.
        constexpr qint64 none = std::numeric_limits<qint64>::max();
        // The least number present is 4, held by the second row, and the group is numbered from
        // there in row order: 4, 5, 6, 7. The row without a number gets one as well.
        QTest::newRow("sort alone, from the least old value")
            << QStringList{QStringLiteral("sort")} << QList<qint64>{7, 4, none, 9}
            << QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"),
                           QStringLiteral("a")}
            << QList<int>{0, 0, 0, 0} << QList<qint64>{4, 5, 6, 7};
        QTest::newRow("no old values start at 0")
            << QStringList{QStringLiteral("sort")} << QList<qint64>{none, none, none}
            << QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a")}
            << QList<int>{0, 0, 0} << QList<qint64>{0, 1, 2};
        // A change of list adds 30 on top of the usual 1: 10, then 10 + 31 = 41 for the first b,
        // 42 for the second, and 42 + 31 = 73 when the list returns to a.
        QTest::newRow("30 more where the list changes")
            << QStringList{QStringLiteral("sort")} << QList<qint64>{10, 11, 12, 13}
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"),
                           QStringLiteral("a")}
            << QList<int>{0, 0, 0, 0} << QList<qint64>{10, 41, 42, 73};
        // The key before "sort" splits the rows into groups. Rows 0 and 2 share priority 1 with
        // the moved task, and their least old number is 5, so they get 5 and 6. The 2 and 3 of the
        // other group are not looked at.
        QTest::newRow("only the moved task's priority")
            << QStringList{QStringLiteral("priority"), QStringLiteral("sort")}
            << QList<qint64>{5, 3, 8, 2}
            << QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"),
                           QStringLiteral("a")}
            << QList<int>{1, 5, 1, 5} << QList<qint64>{5, -1, 6, -1};
        // Only row 0 has its priority, and with no neighbour to be ordered against it keeps its
        // old number.
        QTest::newRow("a group of one: nothing")
            << QStringList{QStringLiteral("priority"), QStringLiteral("sort")}
            << QList<qint64>{5, 3} << QStringList{QStringLiteral("a"), QStringLiteral("a")}
            << QList<int>{1, 5} << QList<qint64>{-1, -1};
    }
    void manualSort()
    {
        QFETCH(QStringList, keys);
        QFETCH(QList<qint64>, sorts);
        QFETCH(QStringList, lists);
        QFETCH(QList<int>, priorities);
        QFETCH(QList<qint64>, values);
        QList<JVItem> items;
        for (int i = 0; i < sorts.size(); ++i) {
            JVItem item = task(QString::number(i));
            item.calendarJVIdentifier = lists.at(i);
            item.priority = priorities.at(i);
            items << item;
        }
        // Only the keys and the list flag are set; the rest of the context keeps its defaults.
        BoardRegrouping::SortContext context;
        context.keys = keys;
        context.hasList = true;
        // The answer names only the rows that get a number, so the others keep this -1, which the
        // table uses for "no new value".
        QList<qint64> got(items.size(), -1);
        // Row 0 is the moved task in these cases, which makes the first priority in the table the
        // one that picks the group.
        for (const auto &[row, value] : BoardRegrouping::manualSortValues(
                 items, sorts, 0, context, std::numeric_limits<qint64>::max()))
            got[row] = value;
        QCOMPARE(got, values);
    }

    void dateValueWithTimedFirst_data()
    {
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<qint64>("due");
        QTest::addColumn<bool>("timedFirst");
        QTest::addColumn<qint64>("value");
        // A day is added, 1000 + 86400 = 87400, which sorts an all-day task behind the timed ones
        // of its day.
        QTest::newRow("open all-day, shifted")
            << false << true << qint64(1000) << true << qint64(87400);
        QTest::newRow("open all-day, setting off")
            << false << true << qint64(1000) << false << qint64(1000);
        QTest::newRow("timed stays") << false << false << qint64(1000) << true << qint64(1000);
        // Zero means that there is no date. Shifting it would turn an undated task into one that
        // is dated 86400.
        QTest::newRow("no date stays 0") << false << true << qint64(0) << true << qint64(0);
        // The completion date of 5000 replaces the due date, and the day is not added although the
        // task is all-day and the setting is on.
        QTest::newRow("completed by completion date, unshifted")
            << true << true << qint64(1000) << true << qint64(5000);
    }
    void dateValueWithTimedFirst()
    {
        QFETCH(bool, completed);
        QFETCH(bool, allDay);
        QFETCH(qint64, due);
        QFETCH(bool, timedFirst);
        QFETCH(qint64, value);
        JVItem item = task(QStringLiteral("A"));
        item.isCompleted = completed;
        // Set for the open rows too, so these also prove that a completion date is ignored while
        // the task is open.
        item.completionDateInt = 5000;
        item.isAllDay = allDay;
        item.dueDateInt = due;
        QCOMPARE(BoardRegrouping::dateValue(item, timedFirst), value);
    }

    // Tags are plain substrings of the notes or title (case-sensitive), or the reminder's own
    // tags when those are read.
    void hasSameTags_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QStringList>("bOwnTags");
        QTest::addColumn<bool>("readOwnTags");
        QTest::addColumn<bool>("same");
        // The tag may stand anywhere in the title, at its end as in the first task or as the whole
        // text.
        QTest::newRow("both carry it") << QStringLiteral("Milk #home") << QStringLiteral("#home")
                                       << QStringList() << false << true;
        QTest::newRow("one only") << QStringLiteral("Milk #home") << QStringLiteral("Bread")
                                  << QStringList() << false << false;
        // "#homework" contains "#home", so it counts as carrying the tag; no word boundary is
        // looked for.
        QTest::newRow("substring counts")
            << QStringLiteral("#homework") << QStringLiteral("x #home") << QStringList() << false
            << true;
        QTest::newRow("case-sensitive") << QStringLiteral("#Home") << QStringLiteral("#home")
                                        << QStringList() << false << false;
        // The second title lacks the tag and only its own tags hold it. The first task carries it
        // in its title, so the two sources can match each other.
        QTest::newRow("own tags when read") << QStringLiteral("#home") << QStringLiteral("Bread")
                                            << QStringList{QStringLiteral("#home")} << true << true;
        // The same data as in the row before with reading switched off, so the flag alone decides
        // the difference.
        QTest::newRow("own tags not read")
            << QStringLiteral("#home") << QStringLiteral("Bread")
            << QStringList{QStringLiteral("#home")} << false << false;
    }
    void hasSameTags()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QStringList, bOwnTags);
        QFETCH(bool, readOwnTags);
        QFETCH(bool, same);
        JVItem first = task(QStringLiteral("1"), a);
        JVItem second = task(QStringLiteral("2"), b);
        // Only the second task gets tags of its own; the first one can match through its title
        // alone.
        second.remindersTags = bOwnTags;
        BoardRegrouping::SortContext context;
        context.hasList = true;
        context.tags = {QStringLiteral("#home")};
        context.readRemindersTags = readOwnTags;
        QCOMPARE(BoardRegrouping::hasSameTags(first, second, context), same);
        context.hasList = false;
        // Without a list the answer is no, even for a task compared with itself.
        QVERIFY(!BoardRegrouping::hasSameTags(first, first, context));
        context.hasList = true;
        context.tags.clear();
        // With no tags to compare there is nothing to differ in, so the answer is yes, also for
        // the pairs that the table expects to be different.
        QVERIFY(BoardRegrouping::hasSameTags(first, second, context));
    }

    // What a drag over a column gets; the column holds A, B, event c, then D.
    void dropValidation_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<bool>("ownProcess");
        // The part after the identifier is the row the task was dragged from. It is empty for
        // "task:X:", a task that comes from outside this column.
        QTest::addColumn<QString>("kind"); // "task:ID:ROW" or "subtask:PARENT"
        QTest::addColumn<int>("row");
        // Tells a drop on the card at that row from one in the gap next to it; the same row number
        // can give different answers.
        QTest::addColumn<bool>("onRow");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("action");
        // A drag that another column could accept, so it is the memo column that refuses it.
        QTest::newRow("memo column refuses") << true << true << QStringLiteral("task:A:0") << 1
                                             << false << QString() << int(Qt::IgnoreAction);
        // X is a known task, as the next case shows, so the refusal comes from the drag starting
        // in another process.
        QTest::newRow("foreign drag refused") << false << false << QStringLiteral("task:X:") << 1
                                              << false << QString() << int(Qt::IgnoreAction);
        // X is not among the column's items, so there is no row to move. It is copied into the
        // column even though the pointer is on card B.
        QTest::newRow("from elsewhere copies") << false << true << QStringLiteral("task:X:") << 1
                                               << true << QString() << int(Qt::CopyAction);
        QTest::newRow("own row between rows moves")
            << false << true << QStringLiteral("task:A:0") << 2 << false << QString()
            << int(Qt::MoveAction);
        QTest::newRow("reorder off") << false << true << QStringLiteral("task:A:0") << 2 << false
                                     << QStringLiteral("reorder") << int(Qt::IgnoreAction);
        // Row 1 is B, another task, so the drop links the two instead of reordering them.
        QTest::newRow("onto another task links") << false << true << QStringLiteral("task:A:0") << 1
                                                 << true << QString() << int(Qt::LinkAction);
        // Row 0 is A, the dragged task itself.
        QTest::newRow("onto its own row refused")
            << false << true << QStringLiteral("task:A:0") << 0 << true << QString()
            << int(Qt::IgnoreAction);
        // Row 2 is the event c, and a task cannot be linked to an event.
        QTest::newRow("onto an event refused") << false << true << QStringLiteral("task:A:0") << 2
                                               << true << QString() << int(Qt::IgnoreAction);
        QTest::newRow("task onto task off")
            << false << true << QStringLiteral("task:A:0") << 1 << true
            << QStringLiteral("taskToTask") << int(Qt::IgnoreAction);
        // The reorder switch covers only drops between rows; a drop on a task has a switch of its
        // own.
        QTest::newRow("reorder off still links")
            << false << true << QStringLiteral("task:A:0") << 1 << true << QStringLiteral("reorder")
            << int(Qt::LinkAction);
        // Row 1 is B, the parent named in the drag, so the subtask is already where it would go.
        QTest::newRow("subtask onto its own parent")
            << false << true << QStringLiteral("subtask:B") << 1 << true << QString()
            << int(Qt::IgnoreAction);
        // Row 0 is A, a task other than the parent.
        QTest::newRow("subtask onto another task") << false << true << QStringLiteral("subtask:B")
                                                   << 0 << true << QString() << int(Qt::LinkAction);
        QTest::newRow("subtask onto task off")
            << false << true << QStringLiteral("subtask:B") << 0 << true
            << QStringLiteral("subtaskToTask") << int(Qt::IgnoreAction);
        // Between rows the parent does not matter: the subtask is moved out into the list, which
        // has its own switch in the next case.
        QTest::newRow("subtask between rows") << false << true << QStringLiteral("subtask:B") << 3
                                              << false << QString() << int(Qt::MoveAction);
        QTest::newRow("subtask between rows off")
            << false << true << QStringLiteral("subtask:B") << 3 << false
            << QStringLiteral("subtaskToList") << int(Qt::IgnoreAction);
        // The same drag as in "own row between rows moves", refused only because the move was
        // cancelled.
        QTest::newRow("a reload during the drag")
            << false << true << QStringLiteral("task:A:0") << 2 << false
            << QStringLiteral("cancelled") << int(Qt::IgnoreAction);
    }
    void dropValidation()
    {
        QFETCH(bool, memo);
        QFETCH(bool, ownProcess);
        QFETCH(QString, kind);
        QFETCH(int, row);
        QFETCH(bool, onRow);
        QFETCH(QString, flag);
        QFETCH(int, action);
        const QList<JVItem> items = column(QStringLiteral("ABcD"));
        // The tasks the store knows: those of the column and X, which is in the store but not in
        // the column. The event c is left out.
        const QSet<QString> store{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D"),
                                  QStringLiteral("X")};
        std::unique_ptr<QMimeData> data;
        // "task:X:" gives three parts, the last one empty, while "subtask:B" gives two. The third
        // part may therefore be read only in the task branch.
        const QStringList parts = kind.split(QLatin1Char(':'));
        if (parts.first() == QLatin1String("task")) {
            // Each pair is an identifier and its source row as text. The unique_ptr takes over the
            // returned object.
            data.reset(BoardDropRules::taskMimeData({{parts.at(1), parts.at(2)}}, QString()));
        } else {
            // The subtask drag is put together by hand as a CBOR array with one map. Its
            // identifier is that of the parent task, not of the subtask.
            data = std::make_unique<QMimeData>();
            QCborMap map;
            map.insert(QStringLiteral("title"), QStringLiteral("Eggs"));
            map.insert(QStringLiteral("identifier"), parts.at(1));
            data->setData(QString::fromLatin1(SidebarDropRules::kSubtaskMimeType),
                          QCborArray{map}.toCborValue().toCbor());
        }
        // A case turns on at most one of these switches, so a refusal can be put down to it. The
        // name "cancelled" matches none of the four and is used in the call below.
        BoardDropRules::Flags flags;
        flags.taskReorderOff = flag == QLatin1String("reorder");
        flags.taskToTaskOff = flag == QLatin1String("taskToTask");
        flags.subtaskToTaskOff = flag == QLatin1String("subtaskToTask");
        flags.subtaskToTasksListOff = flag == QLatin1String("subtaskToList");
        const auto answer =
            BoardDropRules::validate(BoardDropRules::read(*data),
                                     {.memoColumn = memo,
                                      .fromThisProcess = ownProcess,
                                      .place = {row, onRow},
                                      .items = items,
                                      .storeTasks = store,
                                      .cancelLongPressMove = flag == QLatin1String("cancelled")},
                                     flags);
        // The answer is compared as a Qt drop action, the form in which the table lists it.
        QCOMPARE(BoardDropRules::dropAction(answer), action);
    }

    // Rows dragged within a column: upward rows go first in reverse, so the moves keep their
    // order; a stale row never moves another task.
    void dropPlan()
    {
        const QList<JVItem> items = column(QStringLiteral("ABCDE"));
        const QSet<QString> store{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                  QStringLiteral("D"), QStringLiteral("E")};
        // D and E are dragged together and listed from top to bottom, as they stand in the column.
        std::unique_ptr<QMimeData> up(
            BoardDropRules::taskMimeData({{QStringLiteral("D"), QStringLiteral("3")},
                                          {QStringLiteral("E"), QStringLiteral("4")}},
                                         QString()));
        // The drop is in the gap at row 1, between A and B, so both rows travel upwards.
        const auto plan = BoardDropRules::plan(BoardDropRules::read(*up), {1, false}, items, store);
        QCOMPARE(plan.kind, BoardDropRules::Plan::Kind::MoveWithin);
        QCOMPARE(plan.rows, (QList<int>{4, 3}));
        QList<int> order{0, 1, 2, 3, 4};
        // The gap above row 1 is the place after row 0, so moveRows gets 0. With the rows reversed
        // to 4, 3 the dragged tasks end up in their old order, D before E.
        BoardRegrouping::moveRows(order, plan.rows, 0);
        QCOMPARE(titles(items, order), QStringLiteral("ADEBC"));

        // The drag claims that B was at row 3, where D now stands, as after a reload that changed
        // the rows.
        std::unique_ptr<QMimeData> stale(
            BoardDropRules::taskMimeData({{QStringLiteral("B"), QStringLiteral("3")}}, QString()));
        const auto fixed =
            BoardDropRules::plan(BoardDropRules::read(*stale), {4, false}, items, store);
        // The identifier decides: B is found at row 1 and that row is moved, not the row in the
        // drag data.
        QCOMPARE(fixed.rows, QList<int>{1});
    }

    // The row menu's items by targets.
    void contextMenu_data()
    {
        QTest::addColumn<QString>("targets"); // T task, R repeating task, C completed, e event
        // -1 means that the user has no attendance to answer for; the invitation case below uses
        // another value.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("todayPage");
        QTest::addColumn<int>("quickActions");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<bool>("canShare");
        const QString sep = QStringLiteral("-");
        // The fullest menu: a repeating task brings "skip", the today page flag its entry, and a
        // count of two the numbered quick actions 0 and 1.
        QTest::newRow("one task")
            << QStringLiteral("R") << -1 << true << 2
            << QStringList{QStringLiteral("complete"),      QStringLiteral("skip"),
                           QStringLiteral("todayPage"),     sep,
                           QStringLiteral("lists"),         QStringLiteral("quickAction:0"),
                           QStringLiteral("quickAction:1"), sep,
                           QStringLiteral("copyLink"),      QStringLiteral("copy"),
                           QStringLiteral("taskToList"),    QStringLiteral("duplicateAsEvent"),
                           QStringLiteral("share"),         sep,
                           QStringLiteral("delete")}
            << true;
        // The task repeats here as well, but "skip" is missing because it is already completed,
        // and the first entry turns into "incomplete".
        QTest::newRow("completed repeating task")
            << QStringLiteral("C") << -1 << false << 0
            << QStringList{QStringLiteral("incomplete"), sep,
                           QStringLiteral("lists"),      sep,
                           QStringLiteral("copyLink"),   QStringLiteral("copy"),
                           QStringLiteral("taskToList"), QStringLiteral("duplicateAsEvent"),
                           QStringLiteral("share"),      sep,
                           QStringLiteral("delete")}
            << true;
        // With several targets only the entries that can act on all the tasks remain. "skip" and
        // "todayPage" are gone although the first task repeats and the flag is set, and the event
        // adds nothing of its own.
        QTest::newRow("several tasks and an event")
            << QStringLiteral("RTe") << -1 << true << 1
            << QStringList{QStringLiteral("complete"),      sep, QStringLiteral("lists"),
                           QStringLiteral("quickAction:0"), sep, QStringLiteral("delete")}
            << true;
        // "share" is an entry for tasks: it does not appear here although sharing is possible.
        QTest::newRow("one event without attendance")
            << QStringLiteral("e") << -1 << false << 0
            << QStringList{QStringLiteral("hide"), sep, QStringLiteral("duplicate"),
                           QStringLiteral("duplicateAsTask")}
            << true;
        // The three answers come first as a group of their own; the rest equals the menu of an
        // event without attendance.
        QTest::newRow("one invitation")
            << QStringLiteral("e") << 2 << false << 0
            << QStringList{QStringLiteral("accept"),    QStringLiteral("maybe"),
                           QStringLiteral("decline"),   sep,
                           QStringLiteral("hide"),      sep,
                           QStringLiteral("duplicate"), QStringLiteral("duplicateAsTask")}
            << true;
        // "hide" is offered for a single event only, and without it no separator is left over.
        QTest::newRow("two events")
            << QStringLiteral("ee") << -1 << false << 0
            << QStringList{QStringLiteral("duplicate"), QStringLiteral("duplicateAsTask")} << true;
        // Only the share entry disappears, and its separator stays because other entries stand
        // above it. The task does not repeat, so there is no "skip" either.
        QTest::newRow("one task, no way to share")
            << QStringLiteral("T") << -1 << false << 0
            << QStringList{QStringLiteral("complete"),
                           sep,
                           QStringLiteral("lists"),
                           sep,
                           QStringLiteral("copyLink"),
                           QStringLiteral("copy"),
                           QStringLiteral("taskToList"),
                           QStringLiteral("duplicateAsEvent"),
                           sep,
                           QStringLiteral("delete")}
            << false;
    }
    void contextMenu()
    {
        QFETCH(QString, targets);
        QFETCH(int, status);
        QFETCH(bool, todayPage);
        QFETCH(int, quickActions);
        QFETCH(QStringList, menu);
        QFETCH(bool, canShare);
        BoardMenuBuilder::Input input;
        input.canShare = canShare;
        for (int i = 0; i < targets.size(); ++i) {
            const QChar c = targets.at(i);
            if (c == QLatin1Char('e')) {
                input.events << calendarEvent(QString::number(i));
                // Events and tasks go into separate lists, so their order relative to each other
                // is not kept.
                continue;
            }
            JVItem item = task(QString::number(i));
            // R and C both repeat; only T does not. That lets the completed case prove that
            // completion, not a missing rule, removes "skip".
            item.hasRecurrenceRules = c != QLatin1Char('T');
            item.isCompleted = c == QLatin1Char('C');
            input.tasks << item;
        }
        input.participantStatus = status;
        input.todayPageItem = todayPage;
        input.quickActionCount = quickActions;
        QCOMPARE(BoardMenuBuilder::entries(input), menu);
        // The targets stay in the input on purpose: in the memo column they are ignored and the
        // memo entry is the whole menu.
        input.memoColumn = true;
        QCOMPARE(BoardMenuBuilder::entries(input), QStringList{QStringLiteral("listMemo")});
    }

    void todayPageItem_data()
    {
        QTest::addColumn<qint64>("due");
        QTest::addColumn<QVariantMap>("todayData");
        QTest::addColumn<bool>("qualifies");
        // A page state and an empty list that let a task qualify; the cases below each change one
        // thing about them or about the due date.
        const QVariantMap ready{{QStringLiteral("currentViewState"), 100},
                                {QStringLiteral("tasksArray"), QVariantList()}};
        QTest::newRow("undated") << qint64(0) << ready << true;
        // The due date equals the limit of 2000 passed below, and the limit itself is already too
        // late.
        QTest::newRow("due tomorrow") << qint64(2000) << ready << false;
        QTest::newRow("page not set up")
            << qint64(0)
            << QVariantMap{{QStringLiteral("currentViewState"), 3},
                           {QStringLiteral("tasksArray"), QVariantList()}}
            << false;
        // The list holds "A-x", so a task is recognised there by its external identifier, not by
        // "A".
        QTest::newRow("already listed")
            << qint64(0)
            << QVariantMap{{QStringLiteral("currentViewState"), 100},
                           {QStringLiteral("tasksArray"), QVariantList{QStringLiteral("A-x")}}}
            << false;
        // A missing list is not taken for an empty one: the task does not qualify.
        QTest::newRow("no list of tasks")
            << qint64(0) << QVariantMap{{QStringLiteral("currentViewState"), 100}} << false;
    }
    void todayPageItem()
    {
        QFETCH(qint64, due);
        QFETCH(QVariantMap, todayData);
        QFETCH(bool, qualifies);
        JVItem item = task(QStringLiteral("A"));
        item.dueDateInt = due;
        QCOMPARE(BoardMenuBuilder::qualifiesForTodayPage(item, 2000, todayData), qualifies);
    }

    // Right skips empty columns; Left from the first task column leaves the board.
    void columnSteps_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        // From column 0 the step right passes the two empty columns and lands on 3. There is
        // nothing to the left, which is -1.
        QTest::newRow("skips empty columns") << QList<int>{2, 0, 0, 3} << 0 << 3 << -1;
        // The step left skips empty columns too: from 2 past 1 to 0.
        QTest::newRow("last column") << QList<int>{2, 0, 3} << 2 << -1 << 0;
        QTest::newRow("only empty after") << QList<int>{2, 0, 0} << 0 << -1 << -1;
        // The memo column has no items and so counts as empty; from column 1 the step left finds
        // no column with tasks and leaves the board.
        QTest::newRow("after a memo column") << QList<int>{0, 4, 1} << 1 << 2 << -1;
    }
    void columnSteps()
    {
        QFETCH(QList<int>, counts);
        QFETCH(int, selected);
        QFETCH(int, next);
        QFETCH(int, previous);
        QCOMPARE(BoardKeyNavigation::nextColumn(counts, selected), next);
        QCOMPARE(BoardKeyNavigation::previousColumn(counts, selected), previous);
    }

    void scrollToColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("target");
        // Column 1 spans 370 to 740, which lies inside the 800 wide view that starts at 0.
        QTest::newRow("fully visible") << 1 << 800 << 0 << true << 370;
        // Column 2 ends at 740 + 370 = 1110, beyond 800. The target brings that edge into view
        // with 20 to spare: 1110 + 20 - 800 = 330.
        QTest::newRow("just off the right edge")
            << 2 << 800 << 0 << false << 370 * 2 - 800 + 370 + 20;
        // The view starts at 500, past the beginning of column 0, so the target is the column's
        // left edge, 0.
        QTest::newRow("off the left edge") << 0 << 800 << 500 << false << 0;
    }
    void scrollToColumn()
    {
        QFETCH(int, column);
        QFETCH(int, width);
        QFETCH(int, current);
        QFETCH(bool, visible);
        QFETCH(int, target);
        QCOMPARE(BoardKeyNavigation::isFullyVisible(column, width, current), visible);
        // A target is asked for only when the column is not fully visible, so the number in the
        // visible case is not compared.
        if (!visible)
            QCOMPARE(BoardKeyNavigation::scrollTarget(column, width, current), target);
    }

    void pastedLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // The text is cut at line breaks, each line is trimmed at both ends, and a line with
        // nothing left is dropped.
        QTest::newRow("blank line and spaces")
            << QStringLiteral("a\n\n  b ") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // The carriage return before the line break is trimmed away like other white space, and
        // the break at the end adds no empty task.
        QTest::newRow("tabs and CRLF")
            << QStringLiteral("\tMilk\r\nEggs\r\n")
            << QStringList{QStringLiteral("Milk"), QStringLiteral("Eggs")};
        // White space alone gives no tasks at all, not a task with an empty title.
        QTest::newRow("only blanks") << QStringLiteral(" \n\t\n") << QStringList();
    }
    void pastedLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(BoardPasteRunner::taskLines(text), lines);
    }

    // Every field is escaped: a title holding markup prints as its text.
    void printedPageEscapesFields()
    {
        // Each field gets a different tag, so a failing check below tells which field was printed
        // raw.
        JVItem item = task(QStringLiteral("A"), QStringLiteral("<script>alert(1)</script>"));
        item.notes = QStringLiteral("<b>bold</b> & more");
        // Both notes fields hold the same text, so the check does not depend on which of them is
        // printed.
        item.realNotes = item.notes;
        const QString html =
            BoardPrinting::html({.title = QStringLiteral("<i>Home</i>"),
                                 .subtitle = QString(),
                                 .memo = QStringLiteral("memo <img src=x>"),
                                 .items = {item}},
                                BoardPrinting::Options(), BoardPrinting::Display());
        QVERIFY(!html.contains(QStringLiteral("<script>")));
        QVERIFY(!html.contains(QStringLiteral("<img")));
        QVERIFY(!html.contains(QStringLiteral("<i>Home")));
        // The checks above would also pass if the fields were left out; these two prove that the
        // text is printed, with its markup escaped.
        QVERIFY(html.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;bold&lt;/b&gt; &amp; more")));
    }

    void printDisplayOptions()
    {
        // The map turns off dates by the value 2, list names by 1 and notes by 0, so the meaning
        // of a number depends on its key.
        const auto display = BoardPrinting::displayOptions(
            QMap<QString, qint64>{{QStringLiteral("dateStatus"), 2},
                                  {QStringLiteral("listNameHidden"), 1},
                                  {QStringLiteral("notes"), 0}},
            true, false);
        QVERIFY(!display.showDates);
        QVERIFY(!display.showListNames);
        QVERIFY(!display.showNotes);
        // The map says nothing about subtasks, and they are shown by default.
        QVERIFY(display.showSubtasks);
        // Follows from the last argument, which is false here; with true in the next call
        // completed tasks are not hidden.
        QVERIFY(display.hideCompleted);
        const auto defaults = BoardPrinting::displayOptions(std::nullopt, true, true);
        QVERIFY(defaults.showListNames && defaults.showDates && !defaults.hideCompleted);
        // With an empty map the second argument decides about the list names. In the first call it
        // was true, but the map's own entry overruled it.
        QVERIFY(!BoardPrinting::displayOptions(QMap<QString, qint64>(), false, true).showListNames);
    }
};

JV_TEST_MAIN(TestBoardRules)
#include "tst_boardrules.moc"
