// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "window/WiredSession.h"

#include "actions/JVAction.h"
#include "app/FoundItemSelection.h"
#include "app/MainWindowPaneWidgets.h"
#include "app/WindowFactory.h"
#include "model/JVUser.h"
#include "testmain/FixtureCopy.h"
#include "window/MainWindow.h"
#include "window/MiddlePane.h"
#include "window/ModeControl.h"
#include "window/SplitView.h"

#include <QItemSelectionModel>
#include <QTreeView>

using namespace jv;
using namespace jv::test;

namespace {

// The session's clock starts here, which fixes the days the tests expect; the picnic falls two
// days later.
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));

// Returns the first item with exactly this title, or nothing, so a test has to check the result
// before it reads the item.
std::optional<JVItem> itemTitled(const ItemArray &items, const QString &title)
{
    for (const JVItem &item : items)
        if (item.title == title)
            return item;
    return std::nullopt;
}

void post(const QString &name, const QVariantMap &userInfo)
{
    NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
}

// Gives an empty string both when no list is current and when the current one has no title, so a
// comparison fails plainly instead of reading a missing value.
QString currentListTitle()
{
    const std::optional<List> &list = JVData::shared().currentList();
    return list && list->title ? *list->title : QString();
}

} // namespace

// The real main window on a copied calendar folder brings an item found elsewhere into view
// and lets its task list select it.
class TestFoundItemSelection : public QObject
{
    Q_OBJECT

private:
    // Declared in the order they are built on each other. Members are destroyed in reverse, so the
    // window would go before the session and the session before its folder, as in cleanup().
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;
    std::unique_ptr<QWidget> m_window;

    // The window stays owned by m_window; the returned pointer is valid until cleanup(). It is
    // null when the factory makes some other kind of widget, so callers check it first.
    MainWindow *openMainWindow()
    {
        m_window.reset(WindowFactory::make(WindowFactory::kMainWindow));
        auto *window = qobject_cast<MainWindow *>(m_window.get());
        if (!window)
            return nullptr;
        window->show();
        m_session->advance(0.1);
        return window;
    }

private slots:
    void init()
    {
        // Clears shared state before the session starts, since the tests read and change
        // process-wide objects such as JVData::shared().
        resetProcessState();
        m_fixture.emplace(QStringLiteral("app/vdir"));
        launchWiredSession(m_session, m_fixture->root(), kNow);
    }

    void cleanup()
    {
        // The window goes first, while the session it works on still exists. The folder copy
        // outlives the session that was launched on it, and the shared state is cleared last.
        m_window.reset();
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    // A task of another reminder list: its list is selected at once, the task 0.3 s later.
    void taskOfAnotherListEndsUpSelected()
    {
        MainWindow *window = openMainWindow();
        QVERIFY(window);
        auto *sidebar = qobject_cast<SidebarPaneWidget *>(window->splitView()->sidebarWidget());
        QVERIFY(sidebar);
        // Polls, because the sidebar may get its titles only after the window is shown.
        QTRY_VERIFY(sidebar->listTitles().contains(QStringLiteral("Groceries")));
        const std::optional<JVItem> lemons =
            itemTitled(JVDB::shared().tasksArray(), QStringLiteral("Six lemons for the tart"));
        const std::optional<JVItem> quarterly =
            itemTitled(JVDB::shared().tasksArray(), QStringLiteral("Draft the quarterly report"));
        QVERIFY(lemons);
        QVERIFY(quarterly);

        // Starts from a list that does not hold the lemons, so that the later change of list and
        // the selection can only come from the found item.
        post(QStringLiteral("SelectCertainListNotification"),
             {{QStringLiteral("identifier"), quarterly->calendarJVIdentifier}});
        QCOMPARE(currentListTitle(), QStringLiteral("Work Projects"));
        QVERIFY(!JVData::shared().currentListItems().contains(*lemons));

        // Nothing without an item.
        post(QStringLiteral("RemindersSelectedFromSearchNotification"),
             {{QStringLiteral("item"), QStringLiteral("not an item")}});
        QCOMPARE(currentListTitle(), QStringLiteral("Work Projects"));

        post(QStringLiteral("RemindersSelectedFromSearchNotification"),
             {{QStringLiteral("item"), QVariant::fromValue(*lemons)}});
        // The change of list is checked without waiting, directly after the post. The task must
        // not be selected yet at this point; QTRY_COMPARE then waits for the delayed selection and
        // expects this one item alone.
        QCOMPARE(currentListTitle(), QStringLiteral("Groceries"));
        QVERIFY(!JVData::shared().viewState().currentSelectedItems().contains(*lemons));
        QTRY_COMPARE(JVData::shared().viewState().currentSelectedItems(), QList<JVItem>{*lemons});
        QCOMPARE(viewCode(JVData::shared().currentView()), 0);

        // The list page shows it as its selected row.
        auto *page =
            qobject_cast<TaskListPaneWidget *>(window->splitView()->middlePane()->taskListPage());
        QVERIFY(page);
        // The selection in the view state and the row in the table are separate, so the table is
        // polled as well.
        QTRY_COMPARE(page->tableView()->selectionModel()->selectedRows().size(), 1);
    }

    // An event found while the list view is shown opens the day view of its start.
    void eventOpensTheDayOfItsStart()
    {
        MainWindow *window = openMainWindow();
        QVERIFY(window);
        const std::optional<JVItem> picnic =
            itemTitled(JVDB::shared().eventsArray(), QStringLiteral("Picnic at the lake"));
        QVERIFY(picnic);
        // Makes sure that the day view seen below results from the post and was not there from the
        // start.
        QCOMPARE(viewCode(JVData::shared().currentView()), 0);
        post(QStringLiteral("RemindersSelectedFromSearchNotification"),
             {{QStringLiteral("item"), QVariant::fromValue(*picnic)}});
        QCOMPARE(viewCode(JVData::shared().currentView()), 1);
        // The mode control has to follow the view, or it would still mark the list view.
        QCOMPARE(window->modeControl()->selectedSegment(), 1);
        QCOMPARE(JVData::shared().currentDate(), QDate(2026, 12, 19).startOfDay());
        int selected = 0;
        // Adding the observer after the post is early enough, because the selection is announced
        // later. The count must come to exactly one.
        NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("RemindersSelectedNotification"), this,
            [&selected](const Notification &) { ++selected; });
        QTRY_COMPARE(selected, 1);
        NotificationCenter::defaultCenter().removeObservers(this);
    }
};

JV_TEST_MAIN(TestFoundItemSelection)
#include "tst_founditemselection.moc"
