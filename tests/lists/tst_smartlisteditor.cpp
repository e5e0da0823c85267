// SPDX-License-Identifier: GPL-3.0-or-later

// The smart-list editor on a copied vdir: new lists from presets land after the "Smart Lists"
// group and show what their rules select, edits keep a list's place, and every save is on
// disk in the shared suite.

#include "ListsTestSupport.h"

#include "actions/JVAction.h"
#include "itemstore/ViewState.h"
#include "lists/AddSmartListDialog.h"
#include "lists/ListEditorOptions.h"
#include "lists/SegmentedControl.h"
#include "lists/SelectListsDialog.h"
#include "lists/SelectTypeDialog.h"
#include "lists/SmartListPresets.h"
#include "platform/UndoManager.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

using namespace jv;
using namespace jv::test;

// Every test starts a ListsSession, works a sheet and then reads the lists back from
// JVDB::shared(), or from disk through storedLists(). Qt Test reuses one object for all functions,
// so m_viewState is shared between them and a current list set by one test is not cleared by the
// test code.
class TestSmartListEditor : public QObject
{
    Q_OBJECT

private:
    // The view state the sheets are handed.
    ViewState m_viewState;

private slots:
    void aPresetBecomesASmartListAfterTheSmartListsGroup()
    {
        ListsSession session;
        NotificationLog log;
        JVUser::shared().setValue(SettingsKey::v3AutoSync, false);
        // This copy is taken before the save, so the index of "Lists" found in it is where the new
        // list is expected. The save pushes the "Lists" folder itself to the next index.
        const QList<List> before = JVDB::shared().listsArray();
        const qsizetype listsFolder = *indexOfTitle(before, QStringLiteral("Lists"));

        AddSmartListDialog sheet(m_viewState);
        // The button for ready-made lists is offered for a new list; editingKeepsThePlace() checks
        // that it is hidden for an existing one.
        QVERIFY(sheet.recommendationButton()->isVisibleTo(&sheet));
        sheet.applyPreset(4);
        QCOMPARE(sheet.titleTextField()->text(), QStringLiteral("Today + Tomorrow"));
        QString saved;
        // The new list's identifier is not known beforehand, so it is taken from the signal and
        // used below to find the list in memory and on disk.
        connect(&sheet, &AddSmartListDialog::listSaved, this,
                [&](const QString &identifier) { saved = identifier; });
        QTest::mouseClick(sheet.doneButton(), Qt::LeftButton);
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QVERIFY(!saved.isEmpty());

        const QList<List> lists = JVDB::shared().listsArray();
        QCOMPARE(lists.size(), before.size() + 1);
        const List &list = lists.at(listsFolder);
        QCOMPARE(list.identifier.value_or(QString()), saved);
        QCOMPARE(lists.at(listsFolder + 1).title.value_or(QString()), QStringLiteral("Lists"));
        QCOMPARE(*list.type, ListType::NewFilter);
        QCOMPARE(*list.icon, 18);
        // View and rules are compared with what SmartListPresets returns, so a change to the
        // preset itself does not break this test. The fixed titles and views are checked in the
        // preset tests.
        QCOMPARE(list.defaultView, SmartListPresets::defaultView(4));
        QCOMPARE(list.filters, SmartListPresets::filters(4));
        QCOMPARE(*list.showCalendars, true);
        QVERIFY(list.memo.isEmpty());
        QVERIFY(!list.count);
        // At least one refresh is required, so further ones do not matter.
        QCOMPARE(log.count("RefreshListsNotification") >= 1, true);

        // It shows exactly what its rules select: due today or tomorrow, nothing else.
        session.session().refresh();
        // The titles are sorted first, so the test does not depend on the order in which the list
        // shows its tasks.
        QCOMPARE(sortedTitles(*JVDB::shared().tasksForListIdentifier(saved)),
                 (QStringList{"Buy stamps #Later", "Call the plumber", "Pick up glasses",
                              "Post the parcel"}));

        // Saved on disk even with automatic sync off.
        const QList<List> stored = storedLists();
        // The stored list is looked up by title and not by index, and the optional is checked
        // before it is dereferenced.
        const std::optional<qsizetype> storedAt = indexOfTitle(stored, "Today + Tomorrow");
        QVERIFY(storedAt);
        QCOMPARE(stored.at(*storedAt).identifier.value_or(QString()), saved);
        QCOMPARE(stored.at(*storedAt).filters, SmartListPresets::filters(4));
        // One successful save records one colour. anEmptyTitleSavesNothing() checks the other
        // side, where none is recorded.
        QCOMPARE(ListEditorOptions::previousColors().size(), 1);
    }

