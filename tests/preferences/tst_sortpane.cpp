// SPDX-License-Identifier: GPL-3.0-or-later

// The Sort tab and its sheets: the one reorder rule of the preference tables, the custom sort
// order's direction pairs and its refusal of an empty order, the previous orders, the tag order
// sheet, and the pane offscreen (opening it writes nothing; a custom order reaches "v3Sorts"
// and "prevSortOptions"). The list editors' "Custom" opens the custom sort sheet.

#include "PreferencesTestSupport.h"
#include "itemstore/JVData.h"

#include "itemstore/TagOrder.h"
#include "itemstore/ViewState.h"
#include "lists/AddSmartListDialog.h"
#include "lists/ListEditorOptions.h"
#include "lists/ListEditorSheets.h"
#include "lists/SegmentedControl.h"
#include "platform/Defaults.h"
#include "preferences/PrefForm.h"
#include "preferences/PrefReorder.h"
#include "preferences/PrefSortPane.h"
#include "preferences/PrefSortSheets.h"
#include "preferences/PrefTabs.h"

#include "testmain/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

namespace {

// Splits a text into one-character strings so that a whole order fits in a short literal: "ABCD"
// becomes the four entries A, B, C, D, and an empty text gives an empty list.
QStringList letters(const QString &text)
{
    QStringList list;
    for (const QChar c : text)
        list.append(QString(c));
    return list;
}

// Reads the stored order anew on each call, so a comparison made after a click sees what that
// click stored. Call it after the action being checked, not before.
QStringList sorts()
{
    return JVUser::shared().object(SettingsKey::v3Sorts).toStringList();
}

// Collects the visible labels from top to bottom. The tests compare these where the wording
// matters and the sheet's own key list where the order itself does.
QStringList rowTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

} // namespace

// Qt Test runs the private slots, and a slot ending in "_data" supplies the rows for the slot of
// the same name. Cases that look at stored settings or sync calls create a PreferencesFixture
// first, before the pane or sheet that could read or write them. The rule tests work on plain
// lists and need none.
class TestSortPane : public QObject
{
    Q_OBJECT

private:
    // The dates and view state the panes are handed.
    JVData m_data;

private slots:
    // --- the reorder rule

    void reorder_data()
    {
        // The gap is counted in the list as it was before the move: 0 is above the first row, and
        // the row count is below the last. The expected text is therefore not simply an insertion
        // at that index once the rows have been taken out.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QString>("after");
        QTest::newRow("rows 0 and 2 to the end") << "ABCD" << QList<int>{0, 2} << 4 << "BDAC";
        // Gap 3 lies just before "3". Taking out "0" shifts it to index 2, so the result is "12",
        // then "0", then "34".
        QTest::newRow("row 0 of five to 3") << "01234" << QList<int>{0} << 3 << "12034";
        // Moving up needs no shift, because nothing above gap 1 is removed: "0", then "4", then
        // "123".
        QTest::newRow("row 4 of five to 1") << "01234" << QList<int>{4} << 1 << "04123";
        QTest::newRow("rows 0 and 1 to 4") << "01234" << QList<int>{0, 1} << 4 << "23014";
        QTest::newRow("row 0 of three to 2") << "ABC" << QList<int>{0} << 2 << "BAC";
        QTest::newRow("row 2 of three to 0") << "ABC" << QList<int>{2} << 0 << "CAB";
        QTest::newRow("first of three below the last") << "ABC" << QList<int>{0} << 3 << "BCA";
        QTest::newRow("row 3 of four to 0") << "0213" << QList<int>{3} << 0 << "3021";
        // Row 7 does not exist in a list of three. It must neither stop the move of row 0 nor
        // count towards the shift of the gap.
        QTest::newRow("a row outside is passed over") << "ABC" << QList<int>{7, 0} << 3 << "BCA";
        // Just one of the two rows lies above the gap, so gap 2 shifts by one, not by two: "BCD"
        // remains and "AE" goes in at index 1, which gives "BAECD".
        QTest::newRow("from above and below") << "ABCDE" << QList<int>{0, 4} << 2 << "BAECD";
    }

