// SPDX-License-Identifier: GPL-3.0-or-later

// The small pickers of the list editors offscreen: icons, undated-task views and presets.

#include "lists/AddListSetUndatedTasksDialog.h"
#include "lists/SegmentedControl.h"
#include "lists/SelectIconDialog.h"
#include "lists/SelectRecommendationDialog.h"
#include "model/JVUser.h"
#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include <QAbstractButton>
#include <QListView>

using namespace jv;
using namespace jv::test;

using HiddenViews = std::optional<QList<int>>;
// Test columns travel as QVariant, so the optional list must be a known meta type before
// addColumn() and QFETCH can use it.
Q_DECLARE_METATYPE(HiddenViews)

class TestListPickers : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row as well, so no row sees preferences that an earlier one changed.
    void init()
    {
        resetProcessState();
        JVUser::shared().registerDefaults();
    }
    void cleanup() { resetProcessState(); }

    // A click on a grid position reports the icon it stands for and closes the picker.
    void iconClicks_data()
    {
        // The grid does not follow the icon numbers. Positions 0 to 73 hold the first groups, and
        // from 74 on the icon is 200 plus the distance from 74: position 300 gives 200 + 226 =
        // 426.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("icon");
        QTest::newRow("first symbol") << 0 << 100;
        QTest::newRow("basic 0") << 70 << 0;
        QTest::newRow("own colours") << 73 << 20;
        QTest::newRow("first plain symbol") << 74 << 200;
        QTest::newRow("last") << 300 << 426;
    }
    void iconClicks()
    {
        QFETCH(int, position);
        QFETCH(int, icon);
        SelectIconDialog picker(QColor(230, 103, 89));
        QCOMPARE(picker.iconCount(), 301);
        // No row expects -1, so a signal that never comes shows up as a failure.
        int reported = -1;
        // The signal passes the picker itself, and the icon is read from it while the slot runs,
        // before chooseItemAt() returns.
        connect(&picker, &SelectIconDialog::finished, this,
                [&](SelectIconDialog *p) { reported = p->selectedIcon(); });
        picker.chooseItemAt(position);
        QCOMPARE(reported, icon);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
    }

    // "Done" without a click reports icon 1; without a colour the grid is empty.
    void iconDoneAndNoColour()
    {
        SelectIconDialog picker(std::nullopt);
        QCOMPARE(picker.iconCount(), 0);
        // With an empty grid position 3 is out of range: the click is ignored, result() keeps its
        // initial 0 and the icon stays at the default 1.
        picker.chooseItemAt(3);
        QCOMPARE(picker.result(), 0);
        QCOMPARE(picker.selectedIcon(), 1);
        // Passing false leaves out the plain symbols from position 74 on: 301 - 227 = 74.
        SelectIconDialog plain(QColor(Qt::blue), false);
        QCOMPARE(plain.iconCount(), 74);
    }

    // Segment i stands for view i + 1 and is selected when that view shows undated tasks, so
    // hiding {2} leaves segments 0 and 2 on. "Shown everywhere" opens with nothing selected, just
    // like "hidden everywhere".
    void undatedSheet_data()
    {
        QTest::addColumn<HiddenViews>("opened");
        QTest::addColumn<QList<bool>>("segments");
        QTest::newRow("week hidden")
            << HiddenViews(QList<int>{2}) << QList<bool>{true, false, true};
        QTest::newRow("shown everywhere") << HiddenViews() << QList<bool>{false, false, false};
        QTest::newRow("hidden everywhere")
            << HiddenViews(QList<int>{1, 2, 3}) << QList<bool>{false, false, false};
    }
    void undatedSheet()
    {
        QFETCH(HiddenViews, opened);
        QFETCH(QList<bool>, segments);
        AddListSetUndatedTasksDialog sheet(opened);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(sheet.segmentedControl()->isSelected(i), segments.at(i));
        // "Done" at once: nothing selected means hidden everywhere.
        const HiddenViews expected =
            opened && opened->size() == 1 ? opened : HiddenViews(QList<int>{1, 2, 3});
        // The sheet opened with no value therefore answers {1, 2, 3} if nothing is touched; only
        // the row with one hidden view gets its own list back.
        QCOMPARE(sheet.chosenHideUndatedTasks(), expected);
        // The click toggles view 2. From {2} hidden, all three segments are then on, which is
        // reported as no value; from nothing selected, view 2 alone is on and {1, 3} stay hidden.
        sheet.segmentedControl()->button(1)->click();
        if (opened && opened->size() == 1)
            QVERIFY(!sheet.chosenHideUndatedTasks());
        else
            QCOMPARE(sheet.chosenHideUndatedTasks(), HiddenViews(QList<int>{1, 3}));
    }

    // "Done" with no row stays open; a double click on row 3 chooses preset 3.
    void presets()
    {
        SelectRecommendationDialog picker;
        picker.show();
        QCOMPARE(picker.tableView()->model()->rowCount(), 15);
        int chosen = -1;
        connect(&picker, &SelectRecommendationDialog::finished, this,
                [&](SelectRecommendationDialog *p) { chosen = p->selectedRecommendationIndex(); });
        // Without a current row there is no preset to report, so neither the signal nor the
        // closing may happen.
        picker.doneButtonAction();
        QCOMPARE(chosen, -1);
        QVERIFY(picker.isVisible());
        // visualRect() answers in viewport coordinates, which is why the mouse events go to the
        // viewport and not to the view. The picker must be shown by now so that the rows are laid
        // out.
        const QRect row = picker.tableView()->visualRect(picker.tableView()->model()->index(3, 0));
        // An item view takes a double click only for the row that was pressed before it, so a
        // plain click on the same row comes first.
        QTest::mouseClick(picker.tableView()->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(picker.tableView()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(chosen, 3);
        QVERIFY(!picker.isVisible());
    }
};

JV_TEST_MAIN(TestListPickers)
#include "tst_listpickers.moc"
