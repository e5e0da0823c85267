// SPDX-License-Identifier: GPL-3.0-or-later

// The composed program (the real composition root, application services and window factory on
// a copy of a fixture vdir), driven by key and mouse events on its real widgets: what a window
// shows and what its commands act on follow what changed elsewhere. The undo keys work
// whatever menus were opened before; the Task window follows the sidebar's list; a task the
// List picker moved away is no longer what Delete deletes, in the list or on the board.

#include "itemstore/ItemStoreTestSupport.h"

#include "actions/JVAction.h"
#include "app/AppDelegate.h"
#include "app/BoardPaneWidget.h"
#include "app/DetailPaneWidget.h"
#include "app/MainWindowPaneWidgets.h"
#include "editors/DetailEditor.h"
#include "editors/DetailTextField.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"
#include "platform/UndoManager.h"
#include "testmain/FixtureCopy.h"
#include "views/BoardColumnTable.h"
#include "views/BoardColumnView.h"
#include "window/MainWindow.h"
#include "window/MiddlePane.h"
#include "window/SidebarModel.h"
#include "window/SidebarView.h"
#include "window/SplitView.h"
#include "window/TaskListModel.h"

#include <QAbstractItemView>
#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

// Every wait is for a condition; its bound only has to outlast a loaded machine.
constexpr int kLoadedWait = 60000;
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, kLoadedWait)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, kLoadedWait)

namespace {

QByteArray dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

QByteArray taskFile(const QByteArray &uid, const QByteArray &summary, const QByteArray &extra)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\nUID:" + uid +
           "\r\nSUMMARY:" + summary + "\r\nSTATUS:NEEDS-ACTION\r\n" + extra +
           "DTSTAMP:20261201T090000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

} // namespace

