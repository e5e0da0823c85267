// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "support/RecordingTaskEdits.h"
#include "window/WiredSession.h"

#include "actions/EngineTaskEdits.h"
#include "actions/JVAction.h"
#include "editors/AttachmentFolders.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "pages/PageWindow.h"
#include "pages/TodayDayData.h"
#include "pages/TodayPage.h"
#include "pages/TodaySettingsSheet.h"
#include "pages/TodayStages.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "window/PaneState.h"

#include <QComboBox>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace jv;
using namespace jv::test;

namespace {

// Thursday 17 December 2026, 15:00.
const QDateTime kNow(QDate(2026, 12, 17), QTime(15, 0));

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList icsFiles(const QString &root)
{
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

TodayDayData day()
{
    return TodayDayData(JVData::shared());
}

void setShared(SettingsKey key, const QVariant &value)
{
    JVUser::shared().setValue(key, value);
}

} // namespace

// The Today page on a copied vdir: the walk through the set-up writes the day file and moves the
// chosen overdue task in its .ics, template tasks are created one by one into the plan, the
// day's cards reorder by drag and drop, and ticking a card's subtasks completes the task.
class TestTodayPage : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;
    std::unique_ptr<TodayPage> m_page;
    EngineTaskEdits m_edits;

    // The page over `edits` (none: the edit engine's, which writes the files).
    TodayPage &openPage(TaskEdits *edits = nullptr)
    {
        m_page = std::make_unique<TodayPage>(JVData::shared(), edits ? *edits : m_edits);
        m_page->setFadeMilliseconds(0);
        m_page->resize(400, 760);
        m_page->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(m_page.get());
        return *m_page;
    }

    void advance(double seconds)
    {
        settle();
        m_session->advance(seconds);
        settle();
    }

    // Lets the virtual time and the real worker run until the page reaches `stage`.
    bool waitForStage(int stage, int milliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        while (m_page->currentViewState() != stage && timer.elapsed() < milliseconds) {
            m_session->advance(0.2);
            QTest::qWait(50);
        }
        return m_page->currentViewState() == stage;
    }

    void commitEdits()
    {
        settle();
        JVAction::shared().runActionForce(true);
        advance(4.0);
        m_session->refresh();
    }

    QString file(const char *relative) const
    {
        return m_fixture->path(QStringLiteral("personal/") + QLatin1String(relative));
    }

