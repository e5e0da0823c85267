// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/SubtaskRows.h"
#include "editors/SubtaskTableModel.h"
#include "testmain/TestMain.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QMimeData>

using namespace jv;

namespace {

// "a" open, "A" completed, one letter a subtask.
QList<Subtask> parse(const QString &text)
{
    // The case of a letter becomes the completed flag and the title itself is stored in lower
    // case, so "Aa" gives two subtasks with the same title "a".
    QList<Subtask> list;
    for (const QChar c : text)
        list << Subtask(QString(c.toLower()), c.isUpper());
    return list;
}

// The reverse of parse(): a list reads back as the same text, which lets a test compare titles,
// order and completed flags in one step.
QString written(const QList<Subtask> &list)
{
    QString text;
    for (const Subtask &s : list)
        text += s.completed ? s.title.toUpper() : s.title;
    return text;
}

} // namespace

// The subtask rows of the detail editor: which entry a row is, ticking, renaming, deleting,
// pasting and reordering, with completed subtasks shown or hidden.
class TestSubtaskRows : public QObject
{
    Q_OBJECT

private slots:
    // Two subtasks of the same title, one open and one completed: the row ticked is the one
    // that changes.
    void tickingTheRowOfTwoSameTitles_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("after");
        // The list is "Mm", with the completed entry first. Looking the row up by its title would
        // find entry 0 and give "mm" instead of "MM".
        QTest::newRow("all shown, the open one") << false << 1 << "MM";
        QTest::newRow("all shown, the completed one") << false << 0 << "mm";
        // With the completed entry hidden, row 0 is entry 1 of the full list, so the row must be
        // mapped before it is ticked.
        QTest::newRow("completed hidden") << true << 0 << "MM";
    }
    void tickingTheRowOfTwoSameTitles()
    {
        QFETCH(bool, hide);
        QFETCH(int, row);
        QFETCH(QString, after);
        SubtaskRows list;
        list.setSubtasks({Subtask(QStringLiteral("m"), true), Subtask(QStringLiteral("m"), false)});
        list.setHideCompleted(hide);
        QVERIFY(list.toggle(row));
        QCOMPARE(written(list.all()), after);
    }

    void tickedRowStaysWhileHidden()
    {
        SubtaskRows list;
        list.setSubtasks(parse(QStringLiteral("aBc")));
        list.setHideCompleted(true);
        QCOMPARE(written(list.shown()), QStringLiteral("ac"));
        // Row 1 is "c", entry 2 of the full list. The ticked row stays in view although completed
        // subtasks are hidden, so it doesn't vanish under the pointer and can be unticked again.
        QVERIFY(list.toggle(1));
        QCOMPARE(written(list.shown()), QStringLiteral("aC"));
        // The full list does have an entry 2, but only two rows are shown; the limit is the number
        // of shown rows.
        QVERIFY(!list.toggle(2));
        QVERIFY(!list.toggle(-1));
        // Setting the list again applies the filter anew, and now "c" is hidden along with "b".
        list.setSubtasks(list.all());
        QCOMPARE(written(list.shown()), QStringLiteral("a"));
    }

    void rename_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        // The result is held as an int, so the table needs no metatype declaration for the enum.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("after");
        QTest::newRow("new title") << 1 << "x" << int(SubtaskRows::Rename::Renamed) << "axc";
        QTest::newRow("same title") << 1 << "b" << int(SubtaskRows::Rename::Unchanged) << "abc";
        // Clearing a title is how a row is deleted while editing, and the result tells this apart
        // from a rename.
        QTest::newRow("empty deletes") << 1 << "" << int(SubtaskRows::Rename::Deleted) << "ac";
        QTest::newRow("row beyond the end")
            << 3 << "x" << int(SubtaskRows::Rename::Unchanged) << "abc";
    }
    void rename()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(int, result);
        QFETCH(QString, after);
        SubtaskRows list;
        list.setSubtasks(parse(QStringLiteral("abc")));
        QCOMPARE(int(list.rename(row, title)), result);
        QCOMPARE(written(list.all()), after);
        // The shown rows have to follow the full list, above all after a deletion, where the later
        // rows move up.
        QCOMPARE(written(list.shown()), after);
    }

    void removeRows_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("after");
        // Rows are given unsorted and refer to the list before the deletion. Removing them one by
        // one in this order would shift the rest: after row 0 is gone, row 3 no longer exists.
        QTest::newRow("three rows") << "abcd" << false << QList<int>{0, 3, 1} << true << "c";
        // The shown rows are "a" and "c", so row 1 is "c". Using the row as an index into the full
        // list would delete the hidden "B".
        QTest::newRow("hidden ones stay") << "aBcD" << true << QList<int>{1} << true << "aBD";
        // Both titles are "a"; a deletion by title could take the completed entry instead.
        QTest::newRow("same titles: the row's own")
            << "Aa" << false << QList<int>{1} << true << "A";
        QTest::newRow("nothing there") << "ab" << false << QList<int>{5, -1} << false << "ab";
    }
    void removeRows()
    {
        QFETCH(QString, start);
        QFETCH(bool, hide);
        QFETCH(QList<int>, rows);
        QFETCH(bool, removed);
        QFETCH(QString, after);
        SubtaskRows list;
        list.setSubtasks(parse(start));
        list.setHideCompleted(hide);
        QCOMPARE(list.removeRows(rows), removed);
        QCOMPARE(written(list.all()), after);
    }

    void paste_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Each line is trimmed and blank lines are dropped, so three lines give two subtasks.
        QTest::newRow("blank line and spaces")
            << "Milk\n\n  Eggs " << QStringList{QStringLiteral("Milk"), QStringLiteral("Eggs")};
        QTest::newRow("tabs and carriage returns")
            << "\tBread\r\nButter\t\r\n"
            << QStringList{QStringLiteral("Bread"), QStringLiteral("Butter")};
        QTest::newRow("nothing") << " \n\t" << QStringList();
    }
    void paste()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        SubtaskRows list;
        // The hidden completed entry makes the two numberings differ: pasted line i is entry i + 1
        // of the full list but row i of the shown ones.
        list.setSubtasks({Subtask(QStringLiteral("Tea"), true)});
        list.setHideCompleted(true);
        QCOMPARE(list.paste(text), lines.size());
        QCOMPARE(list.all().size(), lines.size() + 1);
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(list.all().at(i + 1), Subtask(lines.at(i), false));
            QCOMPARE(list.atRow(i).title, lines.at(i));
        }
    }

    void addRefusesOnlyTheEmptyTitle()
    {
        SubtaskRows list;
        QVERIFY(!list.add(QString()));
        // add() takes a single space as a title, whereas paste() trims its lines and drops what is
        // left empty.
        QVERIFY(list.add(QStringLiteral(" ")));
        QCOMPARE(list.shownCount(), 1);
    }

    // Rows dragged to a gap. With completed subtasks hidden, the saved list holds the hidden
    // ones first, in their order, then the shown rows in their new order.
    void move_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QList<int>>("rows");
        // The target is a gap between shown rows, counted before the move: 0 is the top, and the
        // number of shown rows is the end.
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("after");
        QTest::newRow("first to the end") << "abc" << false << QList<int>{0} << 3 << "bca";
        QTest::newRow("last to the top") << "abc" << false << QList<int>{2} << 0 << "cab";
        // Gap 1 lies between "a" and "b". "a" and "c" are taken out and put back together before
        // "b", which gives "acb".
        QTest::newRow("two rows as a block") << "abc" << false << QList<int>{0, 2} << 1 << "acb";
        QTest::newRow("order of the drag does not matter")
            << "abcd" << false << QList<int>{3, 1} << 0 << "bdac";
        // Shown are "a", "c" and "e". Moving row 2 to the top gives "eac", and the hidden "B" and
        // "D" go in front of it: "BDeac".
        QTest::newRow("hidden completed go first")
            << "aBcDe" << true << QList<int>{2} << 0 << "BDeac";
        QTest::newRow("hidden completed go first, open rows to the end")
            << "AbCd" << true << QList<int>{0} << 2 << "ACdb";
        // Rows 7 and -2 are dropped while the valid row 2 still moves; one bad row doesn't cancel
        // the drag.
        QTest::newRow("rows out of range are ignored")
            << "abc" << false << QList<int>{7, -2, 2} << 0 << "cab";
        QTest::newRow("a drop in place changes nothing")
            << "abc" << false << QList<int>{1} << 1 << "abc";
    }
    void move()
    {
        QFETCH(QString, start);
        QFETCH(bool, hide);
        QFETCH(QList<int>, rows);
        QFETCH(int, target);
        QFETCH(QString, after);
        SubtaskRows list;
        list.setSubtasks(parse(start));
        list.setHideCompleted(hide);
        // move() must report whether the list changed. The expected answer is derived from the
        // table and computed before the move, while the list is still in its starting state.
        const bool changes = written(list.all()) != after;
        QCOMPARE(list.move(rows, target), changes);
        QCOMPARE(written(list.all()), after);
    }

    void moveRefusesATargetOutOfRange()
    {
        SubtaskRows list;
        list.setSubtasks(parse(QStringLiteral("abc")));
        // Three rows have the gaps 0 to 3, so 4 and -1 lie just outside on either side. Unlike a
        // bad row, a bad target refuses the whole move.
        QVERIFY(!list.move({0}, 4));
        QVERIFY(!list.move({0}, -1));
        QCOMPARE(written(list.all()), QStringLiteral("abc"));
    }

    // A drag names rows of the task it was made for; anything else in it names nothing.
    void draggedRowsOfThisTaskOnly()
    {
        SubtaskTableModel model;
        model.setRows(parse(QStringLiteral("abc")), QStringLiteral("task-1"));
        // mimeData() hands its object over to the caller, so the test has to delete it. The
        // indexes are out of order and contain row 2 twice; the rows read back must be sorted and
        // free of repeats.
        std::unique_ptr<QMimeData> own(
            model.mimeData({model.index(2, 0), model.index(0, 0), model.index(2, 0)}));
        QCOMPARE(SubtaskTableModel::draggedRows(own.get(), QStringLiteral("task-1")),
                 (QList<int>{0, 2}));
        // The same rows read for another task give nothing, as a row number has a meaning only
        // within its own task.
        QVERIFY(SubtaskTableModel::draggedRows(own.get(), QStringLiteral("task-2")).isEmpty());

        QCborArray entries;
        QCborMap good;
        good.insert(QStringLiteral("identifier"), QStringLiteral("task-1"));
        // The row is written as text, not as a CBOR number, so reading it includes a conversion
        // that can fail, as with "x" below.
        good.insert(QStringLiteral("row"), QStringLiteral("1"));
        QCborMap noRow;
        noRow.insert(QStringLiteral("identifier"), QStringLiteral("task-1"));
        noRow.insert(QStringLiteral("row"), QStringLiteral("x"));
        // Starts as a copy of the good entry, and insert() replaces its row; the good entry itself
        // keeps "1".
        QCborMap negative = good;
        negative.insert(QStringLiteral("row"), QStringLiteral("-3"));
        // One usable entry among three bad ones, the last of them not even a map. The bad ones
        // must be skipped without losing row 1.
        entries << good << noRow << negative << QCborValue(7);
        QMimeData crafted;
        crafted.setData(QString::fromLatin1(SubtaskTableModel::kMimeType),
                        QCborValue(entries).toCbor());
        QCOMPARE(SubtaskTableModel::draggedRows(&crafted, QStringLiteral("task-1")), QList<int>{1});
        QMimeData garbage;
        garbage.setData(QString::fromLatin1(SubtaskTableModel::kMimeType), "not cbor");
        QVERIFY(SubtaskTableModel::draggedRows(&garbage, QStringLiteral("task-1")).isEmpty());
    }

    void allCompleted()
    {
        SubtaskRows list;
        // An empty list doesn't count as completed, although no open subtask is left in it.
        QVERIFY(!list.allCompleted());
        list.setSubtasks(parse(QStringLiteral("AB")));
        QVERIFY(list.allCompleted());
        // A subtask added by title starts open, which is enough to make the answer false again.
        list.add(QStringLiteral("c"));
        QVERIFY(!list.allCompleted());
    }
};

JV_TEST_MAIN(TestSubtaskRows)
#include "tst_subtaskrows.moc"