class TestComposedFollowing : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::unique_ptr<AppDelegate> m_app;

    MainWindow *window() const { return qobject_cast<MainWindow *>(m_app->mainWindow()); }
    SidebarPaneWidget *sidebar() const
    {
        return qobject_cast<SidebarPaneWidget *>(window()->splitView()->sidebarWidget());
    }
    TaskListPaneWidget *taskList() const
    {
        return dynamic_cast<TaskListPaneWidget *>(window()->splitView()->middlePane()->taskList());
    }

    // The content of the file that holds the UID, empty when none does.
    QByteArray fileOf(const QByteArray &uid) const
    {
        QDirIterator it(m_fixture->root(), {QStringLiteral("*.ics")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : "";
            if (content.contains(QByteArray("UID:" + uid + "\r\n")))
                return content;
        }
        return {};
    }

    // A click on the list's row in the sidebar; waits until the list is the current one.
    void clickList(const QString &title)
    {
        SidebarView *view = sidebar()->view();
        const QList<List> &lists = sidebar()->model()->lists();
        int row = -1;
        for (int i = 0; i < lists.size(); ++i) {
            if (lists.at(i).title == title)
                row = i;
        }
        QVERIFY2(row >= 0, qPrintable(title));
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QTRY_VERIFY(JVData::shared().currentList() &&
                    JVData::shared().currentList()->title == title);
    }

    // The row of the task titled so in the shown list, -1 while it is not shown.
    int rowTitled(const QString &title) const
    {
        auto *model = qobject_cast<TaskListModel *>(taskList()->tableView()->model());
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const JVItem *item = model->item(row);
            if (item && item->title == title)
                return row;
        }
        return -1;
    }

    // Shows the list and clicks the task's row: it is the one selected task.
    void clickTask(const QString &list, const QString &title)
    {
        clickList(list);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(rowTitled(title) >= 0);
        QAbstractItemView *table = taskList()->tableView();
        const QRect rect = table->visualRect(table->model()->index(rowTitled(title), 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_VERIFY(JVData::shared().viewState().currentSelectedItems().size() == 1 &&
                    JVData::shared().viewState().currentSelectedItems().first().title == title);
    }

    // The detail editor of the Task window (the detail in a window of its own).
    DetailEditor *taskWindowEditor() const
    {
        QWidget *own = window()->splitView()->detailWindow();
        return own && own->isVisible() ? own->findChild<DetailEditor *>() : nullptr;
    }

    // The title the detail editor shows and edits; empty when it shows none.
    static QString shownTitle(const DetailEditor *editor)
    {
        if (!editor || editor->descriptionLabel()->isVisibleTo(editor) ||
            !editor->titleField()->isVisibleTo(editor))
            return {};
        return editor->titleField()->fieldText();
    }

    // The tasks written for the List picker's rows: their UIDs and file names.
    struct PickedTask
    {
        const char *title;
        const char *uid;
        const char *fileName;
    };
    static constexpr PickedTask kPickedTasks[] = {
        {"Proof the yeast", "5f1c2a22-yeast", "yeast.ics"},
        {"Sow the basil", "5f1c2a23-basil", "basil.ics"},
        {"Pot the mint", "5f1c2a24-mint", "mint.ics"},
        {"Knead the dough", "5f1c2a25-dough", "dough.ics"},
    };
    static const PickedTask &pickedTask(const QString &title)
    {
        for (const PickedTask &task : kPickedTasks) {
            if (title == QLatin1String(task.title))
                return task;
        }
        qFatal("no file written for the task %s", qPrintable(title));
    }
    static QByteArray uidOf(const QString &title) { return pickedTask(title).uid; }
    static QString fileNameOf(const QString &title)
    {
        return QString::fromLatin1(pickedTask(title).fileName);
    }

    BoardPaneWidget *boardPane() const
    {
        auto *pane = dynamic_cast<BoardPaneWidget *>(window()->splitView()->board());
        return pane && pane->isVisible() ? pane : nullptr;
    }

    // The main window active, its task list with the keyboard.
    void giveListTheKeyboard()
    {
        QAbstractItemView *table = taskList()->tableView();
        QApplication::setActiveWindow(window());
        table->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), table);
    }

    QMenu *menuBarMenu(const QString &title) const
    {
        for (QAction *action : window()->menuBar()->actions()) {
            if (action->menu() && test::plainText(action->text()) == title)
                return action->menu();
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("app/vdir"));
        const QByteArray today = dayText(QDate::currentDate());
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/groceries/stamps.ics"),
            taskFile("5f1c2a20-stamps", "Buy stamps", "DUE;VALUE=DATE:" + today + "\r\n")));
        QVERIFY(m_fixture->write(QStringLiteral("personal/groceries/flour.ics"),
                                 taskFile("5f1c2a21-flour", "Sift the flour", {})));
        QVERIFY(m_fixture->write(QStringLiteral("personal/groceries/yeast.ics"),
                                 taskFile("5f1c2a22-yeast", "Proof the yeast", {})));
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/groceries/basil.ics"),
            taskFile("5f1c2a23-basil", "Sow the basil", "DUE;VALUE=DATE:" + today + "\r\n")));
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/groceries/mint.ics"),
            taskFile("5f1c2a24-mint", "Pot the mint", "DUE;VALUE=DATE:" + today + "\r\n")));
        QVERIFY(m_fixture->write(QStringLiteral("personal/groceries/dough.ics"),
                                 taskFile("5f1c2a25-dough", "Knead the dough", {})));
        calstore::CalendarStore::Options options;
        options.root = m_fixture->root();
        StoreBridge::setStoreOptions(options);

        m_app = std::make_unique<AppDelegate>();
        m_app->willFinishLaunching(nullptr);
        m_app->finishLaunching();
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window(), kLoadedWait));
        QTRY_VERIFY(sidebar()->listTitles().contains(QStringLiteral("Groceries")));
        QTRY_VERIFY(JVDB::shared().tasksArray().size() >= 7);
        JVUser::shared().setValue(SettingsKey::v3DelayTimeAfterCompletion, 0);
    }

    void cleanupTestCase()
    {
        if (m_app)
            m_app->prepareForTermination();
        m_app.reset();
        JVAction::reset();
        resetProcessState();
        m_fixture.reset();
    }

    void cleanup()
    {
        if (QWidget *own = window()->splitView()->detailWindow())
            own->close();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu *>(widget) && widget->isVisible())
                widget->close();
        }
    }

    // The Edit menu opened while there is nothing to undo (Undo is grey) and closed with
    // Escape; then "+1 Day" from the task's menu moves its date, Ctrl+Z brings the file back
    // and Ctrl+Shift+Z moves it again, with no menu opened in between.
    void theUndoKeysWorkWhateverMenusWereOpened()
    {
        const QByteArray uid = "5f1c2a20-stamps";
        const QByteArray today = "DUE;VALUE=DATE:" + dayText(QDate::currentDate());
        const QByteArray tomorrow = "DUE;VALUE=DATE:" + dayText(QDate::currentDate().addDays(1));
        clickTask(QStringLiteral("Groceries"), QStringLiteral("Buy stamps"));
        if (QTest::currentTestFailed())
            return;
        JVAction::shared().removeAllUndoActions();
        QVERIFY(!JVAction::shared().undoManager().canUndo());
        QAbstractItemView *table = taskList()->tableView();
        giveListTheKeyboard();

        // Alt+E opens the Edit menu, with Undo grey; Escape closes it.
        QMenu *edit = menuBarMenu(QStringLiteral("Edit"));
        QVERIFY(edit);
        QTest::keyClick(window(), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(edit->isVisible());
        QAction *undo = window()->findChild<QAction *>(QStringLiteral("undoAction"));
        QVERIFY(undo);
        QVERIFY(!undo->isEnabled());
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!edit->isVisible());
        // The keyboard back in the list.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        giveListTheKeyboard();

        // "+1 Day" ("Default16") from the task's menu.
        const QByteArray before = fileOf(uid);
        QVERIFY2(before.contains(today), before.constData());
        auto menu = std::make_unique<QMenu>(taskList());
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        QVERIFY(!rows.isEmpty());
        taskList()->buildContextMenu(menu.get(), rows.first().row(), false);
        emit menu->aboutToShow();
        // The date quick actions are the entries of the Dates submenu.
        QMenu *dates = menu->findChild<QMenu *>(QStringLiteral("datesMenu"));
        QVERIFY(dates);
        emit dates->aboutToShow();
        QAction *plusOneDay = nullptr;
        for (QAction *action : dates->actions()) {
            if (action->data().toString() == QLatin1String("quickAction:Default16"))
                plusOneDay = action;
        }
        QVERIFY(plusOneDay);
        plusOneDay->trigger();
        QTRY_VERIFY(fileOf(uid).contains(tomorrow));
        QTRY_VERIFY(JVAction::shared().undoManager().canUndo());

        giveListTheKeyboard();
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY2(fileOf(uid).contains(today), fileOf(uid).constData());
        // The undo's edits are written and fetched: what is left to redo is what the user can
        // redo.
        QTRY_VERIFY(JVAction::shared().actionItems().isEmpty() && !JVDB::shared().isRunning());
        QVERIFY(JVAction::shared().undoManager().canRedo());
        QAction *redo = window()->findChild<QAction *>(QStringLiteral("redoAction"));
        QVERIFY(redo);
        giveListTheKeyboard();
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY2(fileOf(uid).contains(tomorrow),
                     qPrintable(QStringLiteral("redo enabled %1, can redo %2")
                                    .arg(redo->isEnabled())
                                    .arg(JVAction::shared().undoManager().canRedo())));
    }

    // With the Task window open on a task of Groceries, a click on another list in the
    // sidebar: the window no longer shows (nor edits) the task of Groceries.
    void theTaskWindowFollowsTheSidebarsList()
    {
        Defaults::standard().setBool(QStringLiteral("inWindowTaskDetail"), false);
        window()->splitView()->applyDetailPlacement();
        clickTask(QStringLiteral("Groceries"), QStringLiteral("Sift the flour"));
        if (QTest::currentTestFailed())
            return;
        // A double click on the row opens the Task window.
        QAbstractItemView *table = taskList()->tableView();
        const QRect rect = table->visualRect(
            table->model()->index(rowTitled(QStringLiteral("Sift the flour")), 0));
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_VERIFY(taskWindowEditor());
        QTRY_COMPARE(shownTitle(taskWindowEditor()), QStringLiteral("Sift the flour"));

        clickList(QStringLiteral("Work Projects"));
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2(shownTitle(taskWindowEditor()) != QStringLiteral("Sift the flour"),
                     "the Task window still shows the task of Groceries");
        for (const JVItem &item : JVData::shared().viewState().currentSelectedItems())
            QVERIFY2(item.title != QStringLiteral("Sift the flour"), "still selected");
    }

    // A task moved to Work Projects with the detail's List picker: once Groceries no longer
    // shows it, Delete in the list or on the board deletes nothing (the question is off, so a
    // delete would be at once). Nor does Delete on the board pressed at once after the pick,
    // while the board still draws the card and the store has published no fetch since. Until
    // the move's file is fetched the store leaves the task out of its arrays, so whether it
    // was deleted is read from the files once the edits are written, and then from the store.
    void aTaskMovedAwayWithTheListPickerIsNoLongerDeleted_data()
    {
        QTest::addColumn<bool>("board");
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<QString>("title");
        QTest::newRow("in the list") << false << false << QStringLiteral("Proof the yeast");
        QTest::newRow("on the board") << true << false << QStringLiteral("Sow the basil");
        QTest::newRow("on the board, at once") << true << true << QStringLiteral("Pot the mint");
        QTest::newRow("in the list, at once") << false << true << QStringLiteral("Knead the dough");
    }

    void aTaskMovedAwayWithTheListPickerIsNoLongerDeleted()
    {
        QFETCH(bool, board);
        QFETCH(bool, atOnce);
        QFETCH(QString, title);
        Defaults::standard().setBool(QStringLiteral("inWindowTaskDetail"), true);
        window()->splitView()->applyDetailPlacement();
        QVERIFY(window()->splitView()->hasDetailPane());
        JVUser::shared().setValue(SettingsKey::v3DeleteNoPopUp, true);
        clickTask(QStringLiteral("Groceries"), title);
        if (QTest::currentTestFailed())
            return;
        QAbstractItemView *keys = taskList()->tableView();
        if (board) {
            // Ctrl+0 shows the list as a board; a click on the task's card selects it.
            giveListTheKeyboard();
            QTest::keyClick(keys, Qt::Key_0, Qt::ControlModifier);
            QTRY_VERIFY(boardPane());
            BoardColumnView *column = nullptr;
            int row = -1;
            QTRY_VERIFY([&] {
                for (int i = 0; i < boardPane()->columnCount(); ++i) {
                    const QList<JVItem> &items = boardPane()->column(i)->itemsArray();
                    for (int at = 0; at < items.size(); ++at) {
                        if (items.at(at).title == title) {
                            column = boardPane()->column(i);
                            row = at;
                            return true;
                        }
                    }
                }
                return false;
            }());
            keys = column->tableView();
            const QRect rect = keys->visualRect(keys->model()->index(column->tableRow(row), 0));
            QTest::mouseClick(keys->viewport(), Qt::LeftButton, {}, rect.center());
            QTRY_VERIFY(JVData::shared().viewState().currentSelectedItems().size() == 1 &&
                        JVData::shared().viewState().currentSelectedItems().first().title == title);
        }
        auto *pane = qobject_cast<DetailEditor *>(window()->splitView()->detailWidget());
        QVERIFY(pane);
        QTRY_COMPARE(shownTitle(pane), title);

        // The List button, then "Work Projects" in its menu.
        QPushButton *listButton = pane->listButton();
        QTRY_VERIFY(listButton->isVisible());
        QTest::mouseClick(listButton, Qt::LeftButton, {}, listButton->rect().center());
        QMenu *lists = nullptr;
        QTRY_VERIFY([&lists] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *menu = qobject_cast<QMenu *>(widget);
                    menu && menu->isVisible() && menu->objectName() == QLatin1String("listMenu"))
                    lists = menu;
            }
            return lists != nullptr;
        }());
        QAction *work = nullptr;
        for (QAction *action : lists->actions()) {
            if (action->text() == QLatin1String("Work Projects"))
                work = action;
        }
        QVERIFY(work);
        QTest::mouseClick(lists, Qt::LeftButton, {}, lists->actionGeometry(work).center());
        const QString folder = m_fixture->root() + QStringLiteral("/personal/");
        // Its file is in Work Projects' folder and no longer in Groceries'.
        const auto moved = [&] {
            return QDir(folder + QStringLiteral("workprojects"))
                       .entryList({QStringLiteral("*.ics")})
                       .contains(fileNameOf(title)) &&
                   !QDir(folder + QStringLiteral("groceries"))
                        .entryList({QStringLiteral("*.ics")})
                        .contains(fileNameOf(title));
        };
        const auto onBoard = [&] {
            for (int i = 0; i < boardPane()->columnCount(); ++i) {
                for (const JVItem &item : boardPane()->column(i)->itemsArray()) {
                    if (item.title == title)
                        return true;
                }
            }
            return false;
        };
        const auto shownInGroceries = [&] { return board ? onBoard() : rowTitled(title) >= 0; };
        if (!atOnce) {
            QTRY_VERIFY(moved());
            QTRY_VERIFY(!shownInGroceries());
        }

        // Delete where the task was, with the keyboard there; at once, nothing runs between
        // the pick and the key.
        QApplication::setActiveWindow(window());
        keys->setFocus();
        if (atOnce) {
            QCOMPARE(QApplication::focusWidget(), keys);
            if (board)
                QVERIFY2(onBoard(), "the board no longer draws the card");
        } else {
            QTRY_COMPARE(QApplication::focusWidget(), keys);
        }
        QTest::keyClick(keys, Qt::Key_Delete);
        // A deletion would be written with the move; then the file is still there, in Work
        // Projects, and the store shows the task there once it has fetched the move.
        QTRY_VERIFY(JVAction::shared().actionItems().isEmpty() && !JVDB::shared().isRunning());
        QVERIFY2(!fileOf(uidOf(title)).isEmpty(), "the moved task was deleted");
        QTRY_VERIFY(moved());
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&title] {
                const ItemArray &tasks = JVDB::shared().tasksArray();
                return std::any_of(tasks.cbegin(), tasks.cend(), [&title](const JVItem &task) {
                    return task.title == title &&
                           task.calendarTitle == QLatin1String("Work Projects");
                });
            }(),
            "the moved task was deleted from the store", kLoadedWait);
        QTRY_VERIFY(!shownInGroceries());
        for (const JVItem &item : JVData::shared().viewState().currentSelectedItems())
            QVERIFY2(item.title != title, "still selected");
        JVUser::shared().setValue(SettingsKey::v3DeleteNoPopUp, false);
        // Back to the list as a user goes, with Ctrl+0 again: the view and the page shown
        // change together.
        if (board) {
            QApplication::setActiveWindow(window());
            keys->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), keys);
            QTest::keyClick(keys, Qt::Key_0, Qt::ControlModifier);
            QTRY_VERIFY(!boardPane());
        }
    }
};

JV_TEST_MAIN(TestComposedFollowing)
#include "tst_composedfollowing.moc"