    QStringList planTitles() const
    {
        QStringList titles;
        for (const QString &id : day().tasksArray()) {
            for (const JVItem &task : JVDB::shared().tasksArray()) {
                if (task.externalIdentifier == id)
                    titles << task.title;
            }
        }
        return titles;
    }

private slots:
    void init()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("pages/today"));
        launchWiredSession(m_session, m_fixture->root(), kNow);
        JVData::shared().loadTodayData();
    }

    void cleanup()
    {
        m_page.reset();
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    // Opened before the store's first fetch is published (at launch, from a link or a notice):
    // the page shows its loading state, then starts from the store's tasks when the fetch is in,
    // with the overdue, today and suggestion stages.
    void openedBeforeTheFirstFetch()
    {
        m_session.reset();
        resetProcessState();
        m_session.emplace(m_fixture->root(), kNow, Wiring::All);
        clearStoredSettings();
        JVUser::shared().registerDefaults();
        JVAction::reset();
        PaneState::shared().reset();
        JVData::shared().loadTodayData();
        setShared(SettingsKey::templates, QVariantList());
        QVERIFY(!JVDB::shared().hasPublishedTasks());
        TodayPage &page = openPage();
        QVERIFY(page.loadingView()->isVisible());
        QVERIFY(!page.mainButton()->isVisible());

        m_session->launch();
        m_session->refresh();
        QTRY_VERIFY(JVDB::shared().hasPublishedTasks());
        settle();
        QVERIFY(!page.loadingView()->isVisible());
        QCOMPARE(page.currentViewState(), TodayStage::Start);
        QCOMPARE(page.availableStates(), QList<int>({0, 1, 2, 3, 90, 100, 120, 200}));
        page.mainButton()->click();
        QCOMPARE(page.currentViewState(), TodayStage::Overdue);
        QCOMPARE(page.model()->rowCount(), 1);
    }

    // Start, Move to Today, Add, Next with the start notes off: the day is planned, its file
    // says so, and the overdue task is due today at its old time in its own file.
    void walkThroughTheSetUp()
    {
        setShared(SettingsKey::todayStartNotes, qlonglong(1));
        setShared(SettingsKey::templates, QVariantList());
        TodayPage &page = openPage();
        QCOMPARE(page.currentViewState(), TodayStage::Start);
        QCOMPARE(page.availableStates(), QList<int>({0, 1, 2, 3, 90, 100, 120, 200}));
        QCOMPARE(page.nameLabel()->text(), QStringLiteral("My Friend"));
        QCOMPARE(page.mainButton()->text(), QStringLiteral("Start"));

        page.mainButton()->click();
        QCOMPARE(page.currentViewState(), TodayStage::Overdue);
        QCOMPARE(page.model()->rowCount(), 1);
        QCOMPARE(page.rightButton()->text(), QStringLiteral("Move to Today"));
        page.rightButton()->click();
        QCOMPARE(day().pendingActions().value(QStringLiteral("overdue")),
                 QStringList{QStringLiteral("plumber")});

        // Today's own tasks and the moved one, which shows dated today and chosen.
        QCOMPARE(page.currentViewState(), TodayStage::Today);
        QCOMPARE(page.model()->rowCount(), 3);
        QCOMPARE(page.todaySelectedItems().size(), 3);
        QCOMPARE(page.rightButton()->text(), QStringLiteral("Add"));
        page.rightButton()->click();
        QCOMPARE(day().tasksArray(), QStringList({QStringLiteral("plants"), QStringLiteral("rent"),
                                                  QStringLiteral("plumber")}));

        // The undated tasks are suggested (fewer than eight: all of them); none is taken.
        QCOMPARE(page.currentViewState(), TodayStage::Suggestions);
        QCOMPARE(page.model()->rowCount(), 3);
        QCOMPARE(page.rightButton()->text(), QStringLiteral("Next"));
        page.rightButton()->click();
        QCOMPARE(page.currentViewState(), TodayStage::Preparing);
        QVERIFY(page.loadingView()->isVisible());

        advance(1.1);
        QCOMPARE(page.currentViewState(), TodayStage::Day);
        QVERIFY(!day().pendingActions().contains(QStringLiteral("overdue")));
        QCOMPARE(page.model()->rowCount(), 4); // the notes row and three cards

        JVData::shared().saveTodayData();
        const QJsonObject saved =
            QJsonDocument::fromJson(
                readFile(Paths::localDocumentsFolder() + QStringLiteral("/Today/20261217.json")))
                .object();
        QCOMPARE(saved.value(QStringLiteral("currentViewState")).toInt(), 100);
        QCOMPARE(saved.value(QStringLiteral("tasksArray")).toArray(),
                 QJsonArray({QStringLiteral("plants"), QStringLiteral("rent"),
                             QStringLiteral("plumber")}));

        commitEdits();
        const QDateTime expected(QDate(2026, 12, 17), QTime(9, 30));
        bool found = false;
        for (const JVItem &task : JVDB::shared().tasksArray()) {
            if (task.externalIdentifier == QLatin1String("plumber")) {
                QCOMPARE(fromReferenceSeconds(task.dueDateInt), expected);
                found = true;
            }
        }
        QVERIFY(found);
        QVERIFY(readFile(file("home/plumber.ics")).contains("20261217"));

        // todoman reads the same due date from the file.
        if (QStandardPaths::findExecutable(QStringLiteral("todoman")).isEmpty())
            QSKIP("todoman is not installed");
        const QString config = m_fixture->path(QStringLiteral(".todoman.py"));
        QVERIFY(
            m_fixture->write(QStringLiteral(".todoman.py"),
                             QStringLiteral("path = \"%1/personal/*\"\ndate_format = \"%Y-%m-%d\"\n"
                                            "time_format = \"%H:%M\"\ndefault_due = 0\n"
                                            "cache_path = \"%1/.todoman.sqlite3\"\n")
                                 .arg(m_fixture->root())
                                 .toUtf8()));
        QProcess todoman;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        todoman.setProcessEnvironment(environment);
        todoman.start(QStringLiteral("todoman"),
                      {QStringLiteral("--config"), config, QStringLiteral("--porcelain"),
                       QStringLiteral("list")});
        QVERIFY(todoman.waitForFinished(60000));
        QVERIFY2(todoman.exitCode() == 0, todoman.readAllStandardError().right(600).constData());
        bool listed = false;
        for (const QJsonValue &entry :
             QJsonDocument::fromJson(todoman.readAllStandardOutput()).array()) {
            const QJsonObject task = entry.toObject();
            if (task.value(QStringLiteral("summary")).toString() ==
                QLatin1String("Call the plumber")) {
                QCOMPARE(qint64(task.value(QStringLiteral("due")).toDouble()),
                         expected.toSecsSinceEpoch());
                listed = true;
            }
        }
        QVERIFY(listed);
    }

    // Three template tasks: three files about a second apart, their identifiers in the plan in
    // template order, each committed on its own.
    void templateTasksJoinThePlan()
    {
        setShared(SettingsKey::todayStartNotes, qlonglong(1));
        setShared(SettingsKey::todayProcessOverdue, qlonglong(1));
        setShared(SettingsKey::todayProcessRandom, qlonglong(1));
        setShared(SettingsKey::templates,
                  QVariantList{QVariantMap{
                      {QStringLiteral("title"), QStringLiteral("Morning")},
                      {QStringLiteral("tasks"),
                       QVariantList{
                           QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("First")}},
                           QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Second")}},
                           QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Third")}}}}}});
        const QStringList before = icsFiles(m_fixture->root());
        TodayPage &page = openPage();
        QCOMPARE(page.availableStates(), QList<int>({0, 2, 4, 90, 100, 120, 200}));
        page.mainButton()->click();
        QCOMPARE(page.currentViewState(), TodayStage::Today);
        page.rightButton()->click();
        QCOMPARE(page.currentViewState(), TodayStage::Templates);
        QCOMPARE(page.model()->rowCount(), 1);
        QCOMPARE(page.model()->row(0)->line.left(7), QStringLiteral("3 Tasks"));
        page.clickRow(0);
        QCOMPARE(page.mainButton()->text(), QStringLiteral("Add"));
        page.mainButton()->click();
        QCOMPARE(page.currentViewState(), TodayStage::Preparing);
        QVERIFY(waitForStage(TodayStage::Day, 30000));

        QStringList added = icsFiles(m_fixture->root());
        for (const QString &path : before)
            added.removeOne(path);
        QCOMPARE(added.size(), 3);
        QList<QDateTime> written;
        for (const QString &path : std::as_const(added))
            written << QFileInfo(path).lastModified();
        std::sort(written.begin(), written.end());
        QVERIFY(written.at(0).msecsTo(written.at(1)) >= 800);
        QVERIFY(written.at(1).msecsTo(written.at(2)) >= 800);

        m_session->refresh();
        QCOMPARE(planTitles(), QStringList({QStringLiteral("Water the plants"),
                                            QStringLiteral("Pay the rent"), QStringLiteral("First"),
                                            QStringLiteral("Second"), QStringLiteral("Third")}));
    }

    // Dragging the cards at rows 2 and 5 above row 1 gives B, E, A, C, D; nothing lands above
    // the notes row, and a drop that did not start in this list is refused.
    void dragReordersTheDay()
    {
        setShared(SettingsKey::todayAutoAdd, qlonglong(1));
        const QStringList plan = {QStringLiteral("plumber"), QStringLiteral("plants"),
                                  QStringLiteral("rent"), QStringLiteral("trip"),
                                  QStringLiteral("shelf")};
        day().setTasksArray(plan);
        day().setCurrentViewState(TodayStage::Day);
        TodayPage &page = openPage();
        QCOMPARE(page.itemsArray().size(), 5);
        QVERIFY(!page.canDragRow(0));
        QVERIFY(page.canDragRow(5));
        QVERIFY(!page.acceptDrop({1}, 0));
        QCOMPARE(day().tasksArray(), plan);

        // A drop from outside (another window or program) is refused; one from the list
        // itself is taken, but never above the notes row.
        QMimeData mime;
        mime.setData(TodayPageModel::kDragType, "1");
        const QRect second = page.listView()->visualRect(page.model()->index(1));
        const QPoint above(second.center().x(), second.top() + 2);
        QVERIFY(!page.listView()->acceptsDrop(nullptr, &mime, above));
        QVERIFY(!page.listView()->acceptsDrop(&page, &mime, above));
        QVERIFY(page.listView()->acceptsDrop(page.listView(), &mime, above));
        const QRect notes = page.listView()->visualRect(page.model()->index(0));
        QVERIFY(!page.listView()->acceptsDrop(page.listView(), &mime,
                                              QPoint(notes.center().x(), notes.top() + 2)));

        QVERIFY(page.acceptDrop({1, 4}, 1));
        QCOMPARE(day().tasksArray(), QStringList({QStringLiteral("plants"), QStringLiteral("shelf"),
                                                  QStringLiteral("plumber"), QStringLiteral("rent"),
                                                  QStringLiteral("trip")}));
        QCOMPARE(page.model()->row(1)->identifier, QStringLiteral("plants"));
        QCOMPARE(page.model()->row(2)->identifier, QStringLiteral("shelf"));
    }

    // Subtasks a (done), b and c: a tap ticks b and keeps the task open; ticking c, the last
    // open one, completes the task in its file ("v3SubtasksCompleteTask" on).
    void tickingTheLastSubtaskCompletesTheTask()
    {
        QVERIFY(JVUser::shared().boolValue(SettingsKey::v3SubtasksCompleteTask));
        day().setTasksArray({QStringLiteral("trip")});
        day().setCurrentViewState(TodayStage::Day);
        TodayPage &page = openPage();
        QCOMPARE(page.model()->row(1)->card.currentSubtask, QStringLiteral("b"));
        QCOMPARE(page.model()->row(1)->card.dateText, QStringLiteral(" (1/3)"));

        page.checkCard(1);
        advance(0.3);
        QVERIFY(page.model()->row(1)->card.checked); // shown ticked for a moment
        advance(0.5);
        commitEdits();
        QByteArray ics = readFile(file("home/trip.ics"));
        QVERIFY2(ics.contains("[x] b"), ics.constData());
        QVERIFY(ics.contains("STATUS:NEEDS-ACTION"));
        advance(1.1); // the refresh after the fetch
        QCOMPARE(page.model()->row(1)->card.currentSubtask, QStringLiteral("c"));

        QTRY_VERIFY_WITH_TIMEOUT(page.isCheckAnimating(QStringLiteral("trip")) == false, 10000);
        page.checkCard(1);
        advance(0.3);
        commitEdits();
        ics = readFile(file("home/trip.ics"));
        QVERIFY2(ics.contains("STATUS:COMPLETED"), ics.constData());
        QVERIFY(ics.contains("[x] c"));
    }

    // The More menu: Complete Task only with an open subtask; Move to Tomorrow keeps the time
    // and is written at once; Remove from List leaves the task alone and keeps it out of
    // auto-add; Edit opens the task by its identifier.
    void moreMenuCommands()
    {
        setShared(SettingsKey::todayAutoAdd, qlonglong(1));
        day().setTasksArray(
            {QStringLiteral("trip"), QStringLiteral("plants"), QStringLiteral("rent")});
        day().setCurrentViewState(TodayStage::Day);
        TodayPage &page = openPage();
        const auto titles = [](QMenu *menu) {
            QStringList shown;
            for (QAction *action : menu->actions())
                shown << action->text();
            delete menu;
            return shown;
        };
        QCOMPARE(titles(page.moreMenu(1)).first(), QStringLiteral("Complete Task"));
        QCOMPARE(titles(page.moreMenu(2)).first(), QStringLiteral("Move to Tomorrow"));
        QVERIFY(!page.moreMenu(0)); // the notes row

        QList<ItemLink> links;
        connect(&page, &TodayPage::openLinkRequested, this,
                [&links](const ItemLink &link) { links << link; });
        const auto trigger = [&page](int row, const QString &title) {
            QMenu *menu = page.moreMenu(row);
            for (QAction *action : menu->actions()) {
                if (action->text() == title)
                    action->trigger();
            }
            delete menu;
        };
        trigger(1, QStringLiteral("Edit"));
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().url.toString(), QStringLiteral("jorvane3://open?uuid=trip"));
        QVERIFY(!links.first().needsConfirmation);

        const QByteArray rentBefore = readFile(file("work/rent.ics"));
        trigger(3, QStringLiteral("Remove from List"));
        QCOMPARE(day().tasksArray(),
                 QStringList({QStringLiteral("trip"), QStringLiteral("plants")}));
        QVERIFY(day().ignoreTasksArray().contains(QStringLiteral("rent")));
        QCOMPARE(readFile(file("work/rent.ics")), rentBefore);

        trigger(2, QStringLiteral("Move to Tomorrow"));
        advance(1.0);
        m_session->refresh();
        for (const JVItem &task : JVDB::shared().tasksArray()) {
            if (task.externalIdentifier == QLatin1String("plants"))
                QCOMPARE(fromReferenceSeconds(task.dueDateInt),
                         QDateTime(QDate(2026, 12, 18), QTime(8, 0)));
        }
        QVERIFY(readFile(file("home/plants.ics")).contains("20261218"));
    }

    // Each card command asks the edits the page was handed, and nothing else writes: over
    // edits that write nothing, the task's file keeps every byte.
    void theCardCommandsGoThroughTheHandedEdits_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("command"); // "tick", or a menu entry's title
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("tick a subtask")
            << "trip"
            << "tick" << QStringList{"changeSubtasks trip [x] a,[x] b,[ ] c"};
        QTest::newRow("tick a task")
            << "plants"
            << "tick" << QStringList{"pendingCompleteAfterAction plants 1 0"};
        QTest::newRow("complete a task with open subtasks")
            << "trip"
            << "Complete Task" << QStringList{"pendingCompleteAfterAction trip 1 0"};
        QTest::newRow("move to tomorrow at its own time")
            << "plants"
            << "Move to Tomorrow"
            << QStringList{"changeDueDate plants 2026-12-18T08:00:00 1 1", "runActionForce 0"};
    }

    void theCardCommandsGoThroughTheHandedEdits()
    {
        QFETCH(QString, task);
        QFETCH(QString, command);
        QFETCH(QStringList, calls);
        const QString path =
            file(task == QLatin1String("trip") ? "home/trip.ics" : "home/plants.ics");
        const QByteArray before = readFile(path);
        setShared(SettingsKey::todayAutoAdd, qlonglong(1));
        day().setTasksArray({task});
        day().setCurrentViewState(TodayStage::Day);
        RecordingTaskEdits edits;
        TodayPage &page = openPage(&edits);
        if (command == QLatin1String("tick")) {
            page.checkCard(1);
        } else {
            std::unique_ptr<QMenu> menu(page.moreMenu(1));
            QVERIFY(menu);
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions())
                chosen = action->text() == command ? action : chosen;
            QVERIFY2(chosen, qPrintable(command));
            chosen->trigger();
        }
        advance(4.0);
        QCOMPARE(edits.lines(), calls);
        m_session->refresh();
        QCOMPARE(readFile(path), before);
    }

    // Finishing the set-up moves the overdue task chosen for today through the handed edits,
    // at its old time of day, and through nothing else: its file keeps every byte.
    void theSetUpMovesTheOverdueTaskThroughTheHandedEdits()
    {
        setShared(SettingsKey::todayStartNotes, qlonglong(1));
        setShared(SettingsKey::templates, QVariantList());
        const QByteArray before = readFile(file("home/plumber.ics"));
        RecordingTaskEdits edits;
        TodayPage &page = openPage(&edits);
        page.mainButton()->click();
        QCOMPARE(page.currentViewState(), TodayStage::Overdue);
        page.rightButton()->click(); // Move to Today
        QCOMPARE(page.currentViewState(), TodayStage::Today);
        page.rightButton()->click(); // Add
        QCOMPARE(page.currentViewState(), TodayStage::Suggestions);
        page.rightButton()->click(); // Next
        // Nothing is moved before the set-up is finished.
        QVERIFY(edits.calls.isEmpty());
        advance(1.1);
        QCOMPARE(page.currentViewState(), TodayStage::Day);
        QCOMPARE(edits.lines(), QStringList{"changeDueDate plumber 2026-12-17T09:30:00 1 1"});
        advance(4.0);
        m_session->refresh();
        QCOMPARE(readFile(file("home/plumber.ics")), before);
    }

    // A task added through the page's Add button joins the day's plan at the next fetch; one
    // added elsewhere does not. Either way the edits forget the added tasks. The slides have no
    // date, and the day's tasks are not added by themselves: only the Add road brings them in.
    void aTaskAddedThroughThePageJoinsThePlan_data()
    {
        QTest::addColumn<bool>("throughThePage");
        QTest::addColumn<QStringList>("plan");
        QTest::newRow("through the page") << true << QStringList{"plants", "slides"};
        QTest::newRow("elsewhere") << false << QStringList{"plants"};
    }

    void aTaskAddedThroughThePageJoinsThePlan()
    {
        QFETCH(bool, throughThePage);
        QFETCH(QStringList, plan);
        setShared(SettingsKey::todayAutoAdd, qlonglong(1));
        day().setTasksArray({QStringLiteral("plants")});
        day().setCurrentViewState(TodayStage::Day);
        RecordingTaskEdits edits;
        TodayPage &page = openPage(&edits);
        QCOMPARE(page.currentViewState(), TodayStage::Day);
        edits.added = QStringList{QStringLiteral("slides")};
        PaneState::shared().setAddedThroughTodayPage(throughThePage);
        emit JVDB::shared().tasksPublished();
        advance(1.1); // the refresh a second after the fetch
        QVERIFY(edits.added.isEmpty());
        QCOMPARE(day().tasksArray(), plan);
        QVERIFY(!PaneState::shared().addedThroughTodayPage());
        QVERIFY(edits.calls.isEmpty());
    }

    // A card's link goes to the link opener: web pages open at once, another scheme only
    // after the user saw it.
    void cardLinksGoToTheOpener()
    {
        setShared(SettingsKey::todayAutoAdd, qlonglong(1));
        day().setTasksArray({QStringLiteral("shelf"), QStringLiteral("slides")});
        day().setCurrentViewState(TodayStage::Day);
        TodayPage &page = openPage();
        QVERIFY(page.model()->row(1)->card.link);
        QList<ItemLink> links;
        connect(&page, &TodayPage::openLinkRequested, this,
                [&links](const ItemLink &link) { links << link; });
        page.openLinkOfCard(1);
        page.openLinkOfCard(2);
        page.openLinkOfCard(0); // the notes row has none
        QCOMPARE(links.size(), 2);
        QCOMPARE(links.at(0).url, QUrl(QStringLiteral("https://example.org/shelf")));
        QVERIFY(!links.at(0).needsConfirmation);
        QCOMPARE(links.at(1).url, QUrl(QStringLiteral("ftp://files.example.org/slides")));
        QVERIFY(links.at(1).needsConfirmation);
    }

    // The attachment button previews only files inside the task's attachment folder.
    void attachmentsStayInTheirFolder()
    {
        setShared(SettingsKey::todayAutoAdd, qlonglong(1));
        const QString folder = AttachmentFolders().folderFor(QStringLiteral("shelf"));
        QVERIFY(QDir().mkpath(folder));
        QFile inside(folder + QStringLiteral("/plan.txt"));
        QVERIFY(inside.open(QIODevice::WriteOnly) && inside.write("plan") == 4);
        inside.close();
        const QString outside = m_fixture->path(QStringLiteral("secret.txt"));
        QVERIFY(m_fixture->write(QStringLiteral("secret.txt"), "secret"));
        JVData::shared().setAttachments(
            QStringLiteral("shelf"),
            {outside, inside.fileName(), folder + QStringLiteral("/../x")});
        day().setTasksArray({QStringLiteral("shelf")});
        day().setCurrentViewState(TodayStage::Day);
        TodayPage &page = openPage();
        QVERIFY(page.model()->row(1)->card.attachments);
        QList<QVariantMap> requests;
        const auto id = NotificationCenter::defaultCenter().addObserver(
            QString(NotificationNames::OpenQuickLook), this,
            [&requests](const Notification &notification) { requests << notification.userInfo; });
        page.showAttachmentsOfCard(1);
        NotificationCenter::defaultCenter().removeObserver(id);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().value(QStringLiteral("paths")).toStringList(),
                 QStringList{inside.fileName()});
        QCOMPARE(requests.first().value(QStringLiteral("index")).toInt(), 0);
        JVData::shared().setAttachments(QStringLiteral("shelf"), {});
        QDir(folder).removeRecursively();
    }

    // The settings sheet writes each key as it changes and tells the page once, on Close,
    // only when a synced key or a list changed.
    void settingsSheet()
    {
        const auto stored = [](SettingsKey key) { return JVUser::shared().object(key); };
        {
            TodaySettingsSheet sheet;
            QCOMPARE(sheet.notificationsButton()->text(), QStringLiteral("Turn On"));
            setShared(SettingsKey::todayNotificationsEnd, QStringLiteral("21:15"));
            sheet.toggleNotifications();
            QCOMPARE(stored(SettingsKey::todayNotificationsStart).toString(),
                     QStringLiteral("08:00"));
            QCOMPARE(stored(SettingsKey::todayNotificationsEnd).toString(),
                     QStringLiteral("20:00"));
            QCOMPARE(sheet.notificationsButton()->text(), QStringLiteral("Turn off"));
            sheet.toggleNotifications();
            QCOMPARE(stored(SettingsKey::todayNotificationsStart).toString(), QString());
            QCOMPARE(stored(SettingsKey::todayNotificationsEnd).toString(), QString());
            QCOMPARE(sheet.startTimeField()->text(), QStringLiteral("None"));
            // The no-time choice for the start leaves the finish time.
            sheet.setNotificationTime(false, QTime(19, 45));
            sheet.setNotificationTime(true, std::nullopt);
            QCOMPARE(stored(SettingsKey::todayNotificationsEnd).toString(),
                     QStringLiteral("19:45"));
            QCOMPARE(sheet.notificationsButton()->text(), QStringLiteral("Turn On"));
            // Times are not synced: Close tells nobody.
            QSignalSpy closed(&sheet, &TodaySettingsSheet::closedWithChanges);
            sheet.closeSheet();
            QCOMPARE(closed.count(), 0);
        }
        {
            // A switch stores 0 for on and 1 for off; a stored 2 reads as on.
            setShared(SettingsKey::todayProcessRandom, qlonglong(2));
            TodaySettingsSheet sheet;
            QPushButton *random = sheet.switchButton(SettingsKey::todayProcessRandom);
            QCOMPARE(random->text(), QStringLiteral("On"));
            random->click();
            QCOMPARE(stored(SettingsKey::todayProcessRandom).toLongLong(), 1);
            QCOMPARE(random->text(), QStringLiteral("Off"));
            random->click();
            QCOMPARE(stored(SettingsKey::todayProcessRandom).toLongLong(), 0);
            sheet.setName(QString()); // an empty name changes nothing
            QVERIFY(!stored(SettingsKey::todayName).isValid());
            QSignalSpy closed(&sheet, &TodaySettingsSheet::closedWithChanges);
            sheet.closeSheet();
            QCOMPARE(closed.count(), 1);
        }
        for (const bool escape : {true, false}) {
            // Escape, or the window's close button, is Close: the page is told once.
            TodaySettingsSheet sheet;
            sheet.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
            sheet.switchButton(SettingsKey::todayProcessRandom)->click();
            QSignalSpy closed(&sheet, &TodaySettingsSheet::closedWithChanges);
            if (escape)
                QTest::keyClick(&sheet, Qt::Key_Escape);
            else
                sheet.close();
            QTRY_VERIFY(!sheet.isVisible());
            QCOMPARE(closed.count(), 1);
        }
        {
            // "-" removes the list and marks the lists changed, even when none was stored.
            TodaySettingsSheet sheet;
            QVERIFY(!sheet.listsArray().isEmpty());
            sheet.listPopup()->setCurrentIndex(1);
            sheet.saveListSelection(sheet.listPopup(), SettingsKey::todayListIdentifier);
            QCOMPARE(stored(SettingsKey::todayListIdentifier).toString(),
                     *sheet.listsArray().first().identifier);
            sheet.listPopup()->setCurrentIndex(0);
            sheet.saveListSelection(sheet.listPopup(), SettingsKey::todayListIdentifier);
            QVERIFY(!stored(SettingsKey::todayListIdentifier).isValid());
            QVERIFY(sheet.changedList());
            QVERIFY(!sheet.changed());
        }
    }

    // A burst of fetches in the day stage refreshes the day once, a second after the last; a
    // replaced day (a new day, another computer's copy) starts at the greeting.
    void fetchesAndANewDay()
    {
        day().setTasksArray({QStringLiteral("plants")});
        day().setCurrentViewState(TodayStage::Day);
        TodayPage &page = openPage();
        QSignalSpy resets(page.model(), &QAbstractItemModel::modelReset);
        for (int i = 0; i < 5; ++i) {
            emit JVDB::shared().tasksPublished();
            m_session->advance(0.2);
        }
        QCOMPARE(resets.count(), 0);
        QVERIFY(page.leftButton()->isVisibleTo(&page));
        m_session->advance(0.7); // 0.9 s after the last fetch
        QCOMPARE(resets.count(), 0);
        m_session->advance(0.2);
        QCOMPARE(resets.count(), 1);

        JVData::shared().setCurrentTodayData({});
        NotificationCenter::defaultCenter().post(QString(NotificationNames::CurrentTodayChanged));
        QTRY_VERIFY(page.greetingView()->isVisibleTo(&page));
        QCOMPARE(page.mainButton()->text(), QStringLiteral("Start"));
    }

    // Escape on the start notes counts as Close without a change: the page goes on to the day.
    void escapeOnTheNotesGoesOn()
    {
        setShared(SettingsKey::todayProcessOverdue, qlonglong(1));
        setShared(SettingsKey::todayProcessRandom, qlonglong(1));
        day().setText(QStringLiteral("startNotes"), QStringLiteral("Kept"));
        day().setCurrentViewState(TodayStage::StartNotes);
        TodayPage &page = openPage();
        QCOMPARE(page.currentViewState(), TodayStage::Preparing);
        advance(1.1);
        QVERIFY(page.notesEditor());
        page.notesEditor()->reject();
        settle();
        QCOMPARE(page.currentViewState(), TodayStage::Day);
        QCOMPARE(day().text(QStringLiteral("startNotes")), QStringLiteral("Kept"));
        QVERIFY(page.topText().startsWith(QStringLiteral("Kept")));
    }

    // The notes editor that the start and the end of the day open says which notes it holds,
    // in the words of the page's settings.
    void theNotesEditorSaysWhichNotes_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("title");
        QTest::newRow("start of the day") << int(TodayStage::StartNotes) << "Notes - Start";
        QTest::newRow("end of the day") << int(TodayStage::EndNotes) << "Notes - End";
    }
    void theNotesEditorSaysWhichNotes()
    {
        QFETCH(int, stage);
        QFETCH(QString, title);
        setShared(SettingsKey::todayProcessOverdue, qlonglong(1));
        setShared(SettingsKey::todayProcessRandom, qlonglong(1));
        day().setCurrentViewState(stage);
        TodayPage &page = openPage();
        advance(1.1);
        QTRY_VERIFY(page.notesEditor());
        QCOMPARE(page.notesEditor()->titleLabel()->text(), title);
        QVERIFY(page.notesEditor()->titleLabel()->isVisibleTo(page.notesEditor()));
        QCOMPARE(page.notesEditor()->windowTitle(), title);
        page.notesEditor()->reject();
        settle();
    }

    // A page loaded on the preparing stage starts again at the greeting and stores it.
    void preparingStartsAgain()
    {
        day().setCurrentViewState(TodayStage::Preparing);
        TodayPage &page = openPage();
        QCOMPARE(page.currentViewState(), TodayStage::Start);
        QVERIFY(page.greetingView()->isVisible());
    }

    // The window: 400 wide, pinned by its switch, a second pin unpins.
    void windowPins()
    {
        PageWindow window(QStringLiteral("Today"), SettingsKey::isPinnedTodayPage,
                          new TodayPage(JVData::shared(), m_edits));
        QCOMPARE(window.minimumWidth(), 400);
        QCOMPARE(window.maximumWidth(), 400);
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        window.togglePinned();
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(Defaults::standard().boolForKey(settingsKeyName(SettingsKey::isPinnedTodayPage)));
        window.togglePinned();
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
};

JV_TEST_MAIN(TestTodayPage)
#include "tst_todaypage.moc"
