// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "window/ViewModes.h"

#include <QTest>

using namespace jv;

// The rules of the view state: which mode each switch and command leads to.
class TestViewModes : public QObject
{
    Q_OBJECT

private slots:
    // Views 0 to 3 are the list side and 10 to 13 the board side. Switching sides returns to the
    // stored view if it lies on the other side, otherwise to the first view there, and the view
    // being left becomes the new stored one.
    void toggled_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("newView");
        QTest::addColumn<int>("newPrevious");
        // The stored 0 is on the same side as week, so it is no target and the switch falls back
        // to 10, the first board.
        QTest::newRow("week, nothing stored: first board") << 2 << 0 << 10 << 2;
        QTest::newRow("board by date back to week") << 10 << 2 << 2 << 10;
        // 12 is a board like 13, so it cannot be the way back to the lists; the fallback on this
        // side is 0.
        QTest::newRow("board by tag with a board stored: list") << 13 << 12 << 0 << 13;
        QTest::newRow("day back to board by priority") << 1 << 11 << 11 << 1;
        // 7 belongs to neither side and is treated like a view on the wrong side.
        QTest::newRow("month with an unknown value stored") << 3 << 7 << 10 << 3;
        QTest::newRow("board by list with month stored") << 12 << 3 << 3 << 12;
    }

    void toggled()
    {
        QFETCH(int, view);
        QFETCH(int, previous);
        QFETCH(int, newView);
        QFETCH(int, newPrevious);
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(ViewModes::toggled(view, previous), (ViewModes::Switch{newView, newPrevious}));
    }

    // A segment counts from the first view of the side that is showing, so segment 2 means view 2
    // on the list side and view 12 on the board side.
    void segments_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("segment");
        QTest::addColumn<int>("result"); // -1: nothing changes
        QTest::newRow("the shown segment of the list") << 2 << 2 << -1;
        QTest::newRow("the shown segment of the board") << 12 << 2 << -1;
        QTest::newRow("month to day") << 3 << 1 << 1;
        QTest::newRow("board by list to board by date") << 12 << 0 << 10;
        // With no segment chosen the view stays, even though -1 is not the shown segment.
        QTest::newRow("no segment") << 1 << -1 << -1;
    }

    void segments()
    {
        QFETCH(int, view);
        QFETCH(int, segment);
        QFETCH(int, result);
        // An empty optional is compared as -1, which is free for this because no view has that
        // number.
        QCOMPARE(ViewModes::viewForSegment(view, segment).value_or(-1), result);
    }

    // A mode command picks a position and never changes sides here: command 0 on board 13 gives
    // 10, command 3 on board 10 gives 13.
    void modeCommands_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("result");
        QTest::newRow("list command on the board by tag") << 13 << 0 << 10;
        QTest::newRow("month command on the board by date") << 10 << 3 << 13;
        QTest::newRow("week command in the day view") << 1 << 2 << 2;
    }

    void modeCommands()
    {
        QFETCH(int, view);
        QFETCH(int, command);
        QFETCH(int, result);
        QCOMPARE(ViewModes::viewForModeCommand(view, command), result);
    }

    void tabs_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("result");
        // The tab wins when it disagrees with the view, and leads to the first view of its side.
        // Week is position 2, yet the result is 10 and not 12.
        QTest::newRow("week beside the board") << 2 << 1 << 10;
        QTest::newRow("board by list beside the list") << 12 << 0 << 0;
        // When both agree the view is kept as it is and not reset to the first one of the side.
        QTest::newRow("agreeing") << 11 << 1 << 11;
    }

    void tabs()
    {
        QFETCH(int, view);
        QFETCH(int, tab);
        QFETCH(int, result);
        QCOMPARE(ViewModes::viewForTab(view, tab), result);
    }

    // The two readers understand the same number differently. A record holds the view itself,
    // while an activity holds it raised by 10, so 12 is board 12 in a record and week, view 2, in
    // an activity.
    void records_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("record");   // a favourite's or an open request's "view"
        QTest::addColumn<int>("activity"); // a continued activity's "view"
        QTest::newRow("12") << QVariant(12) << 12 << 2;
        QTest::newRow("11 as a long") << QVariant(qlonglong(11)) << 11 << 1;
        // Accepted as a record, but 5 less 10 is negative and so no activity view.
        QTest::newRow("5") << QVariant(5) << 5 << -1;
        QTest::newRow("14") << QVariant(14) << -1 << 4;
        // 23 less 10 is 13, the last board; as a record the number is too high.
        QTest::newRow("23") << QVariant(23) << -1 << 13;
        QTest::newRow("negative") << QVariant(-1) << -1 << -1;
        // Only whole-number types count: text and a double are refused even where their value
        // would read as 12, while the qlonglong above is accepted.
        QTest::newRow("text") << QVariant(QStringLiteral("12")) << -1 << -1;
        QTest::newRow("fraction") << QVariant(12.0) << -1 << -1;
    }

    void records()
    {
        QFETCH(QVariant, value);
        QFETCH(int, record);
        QFETCH(int, activity);
        QCOMPARE(ViewModes::viewFromRecord(value).value_or(-1), record);
        QCOMPARE(ViewModes::viewFromActivity(value).value_or(-1), activity);
    }
};

JV_TEST_MAIN(TestViewModes)
#include "tst_viewmodes.moc"
