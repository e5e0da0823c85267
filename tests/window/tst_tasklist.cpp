// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "support/EngineEdits.h"
#include "window/TaskListTestSupport.h"
#include "window/WiredSession.h"

#include "actions/JVAction.h"
#include "itemstore/ItemStoreInstances.h"
#include "model/JVUser.h"
#include "platform/DateConversion.h"
#include "window/MiddlePane.h"
#include "window/PaneState.h"
#include "window/SectionHeaderDelegate.h"
#include "window/TaskListModel.h"
#include "window/TaskListPage.h"
#include "window/TaskListPane.h"
#include "window/TaskRowDelegate.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTreeView>

using namespace jv;
using namespace jv::test;

namespace {

// Thursday 17 December 2026, mid-morning.
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The .ics files of a collection folder.
QStringList icsFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
}

// The task list page as the main window's middle pane holds it: the middle pane reaches it
// through its pane interface and rebuilds it for a new list.
class ListPagePane : public TaskListPage, public TaskListPane
{
public:
    explicit ListPagePane(JVData &data)
        : TaskListPage(data, jv::test::engineEdits())
    {
        setFollowsListChanges(false);
    }
    void refreshItems() override { TaskListPage::refreshItems(); }
    void currentListChanged() override { TaskListPage::currentListChanged(); }
};

} // namespace

// The task list page on a copied vdir: completing from the check, the section add menu and
// templates, period stepping, hidden events and the selection across reloads.
class TestTaskList : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;
    std::unique_ptr<TaskListPage> m_page;

    void advance(double seconds)
    {
        settle();
        m_session->advance(seconds);
        settle();
    }

    QString inbox() const { return m_fixture->path(QStringLiteral("personal/inbox")); }

    TaskListPage &openPage(ListType type = ListType::All, ViewKind view = ViewKind::List)
    {
        showList(listOfType(type), view);
        m_page = std::make_unique<TaskListPage>(JVData::shared(), jv::test::engineEdits());
        m_page->resize(480, 900);
        m_page->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(m_page.get());
        m_page->refreshItems();
        return *m_page;
    }

    QRect rowRect(int row) const
    {
        return m_page->tableView()->visualRect(m_page->model().index(row, 0));
    }

