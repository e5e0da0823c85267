// SPDX-License-Identifier: GPL-3.0-or-later

// The Quick Actions tab, the quick-action and step editors and the favourites editor offscreen,
// on a launched store of tests/data/lists/vdir: what the closing preferences window writes,
// the order after a drag, the steps Done hands back, and the favourites Close stores.

#include "PreferencesTestSupport.h"
#include "itemstore/JVData.h"
#include "lists/ListsTestSupport.h"

#include "itemstore/JVDB.h"
#include "itemstore/SyncWriterServices.h"
#include "lists/SegmentedControl.h"
#include "lists/SelectListsDialog.h"
#include "model/Favourites.h"
#include "preferences/EditFavouriteDialog.h"
#include "preferences/PrefEditActionDialog.h"
#include "preferences/PrefEditQuickActionDialog.h"
#include "preferences/PrefQuickActionsPane.h"
#include "preferences/PrefReorder.h"
#include "preferences/PrefTabs.h"
#include "preferences/QuickActionShare.h"
#include "preferences/StepTextListSheet.h"

#include "testmain/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrlQuery>

using namespace jv;
using namespace jv::test;

namespace {

// Counts the writes of one key of the shared suite.
class WriteCounter : public QObject
{
public:
    // Passing this as the context object ends the connection when the counter is destroyed, so a
    // counter on the stack can't be called after its test returns. The signal reports the key of
    // whichever setting changed, and the lambda adds 1 only for the watched one.
    explicit WriteCounter(SettingsKey key)
        : m_key(settingsKeyName(key))
    {
        connect(&JVUser::shared().defaults(), &Defaults::valueChanged, this,
                [this](const QString &key) { count += key == m_key ? 1 : 0; });
    }
    // Starts at construction: writes made earlier, such as those while a session is set up, are
    // not in it. The tests therefore create the counter after the ListsSession.
    int count = 0;

private:
    QString m_key;
};

// Stands in for the sync writer so that a test can tell whether closing the favourites editor
// asked for an upload. Nothing is sent; list uploads are counted and task uploads are ignored.
class RecordingListUploads : public SyncWriterServices
{
public:
    void uploadLists() override { ++lists; }
    void uploadTasks() override {}
    int lists = 0;
};

// Builds a minimal record with a single step of type 13. Tests that care about the steps overwrite
// "actions" afterwards.
QVariantMap quickAction(const QString &identifier, const QString &title)
{
    return {{QStringLiteral("identifier"), identifier},
            {QStringLiteral("title"), title},
            {QStringLiteral("actions"), QVariantList{QVariantMap{{QStringLiteral("type"), 13}}}}};
}

// Reduces records to one field so that an order can be compared in one line. Favourites pass
// "favID" as the key. A record without the key yields an empty string, so the result has one entry
// per record.
QStringList identifiers(const QList<QVariantMap> &records, const char *key = "identifier")
{
    QStringList result;
    for (const QVariantMap &record : records)
        result << record.value(QLatin1String(key)).toString();
    return result;
}

// Performs a drag without mouse events: the table encodes row from, then is handed the data with
// itself named as the source. The target is a gap counted before the row is taken out, so moving
// row 0 to gap 3 leaves it at index 2. The caller owns the mime data, hence the unique_ptr. A
// failed QVERIFY returns from this helper only; the calling test runs on to its own comparisons.
void drop(PrefReorderList *table, int from, int to)
{
    std::unique_ptr<QMimeData> data(table->dragData({from}));
    QVERIFY(table->acceptDrop(data.get(), table, to));
}

// Returns the identifier of the first list that has this title and an identifier, or an empty
// string if there is none. The titles come from the test data, so a caller that depends on a match
// has to check for the empty result.
QString listIdentifierTitled(const QString &title)
{
    for (const List &list : JVDB::shared().listsArray()) {
        if (list.title == title && list.identifier)
            return *list.identifier;
    }
    return {};
}

} // namespace