    // PrefReorder::move changes the list in place. Joining the result again makes a failure print
    // both orders as short texts.
    void reorder()
    {
        QFETCH(QString, before);
        QFETCH(QList<int>, rows);
        QFETCH(int, gap);
        QFETCH(QString, after);
        QStringList list = letters(before);
        PrefReorder::move(list, rows, gap);
        QCOMPARE(list.join(QString()), after);
    }

    void dragsCarryTheirTypeAndStayInThisProcess()
    {
        // The test holds the data in a unique_ptr because no drag is started here that would take
        // it over and delete it.
        std::unique_ptr<QMimeData> data(
            PrefReorder::mimeData(QStringLiteral("jorvane.sortorder"), {2, 0}));
        QVERIFY(data->hasFormat(QStringLiteral("application/x-jorvane.sortorder")));
        // The rows come back in the order they were given, 2 before 0; reading them does not sort
        // them.
        QCOMPARE(PrefReorder::rows(data.get(), QStringLiteral("jorvane.sortorder")),
                 (QList<int>{2, 0}));
        // Another table's type, or the same rows from another process, are not taken.
        QVERIFY(PrefReorder::rows(data.get(), QStringLiteral("jorvane.sort.tag")).isEmpty());
        // Overwriting the process entry makes the same object look as if it came from another
        // running copy. The type and the rows are unchanged, so the process entry alone must cause
        // the refusal.
        data->setData(QStringLiteral("application/x-jorvane.process"), "1");
        QVERIFY(PrefReorder::rows(data.get(), QStringLiteral("jorvane.sortorder")).isEmpty());
        QMimeData foreign;
        // This data has the right type and a row text but no process entry at all. A missing entry
        // has to count as foreign, just as a different one does.
        foreign.setData(QStringLiteral("application/x-jorvane.sortorder"), "0\n1");
        QVERIFY(PrefReorder::rows(&foreign, QStringLiteral("jorvane.sortorder")).isEmpty());
    }

    // Probes gapAt at points inside the list. Near a row's upper edge it gives that row's index,
    // near the lower edge the index after it, and in the middle -1 for "no gap", so a caller must
    // test for -1 before using the result as a position.
    void aDropOntoARowIsRefused()
    {
        PrefReorderList list(QStringLiteral("jorvane.sortorder"));
        list.addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        list.resize(200, 200);
        list.show();
        // The points below come from the laid-out row rectangles, so the list has to be on screen
        // before they are measured.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect second = list.visualItemRect(list.item(1));
        QCOMPARE(list.gapAt(second.center()), -1);
        QCOMPARE(list.gapAt(QPoint(second.center().x(), second.top() + 1)), 1);
        QCOMPARE(list.gapAt(QPoint(second.center().x(), second.bottom())), 2);
        // This point is near the bottom of a list 200 pixels high, in the empty area below the
        // three rows. It stands for the end of the list, gap 3.
        QCOMPARE(list.gapAt(QPoint(5, 190)), 3);
    }

    // --- the custom sort order sheet

