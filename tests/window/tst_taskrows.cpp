// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "window/TaskRows.h"

using namespace jv;

// The row map of the task list: memo row, section headers and item rows, forwards and back.
class TestTaskRows : public QObject
{
    Q_OBJECT

private slots:
    // The rows spell out the layout rules: an optional memo row comes first, then for a section
    // with an entry one header row followed by its items. The expected lists hold one value per
    // table row, so their length equals rowCount.
    void sectionAndRowForRow_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QList<int>>("counts"); // items per section; -1: no entry
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QList<int>>("sections"); // per table row
        QTest::addColumn<QList<int>>("rowsInSection");

        // Row 0 is the memo, row 1 the header of section 0, rows 2 and 3 its items, row 4 the
        // header of the empty section 1. Memo and first header both read as section 0, row 0, so
        // the position alone cannot tell them apart.
        QTest::newRow("memo, sections of 2 and 0")
            << true << QList<int>{2, 0} << 5 << QList<int>{0, 0, 0, 0, 1}
            << QList<int>{0, 0, 1, 2, 0};
        QTest::newRow("no memo, sections of 2 and 0")
            << false << QList<int>{2, 0} << 4 << QList<int>{0, 0, 0, 1} << QList<int>{0, 1, 2, 0};
        // A section with zero items still keeps its header, which makes two rows together with the
        // memo.
        QTest::newRow("empty state with memo")
            << true << QList<int>{0} << 2 << QList<int>{0, 0} << QList<int>{0, 0};
        QTest::newRow("sections of 0, 3 and 1")
            << false << QList<int>{0, 3, 1} << 7 << QList<int>{0, 1, 1, 1, 1, 2, 2}
            << QList<int>{0, 0, 1, 2, 3, 0, 1};
        // The skipped title takes no header row but keeps its index, so the rows after section 0
        // belong to section 2 and not to section 1.
        QTest::newRow("a title without an entry has no rows")
            << false << QList<int>{1, -1, 2} << 5 << QList<int>{0, 0, 2, 2, 2}
            << QList<int>{0, 1, 0, 1, 2};
        QTest::newRow("nothing at all")
            << false << QList<int>{} << 0 << QList<int>{} << QList<int>{};
    }

    void sectionAndRowForRow()
    {
        QFETCH(bool, memo);
        QFETCH(QList<int>, counts);
        QFETCH(int, rowCount);
        QFETCH(QList<int>, sections);
        QFETCH(QList<int>, rowsInSection);
        const TaskRows rows = make(memo, counts);
        // Checked before the loop because a mismatch ends the test here, which keeps the at()
        // calls below inside the expected lists.
        QCOMPARE(rows.rowCount(), rowCount);
        for (int row = 0; row < rowCount; ++row) {
            const RowPosition position = rows.sectionAndRowForRow(row);
            QCOMPARE(position.section, sections.at(row));
            QCOMPARE(position.rowInSection, rowsInSection.at(row));
        }
        // Rows outside the table read as the first header.
        QCOMPARE(rows.sectionAndRowForRow(rowCount), RowPosition{});
        QCOMPARE(rows.sectionAndRowForRow(-1), RowPosition{});
    }

    void rowOfSectionTitle_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("row");

        // The first section is the top of the table, the memo row included.
        QTest::newRow("first, with memo") << true << QList<int>{2, 0, 3} << "s0" << 0;
        // Memo 0, header s0 at 1, its items at 2 and 3, so header s1 is at 4 and, with no items
        // below it, s2 is at 5. Without the memo s2 moves up to 4.
        QTest::newRow("second, with memo") << true << QList<int>{2, 0, 3} << "s1" << 4;
        QTest::newRow("third, with memo") << true << QList<int>{2, 0, 3} << "s2" << 5;
        QTest::newRow("third, no memo") << false << QList<int>{2, 0, 3} << "s2" << 4;
        QTest::newRow("unknown") << true << QList<int>{2, 0, 3} << "nope" << -1;
        QTest::newRow("no sections") << false << QList<int>{} << "s0" << -1;
    }

    void rowOfSectionTitle()
    {
        QFETCH(bool, memo);
        QFETCH(QList<int>, counts);
        QFETCH(QString, title);
        QFETCH(int, row);
        QCOMPARE(make(memo, counts).rowOfSectionTitle(title), row);
    }

    // Every item row maps back to the row it came from.
    void rowOfItemRoundTrip()
    {
        const TaskRows rows = make(true, {2, 0, 3, 1});
        int items = 0;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const RowPosition position = rows.sectionAndRowForRow(row);
            // The memo row is asked for by name although it also has rowInSection 0, like a
            // header; neither stands for an item.
            if (rows.isMemoRow(row) || position.rowInSection == 0)
                continue;
            ++items;
            // Within a section row 0 is the header, so item n sits at row n + 1 and the index
            // passed back is one lower.
            QCOMPARE(rows.rowOfItem(position.section, position.rowInSection - 1), row);
        }
        // Guards the loop itself: 2 + 0 + 3 + 1 items must have been visited, or the round trip
        // could pass without comparing anything.
        QCOMPARE(items, 6);
        // Section 1 is empty, so even item 0 has no row. Below, index 3 is one past the last of
        // the three items in section 2.
        QCOMPARE(rows.rowOfItem(1, 0), -1);
        QCOMPARE(rows.rowOfItem(2, 3), -1);
    }

private:
    // Titles are s0, s1 and so on by position. A negative count adds the title but no hash entry,
    // which is a different case from an entry of 0.
    static TaskRows make(bool memo, const QList<int> &counts)
    {
        QStringList titles;
        QHash<QString, int> entries;
        for (int i = 0; i < counts.size(); ++i) {
            const QString title = QStringLiteral("s%1").arg(i);
            titles << title;
            if (counts.at(i) >= 0)
                entries.insert(title, counts.at(i));
        }
        return TaskRows(memo, titles, entries);
    }
};

JV_TEST_MAIN(TestTaskRows)
#include "tst_taskrows.moc"