// QtTest runs each private slot as a test of its own, except the one ending in _data, which
// supplies rows to its namesake. The store and the settings are shared singletons, so tests that
// touch them open their own ListsSession first. A failing QCOMPARE or QVERIFY returns from the
// slot at once, so clean-up that must happen belongs before the checks.
class TestQuickActionsPane : public QObject
{
    Q_OBJECT

private:
    // The dates and view state the panes are handed.
    JVData m_data;

private slots:
    // Follows one new quick action from the step editor to the stored setting. Done in the
    // quick-action editor changes only the list in memory and marks it as needing a save; closing
    // the window performs the single write.
    void addingAStepIsWrittenOnceWhenTheWindowCloses()
    {
        ListsSession lists;
        WriteCounter writes(SettingsKey::jvQuickActions2);
        // The test data may already hold quick actions, so sizes are compared with this starting
        // value instead of fixed numbers.
        const qsizetype before = JVDB::shared().quickActions().size();
        {
            // A window opened and closed without a change must not write. The inner scope destroys
            // it before the second window is created.
            PrefTabs window(m_data);
            window.close();
        }
        QCOMPARE(writes.count, 0);

        PrefTabs window(m_data);
        auto *pane =
            qobject_cast<PrefQuickActionsPane *>(window.pane(QStringLiteral("Quick Actions")));
        QVERIFY(pane);
        window.show();
        PrefEditQuickActionDialog *editor = pane->addQuickAction();
        QVERIFY(!editor->quickAction().value(QStringLiteral("identifier")).toString().isEmpty());
        // Index -1 asks for a new step, which is why the button reads "Add"; an index of 0 or more
        // edits that step.
        PrefEditActionDialog *step = editor->openStepEditor(-1);
        QCOMPARE(step->selections().size(), 40);
        QCOMPARE(step->doneButton()->text(), QStringLiteral("Add"));
        QCOMPARE(step->valueLabel()->text(), QStringLiteral("N/A"));
        step->selectRow(StepRows::Row::Complete);
        step->doneButton()->click();
        QCOMPARE(editor->tableView()->count(), 1);
        // With a Complete step in the list no further step can be added.
        QVERIFY(!editor->addButton()->isEnabled());
        editor->editQuickActionDone();
        QCOMPARE(JVDB::shared().quickActions().size(), before + 1);
        QVERIFY(JVDB::shared().needSaveQuickActions());
        // The store already has the new record here, yet the setting is untouched until the window
        // closes.
        QCOMPARE(writes.count, 0);
        // The title field was never filled in, and the record then has no "title" key at all, not
        // an empty one.
        QVERIFY(!JVDB::shared().quickActions().last().contains(QStringLiteral("title")));
        window.close();
        QCOMPARE(writes.count, 1);
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::jvQuickActions2).toList().size(),
                 before + 1);
        QVERIFY(!JVDB::shared().needSaveQuickActions());
    }

    // One pane is kept open while the list changes under it from outside. Later changes made in
    // the pane must build on the current list, not on a copy taken when the pane opened.
    void draggingReordersAndImportsAreKept()
    {
        ListsSession lists;
        JVDB::shared().setQuickActions({quickAction("A", "a"), quickAction("B", "b"),
                                        quickAction("C", "c"), quickAction("D", "d")});
        PrefQuickActionsPane pane;
        drop(pane.tableView(), 0, 3);
        QCOMPARE(identifiers(JVDB::shared().quickActions()), (QStringList{"B", "C", "A", "D"}));
        // A drop onto a row is refused.
        PrefReorderList *table = pane.tableView();
        // Row rectangles are only meaningful once the view has been laid out, so the pane is sized
        // and shown before the hit test. The centre of a row is no gap between rows, and -1 says
        // so.
        pane.resize(300, 300);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QCOMPARE(table->gapAt(table->visualItemRect(table->item(1)).center()), -1);
        // A drag from another program, even of our type, is refused.
        QMimeData foreign;
        foreign.setData(PrefReorder::mimeType(PrefQuickActionsPane::kDragType), "0");
        // An event sent by hand has no drag running behind it, so its source is null, as for a
        // drag from another program. The mime type alone must not be enough. It goes to the
        // viewport because that is where a scroll area receives drag events.
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &foreign, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(pane.tableView()->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        // Imported while the tab is open: the next change keeps it.
        QList<QVariantMap> now = JVDB::shared().quickActions();
        now.append(quickAction("E", "e"));
        JVDB::shared().setQuickActions(now);
        // The pane picks up the imported record without being reopened.
        QCOMPARE(pane.tableView()->count(), 5);
        // The order is now B, C, A, D, E. Deleting row 0 removes B and must leave the imported E
        // in place.
        pane.selectRow(0);
        pane.deleteSelectedQuickAction();
        QCOMPARE(identifiers(JVDB::shared().quickActions()), (QStringList{"C", "A", "D", "E"}));
        // An edit finished after a settings fetch reordered the list replaces the same record.
        pane.selectRow(1);
        PrefEditQuickActionDialog *editor = pane.editSelectedQuickAction();
        QVERIFY(editor);
        // Row 1 was A when the editor opened; in this new list A is at index 3 and row 1 is C.
        // Replacing by row would overwrite C, so the record has to be found again by its
        // identifier.
        JVDB::shared().setQuickActions({quickAction("F", "f"), quickAction("C", "c"),
                                        quickAction("D", "d"), quickAction("A", "a")});
        editor->titleTextField()->setText(QStringLiteral("renamed"));
        editor->editQuickActionDone();
        QCOMPARE(identifiers(JVDB::shared().quickActions()), (QStringList{"F", "C", "D", "A"}));
        QCOMPARE(JVDB::shared().quickActions().last().value(QStringLiteral("title")).toString(),
                 QStringLiteral("renamed"));
    }

    // List identifiers mean nothing in another person's store, so the shared link carries list
    // titles in their place. The record kept in the store is not what is decoded here; only the
    // link is.
    void shareCopiesTheLinkWithListTitles()
    {
        ListsSession lists;
        const QString inbox = listIdentifierTitled(QStringLiteral("Inbox"));
        QVERIFY(!inbox.isEmpty());
        QVariantMap record = quickAction("S", "share");
        // Replaces the step from quickAction() with a list step naming one list that exists and
        // one that does not.
        record.insert(QStringLiteral("actions"),
                      QVariantList{QVariantMap{{QStringLiteral("type"), 8},
                                               {QStringLiteral("detailType"), 1},
                                               {QStringLiteral("textArray"),
                                                QStringList{inbox, QStringLiteral("gone")}}}});
        JVDB::shared().setQuickActions({record});
        PrefQuickActionsPane pane;
        pane.selectRow(0);
        pane.copyLink();
        const QString link = QGuiApplication::clipboard()->text();
        QVERIFY(link.startsWith(QStringLiteral("jorvane3://qa?data=")));
        const QVariantMap decoded =
            QJsonDocument::fromJson(QByteArray::fromBase64(link.mid(19).toLatin1()))
                .object()
                .toVariantMap();
        // The unknown identifier turns into an empty string and keeps its position, so two
        // identifiers give two entries.
        QCOMPARE(decoded.value(QStringLiteral("actions"))
                     .toList()
                     .first()
                     .toMap()
                     .value(QStringLiteral("textArray"))
                     .toStringList(),
                 (QStringList{QStringLiteral("Inbox"), QString()}));
        QUrl mailed;
        // The opener is shared by all panes and this lambda refers to a local variable. It is
        // therefore cleared straight after mailLink(), before any check that could leave the test
        // early.
        PrefQuickActionsPane::mailOpener() = [&mailed](const QUrl &url) {
            mailed = url;
            return true;
        };
        pane.mailLink();
        PrefQuickActionsPane::mailOpener() = {};
        QCOMPARE(mailed.scheme(), QStringLiteral("mailto"));
        // The link contains "?" and "=" itself, so it has to survive being escaped inside the mail
        // address; full decoding must return it unchanged.
        QCOMPARE(QUrlQuery(mailed).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 link);
    }

    // Done with an incomplete step has to warn, hand back no steps and leave the sheet open for
    // another try.
    void stepEditorWarnsAndKeepsTheSheet()
    {
        ListsSession lists;
        // Declared before the dialogs, so they are destroyed first and detach themselves. In the
        // reverse order the parent would delete its children, which live on the stack.
        QWidget owner;
        owner.show();
        PrefEditActionDialog step({}, -1, false, &owner);
        step.show();
        step.selectRow(StepRows::Row::Tag);
        // Choosing the tag row fills in "#". That sign alone still counts as an empty tag, as the
        // warning below shows.
        QCOMPARE(step.tagTextField()->text(), QStringLiteral("#"));
        step.doneButtonAction();
        QCOMPARE(step.lastWarning(), QStringLiteral("Please fill in tag field to save."));
        QVERIFY(step.currentActions().isEmpty());
        QVERIFY(step.isVisible());
        // The warning boxes are children of the sheet and are closed here so that none is left
        // open during the second attempt.
        for (QMessageBox *box : step.findChildren<QMessageBox *>())
            box->close();
        step.tagTextField()->setText(QStringLiteral("#work"));
        step.doneButtonAction();
        QCOMPARE(step.currentActions().size(), 1);
        QCOMPARE(step.currentActions().first().value(QStringLiteral("text")).toString(),
                 QStringLiteral("#work"));

        PrefEditActionDialog subtasks({}, -1, false, &owner);
        subtasks.show();
        subtasks.selectRow(StepRows::Row::Subtasks);
        subtasks.doneButtonAction();
        QCOMPARE(subtasks.lastWarning(), QStringLiteral("Need at least 1"));
        subtasks.setTextArray({QStringLiteral("a")});
        // For subtasks the value line shows how many texts there are, not the texts.
        QCOMPARE(subtasks.valueLabel()->text(), QStringLiteral("1"));
        subtasks.doneButtonAction();
        QCOMPARE(subtasks.currentActions().size(), 1);
    }

    // Drives the pop-ups of three kinds of step. QComboBox emits activated() only for a choice by
    // the user, not for setCurrentIndex(), so each choice is followed by emitting the signal by
    // hand.
    void stepEditorDateRepeatAndPrompt()
    {
        ListsSession lists;
        QWidget owner;
        PrefEditActionDialog due({}, -1, false, &owner);
        due.selectRow(StepRows::Row::DueDate);
        due.datePopUpButton()->setCurrentIndex(4);
        emit due.datePopUpButton()->activated(4);
        QCOMPARE(due.action().value(QStringLiteral("detailType")).toInt(), 101);
        // These choices move the step on from detailType 101, set by the pop-up, to 106 with a
        // number. Clearing the check box is what shows up as "simple" being true.
        due.datePlusMinus()->button(0)->click();
        due.dateUnits()->button(2)->click();
        due.dateNumber()->setText(QStringLiteral("3"));
        due.dateCheckButton()->setChecked(false);
        due.doneButtonAction();
        // Comparing as JSON looks at the values and leaves aside which numeric QVariant type the
        // editor happened to store.
        QCOMPARE(QJsonDocument::fromVariant(due.currentActions().first()),
                 QJsonDocument::fromVariant(QVariantMap{
                     {"type", 21}, {"detailType", 106}, {"number", 3}, {"simple", true}}));

        PrefEditActionDialog repeat({}, -1, false, &owner);
        repeat.selectRow(StepRows::Row::Repeat);
        QCOMPARE(repeat.repeatPopUpButton()->currentIndex(), 0);
        QVERIFY(repeat.repeatAfterButton()->isHidden());
        // The box is hidden while no repeat is chosen, but its state is read when the rule is
        // built: ticking it first and then choosing entry 5 gives interval 2 with "after" set.
        repeat.repeatAfterButton()->setChecked(true);
        repeat.repeatPopUpButton()->setCurrentIndex(5);
        emit repeat.repeatPopUpButton()->activated(5);
        const QVariantMap rule =
            repeat.action().value(QStringLiteral("recurrenceRuleDict")).toMap();
        QCOMPARE(rule.value(QStringLiteral("recurrenceInterval")).toInt(), 2);
        QCOMPARE(rule.value(QStringLiteral("after")), QVariant(true));

        PrefEditActionDialog prompt({}, -1, false, &owner);
        prompt.selectRow(StepRows::Row::Prompt);
        prompt.promptPopUpButton()->setCurrentIndex(8);
        emit prompt.promptPopUpButton()->activated(8);
        QVERIFY(prompt.promptAddButton()->isEnabled());
        // Two options disable the add button for this kind of prompt; storing a list of one
        // enables it again.
        prompt.storePromptOptions(
            {QVariantMap{{"type", 21}, {"detailType", 0}}, QVariantMap{{"type", 12}}});
        QCOMPARE(prompt.promptTableView()->count(), 2);
        QVERIFY(!prompt.promptAddButton()->isEnabled());
        prompt.storePromptOptions({QVariantMap{{"type", 21}, {"detailType", 0}}});
        QVERIFY(prompt.promptAddButton()->isEnabled());
        prompt.promptPopUpButton()->setCurrentIndex(1);
        emit prompt.promptPopUpButton()->activated(1);
        // Switching to another kind of prompt must not carry the options along, so the "select"
        // key is gone from the step.
        QVERIFY(!prompt.action().contains(QStringLiteral("select")));
    }

    // Choosing all lists for a list step drops the lists chosen before, so neither the value
    // line nor a shared link names them any more.
    void allListsDropsTheEarlierChoice()
    {
        ListsSession lists;
        QWidget owner;
        owner.show();
        const QVariantMap listStep{{"type", 8},
                                   {"detailType", 1},
                                   {"textArray", QStringList{QStringLiteral("no-such-list")}}};
        PrefEditActionDialog editor({listStep}, 0, false, &owner);
        editor.show();
        editor.listEditButton()->click();
        auto *sheet = openSheet<SelectListsDialog>(&editor);
        QVERIFY(sheet);
        // Done is pressed with nothing chosen in the sheet. The step goes from detailType 1 with a
        // textArray to detailType 0 without one.
        sheet->doneButtonAction();
        QCOMPARE(editor.action().value(QStringLiteral("detailType")).toInt(), 0);
        QVERIFY(!editor.action().contains(QStringLiteral("textArray")));
        QCOMPARE(editor.valueLabel()->text(), QStringLiteral("All Lists"));
    }

    // Opens the middle one of three steps and presses Done without a change. The whole list must
    // come back equal, with the step still at index 1 and not appended at the end.
    void editingAnExistingStepKeepsItsPlace()
    {
        ListsSession lists;
        QWidget owner;
        const QList<QVariantMap> steps{QVariantMap{{"type", 21}, {"detailType", 0}},
                                       QVariantMap{{"type", 0}, {"detailType", 1}},
                                       QVariantMap{{"type", 16}}};
        PrefEditActionDialog editor(steps, 1, false, &owner);
        QVERIFY(!editor.isInitial());
        QCOMPARE(editor.selectButton()->currentText(), QStringLiteral("Follow up"));
        QCOMPARE(editor.action(), steps.at(1));
        editor.doneButtonAction();
        QCOMPARE(editor.currentActions(), steps);
    }

    // Starts without stored favourites, checks the six that are offered, then renames one, adds
    // one and drags one. Everything stays inside the dialog until Close, which writes once and
    // announces the change once.
    void defaultFavouritesAndEditingKeepsTheIdentity()
    {
        ListsSession lists;
        // With automatic sync on, Close would also ask for an upload, so it is switched off before
        // the editor is used.
        JVUser::shared().setValue(SettingsKey::v3AutoSync, false);
        // Inbox receives new tasks.
        JVUser::shared().setValue(
            SettingsKey::jvNewTaskDefault,
            QVariantMap{{QStringLiteral("list"), listIdentifierTitled(QStringLiteral("Inbox"))}});
        QWidget owner;
        auto *editor = new EditFavouriteDialog(&owner);
        const QList<QVariantMap> seeded = editor->favourites();
        QStringList titles;
        for (const QVariantMap &favourite : seeded)
            titles << favourite.value(QStringLiteral("title")).toString();
        QCOMPARE(titles, (QStringList{"All Lists - Today", "All Lists - List", "Inbox - List",
                                      "Inbox - Week", "Inbox - Month", "New Task"}));
        const QStringList favIDs = identifiers(seeded, "favID");
        // A set drops duplicates, so a size of 6 proves that the six identities differ.
        QCOMPARE(QSet<QString>(favIDs.begin(), favIDs.end()).size(), 6);

        WriteCounter writes(SettingsKey::jvFavs);
        int rebuilt = 0;
        connect(editor, &EditFavouriteDialog::favouritesChanged, this, [&rebuilt] { ++rebuilt; });
        editor->selectRow(0);
        editor->editSelected();
        QCOMPARE(editor->addEditButton()->text(), QStringLiteral("Edit"));
        editor->titleTextField()->setText(QStringLiteral("Mine"));
        editor->saveEditedFavorite();
        // Saving an edit replaces the record but keeps its favID; only the title is new.
        // Afterwards the editor is back in the adding state, so the next save appends instead of
        // replacing.
        QCOMPARE(editor->favourites().first().value(QStringLiteral("favID")),
                 seeded.first().value(QStringLiteral("favID")));
        QCOMPARE(editor->favourites().first().value(QStringLiteral("title")).toString(),
                 QStringLiteral("Mine"));
        QCOMPARE(editor->addEditButton()->text(), QStringLiteral("Add"));

        // A new "Reports" favourite takes its default title and icon.
        editor->typePopUpButton()->setCurrentIndex(3);
        editor->applyTypeDefaults();
        QCOMPARE(editor->titleTextField()->text(), QStringLiteral("Reports"));
        QCOMPARE(editor->currentIcon(), 235);
        editor->saveEditedFavorite();
        QCOMPARE(editor->favourites().size(), 7);
        QVERIFY(editor->favourites().last().value(QStringLiteral("favID")) !=
                seeded.first().value(QStringLiteral("favID")));
        // "Mine" moves from row 0 to gap 3 and so ends up at index 2.
        drop(editor->tableView(), 0, 3);
        QCOMPARE(editor->favourites().at(2).value(QStringLiteral("title")).toString(),
                 QStringLiteral("Mine"));
        // Rename, addition and drag together have written nothing so far.
        QCOMPARE(writes.count, 0);
        editor->saveFavoritesAndClose();
        QCOMPARE(writes.count, 1);
        QCOMPARE(rebuilt, 1);
        QCOMPARE(Favourites::favoriteItems().size(), 7);

        // Closing without a change writes nothing.
        EditFavouriteDialog again(&owner);
        again.saveFavoritesAndClose();
        QCOMPARE(writes.count, 1);
    }

    // The list must never become empty: deleting the only favourite is refused, and the refusal
    // does not mark the editor as changed, so Close would have nothing to store.
    void lastFavouriteCannotBeDeleted()
    {
        ListsSession lists;
        JVUser::shared().setValue(
            SettingsKey::jvFavs,
            QVariantList{
                QVariantMap{{"title", "One"}, {"type", 2}, {"favID", "F1"}, {"identifier", ""}}});
        QWidget owner;
        EditFavouriteDialog editor(&owner);
        editor.selectRow(0);
        editor.deleteSelected();
        QCOMPARE(editor.favourites().size(), 1);
        QVERIFY(!editor.changed());
    }

    // With "v3AutoSync" on, Close after a change uploads the lists category, which carries
    // "jvFavs"; off, it only stores them.
    void closeUploadsTheListsWithAutoSync_data()
    {
        QTest::addColumn<bool>("autoSync");
        QTest::addColumn<int>("uploads");
        QTest::newRow("on") << true << 1;
        QTest::newRow("off") << false << 0;
    }
    // Runs once per row of the data function. The new favourite is the change that makes Close
    // act; with sync off it must still be stored, as the last comparison checks.
    void closeUploadsTheListsWithAutoSync()
    {
        QFETCH(bool, autoSync);
        QFETCH(int, uploads);
        ListsSession lists;
        // Shared ownership keeps the recorder alive after it is uninstalled, so its count can
        // still be read.
        auto recording = std::make_shared<RecordingListUploads>();
        SyncWriterServices::install(recording);
        JVUser::shared().setValue(SettingsKey::v3AutoSync, autoSync);
        QWidget owner;
        EditFavouriteDialog editor(&owner);
        editor.typePopUpButton()->setCurrentIndex(2);
        editor.applyTypeDefaults();
        editor.saveEditedFavorite();
        editor.saveFavoritesAndClose();
        // Uninstalled before the comparisons, because a failing one returns at once and would
        // leave the recorder in place for later tests.
        SyncWriterServices::install(nullptr);
        QCOMPARE(recording->lists, uploads);
        QCOMPARE(Favourites::favoriteItems().last().value(QStringLiteral("title")).toString(),
                 QStringLiteral("Goals"));
    }

    // Entered texts are not trimmed, so the spaces around "b" survive. A text of spaces only is
    // not added, and it stays in the field instead of being cleared.
    void textListSheetKeepsTextsAsTyped()
    {
        StepTextListSheet sheet({QStringLiteral("a")});
        sheet.textField()->setText(QStringLiteral("  b  "));
        sheet.addEnteredText();
        sheet.textField()->setText(QStringLiteral("   "));
        sheet.addEnteredText();
        QCOMPARE(sheet.currentTexts(), (QStringList{QStringLiteral("a"), QStringLiteral("  b  ")}));
        QCOMPARE(sheet.textField()->text(), QStringLiteral("   "));
    }
};

JV_TEST_MAIN(TestQuickActionsPane)
#include "tst_quickactionspane.moc"
