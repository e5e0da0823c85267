// SPDX-License-Identifier: GPL-3.0-or-later

#include "PreferencesTestSupport.h"

#include "actions/ActionTestSupport.h"

#include "actions/JVQuickAction.h"
#include "actions/TemplateRecords.h"
#include "itemstore/JVDB.h"
#include "lists/SegmentedControl.h"
#include "model/DeviceDefaults.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "preferences/PrefAutomationDialog.h"
#include "preferences/PrefReorder.h"
#include "preferences/PrefTemplatesDialog.h"
#include "preferences/TemplateEditing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

using namespace jv;
using namespace jv::test;
using TemplateEditing::DateRow;

namespace {

// Builds a record with exactly a title and tasks, each task holding only taskTitle. Tests compare
// whole maps against it, so an extra key added on saving makes them fail.
QVariantMap templateRecord(const QString &title, const QStringList &tasks)
{
    QVariantList list;
    for (const QString &task : tasks)
        list.append(QVariantMap{{QStringLiteral("taskTitle"), task}});
    return {{QStringLiteral("title"), title}, {QStringLiteral("tasks"), list}};
}

// Reads the visible texts from top to bottom, so it gives the order on screen rather than the
// dialog's own list.
QStringList titles(const QListWidget *table)
{
    QStringList result;
    for (int i = 0; i < table->count(); ++i)
        result << table->item(i)->text();
    return result;
}

// Reads the settings directly, past the editor, to tell what was stored from what the editor holds
// as its working copy.
QVariantList storedAutomations()
{
    return Defaults::standard().arrayForKey(settingsKeyName(SettingsKey::automations));
}

} // namespace

