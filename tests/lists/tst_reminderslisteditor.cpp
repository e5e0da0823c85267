// SPDX-License-Identifier: GPL-3.0-or-later

// The reminders-list editor on a copied vdir: a new list is a collection folder with its
// "displayname" and "color" that todoman takes, an edit rewrites them, a refused write keeps
// the list as it was and alerts, and completed tasks go only after a confirmation.

#include "ListsTestSupport.h"
#include "storewriter/tst_storewriter_support.h"

#include "itemstore/ViewState.h"
#include "lists/AddListDialog.h"
#include "lists/ListEditorOptions.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

using namespace jv;
using namespace jv::test;

namespace {

// The collection folder of a reminders list, by its displayname.
QString folderTitled(const QString &root, const QString &title)
{
    // Searches by content, not by folder name, because a list's title is stored in the file and
    // need not appear in the path.
    QDirIterator it(root, {QStringLiteral("displayname")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Compares the bytes of the whole file, so a trailing newline or other extra text would
        // not match. The first match wins; tests need titles that occur once.
        if (readFile(path) == title.toUtf8())
            return QFileInfo(path).absolutePath();
    }
    return {};
}

// Looks in the lists held in memory, while folderTitled() looks on disk; the tests use both to see
// that the two agree. The answer is a copy, so a list fetched before an edit still holds its old
// title and identifier afterwards.
std::optional<List> listTitled(const QString &title)
{
    for (const List &list : JVDB::shared().listsArray()) {
        if (list.type == ListType::Single && list.title == title)
            return list;
    }
    return std::nullopt;
}

// Finds a message box among the children of the sheet. A closed box may still be a child, so
// visibility decides; the result is null when no question is open, and the box still belongs to
// its parent.
QMessageBox *openAlert(QWidget *parent)
{
    for (QMessageBox *box : parent->findChildren<QMessageBox *>()) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

// Each test opens a ListsSession on a folder of its own, fills in an AddListDialog through its
// widgets and calls the button's action, then runs session.advance() before looking at the files
// and at JVDB. The session is declared first so that it is destroyed last, after the sheets that
// work on it. AddListDialog without a list creates one; given a list, it edits that list.
class TestRemindersListEditor : public QObject
{
    Q_OBJECT

private:
    // The view state the sheets are handed.
    ViewState m_viewState;

private slots:
    // A new list's window opens with the keyboard in its Title field: what is typed is the
    // list's name.
    void aNewListTakesItsTitleFirst()
    {
        ListsSession session;
        AlertLog alerts;
        AddListDialog sheet(m_viewState);
        sheet.show();
        sheet.activateWindow();
        // Only an active window has a focus widget, so the wait comes before the focus check and
        // the typing.
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        QTRY_VERIFY_WITH_TIMEOUT(sheet.titleTextField()->hasFocus(), 60000);
        // The keys go to whatever has the focus, not to the title field by name; that is what
        // proves the field had it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Garden"));
        QCOMPARE(sheet.titleTextField()->text(), QStringLiteral("Garden"));
    }

    void aNewListIsACollectionFolder()
    {
        ListsSession session;
        AlertLog alerts;
        AddListDialog sheet(m_viewState);
        // The sheet is never shown here, so isVisible() would be false for any button.
        // isVisibleTo() asks whether it would show along with the sheet.
        QVERIFY(!sheet.deleteCompletedButton()->isVisibleTo(&sheet));
        QCOMPARE(sheet.doneButton()->text(), QStringLiteral("Add"));
        // One account, the account of the list for new tasks: no account row.
        QVERIFY(!sheet.showsSources());
        sheet.titleTextField()->setText("Garden");
        sheet.options()->setWellColor(QColor(0x55, 0x8b, 0x2f));
        sheet.doneButtonAction();
        session.advance();

        const QString folder = folderTitled(session.vdir().root(), "Garden");
        QVERIFY(!folder.isEmpty());
        // The parent of the new folder is the account's folder, so the list was made inside
        // "personal" and not beside it.
        QCOMPARE(QFileInfo(folder).dir().dirName(), QStringLiteral("personal"));
        // Only the "#RRGGBB" part is compared; whatever may follow it in the file is left open.
        QCOMPARE(readFile(folder + "/color").left(7), QByteArray("#558B2F"));
        const std::optional<List> list = listTitled("Garden");
        QVERIFY(list);
        // The new colour is put first among the previous ones, as fractions with three decimals:
        // 0x55 is 85/255 = 0.333, 0x8b is 139/255 = 0.545 and 0x2f is 47/255 = 0.184.
        QCOMPARE(ListEditorOptions::previousColors().constFirst(),
                 QStringLiteral("{0.333, 0.545, 0.184, 1.000}"));
        QCOMPARE(alerts.count(), 0);

        // todoman takes the new list by its displayname.
        if (QStandardPaths::findExecutable("todoman").isEmpty())
            QSKIP("todoman is not installed");
        const QString config = session.vdir().path(".todoman.py");
        // arg() replaces both "%1" marks with the root but leaves "%Y", "%m" and "%H" alone,
        // because only a percent sign with a digit is a place marker.
        QVERIFY(session.vdir().write(
            ".todoman.py", QStringLiteral("path = \"%1/personal/*\"\ndate_format = \"%Y-%m-%d\"\n"
                                          "time_format = \"%H:%M\"\ndefault_due = 0\n"
                                          "cache_path = \"%1/.todoman.sqlite3\"\n")
                               .arg(session.vdir().root())
                               .toUtf8()));
        QProcess todoman;
        // Starts from the system environment to keep the search path, then sets a UTF-8 locale so
        // that the result does not hang on the machine's own settings.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", "C.UTF-8");
        environment.insert("LANG", "C.UTF-8");
        todoman.setProcessEnvironment(environment);
        todoman.start("todoman", {"--config", config, "new", "--list", "Garden", "Sow beans"});
        QVERIFY(todoman.waitForFinished(60000));
        QVERIFY2(todoman.exitCode() == 0, todoman.readAllStandardError().right(600).constData());
        QCOMPARE(QDir(folder).entryList({"*.ics"}).size(), 1);
    }

    // A title is only the list's name: it never names or leaves a folder.
    void aTitleNeverNamesAFolder()
    {
        ListsSession session;
        // Read as a path, this title would climb out of the folder it is joined to; it must come
        // back unchanged as plain text.
        const QString hostile = QStringLiteral("../../escape");
        AddListDialog sheet(m_viewState);
        sheet.titleTextField()->setText(hostile);
        sheet.doneButtonAction();
        session.advance();
        const QString folder = folderTitled(session.vdir().root(), hostile);
        QVERIFY(!folder.isEmpty());
        // The folder must sit directly under "personal", whatever the title contains.
        QCOMPARE(QFileInfo(folder).dir().absolutePath(),
                 QFileInfo(session.vdir().path("personal")).absoluteFilePath());
        QVERIFY(!QFileInfo::exists(session.vdir().path("escape")));
        QVERIFY(listTitled(hostile));
    }

    void renamingAndRecolouringRewriteTheFolder()
    {
        ListsSession session;
        const std::optional<List> inbox = listTitled("Inbox");
        QVERIFY(inbox);
        const QString folder = session.vdir().path("personal/inbox");
        // Taken before the edit and compared afterwards: changing name and colour must leave every
        // task file as it was, byte for byte.
        const QMap<QString, QByteArray> tasks = icsFiles(folder);

        // Handing over a list turns the sheet into an editor: it starts from the stored title and
        // colour, offers to delete completed tasks and labels its button "Done" instead of "Add".
        AddListDialog sheet(m_viewState, *inbox);
        QCOMPARE(sheet.titleTextField()->text(), QStringLiteral("Inbox"));
        QCOMPARE(sheet.options()->wellColor(), QColor(0x1e, 0x88, 0xe5));
        QVERIFY(sheet.deleteCompletedButton()->isVisibleTo(&sheet));
        QVERIFY(!sheet.showsSources());
        QCOMPARE(sheet.doneButton()->text(), QStringLiteral("Done"));
        sheet.titleTextField()->setText("Home");
        sheet.options()->setWellColor(QColor(0xff, 0x98, 0x00));
        sheet.doneButtonAction();
        session.advance();

        // Read from the same path as before, so the folder keeps its own name when the title
        // changes.
        QCOMPARE(readFile(folder + "/displayname"), QByteArray("Home"));
        QCOMPARE(readFile(folder + "/color").left(7), QByteArray("#FF9800"));
        QCOMPARE(icsFiles(folder), tasks);
        const std::optional<List> renamed = listTitled("Home");
        QVERIFY(renamed);
        // The identifier is what stays the same across a rename; the title is not an identity.
        QCOMPARE(renamed->identifier, inbox->identifier);
    }

    // The store refuses the change: the failure alert shows and the list keeps its title and
    // colour, on disk and in the lists.
    void aRefusedChangeKeepsTheListAndAlerts()
    {
        ListsSession session;
        AlertLog alerts;
        const std::optional<List> errands = listTitled("Errands");
        QVERIFY(errands);
        const QString folder = session.vdir().path("personal/errands");
        ReadOnlyFolder readOnly(folder);
        // Permission bits do not bind every user or file system, and where writing still works
        // there is no refusal to test.
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a folder read-only");
        AddListDialog sheet(m_viewState, *errands);
        sheet.titleTextField()->setText("Chores");
        sheet.options()->setWellColor(Qt::black);
        sheet.doneButtonAction();
        session.advance(0.3);
        // Title and colour are both changed, yet one failed "Done" must raise one alert, not two.
        QCOMPARE(alerts.count(StoreFailureAlertContent::Kind::StoreFailure), 1);
        // Both files are checked, since a half-done change could keep the name and lose the
        // colour.
        QCOMPARE(readFile(folder + "/displayname"), QByteArray("Errands"));
        QCOMPARE(readFile(folder + "/color").left(7), QByteArray("#43A047"));
        QVERIFY(listTitled("Errands"));
        QVERIFY(!listTitled("Chores"));
    }

    void anEmptyTitleWritesNothing()
    {
        ListsSession session;
        const QList<List> before = JVDB::shared().listsArray();
        AddListDialog sheet(m_viewState);
        // With an empty title "Done" still closes the sheet as accepted; it just creates no list
        // and records no colour.
        sheet.titleTextField()->clear();
        sheet.doneButtonAction();
        session.advance();
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(JVDB::shared().listsArray().size(), before.size());
        QVERIFY(ListEditorOptions::previousColors().isEmpty());
    }

    // Deleting the completed tasks of a list asks first; "v3DeleteNoPopUp" skips the question.
    void deletingCompletedTasksAsksFirst()
    {
        ListsSession session;
        const std::optional<List> errands = listTitled("Errands");
        QVERIFY(errands);
        const QString done = session.vdir().path("personal/errands/lists-done.ics");
        {
            AddListDialog sheet(m_viewState, *errands);
            sheet.show();
            // The action returns while the question is still open, so the box can be looked up
            // right after it.
            sheet.deleteCompletedButtonAction();
            QMessageBox *ask = openAlert(&sheet);
            QVERIFY(ask);
            QCOMPARE(ask->text(), QStringLiteral("Are you sure?"));
            // Clicks Cancel where the box has that standard button and otherwise rejects the box.
            // Either way the file must remain and the sheet stay open.
            ask->button(QMessageBox::Cancel) ? ask->button(QMessageBox::Cancel)->click()
                                             : ask->reject();
            session.advance();
            QVERIFY(QFileInfo::exists(done));
            QVERIFY(sheet.isVisible());

            // Asks again from the same sheet, and fetches the box anew because the first one has
            // been closed.
            sheet.deleteCompletedButtonAction();
            ask = openAlert(&sheet);
            QVERIFY(ask);
            // "Delete" is found by its label, as it is not looked up as a standard button.
            for (QAbstractButton *button : ask->buttons()) {
                if (button->text() == QStringLiteral("Delete"))
                    button->click();
            }
            session.advance();
            // The removal may finish after advance() returns, so the file is polled for; the sheet
            // closes once the deletion is confirmed.
            QTRY_VERIFY(!QFileInfo::exists(done));
            QVERIFY(!sheet.isVisible());
        }
        // Another task of the same list is still there, so the deletion did not empty the folder.
        QVERIFY(QFileInfo::exists(session.vdir().path("personal/errands/lists-today-high.ics")));
    }

    void deletingWithoutTheQuestion()
    {
        ListsSession session;
        JVUser::shared().setValue(SettingsKey::v3DeleteNoPopUp, true);
        AddListDialog sheet(m_viewState, *listTitled("Errands"));
        sheet.show();
        sheet.deleteCompletedButtonAction();
        // Checked before advance(), when a question would already be open as in
        // deletingCompletedTasksAsksFirst().
        QVERIFY(!openAlert(&sheet));
        session.advance();
        QTRY_VERIFY(!QFileInfo::exists(session.vdir().path("personal/errands/lists-done.ics")));
        JVUser::shared().remove(SettingsKey::v3DeleteNoPopUp);
    }

    // A store that cannot be used has no account to take a list: the sheet says so and closes.
    void noAccountForANewList()
    {
        ListsSession session(QStringLiteral("lists/empty"), QStringLiteral("calendars"));
        AddListDialog sheet(m_viewState);
        sheet.show();
        // The alert may appear only after show() has returned, so this polls, and tests the
        // pointer first because there may be no alert yet.
        QTRY_VERIFY(sheet.sourcesAlert() && sheet.sourcesAlert()->isVisible());
        QVERIFY(sheet.sourcesAlert()->informativeText().startsWith(
            "No account in your calendar folder can take a new list."));
        sheet.sourcesAlert()->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!sheet.isVisible());
        // Rejected, unlike the sheet with an empty title, which closes as accepted.
        QCOMPARE(sheet.result(), int(QDialog::Rejected));
    }
};

JV_TEST_MAIN(TestRemindersListEditor)
#include "tst_reminderslisteditor.moc"