private slots:
    void init()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("window/tasklist"));
        launchWiredSession(m_session, m_fixture->root(), kNow);
    }

    void cleanup()
    {
        m_page.reset();
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    // Ticking a task's check completes it in its file after the configured delay; a second
    // click while the check animates is ignored.
    void checkCompletesTheTaskInItsFile()
    {
        JVUser::shared().setValue(SettingsKey::v3DelayTimeAfterCompletion, 2);
        TaskListPage &page = openPage();
        int before = 0;
        const auto id = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("BeforeActionNotification"), nullptr,
            [&before](const Notification &) { ++before; });
        const int row = rowTitled(page.model(), QStringLiteral("Water plants"));
        QVERIFY(row >= 0);
        auto *delegate = page.findChild<TaskRowDelegate *>();
        QVERIFY(delegate);
        const QPoint check = delegate->checkRect(rowRect(row), row).center();
        QWidget *viewport = page.tableView()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, check);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, check);
        QCOMPARE(before, 1);
        NotificationCenter::defaultCenter().removeObserver(id);
        // Nothing is written before the completion delay.
        advance(1.5);
        QVERIFY(!readFile(inbox() + QStringLiteral("/plants.ics")).contains("STATUS:COMPLETED"));
        advance(2.0);
        const QByteArray written = readFile(inbox() + QStringLiteral("/plants.ics"));
        QVERIFY2(written.contains("STATUS:COMPLETED"), written.constData());
        QVERIFY(written.contains("PRIORITY:1"));
        // The other tasks' files are untouched.
        QVERIFY(readFile(inbox() + QStringLiteral("/rent.ics")).contains("NEEDS-ACTION"));
    }

    // Ticking an event row, or completing a completed task, does nothing.
    void checkGuards()
    {
        TaskListPage &page = openPage(ListType::All, ViewKind::Day);
        const int event = rowTitled(page.model(), QStringLiteral("Team sync"));
        const int done = rowTitled(page.model(), QStringLiteral("Book flights"));
        QVERIFY(event >= 0);
        QVERIFY(!page.checkButtonTapped(event));
        if (done >= 0) {
            QVERIFY(!page.setCompleted(done, 1));
            QVERIFY(!page.completeTask(done));
        }
        const int open = rowTitled(page.model(), QStringLiteral("Pay rent"));
        QVERIFY(!page.setCompleted(open, 0));
        QVERIFY(page.setCompleted(open, 1));
    }

    // A right click on a dated header's add button offers a task, an event and the templates;
    // a template of three tasks saves them a second apart and commits once.
    void headerMenuAddsATemplate()
    {
        JVUser::shared().setValue(
            SettingsKey::templates,
            QVariantList{QVariantMap{
                {QStringLiteral("title"), QStringLiteral("Trip")},
                {QStringLiteral("tasks"),
                 QVariantList{
                     QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Pack")}},
                     QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Tickets")}},
                     QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Passport")}}}}}});
        // The add button is a plus sign that takes clicks (by default it is blank and off).
        JVUser::shared().setValue(SettingsKey::listViewAddButton, 0);
        TaskListPage &page = openPage(ListType::All, ViewKind::Day);
        const TaskListModel &model = page.model();
        int header = -1;
        for (int row = 0; row < model.rowCount() && header < 0; ++row) {
            if (model.kind(row) == TaskListModel::Kind::Header &&
                model.header(model.rows().sectionAndRowForRow(row).section).addValue.typeId() ==
                    QMetaType::QDateTime)
                header = row;
        }
        QVERIFY2(header >= 0, "no dated section");
        const QDateTime day =
            model.header(model.rows().sectionAndRowForRow(header).section).addValue.toDateTime();
        auto *headers = page.findChild<SectionHeaderDelegate *>();
        const QPoint add = headers->addButtonRect(rowRect(header)).center();

        QList<QDateTime> asked;
        connect(&page, &TaskListPage::openNewTaskWindowWithDateRequested, this,
                [&asked](const QDateTime &d) { asked << d; });
        QTest::mouseClick(page.tableView()->viewport(), Qt::LeftButton, {}, add);
        QCOMPARE(asked, QList<QDateTime>{day});
        QVERIFY(!page.addMenu());

        QTest::mouseClick(page.tableView()->viewport(), Qt::RightButton, {}, add);
        QMenu *menu = page.addMenu();
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), 3);
        QVERIFY(actions.at(0)->text().startsWith(QStringLiteral("Add New Task: ")));
        QVERIFY(actions.at(1)->text().startsWith(QStringLiteral("Add New Event: ")));
        QVERIFY(actions.at(2)->text().startsWith(QStringLiteral("Templates: ")));
        QMenu *templates = actions.at(2)->menu();
        QVERIFY(templates);
        QCOMPARE(templates->actions().size(), 1);
        QCOMPARE(templates->actions().first()->text(), QStringLiteral("Trip"));

        const QStringList before = icsFiles(inbox());
        templates->actions().first()->trigger();
        menu->close();
        // Each task is committed as it is saved, the first at once and the next a second
        // later: a program ended meanwhile keeps those.
        advance(1.5);
        QCOMPARE(icsFiles(inbox()).size(), before.size() + 2);
        advance(1.0);
        const QStringList after = icsFiles(inbox());
        QCOMPARE(after.size(), before.size() + 3);
        QMap<QString, QString> created; // title -> CREATED
        for (const QString &name : after) {
            if (before.contains(name))
                continue;
            const QString text = QString::fromUtf8(readFile(inbox() + u'/' + name));
            const QString title =
                QRegularExpression(QStringLiteral("SUMMARY:([^\r\n]*)")).match(text).captured(1);
            created.insert(
                title,
                QRegularExpression(QStringLiteral("CREATED:([0-9TZ]+)")).match(text).captured(1));
        }
        QCOMPARE(created.keys(), (QStringList{"Pack", "Passport", "Tickets"}));
        const auto createdAt = [&](const char *title) {
            return QDateTime::fromString(created.value(QString::fromLatin1(title)),
                                         QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        };
        QCOMPARE(createdAt("Pack").secsTo(createdAt("Tickets")), 1);
        QCOMPARE(createdAt("Tickets").secsTo(createdAt("Passport")), 1);
    }

    // Stepping the week view forward and back returns to today.
    void weekSteppingReturnsToToday()
    {
        TaskListPage &page = openPage(ListType::All, ViewKind::Week);
        JVData &data = JVData::shared();
        const QDateTime today = *data.today();
        page.openNextDate();
        QCOMPARE(*data.currentDate(), data.startingDateThisWeek()->addDays(7));
        page.openPreviousDate();
        QCOMPARE(*data.currentDate(), today);
        QCOMPARE(*data.startingDateWeekView(), *data.startingDateThisWeek());
    }

    // A hidden event is gone after the next fetch, and still after a restart.
    void hiddenEventStaysHidden()
    {
        TaskListPage &page = openPage(ListType::All, ViewKind::Week);
        const int row = rowTitled(page.model(), QStringLiteral("Team sync"));
        QVERIFY(row >= 0);
        const JVItem event = *page.model().item(row);
        page.hideCalendarEvent(event);
        settle();
        QCOMPARE(rowTitled(page.model(), QStringLiteral("Team sync")), -1);
        QVERIFY(rowTitled(page.model(), QStringLiteral("Winter picnic")) >= 0);
        // The event's file is untouched.
        QVERIFY(readFile(m_fixture->path(QStringLiteral("personal/calendar/sync.ics")))
                    .contains("SUMMARY:Team sync"));

        // A restart: new item store objects on the same folder and settings.
        m_page.reset();
        m_session.reset();
        m_session.emplace(m_fixture->root(), kNow, Wiring::All);
        m_session->launch();
        m_session->refresh();
        TaskListPage &again = openPage(ListType::All, ViewKind::Week);
        QCOMPARE(rowTitled(again.model(), QStringLiteral("Team sync")), -1);
        QVERIFY(rowTitled(again.model(), QStringLiteral("Winter picnic")) >= 0);
    }

    // A reload finds the selected task again by its identifier, though its row moved.
    void reloadKeepsTheSelectionByIdentifier()
    {
        TaskListPage &page = openPage();
        const int row = rowTitled(page.model(), QStringLiteral("Call Anna"));
        QVERIFY(row >= 0);
        QTest::mouseClick(page.tableView()->viewport(), Qt::LeftButton, {},
                          rowRect(row).center() + QPoint(60, 0));
        QCOMPARE(JVData::shared().viewState().currentSelectedItems().size(), 1);
        QCOMPARE(JVData::shared().viewState().currentSelectedItems().first().identifier,
                 page.model().item(row)->identifier);
        const QString identifier = page.model().item(row)->identifier;

        // Another program adds an overdue task: every later row moves down.
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/inbox/bins.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//todoman//NONSGML v4.1.0//EN\r\n"
            "BEGIN:VTODO\r\nUID:task-bins\r\nDTSTAMP:20261201T090000Z\r\n"
            "SUMMARY:Take out the bins\r\nDUE:20261214T070000Z\r\nSTATUS:NEEDS-ACTION\r\n"
            "END:VTODO\r\nEND:VCALENDAR\r\n"));
        m_session->refresh();
        QVERIFY(rowTitled(page.model(), QStringLiteral("Take out the bins")) >= 0);
        const int moved = rowTitled(page.model(), QStringLiteral("Call Anna"));
        QCOMPARE(moved, row + 1);
        const QModelIndexList selected = page.tableView()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), moved);
        QCOMPARE(JVData::shared().viewState().currentSelectedItems().first().identifier,
                 identifier);
    }

    // In the middle pane, a publication of the item store and a refresh request of the view
    // state each refresh the shown list once: the page follows both by itself and its
    // container does not refresh it again. Each refresh reads the settings anew (a request
    // follows a change of what the list shows).
    void eachRoadRefreshesTheShownListOnce_data()
    {
        QTest::addColumn<bool>("byRequest");
        QTest::newRow("publication") << false;
        QTest::newRow("refresh request") << true;
    }

    void eachRoadRefreshesTheShownListOnce()
    {
        QFETCH(bool, byRequest);
        showList(listOfType(ListType::All), ViewKind::List);
        auto *page = new ListPagePane(JVData::shared());
        MiddlePane middle(JVData::shared(), page, nullptr);
        middle.resize(480, 900);
        middle.show();
        QVERIFY(QTest::qWaitForWindowExposed(&middle));
        page->refreshItems();
        QTRY_VERIFY(page->model().contents().loaded);
        const bool shownBefore = page->model().settings().showCompleted;
        int refreshes = 0;
        const auto id = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("RefreshTopViewNotification"), nullptr,
            [&refreshes](const Notification &) { ++refreshes; });
        const auto unobserve =
            qScopeGuard([id] { NotificationCenter::defaultCenter().removeObserver(id); });
        Defaults::standard().setBool(settingsKeyName(SettingsKey::showCompleted), !shownBefore);
        if (byRequest)
            JVData::shared().viewState().requestItemsRefresh();
        else
            emit JVDB::shared().tasksPublished();
        QCOMPARE(refreshes, 1);
        QTRY_COMPARE(page->model().settings().showCompleted, !shownBefore);
    }

    // Shown by itself (no container drives it), the page shows anew the list the view state
    // shows, its memo row included.
    void followsTheListTheViewStateShows()
    {
        TaskListPage &page = openPage();
        QTRY_VERIFY(page.model().contents().loaded);
        QVERIFY(!page.model().contents().hasListMemo);
        List list = *JVData::shared().currentList();
        list.memo = QStringLiteral("Pack on Friday");
        JVData::shared().viewState().showCurrentList(list);
        QTRY_VERIFY(page.model().contents().hasListMemo);
        QCOMPARE(page.model().contents().memo, QStringLiteral("Pack on Friday"));
        QCOMPARE(page.model().kind(0), TaskListModel::Kind::Memo);
    }

    // Selecting rows writes the shared selection; one item (or none) also renews the activity.
    void selectionNotifications()
    {
        TaskListPage &page = openPage();
        QStringList posted;
        QList<NotificationCenter::ObserverId> ids;
        for (const char *name :
             {"CurrentSelectedItemChangedNotification", "RefreshUserActivityNotification"})
            ids << NotificationCenter::defaultCenter().addObserver(
                QString::fromLatin1(name), nullptr,
                [&posted](const Notification &n) { posted << n.name; });
        const TaskListModel &model = page.model();
        QItemSelection three;
        for (const char *title : {"Pay rent", "Water plants", "Call Anna"}) {
            const int row = rowTitled(model, QString::fromLatin1(title));
            three.select(model.index(row), model.index(row));
        }
        page.tableView()->selectionModel()->select(three, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(posted, QStringList{"CurrentSelectedItemChangedNotification"});
        QCOMPARE(JVData::shared().viewState().currentSelectedItems().size(), 3);
        posted.clear();
        page.tableView()->selectionModel()->clearSelection();
        QCOMPARE(posted, (QStringList{"CurrentSelectedItemChangedNotification",
                                      "RefreshUserActivityNotification"}));
        QVERIFY(JVData::shared().viewState().currentSelectedItems().isEmpty());
        for (const auto id : std::as_const(ids))
            NotificationCenter::defaultCenter().removeObserver(id);
    }

    // Headers, the memo row and a future occurrence cannot be selected.
    void onlyItemRowsAreSelectable()
    {
        TaskListPage &page = openPage(ListType::All, ViewKind::Week);
        const TaskListModel &model = page.model();
        for (int row = 0; row < model.rowCount(); ++row) {
            const bool selectable = model.flags(model.index(row)) & Qt::ItemIsSelectable;
            const JVItem *item = model.item(row);
            QCOMPARE(selectable, item && !item->isFutureRecurring);
        }
    }
};

JV_TEST_MAIN(TestTaskList)
#include "tst_tasklist.moc"
