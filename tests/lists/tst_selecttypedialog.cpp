// SPDX-License-Identifier: GPL-3.0-or-later

// The rule editor offscreen: which panels each rule shows, how tall the sheet is, and what
// each control writes into its copy of the rule.

#include "lists/SegmentedControl.h"
#include "lists/SelectTypeDialog.h"
#include "model/JVUser.h"
#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimeEdit>

using namespace jv;
using namespace jv::test;

namespace {

// Chooses an item of a pop-up as a user does.
void choose(QComboBox *popUp, int index)
{
    // Setting the index from code does not make a QComboBox emit activated(), which Qt reserves
    // for a user's choice, so the signal is sent by hand. The index is set first so that a slot
    // reading currentIndex() finds the new item.
    popUp->setCurrentIndex(index);
    emit popUp->activated(index);
}

} // namespace

// Each test builds its own dialog from a rule map, works its widgets and reads the outcome from
// currentFilter(), targetOrder() or the filterSelected signal. The dialog edits a copy, so the map
// passed in is not where changes show.
class TestSelectTypeDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row. The reset comes
    // before the defaults are registered, since the other way round it could undo them.
    void init()
    {
        resetProcessState();
        JVUser::shared().registerDefaults();
    }
    // Runs after a failed test too, so state left by one test does not reach the next.
    void cleanup() { resetProcessState(); }

    // The sheet's height follows the rule's type.
    void heightsByType_data()
    {
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<bool>("eventRule");
        QTest::addColumn<int>("height");
        QTest::newRow("undated") << QVariantMap{{"type", qlonglong(0)}} << false << 120;
        QTest::newRow("scheduled all") << QVariantMap{{"type", qlonglong(1)}} << false << 220;
        // Type 1 has three heights here: 220 without a range, 350 with "today" and 260 with
        // "tomorrow". The height therefore depends on the range keys as well as on the type.
        QTest::newRow("scheduled today")
            << QVariantMap{{"type", qlonglong(1)}, {"today", true}} << false << 350;
        QTest::newRow("scheduled tomorrow")
            << QVariantMap{{"type", qlonglong(1)}, {"tomorrow", true}} << false << 260;
        QTest::newRow("recurring") << QVariantMap{{"type", qlonglong(2)}} << false << 150;
        QTest::newRow("location") << QVariantMap{{"type", qlonglong(3)}} << false << 180;
        QTest::newRow("completed") << QVariantMap{{"type", qlonglong(9)}} << false << 190;
        // Type 6 is paired with the event flag here, which becomes the third constructor argument
        // and makes this an event rule instead of a task rule.
        QTest::newRow("event text") << QVariantMap{{"type", qlonglong(6)}} << true << 180;
    }
    void heightsByType()
    {
        QFETCH(QVariantMap, rule);
        QFETCH(bool, eventRule);
        QFETCH(int, height);
        SelectTypeDialog editor(rule, 1, eventRule);
        editor.show();
        // QTRY_COMPARE keeps the event loop running until the value matches or a timeout passes,
        // so the height may settle some time after show().
        QTRY_COMPARE(editor.targetHeight(), height);
    }

    // A scheduled "Today" rule shows its time pickers; unticking "Ignore Time" stores the
    // window 09:00 to 12:00 at once, and a start after the end moves the end with it.
    void todayShowsItsTimePickers()
    {
        SelectTypeDialog editor({{"type", qlonglong(1)}, {"today", true}}, 1, false);
        editor.show();
        QTRY_VERIFY(editor.scheduledTimeView()->isVisible());
        QVERIFY(editor.startDatePicker()->isVisible());
        QVERIFY(editor.endDatePicker()->isVisible());
        // While "Ignore Time" is ticked the pickers are visible but disabled, so visibility and
        // enabled state are checked separately.
        QVERIFY(!editor.startDatePicker()->isEnabled());
        QVERIFY(editor.noTimeCheckButton()->isChecked());

        // click() toggles the box and emits clicked() as a real press does; setChecked() would
        // change the state without that signal.
        editor.noTimeCheckButton()->click();
        QCOMPARE(editor.currentFilter().value("startTime").toString(), QStringLiteral("09:00"));
        QCOMPARE(editor.currentFilter().value("endTime").toString(), QStringLiteral("12:00"));
        QVERIFY(editor.startDatePicker()->isEnabled());
        // The stored end is 12:00, so a start of 13:30 would leave the window reversed. The end is
        // raised to 13:30 both in the rule and in its picker.
        editor.startDatePicker()->setTime(QTime(13, 30));
        QCOMPARE(editor.currentFilter().value("startTime").toString(), QStringLiteral("13:30"));
        QCOMPARE(editor.currentFilter().value("endTime").toString(), QStringLiteral("13:30"));
        QCOMPARE(editor.endDatePicker()->time(), QTime(13, 30));
    }

    void scheduledRanges()
    {
        SelectTypeDialog editor({{"type", qlonglong(1)}, {"overdue", true}}, 1, false);
        editor.show();
        // A rule holding "overdue" opens with item 5 selected, so the pop-up is filled from the
        // rule before the user touches it.
        QTRY_COMPARE(editor.scheduledPopUpButton()->currentIndex(), 5);
        choose(editor.scheduledPopUpButton(), 3); // Within N days, number still "0"
        QCOMPARE(editor.currentFilter().value("ndays").toLongLong(), 0);
        // Choosing another range must remove the key of the previous one, or the rule would carry
        // two ranges at once. The same is checked below for "ndays" after "today" is chosen.
        QVERIFY(!editor.currentFilter().contains("overdue"));
        choose(editor.scheduledPopUpButton(), 1);
        QCOMPARE(editor.currentFilter().value("today").toBool(), true);
        QVERIFY(!editor.currentFilter().contains("ndays"));
        QTRY_COMPARE(editor.targetHeight(), 350);
        choose(editor.scheduledPopUpButton(), 0);
        // The whole map is compared, so a range or time key left behind by the earlier choices
        // would fail here.
        QCOMPARE(editor.currentFilter(), (QVariantMap{{"type", qlonglong(1)}}));
    }

    // A new rule in an empty array is not joined: no order controls. The third of three shows
    // ranks 1 and 2 with its own selected.
    void orderControls()
    {
        // isVisibleTo() asks whether the view would show if its dialog did, so neither dialog has
        // to be shown.
        SelectTypeDialog first({{"type", qlonglong(0)}}, 1, false);
        QVERIFY(!first.orderView()->isVisibleTo(&first));
        SelectTypeDialog third({{"type", qlonglong(0)}, {"isAnd", true}, {"order", qlonglong(2)}},
                               3, false);
        QVERIFY(third.orderView()->isVisibleTo(&third));
        QCOMPARE(third.orderPopUpButton()->count(), 2);
        QCOMPARE(third.orderPopUpButton()->currentText(), QStringLiteral("2"));
        // The pop-up already displays rank 2, yet targetOrder() stays 0 until the user picks
        // something. Item 1 then gives rank 2, the index plus one, so 0 can mean that no move was
        // asked for.
        QCOMPARE(third.targetOrder(), 0);
        choose(third.orderPopUpButton(), 1);
        QCOMPARE(third.targetOrder(), 2);
    }

    // What "Done" makes of fields typed without Return.
    void doneAppliesTheTypedField_data()
    {
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<bool>("eventRule");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        // With type 9 and no typed text the test body leaves the count field alone, so the stored
        // 10 has to come from the dialog.
        QTest::newRow("completed without count") << QVariantMap{{"type", qlonglong(9)}} << false
                                                 << QString() << "count" << QVariant(qlonglong(10));
        QTest::newRow("recent with count") << QVariantMap{{"type", qlonglong(4)}} << false << "7"
                                           << "count" << QVariant(qlonglong(7));
        // Text that is not a number falls back to the same 10.
        QTest::newRow("recent, no number") << QVariantMap{{"type", qlonglong(4)}} << false << "x"
                                           << "count" << QVariant(qlonglong(10));
        // A task rule of type 6 left empty is stored as a bare "#", not as an empty text.
        QTest::newRow("tag left empty") << QVariantMap{{"type", qlonglong(6)}} << false << ""
                                        << "text" << QVariant(QStringLiteral("#"));
        QTest::newRow("event text") << QVariantMap{{"type", qlonglong(6)}} << true << "Dentist"
                                    << "text" << QVariant(QStringLiteral("Dentist"));
    }
    void doneAppliesTheTypedField()
    {
        QFETCH(QVariantMap, rule);
        QFETCH(bool, eventRule);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        SelectTypeDialog editor(rule, 1, eventRule);
        editor.show();
        QTRY_VERIFY(editor.targetHeight() > 0);
        const qlonglong type = rule.value("type").toLongLong();
        // Type 6 types into the text field. Type 4 always sets the count field, while type 9 does
        // so only when the row has text, which keeps its row a test of an untouched field.
        if (type == 6)
            editor.textTextField()->setText(typed);
        else if (type == 4 || !typed.isEmpty())
            editor.countTextField()->setText(typed);
        QVariantMap handed;
        // The rule is copied while the signal is being delivered, so it is what a receiver of
        // filterSelected would see, including anything "Done" filled in.
        connect(&editor, &SelectTypeDialog::filterSelected, this,
                [&](SelectTypeDialog *e) { handed = e->currentFilter(); });
        editor.doneButtonAction();
        QCOMPARE(handed.value(key), stored);
        QCOMPARE(handed.value("type").toLongLong(), type);
    }

    void invertOffLeavesNotFalse()
    {
        SelectTypeDialog editor({{"type", qlonglong(2)}}, 1, false);
        editor.show();
        QTRY_COMPARE(editor.targetHeight(), 150);
        // The box is found by its place among the child widgets. Its label is checked next, so a
        // different child order fails there and does not silently click another box.
        auto *invert = editor.findChildren<QCheckBox *>().constFirst();
        QCOMPARE(invert->text(), QStringLiteral("Invert"));
        invert->click();
        QCOMPARE(editor.currentFilter().value("not"), QVariant(true));
        invert->click();
        // Unticking must store false and not remove the key: value() of an absent key is an
        // invalid QVariant, which does not equal QVariant(false).
        QCOMPARE(editor.currentFilter().value("not"), QVariant(false));
    }

    void cancelHandsNothingBack()
    {
        SelectTypeDialog editor({{"type", qlonglong(0)}}, 1, false);
        bool handed = false;
        connect(&editor, &SelectTypeDialog::filterSelected, this, [&] { handed = true; });
        // reject() is the path QDialog also takes for the Escape key, so this covers more than a
        // press of a cancel button.
        editor.reject();
        QVERIFY(!handed);
    }
};

JV_TEST_MAIN(TestSelectTypeDialog)
#include "tst_selecttypedialog.moc"
