// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "support/RecordingTaskEdits.h"
#include "testmain/TestMain.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/List.h"
#include "model/SettingsKeys.h"
#include "model/ViewKind.h"
#include "platform/Defaults.h"
#include "window/TaskListModel.h"
#include "window/TaskListPage.h"

#include <QItemSelectionModel>
#include <QTreeView>

#include <memory>

using namespace jv;
using jv::test::RecordingTaskEdits;

namespace {

// Runs one table-driven case per selection: made-up tasks are published to the store, a real page
// is shown over them, rows are selected in its table and Space is pressed. The page carries the
// table's selection into the shared view state, and the edits it then asks for are recorded as
// texts and compared. The rule the cases pin down is that one open task among the chosen ones
// means completing the open ones, while a selection of done tasks only is re-opened. The store and
// the view state are process-wide, so the setup and clean-up around each case matter.
const QString kList = QStringLiteral("L1");
// The one event of the cases; the list shows no row for it, the selection can still hold it
// (chosen with the tasks in a date view, say).
const QString kEvent = QStringLiteral("E");

// The item belongs to `kList`, the list the test makes current. Its identifier is a single letter
// that returns in the expected texts, so task "A" gives "checkTask(A, true)".
JVItem task(const QString &identifier, bool completed)
{
    JVItem item;
    item.identifier = identifier;
    item.externalIdentifier = identifier;
    item.title = QStringLiteral("Task ") + identifier;
    item.isTask = true;
    item.isCompleted = completed;
    item.calendarJVIdentifier = kList;
    return item;
}

JVItem eventItem()
{
    JVItem item;
    item.identifier = kEvent;
    item.externalIdentifier = kEvent;
    item.title = QStringLiteral("Meeting");
    item.isTask = false;
    item.calendarJVIdentifier = QStringLiteral("C1");
    return item;
}

} // namespace

// Space on the task list's selection, against a recording stand-in for the edits: which tasks
// are ticked or unticked for which selection. The page is built over the view state and the
// item store's published tasks only; nothing of the program around it is made.
class TestTaskListCompletion : public QObject
{
    Q_OBJECT

private:
    // Declared before the page, which is built on it, so that it is also destroyed after the page.
    RecordingTaskEdits m_edits;
    std::unique_ptr<TaskListPage> m_page;

    int rowOf(const QString &identifier) const
    {
        return m_page->model().rowOfIdentifier(identifier);
    }

private slots:
    void init()
    {
        // Completed tasks keep their rows, so that they can be chosen.
        Defaults::standard().setBool(settingsKeyName(SettingsKey::showCompleted), true);
        m_edits.calls.clear();
    }

    void cleanup()
    {
        // The page goes first, so that clearing the shared selection happens with no page left
        // over it.
        m_page.reset();
        JVData::shared().viewState().setCurrentSelectedItems({});
    }