    void withoutTheGroupANewListGoesLast()
    {
        ListsSession session;
        QList<List> lists = JVDB::shared().listsArray();
        lists.removeFirst(); // the "Smart Lists" folder
        // The folder was removed from a local copy, so the shared store changes only when the
        // array is handed back here. That has to happen before the sheet saves, because the group
        // decides the new list's place.
        JVDB::shared().setListsArray(lists);
        AddSmartListDialog sheet(m_viewState);
        sheet.titleTextField()->setText("Errands soon");
        sheet.doneButtonAction();
        QCOMPARE(JVDB::shared().listsArray().constLast().title.value_or(QString()),
                 QStringLiteral("Errands soon"));
    }

    void anEmptyTitleSavesNothing()
    {
        ListsSession session;
        const QList<List> before = JVDB::shared().listsArray();
        AddSmartListDialog sheet(m_viewState);
        sheet.applyPreset(0);
        // The preset has filled in everything else, so the empty title is the one reason for
        // nothing being saved.
        sheet.titleTextField()->clear();
        sheet.doneButtonAction();
        // The sheet still closes as accepted, so a caller cannot take the result code as proof of
        // a save.
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(JVDB::shared().listsArray(), before);
        QVERIFY(ListEditorOptions::previousColors().isEmpty());
    }

    // An edited list keeps its identifier, place and memo; as the current list it is replaced
    // there too and the undo history is emptied.
    void editingKeepsThePlace()
    {
        ListsSession session;
        QList<List> lists = JVDB::shared().listsArray();
        const qsizetype at = *indexOfTitle(lists, QStringLiteral("Overdue"));
        // The memo is set before the original is copied, so the sheet and the view state both
        // start from a list that has one. With an empty memo the check further down could not tell
        // a kept memo from a lost one.
        lists[at].memo = QStringLiteral("check weekly");
        JVDB::shared().setListsArray(lists);
        const List original = lists.at(at);
        // Making the edited list the current one brings in the extra work after a save: the view
        // state gets the new version and the undo history is emptied.
        m_viewState.setCurrentList(original);
        NotificationLog log;
        QStringList items;
        // The observer is added before the sheet exists, so refreshes sent while it is built count
        // towards the total as well.
        const auto observer = NotificationCenter::defaultCenter().addObserver(
            "RefreshItemsNotification", nullptr, [&](const Notification &) { items << "items"; });

        AddSmartListDialog sheet(m_viewState, original);
        QVERIFY(!sheet.recommendationButton()->isVisibleTo(&sheet));
        QCOMPARE(sheet.titleTextField()->text(), QStringLiteral("Overdue"));
        QCOMPARE(sheet.doneButton()->text(), QStringLiteral("Done"));
        sheet.titleTextField()->setText("Late");
        sheet.doneButtonAction();
        // The observer's block refers to the local string list, so it must be gone before this
        // function returns.
        NotificationCenter::defaultCenter().removeObserver(observer);

        const List &saved = JVDB::shared().listsArray().at(at);
        QCOMPARE(saved.identifier, original.identifier);
        QCOMPARE(saved.title.value_or(QString()), QStringLiteral("Late"));
        QCOMPARE(saved.memo, QStringLiteral("check weekly"));
        QCOMPARE(saved.filters, original.filters);
        QCOMPARE(m_viewState.currentList()->title.value_or(QString()), QStringLiteral("Late"));
        // Editing the current list sends exactly two item refreshes from opening the sheet to the
        // end of the save. A change that adds or merges a refresh has to update this number.
        QCOMPARE(items.size(), 2);
        QVERIFY(!JVAction::shared().undoManager().canUndo());
        // The disk copy must hold the renamed list at the same index, so the place is kept there
        // too and not just in memory.
        QCOMPARE(indexOfTitle(storedLists(), "Late"), std::optional<qsizetype>(at));
    }

