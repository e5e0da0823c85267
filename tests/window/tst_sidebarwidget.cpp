// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "support/EngineEdits.h"

#include "actions/JVAction.h"
#include "compute/ListFilter.h"
#include "itemstore/JVData.h"
#include "model/DeviceDefaults.h"
#include "storewriter/StoreFailureAlert.h"
#include "window/SearchPanel.h"
#include "window/SearchResultsModel.h"
#include "window/SidebarDelegate.h"
#include "window/SidebarListDelegate.h"
#include "window/SidebarModel.h"
#include "window/SidebarNotifications.h"
#include "window/SidebarRestoration.h"
#include "window/SidebarRows.h"
#include "window/SidebarWidget.h"

#include <QCborArray>
#include <QCborMap>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QToolTip>

using namespace jv;
using namespace jv::test;

namespace {

// Sunday 15 March 2026, 10:30 in Berlin.
QDateTime sundayMorning()
{
    return localTime(2026, 3, 15, 10, 30);
}

// A fixture vdir (tests/data/window/sidebar: the reminder lists Inbox and Work and a calendar)
// opened by a fresh item store and edit engine, as at launch.
class SidebarSession
{
public:
    explicit SidebarSession(const std::function<void(FixtureCopy &)> &prepare = {})
        : m_vdir(QStringLiteral("window/sidebar"))
        , m_prepared(runPrepare(prepare, m_vdir))
        , m_session(m_vdir.root(), sundayMorning(), Wiring::All)
    {
        clearStoredSettings();
        JVUser::shared().registerDefaults();
        DeviceDefaults::registerLocalDefaults();
        QFile::remove(JVAction::leftActionItemsPath());
        JVAction::reset();
        JVAction::shared();
        m_session.launch();
        m_session.refresh();
    }
    ~SidebarSession() { JVAction::reset(); }

    FixtureCopy &vdir() { return m_vdir; }
    StoreSession &session() { return m_session; }

    // Every file under the vdir with its content, to see that nothing on disk changed.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> result;
        QDirIterator it(m_vdir.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                result.insert(file.fileName().mid(m_vdir.root().size()), file.readAll());
        }
        return result;
    }
    // The folder of the vdir whose .ics file has this UID; empty when none or several.
    QString folderOf(const QByteArray &uid) const
    {
        QStringList folders;
        const QMap<QString, QByteArray> all = files();
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (it.key().endsWith(QLatin1String(".ics")) &&
                it.value().contains(QByteArray(QByteArray("UID:") + uid)))
                folders << it.key().section(QLatin1Char('/'), 1, -2);
        }
        return folders.size() == 1 ? folders.first() : QString();
    }

private:
    static bool runPrepare(const std::function<void(FixtureCopy &)> &prepare, FixtureCopy &vdir)
    {
        if (prepare)
            prepare(vdir);
        return true;
    }

    FixtureCopy m_vdir;
    bool m_prepared;
    StoreSession m_session;
};

int rowOfReminderList(const SidebarWidget &sidebar, const QString &title)
{
    const QList<List> &lists = sidebar.model()->lists();
    for (int row = 0; row < lists.size(); ++row) {
        if (lists.at(row).type == ListType::Single && lists.at(row).title == title)
            return row;
    }
    return -1;
}

QString taskIdentifier(const QString &title)
{
    for (const JVItem &item : JVDB::shared().tasksArray()) {
        if (item.title == title)
            return item.identifier;
    }
    return {};
}

QMimeData *taskDrag(const QString &identifier)
{
    auto *data = new QMimeData;
    QCborArray tasks{QCborMap{{QStringLiteral("identifier"), identifier}}};
    data->setData(QString::fromLatin1(SidebarDropRules::kTaskMimeType),
                  tasks.toCborValue().toCbor());
    return data;
}

QPushButton *buttonTitled(QMessageBox *box, const QString &title)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == title)
            return qobject_cast<QPushButton *>(button);
    }
    return nullptr;
}

