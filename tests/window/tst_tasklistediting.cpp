// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "support/EngineEdits.h"
#include "window/TaskListTestSupport.h"
#include "window/WiredSession.h"

#include "actions/JVAction.h"
#include "actions/TaskCheckAnimation.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "rendering/TaskRendering.h"
#include "window/DragOrigin.h"
#include "window/PaneState.h"
#include "window/PrintOptionsSheet.h"
#include "window/SidebarDropRules.h"
#include "window/TaskClipboard.h"
#include "window/TaskDragPayload.h"
#include "window/TaskListModel.h"
#include "window/TaskListPage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QDirIterator>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>

#include <functional>

using namespace jv;
using namespace jv::test;

namespace {

// Thursday 17 December 2026, mid-morning.
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));

// A file that can't be opened reads as empty, the same as an empty file. A check that some text is
// absent therefore also holds for a missing file, so pair it with a check that something is
// present.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns bare file names sorted by name, so two listings of the same files compare equal. Callers
// put the folder back in front before reading one.
QStringList icsFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
}

// QMimeData takes format names as QString, so the Latin-1 constant is converted once here for the
// clipboard tests.
const QString kTaskType = QString::fromLatin1(SidebarDropRules::kTaskMimeType);

} // namespace

// What the user does to rows of the task list, on a copied vdir: drops and their question,
// text dropped on a task, copy and paste, the keys, the context menu and printing.
class TestTaskListEditing : public QObject
{
    Q_OBJECT

private:
    // These three are empty between tests. init() fills the first two, openPage() the page, and
    // cleanup() empties them in the reverse order.
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;
    std::unique_ptr<TaskListPage> m_page;

    // Tests move time through this rather than through the session directly. settle() runs before
    // the step, so that work the test has just caused is taken up first, and again after it, so
    // that what the step sets off is done before the test reads the disk.
    void advance(double seconds)
    {
        settle();
        m_session->advance(seconds);
        settle();
    }

    // Lies inside the fixture copy, so what the tests write or delete here stays out of the
    // original fixture. It needs m_fixture, which init() sets.
    QString inbox() const { return m_fixture->path(QStringLiteral("personal/inbox")); }

    // Opens the page on the list of all tasks. The default height suits most tests; those that
    // need rows scrolled out of sight pass a small one such as 140.
    TaskListPage &openPage(int height = 900, ViewKind view = ViewKind::List)
    {
        // The list and view are set in the process-wide view state before the page is built on
        // JVData::shared(), so the page starts out with them.
        showList(listOfType(ListType::All), view);
        m_page = std::make_unique<TaskListPage>(JVData::shared(), jv::test::engineEdits());
        m_page->resize(480, height);
        m_page->show();
        // The result is deliberately ignored: a platform that never reports the window as exposed
        // should not fail the test here.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(m_page.get());
        // Refreshing before the return means a test can look up rows by title straight away.
        m_page->refreshItems();
        return *m_page;
    }

    // Gives -1 when no row has the title, which the tests check before using the number. A row
    // number holds only until the list changes, so look it up again after an edit or a refresh.
    int row(const QString &title) const { return rowTitled(m_page->model(), title); }