    void directionPairs_data()
    {
        // "control" is the index of a two-segment control, and "first" and "second" are the states
        // of its segments after the click. The last two columns are what the control has to show
        // once the rule has been applied, which can differ from what was clicked.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("control");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("shownFirst");
        QTest::addColumn<bool>("shownSecond");
        const QStringList standard{"dateA", "priority", "listOrder", "sort", "createdTimeA"};
        // The order holds "dateA", so with both segments on, the second is the new one. The two
        // directions exclude each other: "dateA" leaves, "dateB" is added at the end rather than
        // in the old place, and the first segment goes off again.
        QTest::newRow("dateA to segment 1 moves dateB to the end")
            << standard << 0 << true << true
            << QStringList{"priority", "listOrder", "sort", "createdTimeA", "dateB"} << false
            << true;
        QTest::newRow("only segment 1")
            << standard << 0 << false << true
            << QStringList{"priority", "listOrder", "sort", "createdTimeA", "dateB"} << false
            << true;
        // A key that is not yet in the order is appended, so switching a control on never disturbs
        // the places already arranged.
        QTest::newRow("alphabet on") << standard << 5 << true << false
                                     << standard + QStringList{"alphabetA"} << true << false;
        // With both segments off the key is removed, and the remaining keys keep their relative
        // order.
        QTest::newRow("priority off")
            << standard << 1 << false << false
            << QStringList{"dateA", "listOrder", "sort", "createdTimeA"} << false << false;
        // An order can arrive with both directions of a pair. A click that leaves both segments on
        // then settles it: "alertA" stays, "alertB" goes and the second segment is cleared.
        QTest::newRow("both alert keys, segment 1 on")
            << QStringList{"alertA", "alertB"} << 6 << true << true << QStringList{"alertA"} << true
            << false;
        // With both segments on and neither key present, nothing tells which one is new. The order
        // stays as it was and both segments remain on. Code that wants to flip a direction this
        // way must start from an order holding one of the two keys.
        QTest::newRow("both segments of a key not in the order")
            << QStringList{"tag"} << 4 << true << true << QStringList{"tag"} << true << true;
    }

    void directionPairs()
    {
        QFETCH(QStringList, before);
        QFETCH(int, control);
        QFETCH(bool, first);
        QFETCH(bool, second);
        QFETCH(QStringList, after);
        QFETCH(bool, shownFirst);
        QFETCH(bool, shownSecond);
        // The rule returns the new keys together with the segment states. All three are compared,
        // because a row such as the last one leaves the keys alone and yet shows both segments on.
        const PrefCustomSortOrderRules::Change change =
            PrefCustomSortOrderRules::changed(before, control, first, second);
        QCOMPARE(change.keys, after);
        QCOMPARE(change.first, shownFirst);
        QCOMPARE(change.second, shownSecond);
    }