    // An older list opened for editing is saved as rules, its older fields kept.
    void anOlderListIsSavedAsRules()
    {
        ListsSession session;
        QList<List> lists = JVDB::shared().listsArray();
        // The older form holds its meaning in separate fields: the type Overdue, one included text
        // and isOr. They turn into two rules, the overdue one first and the text one joined to it.
        List older = List::make({.identifier = "OLD-1",
                                 .title = "Old overdue",
                                 .icon = 3,
                                 .color = QColor(10, 20, 30),
                                 .type = ListType::Overdue,
                                 .includedStringArray = QStringList{"#Later"},
                                 .showCalendars = true,
                                 .isOr = true});
        lists.append(older);
        JVDB::shared().setListsArray(lists);
        AddSmartListDialog sheet(m_viewState, older);
        // Both rows are there before "Done" is pressed, so the conversion happens when the sheet
        // opens and the user edits rules from the start.
        QCOMPARE(sheet.filterTableView()->model()->rowCount(), 2);
        sheet.doneButtonAction();
        const List saved = JVDB::shared().listsArray().constLast();
        QCOMPARE(*saved.type, ListType::NewFilter);
        QCOMPARE(saved.filters.size(), 2);
        // The first rule has no rank, so the second one in the array has rank 1.
        QCOMPARE(saved.filters.at(1).value("order").toLongLong(), 1);
        QCOMPARE(saved.includedStringArray.value_or(QStringList()), QStringList{"#Later"});
    }