    // Replaces the selection with whole rows. An empty list clears it, which
    // menuCompletionActsOnCapturedTasks() relies on.
    void select(const QList<int> &rows)
    {
        QItemSelection selection;
        for (const int r : rows)
            selection.select(m_page->model().index(r), m_page->model().index(r));
        // Going through the view's own selection model sends the same signals as a selection made
        // by hand, so the page reacts as it would to the user.
        m_page->tableView()->selectionModel()->select(
            selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Finds a visible message box, whether it is a window of its own or sits inside the page, and
    // returns null when there is none. Testing visibility keeps a box that was dismissed but not
    // yet destroyed from counting as open. It needs an open page.
    QMessageBox *openBox() const
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                return box;
        }
        // Reached when no top-level box is visible; a box embedded in the page is not a top-level
        // widget and is found only among the page's children.
        const auto boxes = m_page->findChildren<QMessageBox *>();
        for (QMessageBox *box : boxes) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }

private slots:
    // Order matters: leftovers of an earlier test go first, then the fixture is copied, and only
    // then can a session start on that copy's root. Time starts at kNow, on which the dates
    // expected below depend.
    void init()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("window/tasklistediting"));
        launchWiredSession(m_session, m_fixture->root(), kNow);
    }

    // Takes things down in the reverse order of their use: the page before the session it works
    // with, and the folder last, since the session was launched on it.
    void cleanup()
    {
        m_page.reset();
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    // Two tasks dropped onto a task ask "Copy", "Move" or "Cancel"; Return cancels and nothing
    // changes on disk.
    void tasksOntoTaskAskAndReturnCancels()
    {
        TaskListPage &page = openPage();
        const int rent = row(QStringLiteral("Pay rent"));
        const int anna = row(QStringLiteral("Call Anna"));
        const int plants = row(QStringLiteral("Water plants"));
        QVERIFY(rent >= 0 && anna >= 0 && plants >= 0);
        // Kept as raw bytes, so the comparison at the end catches any rewrite of the target, not
        // just an added subtask.
        const QByteArray before = readFile(inbox() + QStringLiteral("/plants.ics"));
        // Each dragged task travels as its row and its identifier. The caller owns the returned
        // object, hence the unique_ptr.
        std::unique_ptr<QMimeData> data(
            TaskDragPayload::taskMimeData({{rent, page.model().item(rent)->identifier},
                                           {anna, page.model().item(anna)->identifier}},
                                          QString()));
        // The second argument says whether the drag began in this process. The last one says
        // whether the drop is onto the row (true) or in the gap above it (false).
        QVERIFY(page.dropAllowed(*data, true, plants, true));
        // The same drag from another program is refused.
        QVERIFY(!page.dropAllowed(*data, false, plants, true));
        // The drop is accepted although the question is still open; what happens to the tasks is
        // decided by the answer.
        QVERIFY(page.acceptDrop(*data, true, plants, true));

        auto *box = qobject_cast<QMessageBox *>(page.dropPrompt());
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("Drag and Drop"));
        // The text gives the number of dragged tasks and the title of the target, here 2 and
        // "Water plants".
        QCOMPARE(box->informativeText(), QStringLiteral("2 Tasks \u2192 Water plants"));
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        QVERIFY(buttons.contains(QStringLiteral("Copy")));
        QVERIFY(buttons.contains(QStringLiteral("Move")));
        QVERIFY(buttons.contains(QStringLiteral("Cancel")));
        QTest::keyClick(box, Qt::Key_Return);
        // The prompt goes away through the event loop, so its end is waited for rather than
        // checked at once.
        QTRY_VERIFY(!page.dropPrompt());
        // Gives a wrongly started copy or move time to reach the disk, so that the unchanged files
        // below mean something. storedMoveTurnsTaskIntoSubtask() sees its move on disk after a
        // similar wait.
        advance(5.0);
        QCOMPARE(readFile(inbox() + QStringLiteral("/plants.ics")), before);
        QVERIFY(QFile::exists(inbox() + QStringLiteral("/rent.ics")));
        QVERIFY(QFile::exists(inbox() + QStringLiteral("/anna.ics")));
    }

    // With "Move" stored, a dropped task becomes a subtask of the target and is deleted.
    void storedMoveTurnsTaskIntoSubtask()
    {
        // The value 2 is the stored answer "Move", which makes the drop act without asking.
        Defaults::standard().setInteger(QStringLiteral("dndTaskToTaskOption"), 2);
        TaskListPage &page = openPage();
        const int rent = row(QStringLiteral("Pay rent"));
        const int plants = row(QStringLiteral("Water plants"));
        std::unique_ptr<QMimeData> data(TaskDragPayload::taskMimeData(
            {{rent, page.model().item(rent)->identifier}}, QString()));
        QVERIFY(page.acceptDrop(*data, true, plants, true));
        // With an answer stored no question may open, not even for a moment after the drop.
        QVERIFY(!page.dropPrompt());
        // The dragged task is not deleted at once: 0.4 seconds after the drop its file must still
        // exist, and 5 seconds later it must be gone.
        advance(0.4);
        QVERIFY(QFile::exists(inbox() + QStringLiteral("/rent.ics")));
        advance(5.0);
        const QByteArray plantsFile = readFile(inbox() + QStringLiteral("/plants.ics"));
        QVERIFY2(plantsFile.contains("Pay rent"), plantsFile.constData());
        QVERIFY(!QFile::exists(inbox() + QStringLiteral("/rent.ics")));
    }

    // A task row dragged onto a task goes through the table's own drag events. Our task type
    // counts only in a drag this process started: the same drag from another program is
    // refused when it moves over the row and when it drops, and nothing changes on disk.
    void taskDragOntoTaskByOrigin_data()
    {
        // The one column is both the origin of the drag and the expected outcome: events accepted
        // and task moved when true, refused and untouched when false.
        QTest::addColumn<bool>("ours");
        QTest::newRow("from this program") << true;
        QTest::newRow("from another program") << false;
    }

    void taskDragOntoTaskByOrigin()
    {
        QFETCH(bool, ours);
        // With "Move" stored an accepted drop acts without a question, so a refusal in the second
        // row can't be mistaken for a prompt that is still waiting.
        Defaults::standard().setInteger(QStringLiteral("dndTaskToTaskOption"), 2);
        TaskListPage &page = openPage();
        const int rent = row(QStringLiteral("Pay rent"));
        const int plants = row(QStringLiteral("Water plants"));
        QVERIFY(rent >= 0 && plants >= 0);
        const QByteArray before = readFile(inbox() + QStringLiteral("/plants.ics"));
        std::unique_ptr<QMimeData> data(TaskDragPayload::taskMimeData(
            {{rent, page.model().item(rent)->identifier}}, QStringLiteral("Pay rent")));
        // Marks the drag as started by this process for as long as the object lives. It is
        // declared at function level so that it spans the enter, move and drop events; for the
        // foreign drag it stays empty.
        std::optional<DragOrigin::SimulatedOwnDrag> own;
        if (ours)
            own.emplace();
        // An item view receives its drag events on the viewport, and visualRect() gives positions
        // in the viewport's coordinates, so the events are sent there and not to the view.
        QWidget *viewport = page.tableView()->viewport();
        // The middle of the row means a drop onto the task; near an edge it could count as a drop
        // between rows.
        const QPoint at = page.tableView()->visualRect(page.model().index(plants)).center();
        // An enter event comes first, as in a real drag. Its own acceptance isn't checked, just
        // that of the move and the drop.
        QDragEnterEvent enter(at, Qt::MoveAction | Qt::LinkAction | Qt::CopyAction, data.get(),
                              Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::MoveAction | Qt::LinkAction | Qt::CopyAction, data.get(),
                            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QCOMPARE(move.isAccepted(), ours);
        QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::LinkAction | Qt::CopyAction, data.get(),
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QCOMPARE(drop.isAccepted(), ours);
        advance(6.0);
        // For our own drag the target gains the text and the source file goes; for a foreign one
        // neither happens, and the bytes of the target are compared as well.
        QCOMPARE(readFile(inbox() + QStringLiteral("/plants.ics")).contains("Pay rent"), ours);
        QCOMPARE(QFile::exists(inbox() + QStringLiteral("/rent.ics")), !ours);
        if (!ours)
            QCOMPARE(readFile(inbox() + QStringLiteral("/plants.ics")), before);
    }

    // Subtasks moved onto a task leave the task the drag names; a drag naming no known task
    // removes nothing and still adds them.
    void movedSubtasksLeaveTheNamedTask_data()
    {
        // The source column is the identifier the drag claims its subtask came from; the second
        // column says whether anna.ics should lose that subtask.
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("removed");
        QTest::newRow("named task") << QStringLiteral("task-anna") << true;
        QTest::newRow("unknown task") << QStringLiteral("task-gone") << false;
    }

    void movedSubtasksLeaveTheNamedTask()
    {
        QFETCH(QString, source);
        QFETCH(bool, removed);
        // Subtask drags have a stored answer of their own, apart from the one for whole tasks;
        // again 2 stands for "Move".
        Defaults::standard().setInteger(QStringLiteral("dndSubtaskToTaskOption"), 2);
        TaskListPage &page = openPage();
        const int plants = row(QStringLiteral("Water plants"));
        QMimeData data;
        // The payload pairs the subtask's title with the identifier of its task, and {0} is the
        // list of dragged positions. With "task-gone" the title still arrives, but there is no
        // task to take it from.
        data.setData(
            QString::fromLatin1(SidebarDropRules::kSubtaskMimeType),
            TaskDragPayload::encodeSubtasks({{QStringLiteral("Find her number"), source}}, {0}));
        QVERIFY(page.acceptDrop(data, true, plants, true));
        advance(6.0);
        // The target gains the subtask in both rows of the table; only the effect on the source
        // differs.
        QVERIFY(readFile(inbox() + QStringLiteral("/plants.ics")).contains("Find her number"));
        QCOMPARE(!readFile(inbox() + QStringLiteral("/anna.ics")).contains("Find her number"),
                 removed);
        // The other subtask of the same task must stay, which shows that the move removes the
        // dragged entry and not the whole list.
        QVERIFY(readFile(inbox() + QStringLiteral("/anna.ics")).contains("Check the calendar"));
    }

    // A task dropped at the top of a section takes the date of the task below it and, the list
    // being sorted by date first, that task's high priority from the next key.
    void taskDroppedBetweenRowsTakesItsPlace()
    {
        TaskListPage &page = openPage();
        const int rent = row(QStringLiteral("Pay rent"));
        const int plants = row(QStringLiteral("Water plants"));
        // The dragged task has to start above the target, in an earlier section; otherwise the
        // drop would not have to change its date.
        QVERIFY(rent >= 0 && plants > rent);
        std::unique_ptr<QMimeData> data(TaskDragPayload::taskMimeData(
            {{rent, page.model().item(rent)->identifier}}, QString()));
        // The final false means the gap above "Water plants", the top of that section, so the task
        // is placed there and not turned into a subtask.
        QVERIFY(page.dropAllowed(*data, true, plants, false));
        QVERIFY(page.acceptDrop(*data, true, plants, false));
        advance(8.0);
        const QByteArray written = readFile(inbox() + QStringLiteral("/rent.ics"));
        // Both values come from "Water plants", the row below the gap: its due time by way of the
        // first sort key and its priority of 1 by way of the next. The unchanged summary shows
        // that the task was edited, not replaced.
        QVERIFY2(written.contains("DUE:20261217T170000Z"), written.constData());
        QVERIFY(written.contains("PRIORITY:1"));
        QVERIFY(written.contains("SUMMARY:Pay rent"));
    }

    // Moving the first task of a section up puts it at the end of the section above, where it
    // takes the date of the task above it and, under a task without priority, loses its own.
    void moveUpCrossesIntoTheSectionAbove()
    {
        TaskListPage &page = openPage();
        const int plants = row(QStringLiteral("Water plants"));
        QVERIFY(plants >= 0);
        // The move acts on the current selection, so the row has to be selected first.
        select({plants});
        page.moveCurrentItemUp();
        advance(8.0);
        const QByteArray written = readFile(inbox() + QStringLiteral("/plants.ics"));
        // The new due time equals that of "Pay rent", the neighbour above. The last check reads
        // the same time from rent.ics, so the expected value is tied to the neighbour and not just
        // written down here.
        QVERIFY2(written.contains("DUE:20261215T080000Z"), written.constData());
        QVERIFY(!written.contains("PRIORITY:1"));
        QVERIFY(readFile(inbox() + QStringLiteral("/rent.ics")).contains("DUE:20261215T080000Z"));
    }

    // Text dropped on a task (from any program) appends one open subtask per line, without
    // list marks and blanks.
    void textDropMakesSubtasks()
    {
        TaskListPage &page = openPage();
        const int plants = row(QStringLiteral("Water plants"));
        QVERIFY(plants >= 0);
        QMimeData data;
        data.setText(QStringLiteral("- Milk\n\u25EF Eggs\n\n  Bread "));
        const QRect rect = page.tableView()->visualRect(page.model().index(plants));
        // Built before the enter event but sent after it. The mime data is a local object that
        // both events merely point to, so it must outlive them.
        QDropEvent drop(QPointF(rect.center()), Qt::CopyAction | Qt::LinkAction, &data,
                        Qt::LeftButton, Qt::NoModifier);
        QDragEnterEvent enter(rect.center(), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // No own drag is simulated here: plain text is welcome from any program, unlike our task
        // type.
        QApplication::sendEvent(page.tableView()->viewport(), &enter);
        QApplication::sendEvent(page.tableView()->viewport(), &drop);
        QVERIFY(drop.isAccepted());
        advance(5.0);
        const QString written =
            QString::fromUtf8(readFile(inbox() + QStringLiteral("/plants.ics")));
        // The "[ ] " prefix shows an open subtask, and the rising positions show that the order of
        // the lines was kept.
        const qsizetype milk = written.indexOf(QStringLiteral("[ ] Milk"));
        const qsizetype eggs = written.indexOf(QStringLiteral("[ ] Eggs"));
        const qsizetype bread = written.indexOf(QStringLiteral("[ ] Bread"));
        QVERIFY2(milk >= 0 && eggs > milk && bread > eggs, qPrintable(written));
        QVERIFY(!written.contains(QStringLiteral("- Milk")));
    }

    // Ctrl+C of two tasks and an event: two references of ours and the plain text of all three.
    void copyWritesReferencesAndText()
    {
        // The day view shows events beside tasks, which this test needs for its mixed selection.
        TaskListPage &page = openPage(900, ViewKind::Day);
        const QList<int> rows = {row(QStringLiteral("Pay rent")), row(QStringLiteral("Call Anna")),
                                 row(QStringLiteral("Team sync"))};
        QVERIFY(!rows.contains(-1));
        select(rows);
        page.tableView()->setFocus();
        QTest::keyClick(page.tableView(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        // Three rows are copied but only two references come back: the event appears in the plain
        // text alone.
        const auto references = TaskDragPayload::decodeTasks(data->data(kTaskType));
        QCOMPARE(references.size(), 2);
        QStringList identifiers;
        for (const auto &reference : references)
            identifiers << reference.identifier;
        QVERIFY(identifiers.contains(page.model().item(rows.at(0))->identifier));
        QVERIFY(identifiers.contains(page.model().item(rows.at(1))->identifier));
        // An open task is written with a circle in front of its title, the same mark that a text
        // drop strips again.
        QVERIFY2(data->text().contains(QStringLiteral("\u25EF Pay rent")),
                 qPrintable(data->text()));
        QVERIFY(data->text().contains(QStringLiteral("Team sync")));
        // What the page has just copied must be pasteable by the page itself.
        QVERIFY(page.canPaste());

        // Text another program put there pastes as text only, never as references.
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        auto *foreign = new QMimeData;
        foreign->setData(kTaskType, data ? TaskDragPayload::encodeTasks({{1, identifiers.first()}})
                                         : QByteArray());
        // The clipboard takes ownership of the mime data, so it is created with new and never
        // deleted here.
        QGuiApplication::clipboard()->setMimeData(foreign);
        // The foreign data holds our type but no text. With the reference refused nothing is left
        // to paste.
        QVERIFY(!page.canPaste());
    }

    // Pasted references are taken only while the clipboard holds what this process put there:
    // the same reference from another program copies nothing, and a copy of ours copies the task.
    void pasteTakesOnlyOurOwnReferences_data()
    {
        QTest::addColumn<bool>("ours");
        QTest::newRow("copied here") << true;
        QTest::newRow("put there by another program") << false;
    }

    void pasteTakesOnlyOurOwnReferences()
    {
        QFETCH(bool, ours);
        TaskListPage &page = openPage();
        const int rent = row(QStringLiteral("Pay rent"));
        QVERIFY(rent >= 0);
        // Copied by value, so the identifier stays usable whatever the model does to its items
        // later.
        const JVItem task = *page.model().item(rent);
        if (ours) {
            select({rent});
            page.copy();
        } else {
            auto *foreign = new QMimeData;
            // Holds a valid reference to an existing task, so it can only be refused because of
            // where it came from. There is no text beside it that could be pasted in its place.
            foreign->setData(kTaskType, TaskDragPayload::encodeTasks({{rent, task.identifier}}));
            QGuiApplication::clipboard()->setMimeData(foreign);
        }
        // Counts over the whole fixture tree, so a copy written to some other list would be
        // noticed too. Including the line end in the search leaves out longer titles that merely
        // begin with "Pay rent".
        const auto copiesOfRent = [this] {
            int found = 0;
            QDirIterator it(m_fixture->root(), {QStringLiteral("*.ics")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                found += readFile(it.next()).contains("SUMMARY:Pay rent\r\n") ? 1 : 0;
            return found;
        };
        // Taken just before the paste, so the result is judged by the difference: one more file
        // for our own copy, none for a foreign one.
        const int before = copiesOfRent();
        page.paste();
        advance(6.0);
        QCOMPARE(copiesOfRent(), before + (ours ? 1 : 0));
    }

    // Three pasted lines become three tasks a second apart, committed once after the last.
    void pasteOfThreeLines()
    {
        TaskListPage &page = openPage();
        const QStringList before = icsFiles(inbox());
        // The second line holds only blanks and must not become a task, so four lines yield three
        // tasks.
        QGuiApplication::clipboard()->setText(QStringLiteral("Milk\n  \nEggs\nBread"));
        page.tableView()->setFocus();
        QTest::keyClick(page.tableView(), Qt::Key_V, Qt::ControlModifier);
        // At 1.5 seconds the folder must be unchanged, at 2.5 all three files must be there. This
        // pins down the single commit after the last task; a commit per task would show files at
        // the first check.
        advance(1.5);
        QCOMPARE(icsFiles(inbox()), before);
        advance(1.0);
        const QStringList after = icsFiles(inbox());
        QCOMPARE(after.size(), before.size() + 3);
        // Keyed by title because the names of the new files aren't known beforehand.
        QMap<QString, QDateTime> created;
        for (const QString &name : after) {
            if (before.contains(name))
                continue;
            const QString text = QString::fromUtf8(readFile(inbox() + u'/' + name));
            // The title pattern stops at the line end. T and Z are quoted in the date format and
            // so read as plain letters; the times are parsed as local ones, which does no harm as
            // only their differences are used.
            created.insert(
                QRegularExpression(QStringLiteral("SUMMARY:([^\r\n]*)")).match(text).captured(1),
                QDateTime::fromString(QRegularExpression(QStringLiteral("CREATED:([0-9TZ]+)"))
                                          .match(text)
                                          .captured(1),
                                      QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
        }
        // QMap returns its keys sorted, hence the alphabetical order here and not the order of the
        // paste.
        QCOMPARE(created.keys(), (QStringList{"Bread", "Eggs", "Milk"}));
        // secsTo() is signed, so exactly 1 proves both the gap and the order: Milk, then Eggs,
        // then Bread.
        QCOMPARE(
            created.value(QStringLiteral("Milk")).secsTo(created.value(QStringLiteral("Eggs"))), 1);
        QCOMPARE(
            created.value(QStringLiteral("Eggs")).secsTo(created.value(QStringLiteral("Bread"))),
            1);
    }

    // A paste adds to the view state it is handed, not to the process's: pasted into the day
    // view of a state of its own, the task is due on that state's day while the process's
    // state shows the list view, where a pasted task gets no date.
    void pasteAddsToTheViewStateHandedIn()
    {
        showList(listOfType(ListType::All), ViewKind::List);
        // A second JVData with its own view state, set to the day view while the shared one stays
        // on the list view. Code that reached for the shared state would add a task without a
        // date.
        JVData own;
        own.viewState().setCurrentList(listOfType(ListType::All));
        own.viewState().setCurrentView(ViewKind::Day);
        // Two days after kNow, so a paste that simply used today would give 20261217 and fail.
        own.viewState().setSelectedDate(QDate(2026, 12, 19).startOfDay());
        const QStringList before = icsFiles(inbox());
        QGuiApplication::clipboard()->setText(QStringLiteral("Milk"));
        // Called directly, without a page, since a page here would bring in the shared data.
        TaskClipboard::pasteIntoCurrentList(own, jv::test::engineEdits(), nullptr);
        advance(1.0);
        // Removing the earlier names leaves just the file that the paste created.
        QStringList added = icsFiles(inbox());
        for (const QString &name : before)
            added.removeOne(name);
        QCOMPARE(added.size(), 1);
        const QString text = QString::fromUtf8(readFile(inbox() + u'/' + added.first()));
        QVERIFY(text.contains(QStringLiteral("SUMMARY:Milk")));
        // The leading line break ties the match to the start of a line, and the part before the
        // colon skips any parameters. Both "DUE:20261219T090000Z" and "DUE;VALUE=DATE:20261219"
        // would give 20261219.
        QCOMPARE(QRegularExpression(QStringLiteral("\\nDUE[^:\r\n]*:([0-9]{8})"))
                     .match(text)
                     .captured(1),
                 QStringLiteral("20261219"));
    }

    // More than twenty lines ask first; cancelling adds nothing.
    void longPasteAsksFirst()
    {
        TaskListPage &page = openPage();
        const QStringList before = icsFiles(inbox());
        QStringList lines;
        for (int i = 0; i < 21; ++i)
            lines << QStringLiteral("Line %1").arg(i);
        QGuiApplication::clipboard()->setText(lines.join(u'\n'));
        page.paste();
        QMessageBox *box = nullptr;
        // The box may belong to the page or to its window, so both are searched by name.
        // QTRY_VERIFY repeats the whole expression, and the assignments inside it leave the found
        // box in the variable.
        QTRY_VERIFY((box = page.findChild<QMessageBox *>(QStringLiteral("pastePrompt"))) ||
                    (box = page.window()->findChild<QMessageBox *>(QStringLiteral("pastePrompt"))));
        QVERIFY(box->text().contains(QStringLiteral("21")));
        box->reject();
        // Pasted tasks are added a second apart, so 21 of them would need about 20 seconds.
        // Waiting 30 would bring a paste that went ahead in spite of the answer to light.
        advance(30.0);
        QCOMPARE(icsFiles(inbox()), before);
    }

    // Space completes every selected task, also those scrolled out of view.
    void spaceCompletesRowsScrolledAway()
    {
        // Set before the page opens. The waiting time after Space has to cover this delay as well
        // as the writing of the files.
        JVUser::shared().setValue(SettingsKey::v3DelayTimeAfterCompletion, 1);
        // A height of 140 is too small for all the rows, which puts the last selected one out of
        // sight.
        TaskListPage &page = openPage(140);
        const int rent = row(QStringLiteral("Pay rent"));
        const int plants = row(QStringLiteral("Water plants"));
        const int markup = row(QStringLiteral("Read <b>"));
        QVERIFY(rent >= 0 && plants >= 0 && markup >= 0);
        select({rent, plants, markup});
        // Selecting rows may scroll the list, so it is put back to the top before visibility is
        // measured.
        page.tableView()->scrollToTop();
        const QRect visible = page.tableView()->viewport()->rect();
        // Checks the premise of the test: should the fixture change so that this row fits into the
        // view, the test fails here instead of passing without proving anything.
        QVERIFY2(!visible.intersects(page.tableView()->visualRect(page.model().index(markup))),
                 "the last selected row should be scrolled away");
        page.tableView()->setFocus();
        QTest::keyClick(page.tableView(), Qt::Key_Space);
        advance(6.0);
        for (const char *file : {"/rent.ics", "/plants.ics", "/markup.ics"}) {
            const QByteArray written = readFile(inbox() + QLatin1String(file));
            QVERIFY2(written.contains("STATUS:COMPLETED"), file);
        }
        // A task that was not selected must stay open, so Space may not act on the whole list.
        QVERIFY(readFile(inbox() + QStringLiteral("/anna.ics")).contains("NEEDS-ACTION"));
    }

    // Space shows the row checked at once, as a click on its check does; once the completed
    // task has left the list the row that followed it is selected, and Down goes on from there.
    void spaceShowsTheCheckAndSelectsTheNextRow()
    {
        JVUser::shared().setValue(SettingsKey::v3DelayTimeAfterCompletion, 1);
        TaskListPage &page = openPage();
        const TaskListModel &model = page.model();
        // Gives an empty string for rows that aren't tasks; taskRowAfter() uses this to step over
        // them.
        const auto identifierAt = [&model](int r) {
            return model.data(model.index(r), TaskListModel::IdentifierRole).toString();
        };
        // Searches below the given row and returns -1 at the end of the list.
        const auto taskRowAfter = [&](int r) {
            for (++r; r < model.rowCount(); ++r) {
                if (!identifierAt(r).isEmpty())
                    return r;
            }
            return -1;
        };
        const int rent = row(QStringLiteral("Pay rent"));
        QVERIFY(rent >= 0);
        // Identifiers are noted instead of row numbers, because the rows below move up once the
        // completed task leaves the list.
        const QString rentId = identifierAt(rent);
        const int next = taskRowAfter(rent);
        QVERIFY(next >= 0);
        const QString nextId = identifierAt(next);
        const QString afterNextId = identifierAt(taskRowAfter(next));
        // The test needs two more tasks below "Pay rent": one to be selected after it and one for
        // Down to reach.
        QVERIFY(!afterNextId.isEmpty());
        select({rent});
        page.tableView()->setFocus();
        QTest::keyClick(page.tableView(), Qt::Key_Space);
        const auto *animation = page.findChild<TaskCheckAnimation *>();
        QVERIFY(animation);
        // Checked before time is advanced, so the mark can't come from the written file. An empty
        // optional would mean that no check state is being shown for this task.
        QCOMPARE(animation->shownCompleted(rentId), std::optional<bool>(true));

        advance(6.0);
        QVERIFY(readFile(inbox() + QStringLiteral("/rent.ics")).contains("STATUS:COMPLETED"));
        // Reads the selection from the shared view state rather than from the table, so it also
        // proves that the change was passed on.
        const auto selected = [] {
            QStringList identifiers;
            for (const JVItem &item : JVData::shared().viewState().currentSelectedItems())
                identifiers << item.identifier;
            return identifiers;
        };
        QTRY_COMPARE(selected(), QStringList{nextId});
        // Down has to start from the newly selected row. If the table kept no current row, or a
        // stale one, another task would be reached.
        QTest::keyClick(page.tableView(), Qt::Key_Down);
        QTRY_COMPARE(selected(), QStringList{afterNextId});
    }

    // The status line under the list shows the list's name as the store has it: a list renamed
    // while it is shown shows its new name at the next refresh.
    void theStatusLineFollowsARenamedList()
    {
        TaskListPage &page = openPage();
        auto *label = page.findChild<QLabel *>(QStringLiteral("bottomViewLabel"));
        QVERIFY(label);
        // A copy, so its identifier can still be compared after the stored lists have been
        // replaced.
        const std::optional<List> shown = JVData::shared().currentList();
        QVERIFY(shown && shown->identifier && shown->title);
        QCOMPARE(label->text(), *shown->title);
        // This is a copy of the stored lists. The new title takes effect only when the whole array
        // is handed back with setListsArray().
        QList<List> lists = JVDB::shared().listsArray();
        for (List &list : lists) {
            if (list.identifier == shown->identifier)
                list.title = QStringLiteral("Renamed list");
        }
        JVDB::shared().setListsArray(lists);
        page.refreshItems();
        QCOMPARE(label->text(), QStringLiteral("Renamed list"));
    }

    // Delete asks first; Ctrl+Delete deletes at once.
    void deleteAsksCtrlDeleteDoesNot()
    {
        TaskListPage &page = openPage();
        select({row(QStringLiteral("Pay rent"))});
        page.tableView()->setFocus();
        QTest::keyClick(page.tableView(), Qt::Key_Delete);
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = openBox()));
        // Time passes while the question is open and unanswered; the file must survive that too,
        // not just the refusal.
        advance(5.0);
        QVERIFY(QFile::exists(inbox() + QStringLiteral("/rent.ics")));
        box->reject();
        // Wait until the first box is gone, or the check after Ctrl+Delete could find it and take
        // it for a new question.
        QTRY_VERIFY(!openBox());

        // Looked up and selected anew, as the row number and the selection may have changed in the
        // meantime.
        select({row(QStringLiteral("Pay rent"))});
        QTest::keyClick(page.tableView(), Qt::Key_Delete, Qt::ControlModifier);
        // Checked right after the key, before time moves on, so a box that opened at once would be
        // seen.
        QVERIFY(!openBox());
        advance(10.0);
        QVERIFY(!QFile::exists(inbox() + QStringLiteral("/rent.ics")));
        QVERIFY(QFile::exists(inbox() + QStringLiteral("/anna.ics")));
    }

    void keys_data()
    {
        // Keys and modifiers are stored as int, which QFETCH can handle without further
        // registration; keys() turns them back into their Qt types.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("inWindowDetail");
        QTest::addColumn<QString>("focus"); // "list", "detail" or empty

        QTest::newRow("Left") << int(Qt::Key_Left) << 0 << true << QStringLiteral("list");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << false << QStringLiteral("detail");
        // Tab depends on the setting: it asks for the detail pane when that is in the window and
        // for the list pane when it is apart.
        QTest::newRow("Tab, detail in the window")
            << int(Qt::Key_Tab) << 0 << true << QStringLiteral("detail");
        QTest::newRow("Tab, detail apart")
            << int(Qt::Key_Tab) << 0 << false << QStringLiteral("list");
        // Qt reports Shift+Tab as its own key, Key_Backtab, with the Shift modifier still set.
        QTest::newRow("Shift+Tab")
            << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true << QStringLiteral("list");
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, inWindowDetail);
        QFETCH(QString, focus);
        // Has to be set before the page opens, so that the page is built with the wanted layout.
        Defaults::standard().setBool(QStringLiteral("inWindowTaskDetail"), inWindowDetail);
        TaskListPage &page = openPage();
        QStringList asked;
        connect(&page, &TaskListPage::focusListPaneRequested, this,
                [&asked] { asked << QStringLiteral("list"); });
        connect(&page, &TaskListPage::focusDetailPaneRequested, this,
                [&asked] { asked << QStringLiteral("detail"); });
        select({row(QStringLiteral("Pay rent"))});
        page.tableView()->setFocus();
        QTest::keyClick(page.tableView(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Comparing the whole list proves that exactly one request was made and none for the other
        // pane.
        QCOMPARE(asked, QStringList{focus});
    }

    // Escape empties the selection once; with nothing selected it posts nothing.
    void escapeClearsTheSelection()
    {
        TaskListPage &page = openPage();
        select({row(QStringLiteral("Pay rent"))});
        // Makes sure that there is something to clear; otherwise the first Escape would have no
        // reason to post.
        QCOMPARE(JVData::shared().viewState().currentSelectedItems().size(), 1);
        int posted = 0;
        // The observer refers to the local counter, so it is removed at the end of the test. The
        // selection is made before it is registered and therefore isn't counted.
        const auto id = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("CurrentSelectedItemChangedNotification"), nullptr,
            [&posted](const Notification &) { ++posted; });
        page.tableView()->setFocus();
        QTest::keyClick(page.tableView(), Qt::Key_Escape);
        QCOMPARE(posted, 1);
        QVERIFY(JVData::shared().viewState().currentSelectedItems().isEmpty());
        // The count stays at 1: an Escape that changes nothing must not tell the observers that
        // something did.
        QTest::keyClick(page.tableView(), Qt::Key_Escape);
        QCOMPARE(posted, 1);
        NotificationCenter::defaultCenter().removeObserver(id);
    }

    // One repeating open task offers "Skip"; two selected tasks do not, nor the per-task items.
    void contextMenuOfRepeatingTask()
    {
        TaskListPage &page = openPage();
        const int review = row(QStringLiteral("Weekly review"));
        const int rent = row(QStringLiteral("Pay rent"));
        QVERIFY(review >= 0 && rent >= 0);
        // Entries are compared by object name, so a changed wording doesn't break this test; the
        // texts are covered by contextMenuEntries().
        const auto names = [](const QMenu &menu) {
            QStringList result;
            for (const QAction *action : menu.actions())
                result << action->objectName();
            return result;
        };
        select({review});
        QMenu one;
        page.buildContextMenu(&one, review, false);
        QVERIFY2(names(one).contains(QStringLiteral("skipRecurringTask")),
                 qPrintable(names(one).join(u',')));
        QVERIFY(names(one).contains(QStringLiteral("copyLinkTask")));

        select({review, rent});
        QMenu two;
        // The clicked row is part of the selection, so the menu stands for both selected tasks.
        page.buildContextMenu(&two, review, false);
        QVERIFY(!names(two).contains(QStringLiteral("skipRecurringTask")));
        QVERIFY(!names(two).contains(QStringLiteral("copyLinkTask")));
        QVERIFY(names(two).contains(QStringLiteral("deleteTask")));
        // menuTargetReminders() gives the tasks that the menu built last will act on, so it is
        // read right after each build.
        QCOMPARE(page.menuTargetReminders().size(), 2);

        // A row outside the selection builds the menu for that row alone.
        QMenu other;
        // Two tasks are still selected here, but the clicked row isn't one of them, so the target
        // is one task and not two or three.
        page.buildContextMenu(&other, row(QStringLiteral("Call Anna")), false);
        QCOMPARE(page.menuTargetReminders().size(), 1);
    }

    // The entries of the context menu, in order, for the main kinds of rows and selections:
    // each entry as its name and text, a separator as "-", a submenu's entries in brackets.
    void contextMenuEntries_data()
    {
        QTest::addColumn<int>("view");
        // The titles are in click order, not list order: contextMenuEntries() selects them all and
        // opens the menu on the first.
        QTest::addColumn<QStringList>("selected"); // the first is the clicked row
        QTest::addColumn<QString>("entries");
        const int list = int(ViewKind::List);
        const int day = int(ViewKind::Day);
        const int week = int(ViewKind::Week);
        const QString complete = QStringLiteral("menuCompletionChange:Complete|");
        // Reads as a separator, then a submenu "listsMenu" whose own action has no name and the
        // text "Lists", holding one unnamed entry "Inbox". The pieces end in "|" so that they can
        // be joined; only the last one, for deleting, does not.
        const QString lists = QStringLiteral("-|/listsMenu:Lists[:Inbox]|");
        const QString oneTask = QStringLiteral(
            "-|copyLinkTask:Copy Link|copyTask:Copy as Text|taskToList:Make List from Subtasks|"
            "duplicateTasksAsEvents:Duplicate as Event|");
        const QString remove = QStringLiteral("-|deleteTask:Delete");
        QTest::newRow("one open task") << list << QStringList{QStringLiteral("Pay rent")}
                                       << complete + lists + oneTask + remove;
        // "Skip" stands between "Complete" and the lists, and is the only difference from the menu
        // of an ordinary open task.
        QTest::newRow("one repeating task")
            << list << QStringList{QStringLiteral("Weekly review")}
            << complete + QStringLiteral("skipRecurringTask:Skip|") + lists + oneTask + remove;
        // The block of entries that make sense for a single task, from "Copy Link" to "Duplicate
        // as Event", is missing here.
        QTest::newRow("two tasks")
            << list << QStringList{QStringLiteral("Call Anna"), QStringLiteral("Pay rent")}
            << complete + lists + remove;
        QTest::newRow("one event") << day << QStringList{QStringLiteral("Team sync")}
                                   << QStringLiteral("hideEvent:Hide|-|duplicateEvents:Duplicate|"
                                                     "duplicateEventsAsTasks:Duplicate as Task");
        // With two events "Hide" goes, and the separator after it goes too. The week view is used
        // so that both events have rows.
        QTest::newRow("two events")
            << week << QStringList{QStringLiteral("Winter picnic"), QStringLiteral("Team sync")}
            << QStringLiteral("duplicateEvents:Duplicate|duplicateEventsAsTasks:Duplicate as Task");
        // With a task among them the menu is the task's alone.
        QTest::newRow("an event and a task")
            << day << QStringList{QStringLiteral("Team sync"), QStringLiteral("Water plants")}
            << complete + lists + oneTask + remove;
    }

    void contextMenuEntries()
    {
        QFETCH(int, view);
        QFETCH(QStringList, selected);
        QFETCH(QString, entries);
        TaskListPage &page = openPage(900, ViewKind(view));
        QList<int> rows;
        for (const QString &title : std::as_const(selected)) {
            rows << row(title);
            // A title without a row fails here with its name, before -1 can reach the selection or
            // the menu.
            QVERIFY2(rows.last() >= 0, qPrintable(title));
        }
        select(rows);
        QMenu menu;
        page.buildContextMenu(&menu, rows.first(), false);
        // A std::function, because the lambda calls itself for submenus and so needs a name it can
        // capture. Separators are tested first, then submenus, and the rest are plain entries.
        const std::function<QString(const QMenu &)> layout = [&layout](const QMenu &shown) {
            QStringList parts;
            for (const QAction *action : shown.actions()) {
                if (action->isSeparator())
                    parts << QStringLiteral("-");
                else if (action->menu())
                    parts << action->objectName() + u'/' + action->menu()->objectName() + u':' +
                                 action->text() + u'[' + layout(*action->menu()) + u']';
                else
                    parts << action->objectName() + u':' + action->text();
            }
            return parts.join(u'|');
        };
        QCOMPARE(layout(menu), entries);
    }

    // The menu's "Complete" acts on the captured tasks, whether their rows are shown or not.
    void menuCompletionActsOnCapturedTasks()
    {
        JVUser::shared().setValue(SettingsKey::v3DelayTimeAfterCompletion, 1);
        TaskListPage &page = openPage(140);
        const int rent = row(QStringLiteral("Pay rent"));
        const int markup = row(QStringLiteral("Read <b>"));
        select({rent, markup});
        QMenu menu;
        page.buildContextMenu(&menu, rent, false);
        // The selection is emptied after the menu was built, so the tasks can come only from what
        // the menu captured and not from the current selection.
        select({});
        for (QAction *action : menu.actions()) {
            // Should the entry be missing, nothing is triggered and the checks of the two files
            // below fail.
            if (action->objectName() == QLatin1String("menuCompletionChange")) {
                QCOMPARE(action->text(), QStringLiteral("Complete"));
                action->trigger();
            }
        }
        advance(6.0);
        QVERIFY(readFile(inbox() + QStringLiteral("/rent.ics")).contains("STATUS:COMPLETED"));
        QVERIFY(readFile(inbox() + QStringLiteral("/markup.ics")).contains("STATUS:COMPLETED"));
    }

    // The shown rows print to PDF in list order; markup in a title prints as text.
    void printsToPdf()
    {
        TaskListPage &page = openPage();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        // PDF output goes to a file and needs no printer on the machine.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        page.printTo(printer, PrintOptions());
        QVERIFY(QFile::exists(path));
        QProcess process;
        process.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-layout"), path, QStringLiteral("-")});
        // Reading the text back needs an outside tool, given up to 20 seconds. Where it is missing
        // or fails the rest is skipped, after the check that a PDF was written at all.
        if (!process.waitForFinished(20000) || process.exitCode() != 0)
            QSKIP("pdftotext is not available");
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        // Builds the expected titles from the model: rows without an item are left out, and
        // completed tasks count only if the page shows them.
        QStringList titles;
        for (int r = 0; r < page.model().rowCount(); ++r) {
            const JVItem *item = page.model().item(r);
            if (item && (!item->isCompleted || page.model().settings().showCompleted))
                titles << item->title;
        }
        // Keeps the loop below from passing on an empty or nearly empty list.
        QVERIFY(titles.size() >= 3);
        // Each search starts behind the last hit: a title of 8 characters found at 100 lets the
        // next search start at 108. That demands list order, and two equal titles must be printed
        // twice.
        qsizetype at = 0;
        for (const QString &title : std::as_const(titles)) {
            const qsizetype found = text.indexOf(title, at);
            QVERIFY2(found >= 0, qPrintable(title + QStringLiteral(" in\n") + text));
            at = found + title.size();
        }
        QVERIFY(text.contains(QStringLiteral("Read <b>bold</b> & more")));
        // The footer names the program, and an address only when the build names one: never a
        // placeholder.
        QVERIFY2(text.contains(QStringLiteral("List created by Jorvane")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral(".example")), qPrintable(text));
        // With no address in the build there must be no link anywhere in the printed text; with
        // one the check doesn't apply.
        if (TaskRendering::productWebAddress().isEmpty())
            QVERIFY2(!text.contains(QStringLiteral("http")), qPrintable(text));
    }

    // The options sheet shows the stored values, 50.0 by default; Print stores what the fields
    // hold, Cancel nothing.
    void printOptionsSheet()
    {
        TaskListPage &page = openPage();
        page.openPrintOptions();
        auto *sheet = qobject_cast<PrintOptionsSheet *>(page.printOptionsSheet());
        QVERIFY(sheet);
        QCOMPARE(sheet->leftTextField()->text(), QStringLiteral("50.0"));
        QVERIFY(sheet->showWatermarkButton()->isChecked());
        sheet->showWatermarkButton()->setChecked(false);
        sheet->reject();
        QTRY_VERIFY(!page.printOptionsSheet());
        // The box was unchecked in the sheet that was cancelled, so a stored value that is still
        // true shows that nothing was saved.
        QVERIFY(PrintOptions::stored().showWatermark);

        page.openPrintOptions();
        // Fetched anew, since the first sheet is gone and its pointer must not be used again.
        sheet = qobject_cast<PrintOptionsSheet *>(page.printOptionsSheet());
        QVERIFY(sheet);
        sheet->topTextField()->setText(QStringLiteral("36"));
        sheet->showSectionTitleButton()->setChecked(false);
        PrintOptions chosen;
        // Records what the sheet sends. The receiver is the test object, so cutting the signal's
        // connection to the page afterwards leaves this one in place.
        connect(sheet, &PrintOptionsSheet::printChosen, this,
                [&chosen](const PrintOptions &options) { chosen = options; });
        // Keep the print dialog from opening: the options are what is checked here.
        disconnect(sheet, &PrintOptionsSheet::printChosen, &page, nullptr);
        sheet->printButton()->click();
        // The click sends the signal directly, so the options are filled in when it returns. The
        // field's text "36" arrives as the number 36.0.
        QCOMPARE(chosen.topMargin, 36.0);
        QVERIFY(!chosen.showSectionTitle);
    }
};

// The class is defined in this source file and carries Q_OBJECT, so the generated .moc file has to
// be included after it; its name follows that of the source file.
JV_TEST_MAIN(TestTaskListEditing)
#include "tst_tasklistediting.moc"