// The Templates sheet, the template task editor, the text-list sheet and the automation
// editor, driven as the user drives them, with the results read from the settings.
class TestTemplatePanes : public QObject
{
    Q_OBJECT

private slots:
    // "above" is an insertion position in the list as it stands before the move, from 0 to its
    // size. With {0, 1} above 4, taking out two earlier rows shifts the position from 4 to 2 in
    // the remaining {2, 3, 4}, which gives {2, 3, 0, 1, 4}. The three-item case uses 3, one past
    // the last index, for the end; {3, 4} above 1 needs no shift, as no moved row lies before 1.
    void movingRows_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("above");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("rows 0 and 1 of five above row 4")
            << QList<int>{0, 1} << 4 << QList<int>{2, 3, 0, 1, 4};
        QTest::newRow("the first of three to the end") << QList<int>{0} << 3 << QList<int>{1, 2, 0};
        QTest::newRow("the last to the top") << QList<int>{4} << 0 << QList<int>{4, 0, 1, 2, 3};
        QTest::newRow("rows 3 and 4 above row 1")
            << QList<int>{3, 4} << 1 << QList<int>{0, 3, 4, 1, 2};
    }

    void movingRows()
    {
        QFETCH(QList<int>, rows);
        QFETCH(int, above);
        QFETCH(QList<int>, order);
        QList<int> items{0, 1, 2, 3, 4};
        // The expected order also sets the length: three entries cut the items to {0, 1, 2}.
        items = items.mid(0, order.size());
        TemplateEditing::moveRows(items, rows, above);
        QCOMPARE(items, order);
    }

    // Dragging in the Templates sheet reorders its working copy; a drag from elsewhere never
    // names its rows.
    void draggingTemplates()
    {
        PreferencesFixture fixture;
        QVariantList five;
        for (const char *title : {"A", "B", "C", "D", "E"})
            five << templateRecord(QString::fromLatin1(title), {QStringLiteral("t")});
        JVUser::shared().setValue(SettingsKey::templates, five);
        PrefTemplatesDialog pane;
        PrefReorderList *table = pane.tableView();
        // The caller owns the result of dragData(), hence the unique_ptr. The same data serves all
        // three drops below, so only the source widget decides between refusal and acceptance.
        std::unique_ptr<QMimeData> data(table->dragData({0, 1}));
        QListWidget stranger;
        QVERIFY(!table->acceptDrop(data.get(), &stranger, 4));
        QVERIFY(!table->acceptDrop(data.get(), nullptr, 4));
        // Neither refused drop moved a row. The parentheses around the list are needed because the
        // preprocessor would split the macro's arguments at commas that stand only in braces.
        QCOMPARE(titles(table), (QStringList{"A", "B", "C", "D", "E"}));
        QVERIFY(table->acceptDrop(data.get(), table, 4));
        QCOMPARE(titles(table), (QStringList{"C", "D", "A", "B", "E"}));
        // Close is the step that has to bring the new order into the settings, where
        // TemplateRecords::records() finds it.
        pane.closeButton()->click();
        QStringList stored;
        for (const QVariantMap &record : TemplateRecords::records())
            stored << TemplateRecords::title(record);
        QCOMPARE(stored, (QStringList{"C", "D", "A", "B", "E"}));
    }

    void duplicateDeleteAndShare()
    {
        PreferencesFixture fixture;
        // Auto sync is on so that closing the dialog leaves a trace in fixture.sync->calls.
        PreferencesFixture::setAutoSync(true);
        QVariantMap morning = templateRecord(QStringLiteral("Morning"), {QStringLiteral("Run")});
        morning.insert(QStringLiteral("list"), QStringLiteral("nowhere"));
        JVUser::shared().setValue(SettingsKey::templates, QVariantList{morning});
        PrefTemplatesDialog pane;
        SegmentedControl *segments = pane.tableSegmentedControl();
        pane.tableView()->setCurrentRow(0);
        // The selection handler is called directly after the row is set, to bring the segments in
        // line with it. Segment 1 duplicates and segment 2 deletes.
        pane.templateSelectionChanged();
        QVERIFY(segments->button(1)->isEnabled());
        QVERIFY(!segments->button(2)->isEnabled()); // never the last template
        // The copy goes after its source, gets a numbered title and keeps the list and the tasks,
        // even though the list identifier leads nowhere.
        segments->button(1)->click();
        QCOMPARE(titles(pane.tableView()), (QStringList{"Morning", "Morning 2"}));
        QCOMPARE(pane.templates().at(1).toMap().value("list"), QVariant("nowhere"));
        QCOMPARE(TemplateRecords::tasks(pane.templates().at(1).toMap()),
                 TemplateRecords::tasks(morning));

        // A template bound to a list that is gone is shared with an empty list.
        pane.tableView()->setCurrentRow(0);
        pane.templateSelectionChanged();
        // shareSelected() returns the same text it puts on the clipboard, and
        // recordFromShareLink() decodes it, so sharing is checked as a round trip.
        const QString link = pane.shareSelected();
        QCOMPARE(QApplication::clipboard()->text(), link);
        QCOMPARE(TemplateRecords::recordFromShareLink(link)->value("list"), QVariant(QString()));

        pane.tableView()->setCurrentRow(1);
        pane.templateSelectionChanged();
        // With two templates in the table, deletion is allowed.
        QVERIFY(segments->button(2)->isEnabled());
        segments->button(2)->click();
        QCOMPARE(titles(pane.tableView()), QStringList{"Morning"});
        QVERIFY(!segments->button(0)->isEnabled());
        pane.closeButton()->click();
        QCOMPARE(TemplateRecords::records().size(), 1);
        // Duplicating and deleting changed the templates twice, yet comparing the full call list
        // demands a single sync, of the "others" category, for the whole visit.
        QCOMPARE(fixture.sync->calls, QStringList{QStringLiteral("others")});
    }

    // A title and two tasks, then Close without the add button, save a new template.
    void composingANewTemplate()
    {
        PreferencesFixture fixture;
        PrefTemplatesDialog pane;
        // The dialog may open with templates already in it, so the final count is checked against
        // this number and the new record is looked for at the end.
        const int before = int(pane.templates().size());
        pane.titleTextField()->setText(QStringLiteral("Evening"));
        // A fresh editor for each task: passing false asks for a new task, which is why its button
        // reads "Add", and the click appends the task to those being composed.
        for (const QString &title : {QStringLiteral("Read"), QStringLiteral("Sleep")}) {
            PrefAddTemplateTaskDialog *editor = pane.openTaskEditor(false);
            QCOMPARE(editor->doneButton()->text(), QStringLiteral("Add"));
            editor->titleTextField()->setText(title);
            editor->doneButton()->click();
        }
        // A new task without a title is not added.
        pane.openTaskEditor(false)->doneButton()->click();
        QCOMPARE(pane.tasks().size(), 2);
        // The filled title field and the two tasks are still pending here; Close has to turn them
        // into a record at the end of the list.
        pane.closeButton()->click();
        const QList<QVariantMap> stored = TemplateRecords::records();
        QCOMPARE(stored.size(), before + 1);
        QCOMPARE(stored.last(), templateRecord(QStringLiteral("Evening"),
                                               {QStringLiteral("Read"), QStringLiteral("Sleep")}));
    }

    // Editing a template and clicking another row keeps its new tasks and its new list.
    void selectionKeepsTheEdit()
    {
        PreferencesFixture fixture;
        JVUser::shared().setValue(SettingsKey::templates, QVariantList{templateRecord("A", {"a"}),
                                                                       templateRecord("B", {"b"})});
        PrefTemplatesDialog pane;
        pane.tableView()->setCurrentRow(0);
        pane.templateSelectionChanged();
        // Loading opens the template for editing and makes editingIndex() its row; -1 stands for
        // no template being edited.
        pane.loadSelectedTemplate();
        QCOMPARE(pane.editingIndex(), 0);
        PrefAddTemplateTaskDialog *editor = pane.openTaskEditor(false);
        editor->titleTextField()->setText(QStringLiteral("a2"));
        editor->doneButton()->click();
        pane.tableView()->setCurrentRow(1);
        // Moving to row 1 commits the pending edit to row 0, ends the editing and marks the dialog
        // as changed. Without that commit "a2" would be lost as soon as another row was selected.
        pane.templateSelectionChanged();
        QCOMPARE(pane.editingIndex(), -1);
        QCOMPARE(pane.templates().at(0).toMap(), templateRecord("A", {"a", "a2"}));
        QVERIFY(pane.changed());
    }

    // A changed list is kept when another row is selected; None then takes it away again.
    void selectionKeepsTheList()
    {
        ActionSession s(sundayMorning());
        JVUser::shared().setValue(SettingsKey::templates, QVariantList{templateRecord("A", {"a"}),
                                                                       templateRecord("B", {"b"})});
        PrefTemplatesDialog pane;
        // Index 1 is chosen below, so the session has to supply at least two lists.
        QVERIFY(pane.listsArray().size() >= 2);
        pane.tableView()->setCurrentRow(0);
        pane.templateSelectionChanged();
        pane.loadSelectedTemplate();
        pane.listButton()->setCurrentIndex(1);
        // The pop-up's lists are known by calendarIdentifier, while a template stores the
        // identifier the session maps it to. The check that it is not empty keeps the later
        // comparison meaningful.
        const QString chosen = s.listIdentifier(pane.listsArray().at(1).calendarIdentifier);
        QVERIFY(!chosen.isEmpty());
        pane.tableView()->setCurrentRow(1);
        pane.templateSelectionChanged();
        QCOMPARE(pane.templates().at(0).toMap().value("list"), QVariant(chosen));
        // Loading it again shows the list; None then removes it.
        pane.tableView()->setCurrentRow(0);
        pane.templateSelectionChanged();
        pane.loadSelectedTemplate();
        QCOMPARE(pane.listButton()->currentIndex(), 1);
        // None comes after the lists, so its index equals their number: with lists at 0 and 1 it
        // would be 2.
        pane.listButton()->setCurrentIndex(int(pane.listsArray().size()));
        // This time the button commits the edit, not a change of row. The key has to be gone, so
        // an empty string left under "list" would fail.
        pane.addEditButton()->click();
        QVERIFY(!pane.templates().at(0).toMap().contains("list"));
    }

    // Done with the title field cleared saves nothing, whatever else was changed: the task
    // keeps its stored title and every field as it was. With a title the other changes are
    // saved; the notes can be emptied. Typed and clicked in the editor.
    void taskEditorTitleAndNotes_data()
    {
        // "editing" tells a stored task from a new one, and "saved" is what needSave() must report
        // after Done. Both rows with a cleared title expect false although the test changes the
        // priority and the notes as well.
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("typed"); // empty: the field is cleared
        QTest::addColumn<bool>("saved");
        QTest::newRow("existing task, title cleared") << true << "" << false;
        QTest::newRow("existing task, title changed") << true << "New" << true;
        QTest::newRow("new task, title cleared") << false << "" << false;
        QTest::newRow("new task, title typed") << false << "New" << true;
    }
    void taskEditorTitleAndNotes()
    {
        QFETCH(bool, editing);
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        PreferencesFixture fixture;
        const QVariantMap task =
            editing ? QVariantMap{{"taskTitle", "Old"}, {"notes", "Some notes"}, {"priority", 0}}
                    : QVariantMap{};
        PrefAddTemplateTaskDialog editor(editing, task);
        if (editing) {
            QCOMPARE(editor.titleTextField()->text(), QStringLiteral("Old"));
            QCOMPARE(editor.notesButton()->text(), QStringLiteral("Edit"));
        }
        QLineEdit *title = editor.titleTextField();
        // Select all and Backspace empty the field first, since typing alone would add to "Old".
        // With an empty string keyClicks() sends nothing, and the field stays cleared.
        QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(title, Qt::Key_Backspace);
        QTest::keyClicks(title, typed);
        QComboBox *priority = editor.priorityPopUpButton();
        // Both kinds of task start at item 0, so two presses of Down reach item 2, which is saved
        // as priority 5.
        QTest::keyClick(priority, Qt::Key_Down);
        QTest::keyClick(priority, Qt::Key_Down);
        QCOMPARE(priority->currentIndex(), 2);
        // Clears the notes through the editor's save method, without opening a window for them.
        editor.saveNotes(QString());
        QTest::mouseClick(editor.doneButton(), Qt::LeftButton);
        QCOMPARE(editor.needSave(), saved);
        if (saved) {
            QCOMPARE(editor.currentTask().value("taskTitle"), QVariant(typed));
            QCOMPARE(editor.currentTask().value("priority").toInt(), 5);
            // toString() gives an empty string for an absent key too, so saving may either drop
            // the notes or store them empty.
            QCOMPARE(editor.currentTask().value("notes").toString(), QString());
        }
    }

    void taskEditorDates()
    {
        PreferencesFixture fixture;
        QVariantMap task{{"taskTitle", "T"}};
        // applyRelativeDate() updates this flag, and it is carried from call to call: the first
        // answer turns it on, and nextDay below turns it off.
        bool relative = false;
        TemplateEditing::RelativeDateAnswer thirty{true, false, 30, 0, {}};
        // The task has no due value yet, so a start of 30 sets the due value to 30 as well; the
        // start may not lie after it. Both are stored as strings.
        TemplateEditing::applyRelativeDate(task, relative, DateRow::Start, thirty);
        QVERIFY(relative);
        QCOMPARE(task.value("startAfter"), QVariant("30"));
        QCOMPARE(task.value("dueAfter"), QVariant("30"));
        TemplateEditing::RelativeDateAnswer fifteen{true, false, 15, 0, {}};
        // The due side pulls the other way: 15 is earlier than the start at 30, so the start drops
        // to 15 too.
        TemplateEditing::applyRelativeDate(task, relative, DateRow::Due, fifteen);
        QCOMPARE(task.value("startAfter"), QVariant("15"));
        TemplateEditing::RelativeDateAnswer none{true, true, 0, 0, {}};
        // The second field set to true means no date. Taking away the due value takes the start
        // with it.
        TemplateEditing::applyRelativeDate(task, relative, DateRow::Due, none);
        QVERIFY(!task.contains("startAfter") && !task.contains("dueAfter"));

        // Day mode: the start pulls a due date on the same day to its later time.
        QVariantMap day{{"dueDate", 1}, {"dueTime", "17:00"}, {"alertAfter", "5"}};
        TemplateEditing::RelativeDateAnswer nextDay{false, false, 0, 1, QStringLiteral("18:00")};
        // The start lands on day 1 at 18:00, an hour after the due time of 17:00 on that day, so
        // the due time moves to 18:00. This call also drops alertAfter.
        TemplateEditing::applyRelativeDate(day, relative, DateRow::Start, nextDay);
        QVERIFY(!relative);
        QVERIFY(!day.contains("alertAfter"));
        QCOMPARE(day.value("dueTime"), QVariant("18:00"));
        TemplateEditing::RelativeDateAnswer theDay{false, false, 0, 0, QStringLiteral("09:00")};
        // Day 0 at 09:00 lies before the due date on day 1 at 18:00, so the due date keeps both
        // its day and its time.
        TemplateEditing::applyRelativeDate(day, relative, DateRow::Start, theDay);
        QCOMPARE(day.value("dueDate").toInt(), 1);
        QCOMPARE(day.value("dueTime"), QVariant("18:00"));

        // The result pairs a count with a unit, 0 for minutes and 1 for hours. 90 is not a whole
        // number of hours and stays 90 minutes; 120 becomes 2 hours; 1500 = 25 * 60 becomes 25
        // hours. Text that is not a number falls back to 1 minute.
        QCOMPARE(TemplateEditing::minutesToCountAndUnit(QVariant("90")), std::make_pair(90, 0));
        QCOMPARE(TemplateEditing::minutesToCountAndUnit(QVariant("120")), std::make_pair(2, 1));
        QCOMPARE(TemplateEditing::minutesToCountAndUnit(QVariant("1500")), std::make_pair(25, 1));
        QCOMPARE(TemplateEditing::minutesToCountAndUnit(QVariant("x")), std::make_pair(1, 0));
        // Stored priorities map to pop-up positions, with larger numbers nearer the top: 7 gives
        // item 1, 5 item 2 and 3 item 3. Item 2 is also what the task editor saves as 5, so the
        // two directions agree.
        QCOMPARE(TemplateEditing::priorityItem(7), 1);
        QCOMPARE(TemplateEditing::priorityItem(3), 3);
        QCOMPARE(TemplateEditing::priorityItem(5), 2);
    }

    // The text-list sheet: texts as typed, blanks alone refused, Delete All, Close hands back.
    void textListSheet()
    {
        PreferencesFixture fixture;
        PrefAddSubtasksDialog sheet({QStringLiteral("one")});
        sheet.textField()->setText(QStringLiteral("  a  "));
        sheet.addButton()->click();
        sheet.textField()->setText(QStringLiteral("   "));
        sheet.addButton()->click();
        // The refused text stays in the field, whereas the accepted one is kept in the list with
        // its outer spaces.
        QCOMPARE(sheet.textField()->text(), QStringLiteral("   "));
        QCOMPARE(sheet.currentTexts(), (QStringList{"one", "  a  "}));
        // Segment 0 deletes the selected row and is off while none is selected. After the deletion
        // it is off again, although one row remains.
        QVERIFY(!sheet.segmentedControl()->button(0)->isEnabled());
        sheet.tableView()->setCurrentRow(0);
        QVERIFY(sheet.segmentedControl()->button(0)->isEnabled());
        sheet.segmentedControl()->button(0)->click();
        QCOMPARE(sheet.currentTexts(), QStringList{"  a  "});
        QVERIFY(!sheet.segmentedControl()->button(0)->isEnabled());
        // Segment 2 clears the whole list and needs no selected row.
        sheet.segmentedControl()->button(2)->click();
        // Starts out non-empty, so the final comparison with an empty list can succeed only if
        // closed was emitted and the lambda ran.
        QStringList handed{QStringLiteral("not yet")};
        connect(&sheet, &PrefAddSubtasksDialog::closed, this,
                [&handed](PrefAddSubtasksDialog *closed) { handed = closed->currentTexts(); });
        sheet.closeButton()->click();
        QCOMPARE(handed, QStringList());
    }

    // However the sheet is closed (Close, Escape, the window's close button), the list goes
    // back once, with the edits made in it.
    void textListSheetHandsBackOnEveryClose_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close") << "Close";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("window closed") << "window closed";
    }

    void textListSheetHandsBackOnEveryClose()
    {
        QFETCH(QString, how);
        PreferencesFixture fixture;
        PrefAddSubtasksDialog sheet({QStringLiteral("one")});
        sheet.show();
        // Waits until the window is on screen, so that the Escape press reaches a shown dialog and
        // the later isVisible() check sees a real change.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        sheet.textField()->setText(QStringLiteral("two"));
        sheet.addButton()->click();
        // Gets one entry per emission. A second closed signal would make two entries and fail the
        // comparison; a single overwritten list would hide it.
        QList<QStringList> handed;
        connect(&sheet, &PrefAddSubtasksDialog::closed, this,
                [&handed](PrefAddSubtasksDialog *closed) { handed << closed->currentTexts(); });
        if (how == QLatin1String("Close"))
            sheet.closeButton()->click();
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(&sheet, Qt::Key_Escape);
        else
            sheet.close();
        // Gives the closing time to finish before the entries are counted.
        QTRY_VERIFY(!sheet.isVisible());
        QCOMPARE(handed, QList<QStringList>{(QStringList{"one", "two"})});
    }

    // Add then Done stores the new record; Cancel stores nothing.
    void automationEditorAddDoneCancel()
    {
        PreferencesFixture fixture;
        JVDB::shared().loadQuickActions();
        // An empty list stored explicitly keeps the built-in automations out, so the counts below
        // start at zero.
        Defaults::standard().setValue(settingsKeyName(SettingsKey::automations), QVariantList());
        {
            // The inner scope destroys the cancelled editor before the next one is built, which
            // then starts afresh from the settings.
            PrefAutomationDialog editor;
            editor.tableSegmentedControl()->button(0)->click();
            // The added record exists in the editor's working copy only; after Cancel the settings
            // must still hold the empty list.
            QCOMPARE(editor.automations().size(), 1);
            editor.cancelButton()->click();
            QCOMPARE(storedAutomations(), QVariantList());
        }
        PrefAutomationDialog editor;
        // A new automation takes the first quick action, so there has to be one.
        QVERIFY(!editor.quickActions().isEmpty());
        editor.tableSegmentedControl()->button(0)->click();
        editor.closeButton()->click();
        const QVariantList stored = storedAutomations();
        QCOMPARE(stored.size(), 1);
        const QVariantMap record = stored.first().toMap();
        // A record just added has type 0, range 0 and rangeCount 1, and under "qa" a full copy of
        // the first quick action, not merely its identifier.
        QCOMPARE(record.value("type").toInt(), 0);
        QCOMPARE(record.value("range").toInt(), 0);
        QCOMPARE(record.value("rangeCount").toInt(), 1);
        QCOMPARE(record.value("qa").toMap(), editor.quickActions().first());
        QVERIFY(record.value("date").toLongLong() > 0);
        // The key must be absent from a fresh record; storing it as either true or false would
        // fail here.
        QVERIFY(!record.contains("isOn"));
        // Type 0 reads as "Run Quick Action", and range 0 with rangeCount 1 as "All Tasks (1)".
        QCOMPARE(TemplateEditing::automationDescription(record),
                 QStringLiteral("Run Quick Action, All Tasks (1), Every Day"));
    }

    // Equal titles: the quick action chosen is the one of the chosen item, by identifier; a
    // quick action that deletes is never offered.
    void automationEditorKeepsChoicesByIdentifier()
    {
        PreferencesFixture fixture;
        const QVariantList quickActions{
            QVariantMap{{"identifier", "first"}, {"title", "Same"}, {"actions", QVariantList{}}},
            QVariantMap{{"identifier", "second"}, {"title", "Same"}, {"actions", QVariantList{}}},
            QVariantMap{{"identifier", "deletes"},
                        {"title", "Gone"},
                        {"actions", QVariantList{QVariantMap{{"type", 12}}}}}};
        // The order matters: the records are stored, then loaded into JVDB, and only then is the
        // editor built on them.
        JVUser::shared().setValue(SettingsKey::jvQuickActions2, quickActions);
        JVDB::shared().loadQuickActions();
        PrefAutomationDialog editor;
        // Three records are stored but two are offered; the one whose action has type 12 is left
        // out.
        QCOMPARE(editor.quickActions().size(), 2);
        editor.tableSegmentedControl()->button(0)->click();
        editor.itemButtonAction(1);
        QCOMPARE(editor.currentAutomation().value("qa").toMap().value("identifier"),
                 QVariant("second"));
        // A search by title would stop at index 0, the first "Same"; index 1 shows that the
        // identifier decided.
        QCOMPARE(editor.itemButton()->currentIndex(), 1);
        // To a template and back: the keys of the other kind go.
        editor.typeButtonAction(1);
        QVERIFY(!editor.currentAutomation().contains("range"));
        QVERIFY(editor.currentAutomation().contains("template"));
        editor.typeButtonAction(0);
        QVERIFY(!editor.currentAutomation().contains("template"));
        // Back on type 0 the count pop-up stands at item 1, although switching to a template had
        // taken "range" out of the record.
        QCOMPARE(editor.countButton()->currentIndex(), 1);
        editor.closeButton()->click();
        QCOMPARE(storedAutomations().size(), 1);
    }

    // The built-in automations, each row chosen by a click: the quick-action pop-up shows the
    // quick action the row names. The records' copies carry identifiers of other quick actions:
    // the title is what names it.
    void automationRowShowsItsQuickAction_data()
    {
        // The first two rows share the title "Today", so the row number, not the title, picks the
        // item to click.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::newRow("Today, overdue tasks") << 0 << "Today";
        QTest::newRow("Today, undated tasks") << 1 << "Today";
        QTest::newRow("Tag: #Later") << 2 << "Tag: #Later";
        QTest::newRow("Tag: #Home") << 3 << "Tag: #Home";
    }

    void automationRowShowsItsQuickAction()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        PreferencesFixture fixture;
        // Registers the built-in automations that make up the four rows checked below, so it has
        // to come before the editor is built.
        DeviceDefaults::registerLocalDefaults();
        JVDB::shared().loadQuickActions();
        PrefAutomationDialog editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QListWidget *table = editor.tableView();
        QCOMPARE(table->count(), 4);
        QListWidgetItem *item = table->item(row);
        // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not
        // to the list widget. A mouse click also takes the same selection path as the user, which
        // setting the row in code would not.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(item).center());
        // Waits for the pop-up to appear after the click before its index is read.
        QTRY_VERIFY(editor.itemButton()->isVisible());
        // The title is the first line of the row's text, so only the part before the first line
        // break is compared.
        QCOMPARE(item->text().section(QLatin1Char('\n'), 0, 0), title);
        const int shown = editor.itemButton()->currentIndex();
        // A combo box reports -1 when no item is selected, and at() needs an index within the
        // list, so the range is checked first.
        QVERIFY(shown >= 0 && shown < editor.quickActions().size());
        // Titles are compared because the identifier in the record's copy belongs to another quick
        // action. Together with automationEditorKeepsChoicesByIdentifier() this pins down the
        // lookup: an identifier decides between equal titles but does not override a title that
        // differs.
        QCOMPARE(JVQuickAction::titleForList(editor.quickActions().at(shown)), title);
    }
};

JV_TEST_MAIN(TestTemplatePanes)
#include "tst_templatepanes.moc"