// Counts the posts of one named notification and keeps the last user info.
class PostLog
{
public:
    explicit PostLog(QLatin1StringView name)
    {
        m_id = NotificationCenter::defaultCenter().addObserver(QString(name), nullptr,
                                                               [this](const Notification &n) {
                                                                   ++count;
                                                                   userInfo = n.userInfo;
                                                               });
    }
    ~PostLog() { NotificationCenter::defaultCenter().removeObserver(m_id); }
    int count = 0;
    QVariantMap userInfo;

private:
    NotificationCenter::ObserverId m_id = 0;
};

} // namespace

// The lists sidebar and the search panel on a copied vdir, offscreen.
class TestSidebarWidget : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetProcessState(); }
    void cleanup() { resetProcessState(); }

    // The sidebar shows the store's lists in their order, the reminder lists among them.
    void showsTheStoresLists()
    {
        SidebarSession session;
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        window.resize(260, 600);
        window.show();
        QCOMPARE(sidebar->model()->lists(), JVDB::shared().listsArray());
        QVERIFY(rowOfReminderList(*sidebar, QStringLiteral("Inbox")) >= 0);
        QVERIFY(rowOfReminderList(*sidebar, QStringLiteral("Work")) >= 0);
    }

    // A list name too long for its row ends with an ellipsis and shows whole, as plain text, in
    // the row's tooltip; the list's count stays whole at the right of the name.
    void aLongListNameElidesBesideItsWholeCount_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrowest sidebar") << 150;
        QTest::newRow("first width") << 220;
        QTest::newRow("widest sidebar") << 400;
    }
    void aLongListNameElidesBesideItsWholeCount()
    {
        QFETCH(int, width);
        const QString name = QStringLiteral(
            "Errands <b>and</b> paperwork for the tax office, the bank and the school");
        SidebarSession session([&name](FixtureCopy &vdir) {
            QVERIFY(vdir.write(QStringLiteral("home/work/displayname"), name.toUtf8()));
        });
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        window.resize(width, 600);
        sidebar->resize(width, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(rowOfReminderList(*sidebar, name) >= 0);
        QAbstractItemView *view = sidebar->view();
        const QModelIndex index = view->model()->index(rowOfReminderList(*sidebar, name), 0);
        view->scrollTo(index);
        const QRect rect = view->visualRect(index);
        QVERIFY(!rect.isEmpty());

        const SidebarListDelegate::Places at = static_cast<SidebarDelegate *>(view->itemDelegate())
                                                   ->listDelegate()
                                                   .places(rect, index);
        const QFontMetrics metrics(
            static_cast<SidebarDelegate *>(view->itemDelegate())->listDelegate().font());
        QCOMPARE(at.countText, QStringLiteral("1"));
        QVERIFY2(at.count.width() >= metrics.horizontalAdvance(at.countText) &&
                     rect.contains(at.count) && at.title.right() < at.count.left(),
                 qPrintable(QStringLiteral("name %1, count %2 in row %3")
                                .arg(at.title.right())
                                .arg(at.count.left())
                                .arg(rect.right())));
        QVERIFY2(at.shownTitle.endsWith(QChar(0x2026)), qPrintable(at.shownTitle));
        QVERIFY(metrics.horizontalAdvance(at.shownTitle) <= at.title.width());

        const QPoint point = rect.center();
        QHelpEvent help(QEvent::ToolTip, point, view->viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(view->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), name);
        QToolTip::hideText();
    }

    // A saved row and view are restored at start and the record is removed.
    void restoresTheSavedRowAndView()
    {
        SidebarSession session;
        Defaults::standard().setValue(
            QString::fromLatin1(SidebarRestoration::kKey),
            QVariantMap{{QStringLiteral("mac"),
                         QVariantMap{{QStringLiteral("row"), 3}, {QStringLiteral("view"), 2}}}});
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        QCOMPARE(sidebar->selectedRow(), 3);
        QCOMPARE(JVData::shared().currentView(), ViewKind::Week);
        QCOMPARE(JVData::shared().currentList()->identifier,
                 sidebar->model()->lists().at(3).identifier);
        QVERIFY(!Defaults::standard()
                     .objectForKey(QString::fromLatin1(SidebarRestoration::kKey))
                     .isValid());

        sidebar->saveRestorationState();
        const auto restore = SidebarRestoration::restored(
            Defaults::standard().objectForKey(QString::fromLatin1(SidebarRestoration::kKey)));
        QCOMPARE(restore.row, 3);
        QCOMPARE(restore.view, 2);
    }

    // A task dropped on a reminder list moves there: its file lands in that list's folder.
    void taskDroppedOnAListMovesThere()
    {
        SidebarSession session;
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        window.show();
        const int work = rowOfReminderList(*sidebar, QStringLiteral("Work"));
        const QString milk = taskIdentifier(QStringLiteral("Buy milk"));
        QVERIFY(!milk.isEmpty());
        QCOMPARE(session.folderOf("task-milk"), QStringLiteral("home/inbox"));

        std::unique_ptr<QMimeData> data(taskDrag(milk));
        const SidebarView::DropPlace onWork{work, true};
        QCOMPARE(sidebar->validateDrop(*data, onWork), SidebarDropRules::Operation::Generic);
        QCOMPARE(sidebar->validateDrop(*data, {work, false}), SidebarDropRules::Operation::None);
        QVERIFY(sidebar->acceptDrop(*data, onWork));
        session.session().advance(0); // a move is saved at once
        session.session().refresh();
        QCOMPARE(session.folderOf("task-milk"), QStringLiteral("home/work"));
        QVERIFY(session.files()
                    .value(QStringLiteral("/home/work/milk.ics"))
                    .contains("X-FIXTURE-NOTE:kept as it is"));
    }

    // A drag from another program names no task of ours: the view's own drag events refuse it
    // as it enters, moves over a list and drops, although the same task dragged in this
    // program could be dropped there; the task stays where it is.
    void aForeignTaskDragIsIgnored()
    {
        SidebarSession session;
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        window.resize(260, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int work = rowOfReminderList(*sidebar, QStringLiteral("Work"));
        std::unique_ptr<QMimeData> data(taskDrag(taskIdentifier(QStringLiteral("Buy milk"))));
        QCOMPARE(sidebar->validateDrop(*data, {work, true}), SidebarDropRules::Operation::Generic);
        QWidget *viewport = sidebar->view()->viewport();
        const QPoint center = sidebar->view()->visualRect(sidebar->model()->index(work)).center();
        QDragEnterEvent enter(center, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QVERIFY(!enter.isAccepted());
        QDragMoveEvent move(center, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QVERIFY(!move.isAccepted());
        QDropEvent drop(center, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        QVERIFY(!drop.isAccepted());
        session.session().advance(5);
        session.session().refresh();
        QCOMPARE(session.folderOf("task-milk"), QStringLiteral("home/inbox"));
    }

    // The only reminder list cannot be deleted, and nothing on disk changes.
    // A task passes its due time while the program runs, with no file changed: the sidebar's
    // Overdue row counts it, as the Overdue list shows it.
    void theOverdueCountFollowsTheClock()
    {
        SidebarSession session([](FixtureCopy &vdir) {
            QVERIFY(vdir.write(QStringLiteral("home/inbox/stamps.ics"),
                               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                               "BEGIN:VTODO\r\nUID:task-stamps\r\nSUMMARY:Buy stamps\r\n"
                               "DTSTAMP:20260301T080000Z\r\n"
                               "DUE;TZID=Europe/Berlin:20260315T110000\r\n"
                               "END:VTODO\r\nEND:VCALENDAR\r\n"));
        });
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        window.resize(260, 600);
        window.show();
        int row = -1;
        for (int i = 0; i < sidebar->model()->lists().size(); ++i) {
            if (sidebar->model()->lists().at(i).title == QStringLiteral("Overdue"))
                row = i;
        }
        QVERIFY(row >= 0);
        const auto shownCount = [sidebar, row] {
            return sidebar->model()
                ->data(sidebar->model()->index(row, 0), SidebarListDelegate::CountRole)
                .toInt();
        };
        // What the Overdue list shows at the time.
        const auto listed = [sidebar, row] {
            const List overdue = sidebar->model()->lists().at(row);
            return int(ListFilter::tasksForList(overdue, JVDB::shared().tasksArray()).size());
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownCount(), listed(), 60000);
        const int before = shownCount();

        // 10:30 to 11:01: the task fell due at 11:00.
        session.session().advance(31 * 60);
        QCOMPARE(listed(), before + 1);
        QTRY_COMPARE_WITH_TIMEOUT(shownCount(), before + 1, 60000);
    }

    void theOnlyReminderListIsNotDeleted()
    {
        SidebarSession session([](FixtureCopy &vdir) { vdir.remove(QStringLiteral("home/work")); });
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        window.show();
        const QMap<QString, QByteArray> before = session.files();
        const int inbox = rowOfReminderList(*sidebar, QStringLiteral("Inbox"));
        QVERIFY(inbox >= 0);
        sidebar->deleteRow(inbox);
        QMessageBox *refusal = sidebar->openAlert();
        QVERIFY(refusal);
        QCOMPARE(refusal->objectName(), QStringLiteral("deleteListRefusal"));
        QCOMPARE(refusal->text(), QStringLiteral("Delete List"));
        QCOMPARE(refusal->informativeText(), QStringLiteral("Need at least 1 list"));
        refusal->button(QMessageBox::Ok)->click();
        session.session().refresh();
        QCOMPARE(session.files(), before);
        QCOMPARE(rowOfReminderList(*sidebar, QStringLiteral("Inbox")), inbox);
    }

    // Deleting a reminder list: the store refusing leaves the list and its favourite; the
    // store deleting it takes the folder, the list and the favourite.
    void deletingAReminderList_data()
    {
        QTest::addColumn<bool>("storeRefuses");
        QTest::newRow("the store refuses") << true;
        QTest::newRow("the store deletes") << false;
    }
    void deletingAReminderList()
    {
        QFETCH(bool, storeRefuses);
        SidebarSession session([storeRefuses](FixtureCopy &vdir) {
            if (storeRefuses)
                vdir.write(QStringLiteral("home/work/.jorvane-collection"),
                           "kind=reminder\nread-only=true\n");
        });
        int alerts = 0;
        StoreFailureAlert::setPresenter([&alerts](const StoreFailureAlertContent &) { ++alerts; });
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        window.show();
        const int work = rowOfReminderList(*sidebar, QStringLiteral("Work"));
        const QString workIdentifier = *sidebar->model()->lists().at(work).identifier;
        const QVariantList favourites{
            QVariantMap{{QStringLiteral("favID"), QStringLiteral("fav-work")},
                        {QStringLiteral("identifier"), workIdentifier},
                        {QStringLiteral("icon"), 1},
                        {QStringLiteral("title"), QStringLiteral("Work - List")},
                        {QStringLiteral("view"), 0}}};
        JVUser::shared().setValue(SettingsKey::jvFavs, favourites);

        sidebar->deleteRow(work);
        QMessageBox *confirmation = sidebar->openAlert();
        QVERIFY(confirmation);
        QCOMPARE(confirmation->text(), QStringLiteral("Delete List - Work"));
        // The folder goes to the trash, and the question says so.
        QVERIFY(confirmation->informativeText().contains(QStringLiteral("to the trash")));
        QVERIFY(!confirmation->informativeText().contains(QStringLiteral("permanently")));
        buttonTitled(confirmation, QStringLiteral("Delete"))->click();
        settle();
        session.session().advance(0.5);
        session.session().refresh();

        QCOMPARE(QFileInfo::exists(session.vdir().path(QStringLiteral("home/work/report.ics"))),
                 storeRefuses);
        QCOMPARE(rowOfReminderList(*sidebar, QStringLiteral("Work")) >= 0, storeRefuses);
        QCOMPARE(JVUser::shared().array(SettingsKey::jvFavs).size(), storeRefuses ? 1 : 0);
        QCOMPARE(alerts, storeRefuses ? 1 : 0);
        StoreFailureAlert::setPresenter({});
    }

    // Moved subtasks leave the task the drag names, and only that task; each becomes a task of
    // the list it was dropped on.
    void movedSubtasks_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("the named task loses them")
            << "Plan the party" << QStringList{"Cake", "Music"};
        QTest::newRow("an unknown task loses nothing")
            << "" << QStringList{"Balloons", "Cake", "Balloons", "Music"};
    }
    void movedSubtasks()
    {
        QFETCH(QString, parent);
        QFETCH(QStringList, left);
        SidebarSession session;
        Defaults::standard().setInteger(QStringLiteral("dndSubtaskToTasksListOption"), 2);
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        const int work = rowOfReminderList(*sidebar, QStringLiteral("Work"));
        const QString parentIdentifier =
            parent.isEmpty() ? QStringLiteral("no-such-task") : taskIdentifier(parent);
        QCborArray subtasks;
        for (const char *title : {"Balloons", "Balloons"})
            subtasks.append(QCborMap{{QStringLiteral("title"), QString::fromLatin1(title)},
                                     {QStringLiteral("identifier"), parentIdentifier}});
        QMimeData data;
        data.setData(QString::fromLatin1(SidebarDropRules::kSubtaskMimeType),
                     subtasks.toCborValue().toCbor());
        QCOMPARE(sidebar->validateDrop(data, {work, true}), SidebarDropRules::Operation::Link);
        QVERIFY(sidebar->acceptDrop(data, {work, true}));
        session.session().advance(0.6);
        JVAction::shared().runActionForce(true);
        session.session().advance(5);
        session.session().refresh();

        QStringList titles;
        for (const JVItem &item : JVDB::shared().tasksArray()) {
            if (item.title == QStringLiteral("Plan the party")) {
                for (const Subtask &subtask : item.subtasks)
                    titles << subtask.title;
            }
        }
        QCOMPARE(titles, left);
        int created = 0;
        for (const JVItem &item : JVDB::shared().tasksArray())
            created += item.title == QStringLiteral("Balloons") &&
                       item.calendarTitle == QStringLiteral("Work");
        QCOMPARE(created, 2);
    }

    // Collapsing the group of the selected list clears the selection; expanding selects it again.
    void collapsingAGroup()
    {
        SidebarSession session;
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        window.show();
        // The group of the reminder lists.
        const int group = *SidebarRows::enclosingGroup(
            sidebar->model()->lists(), rowOfReminderList(*sidebar, QStringLiteral("Inbox")));
        const QList<int> members = SidebarRows::groupMembers(sidebar->model()->lists(), group);
        QVERIFY(members.size() >= 2);
        sidebar->restoreToTarget(members.first(), -1);
        QCOMPARE(sidebar->selectedRow(), members.first());

        sidebar->toggleGroup(group);
        for (int member : members)
            QVERIFY(sidebar->view()->isRowHidden(member));
        QCOMPARE(sidebar->selectedRow(), -1);
        QCOMPARE(Defaults::standard().arrayForKey(QStringLiteral("groupHiddenStatus")),
                 QVariantList{qlonglong(group)});

        // A restore into the collapsed group expands it.
        sidebar->restoreToTarget(members.last(), 2);
        QVERIFY(!sidebar->view()->isRowHidden(members.first()));
        QCOMPARE(sidebar->selectedRow(), members.last());
        QCOMPARE(JVData::shared().currentView(), ViewKind::Week);
        QVERIFY(Defaults::standard().arrayForKey(QStringLiteral("groupHiddenStatus")).isEmpty());
    }

    // The lists change above the list shown (another program removed one, a list was added):
    // the highlight stays on the list shown, so a click on the row that now holds another list
    // shows that list.
    void theShownListKeepsTheSelectionWhenListsAboveChange()
    {
        SidebarSession session;
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        window.resize(260, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<int> selectable;
        const QList<List> lists = sidebar->model()->lists();
        for (int row = 0; row < lists.size(); ++row) {
            if (SidebarRows::isSelectable(lists.at(row)))
                selectable << row;
        }
        QVERIFY(selectable.size() >= 3);
        const auto click = [sidebar](int row) {
            const QModelIndex at = sidebar->model()->index(row);
            sidebar->view()->scrollTo(at);
            QTest::mouseClick(sidebar->view()->viewport(), Qt::LeftButton, {},
                              sidebar->view()->visualRect(at).center());
        };
        const List shown = lists.at(selectable.at(1));
        click(selectable.at(1));
        QTRY_VERIFY(JVData::shared().currentList() &&
                    JVData::shared().currentList()->identifier == shown.identifier);

        // The first selectable list goes; the store announces the new lists.
        QList<List> fewer = JVDB::shared().listsArray();
        fewer.removeAt(selectable.at(0));
        JVDB::shared().setListsArray(fewer);
        JVDB::shared().postListsRefreshed();
        const List *selected = sidebar->model()->list(sidebar->selectedRow());
        QVERIFY(selected);
        QCOMPARE(selected->identifier, shown.identifier);
        QCOMPARE(JVData::shared().currentList()->identifier, shown.identifier);

        // The row where the shown list was holds another list now: a click shows it.
        const List *moved = sidebar->model()->list(selectable.at(1));
        QVERIFY(moved && SidebarRows::isSelectable(*moved));
        QVERIFY(moved->identifier != shown.identifier);
        click(selectable.at(1));
        QTRY_VERIFY(JVData::shared().currentList() &&
                    JVData::shared().currentList()->identifier == moved->identifier);
    }

    void bottomBar_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<bool>("pagesOffered");
        QTest::newRow("missing: all six") << QVariant() << QList<int>{0, 1, 2, 3, 4, 5} << true;
        QTest::newRow("none") << QVariant(QVariantList{}) << QList<int>{} << true;
        QTest::newRow("add and settings")
            << QVariant(QVariantList{4, 5}) << QList<int>{4, 5} << true;
        QTest::newRow("pages not offered") << QVariant() << QList<int>{4, 5} << false;
    }
    void bottomBar()
    {
        QFETCH(QVariant, stored);
        QFETCH(QList<int>, shown);
        QFETCH(bool, pagesOffered);
        SidebarSession session;
        JVUser::shared().setValue(SettingsKey::bottomBarLists, stored);
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        for (const auto page : {SidebarWidget::Offer::Goals, SidebarWidget::Offer::Reports,
                                SidebarWidget::Offer::TodayPage, SidebarWidget::Offer::NextPage})
            sidebar->setOffered(page, pagesOffered);
        window.show();
        for (int i = 0; i < 6; ++i)
            QCOMPARE(sidebar->bottomButton(i)->isVisible(), shown.contains(i));
        QCOMPARE(sidebar->todayPageDay(), QStringLiteral("15"));
        QVERIFY(!sidebar->todayPageMark()->isVisible());
    }

    // The row menu offers what the row's kind allows; the counts only when both are known.
    void rowMenus()
    {
        SidebarSession session;
        QList<List> lists = JVDB::shared().listsArray();
        lists << List::blank();
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        int smart = -1;
        int group = -1;
        for (int row = 0; row < lists.size(); ++row) {
            if (smart < 0 && lists.at(row).type == ListType::NewFilter)
                smart = row;
            if (group < 0 && lists.at(row).type == ListType::Folder)
                group = row;
        }
        const int work = rowOfReminderList(*sidebar, QStringLiteral("Work"));
        QVERIFY(smart >= 0 && group >= 0 && work >= 0);
        lists[work].count = 12;
        lists[work].completedCount = 30;
        lists[smart].count = 4;
        lists[smart].completedCount.reset();
        JVDB::shared().setListsArray(lists);
        sidebar->refreshList();

        const auto titles = [sidebar](int row) {
            QStringList result;
            QMenu *menu = sidebar->contextMenuForRow(row);
            for (QAction *action : menu->actions())
                result << (action->isSeparator() ? QStringLiteral("-") : action->text());
            delete menu;
            return result;
        };
        QCOMPARE(titles(group), (QStringList{"Edit Title", "Delete"}));
        QCOMPARE(titles(int(lists.size()) - 1), QStringList{"Delete"});
        QCOMPARE(titles(int(lists.size())), QStringList{});
        QCOMPARE(titles(work), (QStringList{"Edit", "Share List", "List Memo", "-", "Delete", "-",
                                            "Tasks: 12", "Completed: 30"}));
        QCOMPARE(titles(smart),
                 (QStringList{"Edit", "Share List", "Duplicate", "List Memo", "-", "Delete"}));
    }

    // A duplicate of a smart list goes right below it, with a new identifier and " 2".
    void duplicatingASmartList()
    {
        SidebarSession session;
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        const QList<List> before = sidebar->model()->lists();
        int smart = -1;
        for (int row = 0; row < before.size() && smart < 0; ++row) {
            if (before.at(row).type == ListType::NewFilter && before.at(row).title)
                smart = row;
        }
        QVERIFY(smart >= 0);
        sidebar->duplicateRow(smart);
        const QList<List> &after = sidebar->model()->lists();
        QCOMPARE(after.size(), before.size() + 1);
        const List &copy = after.at(smart + 1);
        QCOMPARE(copy.title,
                 std::optional<QString>(*before.at(smart).title + QStringLiteral(" 2")));
        QVERIFY(copy.identifier != before.at(smart).identifier);
        QCOMPARE(copy.filters, before.at(smart).filters);
        QCOMPARE(copy.defaultView, before.at(smart).defaultView);
        QCOMPARE(after.at(smart + 2), before.at(smart + 1));

        // A reminder list is never duplicated.
        sidebar->duplicateRow(rowOfReminderList(*sidebar, QStringLiteral("Work")));
        QCOMPARE(sidebar->model()->lists().size(), before.size() + 1);
    }

    // An event named by identifier that the current list shows is selected in place.
    void openingAnEventOfTheCurrentList()
    {
        SidebarSession session;
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        JVItem dentist;
        for (const JVItem &item : JVDB::shared().eventsArray()) {
            if (item.title == QStringLiteral("Dentist"))
                dentist = item;
        }
        QVERIFY(!dentist.identifier.isEmpty());
        PostLog selected(SidebarNotifications::RemindersSelected);
        PostLog fromSearch(SidebarNotifications::RemindersSelectedFromSearch);
        JVData::shared().viewState().setCurrentListAllItems({dentist});
        sidebar->openTask(dentist.identifier);
        QCOMPARE(selected.count, 1);
        JVData::shared().viewState().setCurrentListAllItems({});
        sidebar->openTask(dentist.identifier);
        QCOMPARE(fromSearch.count, 1);
        sidebar->openTask(QStringLiteral("no-such-item"));
        QCOMPARE(selected.count + fromSearch.count, 2);
    }

    void tabAndRightGoToTheMiddlePane()
    {
        SidebarSession session;
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        window.show();
        QSignalSpy spy(sidebar, &SidebarWidget::focusMidPaneRequested);
        QTest::keyClick(sidebar->view(), Qt::Key_Tab);
        QTest::keyClick(sidebar->view(), Qt::Key_Right);
        QCOMPARE(spy.count(), 2);
    }

    // A search finds a task by a word of its notes; opening it selects it in its list.
    void searchFindsByNotesAndOpensTheTask()
    {
        SidebarSession session;
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), jv::test::engineEdits(), &window);
        window.show();
        const int work = rowOfReminderList(*sidebar, QStringLiteral("Work"));
        const int inbox = rowOfReminderList(*sidebar, QStringLiteral("Inbox"));
        sidebar->restoreToTarget(work, 0);
        QCOMPARE(JVData::shared().currentList()->title, QStringLiteral("Work"));
        PostLog selected(SidebarNotifications::RemindersSelected);
        PostLog fromSearch(SidebarNotifications::RemindersSelectedFromSearch);

        SearchPanel panel(JVData::shared(), &window);
        panel.setRangeGlobal(true);
        panel.show();
        QTest::keyClicks(panel.searchField(), QStringLiteral("LANDLORD"));
        QTRY_COMPARE(panel.resultsModel()->rowCount(), 1);
        QCOMPARE(panel.resultsModel()->itemAt(0)->title, QStringLiteral("Pay the rent"));
        QVERIFY(!panel.placeholder()->isVisible());

        // Return without a selected row opens nothing; Down selects the first row.
        QTest::keyClick(panel.searchField(), Qt::Key_Return);
        QCOMPARE(fromSearch.count, 0);
        QTest::keyClick(panel.searchField(), Qt::Key_Down);
        QTest::keyClick(panel.resultsView(), Qt::Key_Return);
        QCOMPARE(fromSearch.count, 1);
        QVERIFY(!panel.isVisible());

        QCOMPARE(sidebar->selectedRow(), inbox);
        QCOMPARE(JVData::shared().currentList()->title, QStringLiteral("Inbox"));
        QCOMPARE(selected.count, 1);
        QCOMPARE(selected.userInfo.value(QStringLiteral("item")).value<JVItem>().title,
                 QStringLiteral("Pay the rent"));
    }

    // The results of an older search never replace those of a newer one.
    void onlyTheNewestSearchIsShown()
    {
        SidebarSession session;
        QWidget window;
        SearchPanel panel(JVData::shared(), &window);
        // What the results list showed each time it was filled.
        QList<QStringList> shown;
        SearchResultsModel *results = panel.resultsModel();
        connect(results, &QAbstractItemModel::modelReset, this, [&shown, results] {
            QStringList titles;
            for (int row = 0; row < results->rowCount(); ++row) {
                if (const JVItem *item = results->itemAt(row))
                    titles << item->title;
                else if (const List *list = results->listAt(row))
                    titles << list->title.value_or(QString());
            }
            shown << titles;
        });
        // Three searches start before any can finish: the range's, "invoice", then "milk".
        panel.setRangeGlobal(true);
        panel.searchField()->setText(QStringLiteral("invoice"));
        panel.searchField()->setText(QStringLiteral("milk"));
        QTRY_COMPARE(panel.resultsModel()->rowCount(), 1);
        QTest::qWait(100);
        QCOMPARE(panel.resultsModel()->rowCount(), 1);
        QCOMPARE(panel.resultsModel()->itemAt(0)->title, QStringLiteral("Buy milk"));
        QCOMPARE(panel.generation(), quint64(3));
        // The older searches finished too, but the list never showed their results.
        QCOMPARE(shown, QList<QStringList>{QStringList{QStringLiteral("Buy milk")}});
        disconnect(results, nullptr, this, nullptr);
    }
};

JV_TEST_MAIN(TestSidebarWidget)
#include "tst_sidebarwidget.moc"