    // Rules are added through the rule editor, shown with their connective and removed with
    // the ranks made whole again.
    void rulesAreAddedAndRemoved()
    {
        ListsSession session;
        AddSmartListDialog sheet(m_viewState);
        sheet.show();
        sheet.applyPreset(4); // two rules
        QAbstractItemModel *rows = sheet.filterTableView()->model();
        // This item role carries the connective text. The second rule of preset 4 is joined with
        // OR at rank 1.
        QCOMPARE(rows->index(1, 0).data(Qt::UserRole + 2).toString(), QStringLiteral("OR (1)"));

        // Index -1 asks for a new rule. With two rules present it starts at rank 2, the last, and
        // the rank pop-up offers 1 and 2.
        SelectTypeDialog *editor = sheet.openRuleEditor(-1);
        QVERIFY(editor);
        QCOMPARE(editor->currentFilter().value("order").toLongLong(), 2);
        QVERIFY(editor->orderView()->isVisibleTo(editor));
        QCOMPARE(editor->orderPopUpButton()->count(), 2);
        // The index and the signal are both needed, as code that only sets the index does not
        // count as a user's choice. Item 7 ends up as rule type 7 below.
        editor->typePopUpButton()->setCurrentIndex(7);
        emit editor->typePopUpButton()->activated(7);
        // Item 0 is rank 1, so the new rule is asked to move ahead of the existing joined rule.
        editor->orderPopUpButton()->setCurrentIndex(0);
        emit editor->orderPopUpButton()->activated(0);
        editor->doneButtonAction();
        QCOMPARE(sheet.currentFilters().size(), 3);
        QCOMPARE(sheet.currentFilters().at(2).value("type").toLongLong(), 7);
        // The new rule stays third in the array and takes rank 1, which pushes the second rule
        // from 1 to 2. Ranks change, array positions do not.
        QCOMPARE(sheet.currentFilters().at(2).value("order").toLongLong(), 1);
        QCOMPARE(sheet.currentFilters().at(1).value("order").toLongLong(), 2);

        // Removing the first rule leaves two joined rules, ranked 1.
        sheet.filterTableView()->selectionModel()->select(rows->index(0, 0),
                                                          QItemSelectionModel::ClearAndSelect);
        QVERIFY(sheet.removeRuleButton()->isEnabled());
        QTest::mouseClick(sheet.removeRuleButton(), Qt::LeftButton);
        QCOMPARE(sheet.currentFilters().size(), 2);
        // The ranks were none, 2, 1. With the first rule gone, the one that had rank 2 is now
        // first in the array and loses its rank, and the other keeps 1.
        QVERIFY(!sheet.currentFilters().at(0).contains("order"));
        QCOMPARE(sheet.currentFilters().at(1).value("order").toLongLong(), 1);
        // The removal leaves no row selected, so the button is off again and a second press cannot
        // remove another rule by accident.
        QVERIFY(!sheet.removeRuleButton()->isEnabled());

        // Event rules: one without text is not kept.
        sheet.showEventRules(true);
        // Task rules and event rules are separate arrays shown by the same model. Switching shows
        // the event array, still empty, and the model pointer taken earlier stays in use.
        QCOMPARE(rows->rowCount(), 0);
        editor = sheet.openRuleEditor(-1);
        editor->doneButtonAction();
        QVERIFY(sheet.currentCalFilters().isEmpty());
        // The previous editor has finished, so a new one is opened. Type 6 is what an event rule
        // starts with, so only the text is needed.
        editor = sheet.openRuleEditor(-1);
        editor->textTextField()->setText("Dentist");
        editor->doneButtonAction();
        QCOMPARE(sheet.currentCalFilters().size(), 1);
        QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("Text"));
        // The task rules are untouched by the event rule that was just added.
        QCOMPARE(sheet.currentFilters().size(), 2);
    }

    // The lists picker offers the store's reminder lists in list order, ticks those given (an
    // unknown one is dropped), and a click ticks or unticks one row.
    void listsPickerFollowsTheStore()
    {
        ListsSession session;
        const QList<calstore::Calendar> rows = SelectListsDialog::offeredLists();
        QCOMPARE(rows.size(), 2);
        SelectListsDialog picker({rows.at(1).calendarIdentifier, "gone"}, true);
        picker.show();
        QTRY_COMPARE(picker.tickedIdentifiers(), QStringList{rows.at(1).calendarIdentifier});
        QListView *table = picker.tableView();
        // A scroll area receives mouse events on its viewport, and visualRect() gives viewport
        // coordinates, so the click is sent there and not to the view.
        const auto click = [&](int row) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(row, 0)).center());
        };
        // Row 1 starts ticked, so this click makes two. The next click on row 0 unticks it and the
        // click on row 1 unticks the last.
        click(0);
        QCOMPARE(picker.tickedIdentifiers().size(), 2);
        click(0);
        click(1);
        QVERIFY(picker.tickedIdentifiers().isEmpty());
        // Nothing ticked with "Exclude" on leaves nothing out.
        picker.doneButtonAction();
        QVERIFY(picker.currentReminderLists().isEmpty());
        // The picker was opened with exclusion on. It comes back off when nothing is ticked, since
        // excluding an empty set would otherwise be read as a choice.
        QVERIFY(!picker.isExcludeLists());
    }

    // "All", "None" and a cancelled "Specific" in the lists pop-up.
    void listsChoice()
    {
        ListsSession session;
        AddSmartListDialog sheet(m_viewState);
        sheet.show();
        sheet.listsPopUpButtonAction(1);
        // "None" is held as exclusion switched on with no lists named, and "All" as exclusion
        // switched off, so the flag has to be read along with the list of identifiers.
        QVERIFY(sheet.currentExcludeLists());
        QVERIFY(sheet.currentReminderLists().isEmpty());
        // Calling the action directly does not move the pop-up, so the index is set first, as it
        // would be after a user's choice. Without this the return to item 1 after the cancel would
        // prove nothing.
        sheet.listsPopUpButton()->setCurrentIndex(2);
        sheet.listsPopUpButtonAction(2);
        auto *picker = openSheet<SelectListsDialog>(&sheet);
        QVERIFY(picker);
        picker->cancelButtonAction();
        QCOMPARE(sheet.listsPopUpButton()->currentIndex(), 1);
        sheet.listsPopUpButtonAction(0);
        QVERIFY(!sheet.currentExcludeLists());
    }
};

JV_TEST_MAIN(TestSmartListEditor)
#include "tst_smartlisteditor.moc"