    // Walks one sheet through showing, flipping, emptying, refusal and a successful Done. The
    // steps build on each other: the refusal needs the emptied order, and the final Done shows
    // that the sheet stays usable after it.
    void theSheetShowsTheOrderAndRefusesAnEmptyOne()
    {
        PreferencesFixture fixture;
        PrefCustomSortOrderDialog sheet({QStringLiteral("dateA"), QStringLiteral("priority"),
                                         QStringLiteral("listOrder"), QStringLiteral("sort"),
                                         QStringLiteral("createdTimeA")});
        QCOMPARE(rowTexts(sheet.tableView()), (QStringList{"Due Date", "Priority", "List Order",
                                                           "Manual sort", "Created Time"}));
        // The controls start from the keys passed in: "dateA" switches on the first segment of
        // control 0, while control 5 stays off because no alphabet key is in the order.
        QVERIFY(sheet.control(0)->isSelected(0));
        QVERIFY(!sheet.control(5)->isSelected(0));
        // Both segments on flips "dateA" to "dateB", which is appended, so the reversed title must
        // turn up in the last row and not in the first.
        sheet.setSegments(0, true, true);
        QCOMPARE(rowTexts(sheet.tableView()).last(), QStringLiteral("Due Date - Reverse"));
        QSignalSpy finished(&sheet, &PrefCustomSortOrderDialog::customSortOrderDidFinish);
        QSignalSpy refused(&sheet, &PrefCustomSortOrderDialog::refused);
        // The eight controls together cover the keys of this order, so clearing each of them
        // leaves nothing selected.
        for (int control = 0; control < 8; ++control)
            sheet.setSegments(control, false, false);
        QVERIFY(sheet.selectedKeys().isEmpty());
        sheet.doneButton()->click();
        QCOMPARE(refused.count(), 1);
        QCOMPARE(finished.count(), 0);
        // The alert is looked up after click() has returned. It therefore has to be shown without
        // a blocking event loop, or this test would hang at the click above.
        auto *alert = sheet.findChild<QMessageBox *>();
        QVERIFY(alert);
        QCOMPARE(alert->informativeText(), QStringLiteral("Need at least 1"));
        sheet.setSegments(7, true, false);
        sheet.doneButton()->click();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toStringList(), QStringList{"tag"});
        // The sheet hands its result over by signal alone. Even a successful Done stores nothing;
        // that is left to whoever opened it.
        QVERIFY(fixture.storedKeys().isEmpty());
    }

    // The letters are not real sort keys, which shows that the sheet keeps keys it has no control
    // for. Rows 0 and 1 dropped at gap 4 land after "D": "CD", then "AB", then "E".
    void aDropReordersTheKeys()
    {
        PrefCustomSortOrderDialog sheet(letters(QStringLiteral("ABCDE")));
        sheet.tableView()->dropRows({0, 1}, 4);
        QCOMPARE(sheet.selectedKeys(), letters(QStringLiteral("CDABE")));
    }

    // --- previous orders

    void previousOrdersKeepFiveNewestFirst()
    {
        QList<QStringList> options;
        // Six different orders go into a list that holds five. The sixth pushes out the oldest,
        // "0", and leaves 5, 4, 3, 2, 1.
        for (int n = 0; n < 6; ++n)
            options = ListEditorOptions::withRecentSortOption(options, {QString::number(n)});
        QCOMPARE(options.size(), 5);
        QCOMPARE(options.first(), QStringList{"5"});
        QCOMPARE(options.last(), QStringList{"1"});
        // Repeating "3" moves it to the front instead of adding a second copy: 3, 5, 4, 2, 1.
        // Nothing is pushed out, so the size stays at five.
        options = ListEditorOptions::withRecentSortOption(options, {QStringLiteral("3")});
        QCOMPARE(options.size(), 5);
        QCOMPARE(options.first(), QStringList{"3"});
        QCOMPARE(options.count(QStringList{"3"}), 1);
    }

    // --- the pane

    void openingTheSortTabWritesNothing()
    {
        PreferencesFixture fixture;
        // A section order the first key cannot use is shown corrected, not rewritten.
        JVUser::shared().setValue(SettingsKey::v3Sorts, QVariantList{QStringLiteral("priority"),
                                                                     QStringLiteral("dateA")});
        JVUser::shared().setValue(SettingsKey::v3SortOrder, qint64(13));
        // The snapshot is taken after the two values above are stored, so whatever differs later
        // was written by the window.
        const QStringList keysBefore = fixture.storedKeys();
        PrefTabs window(m_data);
        window.selectTab(QStringLiteral("Sort"));
        auto *pane = qobject_cast<PrefSortPane *>(window.pane(QStringLiteral("Sort")));
        QVERIFY(pane);
        // An order that starts with priority matches none of the fixed choices and so appears as
        // item 4, the custom one. The section pop-up then has two items; the stored 13 fits
        // neither and the first is shown.
        QCOMPARE(pane->sortOptionButton()->currentIndex(), 4);
        QCOMPARE(pane->sortOrderButton()->count(), 2);
        QCOMPARE(pane->sortOrderButton()->currentIndex(), 0);
        // Leaving the tab and coming back refreshes the pane a second time, which must not write
        // the corrected choice back either.
        window.selectTab(QStringLiteral("General"));
        window.selectTab(QStringLiteral("Sort"));
        QCOMPARE(fixture.storedKeys(), keysBefore);
        QCOMPARE(fixture.storedValue(SettingsKey::v3SortOrder).toLongLong(), 13);
        QVERIFY(fixture.sync->calls.isEmpty());
    }

    void aFreshPaneShowsTheDefaults()
    {
        PreferencesFixture fixture;
        PrefSortPane pane(m_data.viewState());
        QCOMPARE(pane.sortOptionButton()->currentIndex(), 0);
        QCOMPARE(pane.sortOptionButton()->count(), 5);
        // The label begins with the arrow because it continues the chosen pop-up item, which
        // supplies the first part.
        QCOMPARE(pane.sortOptionDescription()->text(),
                 QStringLiteral(" → Priority → List Order → Manual sort"));
        QCOMPARE(pane.sortOrderButton()->count(), 6);
        QCOMPARE(pane.sortOrderButton()->currentIndex(), 0);
        // Controls are looked up by name, and the cast gives null if the name or the widget type
        // changes. Renaming a control in the form therefore breaks this test at the next line.
        auto *timed =
            qobject_cast<QComboBox *>(pane.form()->control(QStringLiteral("timedFirstButton")));
        QCOMPARE(timed->currentText(), QStringLiteral("Last"));
        auto *tagType =
            qobject_cast<QComboBox *>(pane.form()->control(QStringLiteral("tagTypeButton")));
        QCOMPARE(tagType->currentText(), QStringLiteral("#, @"));
        auto *reorder =
            qobject_cast<QCheckBox *>(pane.dndForm()->control(QStringLiteral("dnd0Button")));
        QVERIFY(reorder->isChecked());
    }

    void dragAndDropOptionsStayOnThisDevice()
    {
        PreferencesFixture fixture;
        // Automatic sync is switched on so that a setting wrongly sent to the shared store would
        // show up as a recorded call at the end.
        PreferencesFixture::setAutoSync(true);
        PrefSortPane pane(m_data.viewState());
        auto *taskOnTask =
            qobject_cast<QComboBox *>(pane.dndForm()->control(QStringLiteral("dnd1Button")));
        // QComboBox emits activated() only for a user's choice, not for setCurrentIndex(). The
        // helper sends it by hand, or the pane would not notice the change.
        const auto choose = [taskOnTask](int index) {
            taskOnTask->setCurrentIndex(index);
            emit taskOnTask->activated(index);
        };
        Defaults &device = Defaults::standard();
        // Item 2 is stored as the option. Item 3, "Off", sets a separate flag and leaves the
        // option at 2, so the two values must always be read together.
        choose(2);
        choose(3);
        // "Off" keeps the last option chosen.
        QCOMPARE(device.integerForKey(QStringLiteral("dndTaskToTaskOption")), 2);
        QVERIFY(device.boolForKey(QStringLiteral("dndTaskToTaskOff")));
        choose(1);
        QCOMPARE(device.integerForKey(QStringLiteral("dndTaskToTaskOption")), 1);
        QVERIFY(!device.boolForKey(QStringLiteral("dndTaskToTaskOff")));
        // The flag is set behind the pane's back and read by a newly built one. It wins over the
        // stored option 1, so item 3 is shown.
        device.setValue(QStringLiteral("dndTaskToTaskOff"), true);
        PrefSortPane again(m_data.viewState());
        QCOMPARE(qobject_cast<QComboBox *>(again.dndForm()->control(QStringLiteral("dnd1Button")))
                     ->currentIndex(),
                 3);
        QVERIFY(fixture.storedKeys().filter(QStringLiteral("dnd")).isEmpty());
        QVERIFY(fixture.sync->calls.isEmpty());
    }

    void theSectionOrderIsWrittenWhenChosen()
    {
        PreferencesFixture fixture;
        PreferencesFixture::setAutoSync(true);
        PrefSortPane pane(m_data.viewState());
        // The pop-up's index is not the stored value: item 4 of the six is written as 14. The
        // index alone would not identify an order, since the items on offer change with the
        // settings.
        pane.sortOrderButton()->setCurrentIndex(4);
        emit pane.sortOrderButton()->activated(4);
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::v3SortOrder).toLongLong(), 14);
        QCOMPARE(fixture.sync->calls, QStringList{"others"});
        // With events not separated a date order offers two items.
        qobject_cast<QCheckBox *>(
            pane.form()->control(QStringLiteral("separateCalendarEventsButton")))
            ->click();
        // Refilling the pop-up from six items to two must not count as a choice. The stored 14
        // stays although the item for it may no longer be on offer.
        QCOMPARE(pane.sortOrderButton()->count(), 2);
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::v3SortOrder).toLongLong(), 14);
    }

    void aCustomOrderIsStoredAndRemembered()
    {
        PreferencesFixture fixture;
        PreferencesFixture::setAutoSync(true);
        PrefSortPane pane(m_data.viewState());
        // Item 4 only opens the sheet. Nothing may be stored or synced until Done, which the check
        // on the calls below confirms.
        pane.sortOptionButtonAction(4);
        auto *sheet = qobject_cast<PrefCustomSortOrderDialog *>(pane.openSheet());
        QVERIFY(sheet);
        QVERIFY(fixture.sync->calls.isEmpty());
        // The loop starts at 1 to leave the date key in the order. The next step flips it with
        // both segments on, and that works only while one key of the pair is present.
        for (int control = 1; control < 8; ++control)
            sheet->setSegments(control, false, false);
        sheet->setSegments(0, true, true);
        // Priority was cleared by the loop, so it is now appended after the flipped date key. This
        // gives "dateB", "priority".
        sheet->setSegments(1, true, false);
        sheet->doneButton()->click();
        const QStringList order{"dateB", "priority"};
        QCOMPARE(sorts(), order);
        QCOMPARE(ListEditorOptions::previousSortOptions(), QList<QStringList>{order});
        QCOMPARE(pane.sortOptionButton()->currentIndex(), 4);
        QCOMPARE(pane.sortOptionButton()->itemText(PrefSortPane::kFirstPrevious),
                 QStringLiteral("Due Date(R) → Priority"));
        QCOMPARE(pane.sortOptionDescription()->text(), QStringLiteral("Due Date(R) → Priority"));
        // Done stores both the order and the list of previous orders, yet a single sync call is
        // expected for the two.
        QCOMPARE(fixture.sync->calls, QStringList{"others"});
        // The same order again writes nothing.
        fixture.sync->calls.clear();
        pane.customSortOrderDidFinish(order);
        QVERIFY(fixture.sync->calls.isEmpty());
        // A previous order chosen from the pop-up is applied; the list stays.
        pane.sortOptionButtonAction(1);
        // Item 1 first replaces the order with a fixed one, so the comparison below proves that
        // the previous order was really applied. The size of 1 also shows that the fixed choice
        // was not remembered.
        pane.sortOptionButtonAction(PrefSortPane::kFirstPrevious);
        QCOMPARE(sorts(), order);
        QCOMPARE(ListEditorOptions::previousSortOptions().size(), 1);
    }

    void theTagOrderSheetHandsBackItsOrder()
    {
        PreferencesFixture fixture;
        PrefSortPane pane(m_data.viewState());
        pane.editTagsButtonAction();
        auto *sheet = qobject_cast<PrefSortTagsDialog *>(pane.openSheet());
        QVERIFY(sheet);
        // The ticked box means the automatic order, during which tags cannot be typed. Unticking
        // it switches to a custom order and enables the field.
        QVERIFY(sheet->checkButton()->isChecked());
        QVERIFY(!sheet->textField()->isEnabled());
        sheet->checkButton()->click();
        QVERIFY(sheet->textField()->isEnabled());
        // Custom order starts from the known tags; Delete All starts it afresh.
        QCOMPARE(sheet->currentTags(), TagOrder::tagsArray());
        sheet->segmentedControlAction(2);
        QVERIFY(sheet->textField()->isEnabled());
        // A lone "#" is just the prefix the field starts with, so Add ignores it.
        sheet->textField()->setText(QStringLiteral("#"));
        sheet->addButtonAction();
        QCOMPARE(sheet->currentTags().size(), 0);
        // Add does not filter duplicates: "#home" is entered twice and both stay. After each tag
        // the field returns to "#", ready for the next one.
        for (const char *tag : {"#home", "#work", "#home"}) {
            sheet->textField()->setText(QLatin1String(tag));
            sheet->addButtonAction();
        }
        QCOMPARE(sheet->currentTags(), (QStringList{"#home", "#work", "#home"}));
        QCOMPARE(sheet->textField()->text(), QStringLiteral("#"));
        // Gap 3 is the end of the list, so the first "#home" moves behind the second one.
        sheet->tableView()->dropRows({0}, 3);
        QCOMPARE(sheet->currentTags(), (QStringList{"#work", "#home", "#home"}));
        sheet->closeButtonAction();
        QCOMPARE(JVUser::shared().object(SettingsKey::v3Tags).toStringList(),
                 (QStringList{"#work", "#home", "#home"}));
        // Delete All, then Close: the automatic order, no key.
        pane.editTagsButtonAction();
        // Opening the editor again creates a new sheet, so the pointer has to be fetched anew
        // rather than reused from the closed one.
        sheet = qobject_cast<PrefSortTagsDialog *>(pane.openSheet());
        QVERIFY(sheet);
        sheet->segmentedControlAction(2);
        sheet->closeButtonAction();
        QVERIFY(!PreferencesFixture::storedValue(SettingsKey::v3Tags).isValid());
    }

    void customInTheSmartListEditorOpensTheCustomSortSheet()
    {
        PreferencesFixture fixture;
        // The list editors reach these sheets through functions registered in ListEditorSheets.
        // Registration has to come before "Custom" is chosen, or there would be nothing to open.
        PrefSortSheets::install();
        ViewState viewState;
        AddSmartListDialog editor(viewState);
        QComboBox *sortOption = editor.options()->sortOptionButton();
        // "Custom" is item 5 in this editor but item 4 in the preference pane, so the indexes
        // cannot be shared between the two.
        QCOMPARE(sortOption->itemText(5), QStringLiteral("Custom"));
        sortOption->setCurrentIndex(5);
        emit sortOption->activated(5);
        auto *sheet = editor.findChild<PrefCustomSortOrderDialog *>();
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        // It starts from the general order and hands the composed one back to the editor.
        QCOMPARE(sheet->selectedKeys(), sorts());
        sheet->setSegments(5, true, false);
        sheet->doneButton()->click();
        // The composed order goes into the editor's state only. Comparing with sorts() plus one
        // key also shows that the general order was left without "alphabetA".
        QCOMPARE(editor.options()->state().currentSorts,
                 std::optional<QStringList>(sorts() + QStringList{"alphabetA"}));
        // The tag order button works too.
        std::optional<QStringList> tags;
        // The callback writes into the local "tags", which therefore has to outlive the sheet.
        // Closing without an edit hands back the list that was passed in.
        ListEditorSheets::tagOrderSheet()(
            &editor, QStringList{"#a"},
            [&tags](const std::optional<QStringList> &result) { tags = result; });
        auto *tagSheet = editor.findChild<PrefSortTagsDialog *>();
        QVERIFY(tagSheet);
        tagSheet->closeButtonAction();
        QCOMPARE(tags, std::optional<QStringList>(QStringList{"#a"}));
        // The registered functions are shared by the whole process. Clearing them keeps later
        // cases from opening these sheets by accident.
        ListEditorSheets::setCustomSortOrderSheet({});
        ListEditorSheets::setTagOrderSheet({});
    }
};

// The class is defined in a source file, so the .moc file must be included below it for the
// Q_OBJECT code to be built.
JV_TEST_MAIN(TestSortPane)
#include "tst_sortpane.moc"