    void spaceTicksTheSelection_data()
    {
        // `open` and `done` are the tasks published for the case, and `expected` the edits Space
        // must ask for. The recorded texts are sorted before the comparison, so `expected` has to
        // be written in sorted order.
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QStringList>("done");
        // The tasks chosen by their rows, and whether the event is chosen with them.
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<bool>("withEvent");
        QTest::addColumn<QStringList>("expected");

        const QStringList none;
        QTest::newRow("one open task is completed")
            << QStringList{"A"} << QStringList{"B"} << QStringList{"A"} << false
            << QStringList{"checkTask(A, true)"};
        QTest::newRow("one done task is re-opened")
            << QStringList{"A"} << QStringList{"B"} << QStringList{"B"} << false
            << QStringList{"checkTask(B, false)"};
        // The done tasks outnumber the open one and B is named first, so neither a majority nor
        // the first chosen task can decide: A being open is enough to complete, and B and C are
        // left alone.
        QTest::newRow("of several with one open, only the open one is completed")
            << QStringList{"A"} << QStringList{"B", "C"} << QStringList{"B", "A", "C"} << false
            << QStringList{"checkTask(A, true)"};
        QTest::newRow("of several with two open, both are completed and the done one kept")
            << QStringList{"A", "C"} << QStringList{"B"} << QStringList{"A", "B", "C"} << false
            << QStringList{"checkTask(A, true)", "checkTask(C, true)"};
        QTest::newRow("several all done are all re-opened")
            << QStringList{"A"} << QStringList{"B", "C"} << QStringList{"B", "C"} << false
            << QStringList{"checkTask(B, false)", "checkTask(C, false)"};
        QTest::newRow("an event with an open task is not ticked")
            << QStringList{"A"} << QStringList{"B"} << QStringList{"A"} << true
            << QStringList{"checkTask(A, true)"};
        QTest::newRow("an event with a done task is not ticked")
            << QStringList{"A"} << QStringList{"B"} << QStringList{"B"} << true
            << QStringList{"checkTask(B, false)"};
        QTest::newRow("an event with open and done tasks is not ticked")
            << QStringList{"A"} << QStringList{"B"} << QStringList{"A", "B"} << true
            << QStringList{"checkTask(A, true)"};
        // With no row chosen the selection holds the event alone, and Space must ask for no edit
        // at all.
        QTest::newRow("an event alone is not ticked")
            << QStringList{"A"} << QStringList{"B"} << none << true << none;
    }

    void spaceTicksTheSelection()
    {
        QFETCH(QStringList, open);
        QFETCH(QStringList, done);
        QFETCH(QStringList, chosen);
        QFETCH(bool, withEvent);
        QFETCH(QStringList, expected);

        QList<JVItem> tasks;
        for (const QString &identifier : open)
            tasks.append(task(identifier, false));
        for (const QString &identifier : done)
            tasks.append(task(identifier, true));
        // The tasks are published before the page exists, so its first reload already finds them.
        JVDBTestAccess().publishTasks(tasks);

        JVData &data = JVData::shared();
        data.viewState().setCurrentSelectedItems({});
        data.viewState().setCurrentList(List::make(
            {.identifier = kList, .title = QStringLiteral("Errands"), .type = ListType::Single}));
        data.viewState().setCurrentView(ViewKind::List);
        data.setCurrentDate(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));

        m_page = std::make_unique<TaskListPage>(data, m_edits);
        m_page->setFollowsListChanges(false);
        m_page->resize(480, 600);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        m_page->refreshItems();
        // Waits until each task has its row. A row of -1 would make an invalid index below, and
        // the selection would silently lack that task.
        for (const JVItem &item : std::as_const(tasks))
            QTRY_VERIFY2(rowOf(item.identifier) >= 0, qPrintable(item.identifier));

        QTreeView *table = m_page->tableView();
        for (const QString &identifier : chosen) {
            // `Select` without a clearing flag adds to what is already selected, so the loop
            // builds up a multiple selection.
            table->selectionModel()->select(m_page->model().index(rowOf(identifier), 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
        }
        QList<JVItem> selection = data.viewState().currentSelectedItems();
        // Checks that the page has passed the table's selection on to the view state before the
        // event is added to it.
        QCOMPARE(selection.size(), chosen.size());
        if (withEvent) {
            // The event has no row to select, so it is put into the view state directly, behind
            // the tasks chosen in the table.
            selection.append(eventItem());
            data.viewState().setCurrentSelectedItems(selection);
        }

        table->setFocus();
        QTest::keyClick(table, Qt::Key_Space);

        // In the order of the rows, which the rule does not decide.
        QStringList recorded = m_edits.texts();
        // Choosing B, A and C or A, B and C has to give the same texts, so the order in which the
        // page walks the selection is taken out.
        recorded.sort();
        QCOMPARE(recorded, expected);
    }
};

JV_TEST_MAIN(TestTaskListCompletion)
#include "tst_tasklistcompletion.moc"
