// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainWindowTestSupport.h"
#include "support/EngineEdits.h"

#include "itemstore/ContainerFiles.h"
#include "itemstore/JVDB.h"
#include "platform/UndoManager.h"
#include "window/FetchIndicator.h"
#include "window/MainWindow.h"
#include "window/MiddlePane.h"
#include "window/ModeControl.h"
#include "window/SplitView.h"
#include "window/WindowNotifications.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using namespace jv;
using namespace jv::test;

namespace {

Defaults &standard()
{
    return Defaults::standard();
}

// Gives the current view as the number that is also stored under "currentView". In the cases below
// 0 to 3 are the list views and 10 to 13 the board views, so the last digit is the segment of the
// mode control.
int shownView()
{
    return viewCode(JVData::shared().currentView());
}

// Name, size and time of every file of the container's data folder.
QStringList containerFiles()
{
    QStringList files;
    // Without a data folder the result is an empty list, which equals another empty list. A test
    // that expects a change therefore fails instead of passing by accident.
    const std::optional<QString> folder = ContainerFiles::dataFolder();
    if (!folder)
        return files;
    QDirIterator it(*folder, QDir::Files);
    while (it.hasNext()) {
        it.next();
        // The time in milliseconds is part of the entry, so a file rewritten with the same length
        // still counts as changed.
        files << it.fileName() + QLatin1Char('/') + QString::number(it.fileInfo().size()) +
                     QLatin1Char('/') +
                     QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    // A directory iterator promises no order, so the entries are sorted to make two snapshots
    // comparable.
    files.sort();
    return files;
}

// Searches the raw bytes of each file and stops at the first hit. A file that can't be opened is
// passed over, and a missing folder counts as not found.
bool containerHolds(const QByteArray &text)
{
    const std::optional<QString> folder = ContainerFiles::dataFolder();
    if (!folder)
        return false;
    QDirIterator it(*folder, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

} // namespace

// The main window on the offscreen platform: its start-up view, the switch between list and
// board, the deactivation cycle, the detail pane and what survives a restart.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // The Edit menu's Undo and Redo act on the edit transactions' undo manager, named and enabled
    // as it is when the menu opens.
    void undoAndRedoFollowTheEditTransactions()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        RecordingPanes panes;
        // The factories from `panes()` hold a pointer to `panes`, so that object must stay in
        // place for as long as the window may call them. The members of `panes` are null until a
        // factory has run.
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        window.show();
        auto *undo = window.findChild<QAction *>(QStringLiteral("undoAction"));
        auto *redo = window.findChild<QAction *>(QStringLiteral("redoAction"));
        QVERIFY(undo && redo);
        QMenu *edit = nullptr;
        // The menu is found by the action it holds, not by its title, so the test doesn't depend
        // on the menu's wording.
        for (QMenu *menu : window.menuBar()->findChildren<QMenu *>()) {
            if (menu->actions().contains(undo))
                edit = menu;
        }
        QVERIFY(edit);
        // The signal is emitted by hand in place of opening the menu, since the actions take their
        // state and text at that moment. It has to be repeated after each change of the undo
        // manager before the actions are looked at.
        emit edit->aboutToShow();
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());

        UndoManager &manager = JVAction::shared().undoManager();
        int undone = 0;
        QObject target;
        // The undo step registers its own reversal while it runs, which is what makes it available
        // as a redo. The counter goes from 0 to 1 on undo and back to 0 on redo.
        manager.registerUndo(&target, [&] {
            ++undone;
            manager.registerUndo(&target, [&] { --undone; });
        });
        manager.setActionName(QStringLiteral("Complete"));
        QCoreApplication::processEvents();
        emit edit->aboutToShow();
        QVERIFY(undo->isEnabled());
        // The menu text is the command followed by the name given to the undo manager, here "Undo"
        // and "Complete".
        QCOMPARE(undo->text(), QStringLiteral("Undo Complete"));
        undo->trigger();
        QCOMPARE(undone, 1);
        emit edit->aboutToShow();
        QVERIFY(redo->isEnabled());
        redo->trigger();
        QCOMPARE(undone, 0);
    }

    void launchShowsTheStoredView_data()
    {
        // `stored` is the number in the settings and `view` the one the window must end up with.
        // They differ only in the last row. `tab` is 0 for the task list and 1 for the board.
        QTest::addColumn<qlonglong>("stored");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("segment");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("icon");
        const QStringList board = {"Date", "Priority", "List", "Tag"};
        const QStringList list = {"List", "Day", "Week", "Month"};
        // View 12 is a board view, and its last digit selects segment 2, "List", counted from 0.
        QTest::newRow("board by list")
            << qlonglong(12) << 1 << board << 2 << 12 << QStringLiteral("TopBoardIcon");
        QTest::newRow("month") << qlonglong(3) << 0 << list << 3 << 3
                               << QStringLiteral("TopListIcon");
        QTest::newRow("board by tag")
            << qlonglong(13) << 1 << board << 3 << 13 << QStringLiteral("TopBoardIcon");
        // The number 7 is neither a list nor a board view, so the window falls back to view 0, the
        // first segment of the list side.
        QTest::newRow("no view of that number")
            << qlonglong(7) << 0 << list << 0 << 0 << QStringLiteral("TopListIcon");
    }

    void launchShowsTheStoredView()
    {
        QFETCH(qlonglong, stored);
        QFETCH(int, tab);
        QFETCH(QStringList, labels);
        QFETCH(int, segment);
        QFETCH(int, view);
        QFETCH(QString, icon);
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        // Has to stand between the session and the window: the session's constructor clears the
        // stored settings, and the window takes its view from them when it is built.
        standard().setInteger(QStringLiteral("currentView"), stored);
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        window.show();
        QCOMPARE(window.middlePaneTabIndex(), tab);
        // The cast gives both branches of the conditional a common type, as the two recording
        // panes are unrelated classes apart from their bases.
        QCOMPARE(window.splitView()->middlePane()->currentWidget(),
                 tab == 1 ? static_cast<QWidget *>(panes.board) : panes.taskList);
        QCOMPARE(window.modeControl()->labels(), labels);
        QCOMPARE(window.modeControl()->selectedSegment(), segment);
        QVERIFY(window.modeControl()->segment(segment)->isChecked());
        QCOMPARE(shownView(), view);
        QCOMPARE(window.toggleMidViewAction()->property("iconName").toString(), icon);
        // The shown pane is brought to the view on the next pass, without animation.
        s.advance(0.0);
        // Only the pane of the shown side is looked at, and it may have received other calls as
        // well.
        QStringList &calls = tab == 1 ? panes.board->calls : panes.taskList->calls;
        QVERIFY(calls.contains(QStringLiteral("changeCurrentView")));
    }

    // Switching between list and board twice, from the view and "previousView" stored.
    void switchingBetweenListAndBoard_data()
    {
        QTest::addColumn<qlonglong>("view");
        QTest::addColumn<QVariant>("previous");
        QTest::addColumn<int>("firstView");
        QTest::addColumn<int>("firstPrevious");
        QTest::addColumn<int>("secondView");
        QTest::addColumn<int>("secondPrevious");
        // With no previous view stored, week (2) switches to the first board view, 10. The second
        // switch goes back to 2, and each time the view just left becomes the previous one.
        QTest::newRow("week, nothing stored") << qlonglong(2) << QVariant() << 10 << 2 << 2 << 10;
        // The stored previous view 12 is on the same side as the current 13, so it can't be the
        // target of a switch. The window takes the first list view, 0, instead, and the second
        // switch returns to 13.
        QTest::newRow("board by tag after board by list")
            << qlonglong(13) << QVariant(12) << 0 << 13 << 13 << 0;
        // Here the previous view 11 is on the other side, so the switch goes straight to it and
        // not to the default 10.
        QTest::newRow("day after board by priority")
            << qlonglong(1) << QVariant(11) << 11 << 1 << 1 << 11;
    }

    void switchingBetweenListAndBoard()
    {
        QFETCH(qlonglong, view);
        QFETCH(QVariant, previous);
        QFETCH(int, firstView);
        QFETCH(int, firstPrevious);
        QFETCH(int, secondView);
        QFETCH(int, secondPrevious);
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        standard().setInteger(QStringLiteral("currentView"), view);
        // An invalid value stands for a key that is absent, which is a different case from a
        // stored 0, the number of a real view.
        if (previous.isValid())
            standard().setValue(QStringLiteral("previousView"), previous);
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        window.show();

        // The first switch goes through the toolbar action and the second through the window's
        // method, so both ways in are covered by the same numbers.
        window.toggleMidViewAction()->trigger();
        QCOMPARE(shownView(), firstView);
        QCOMPARE(standard().integerForKey(QStringLiteral("currentView")), firstView);
        QCOMPARE(standard().integerForKey(QStringLiteral("previousView")), firstPrevious);
        QCOMPARE(window.middlePaneTabIndex(), firstView >= 10 ? 1 : 0);
        // The remainder gives the segment on either side, for example 1 for day (1) and for board
        // by priority (11).
        QCOMPARE(window.modeControl()->selectedSegment(), firstView % 10);
        QCOMPARE(window.modeControl()->labels().constFirst(),
                 firstView >= 10 ? QStringLiteral("Date") : QStringLiteral("List"));

        window.toggleListAndBoard();
        QCOMPARE(shownView(), secondView);
        QCOMPARE(standard().integerForKey(QStringLiteral("currentView")), secondView);
        QCOMPARE(standard().integerForKey(QStringLiteral("previousView")), secondPrevious);
        QCOMPARE(window.middlePaneTabIndex(), secondView >= 10 ? 1 : 0);
        QCOMPARE(window.modeControl()->selectedSegment(), secondView % 10);
    }

    // The mode control: the shown segment changes and stores nothing; another one switches
    // the mode of the same side.
    void modeControl()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        standard().setInteger(QStringLiteral("currentView"), 11);
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        // The window has already read the key. With it removed, its mere presence later shows that
        // the window has written it, even if the value were the same.
        standard().removeObjectForKey(QStringLiteral("currentView"));
        int activityRefreshes = 0;
        NotificationCenter::defaultCenter().addObserver(
            WindowNotifications::RefreshUserActivity, &window,
            [&](const Notification &) { ++activityRefreshes; });
        // Segment 1 is the one already shown for view 11, so the click must leave view, settings
        // and observers alone.
        window.modeControl()->segment(1)->click();
        QCOMPARE(shownView(), 11);
        QVERIFY(!standard().objectForKey(QStringLiteral("currentView")).isValid());
        QCOMPARE(activityRefreshes, 0);
        // Segment 3 on the board side means 10 + 3 = 13. On the list side the same segment would
        // be 3, month.
        window.modeControl()->segment(3)->click();
        QCOMPARE(shownView(), 13);
        QCOMPARE(standard().integerForKey(QStringLiteral("currentView")), 13);
        QCOMPARE(activityRefreshes, 1);
        QCOMPARE(window.middlePaneTabIndex(), 1);
    }

    // Leaving the application commits the queued edits at once; the cache files follow
    // 0.01 s later.
    void deactivationCommitsQueuedEdits()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        window.show();
        s.advance(0.0);
        // The lookup gives an empty item when no task has that title, so the identifier is checked
        // before the item is edited.
        JVItem letter = WindowSession::task(QStringLiteral("Post the letter"));
        QVERIFY(!letter.identifier.isEmpty());
        JVAction::shared().changeTitle(letter, QStringLiteral("Post the parcel"));
        settle();
        // The change is only queued at this point. Without this check, the later one could not
        // tell a commit on deactivation from an edit written at once.
        QVERIFY(!s.file(QStringLiteral("personal/tasks/letter.ics")).contains("Post the parcel"));
        // Taken after the edit and before the deactivation, so a difference later can only come
        // from what the deactivation sets off.
        const QStringList filesBefore = containerFiles();

        window.applicationBecameInactive();
        // Advancing by 0 runs what is due now and leaves the work due after 0.01 s waiting. That
        // separates the calendar file, already written, from the cache files and the upload, which
        // are not.
        s.advance(0.0);
        const QByteArray written = s.file(QStringLiteral("personal/tasks/letter.ics"));
        QCOMPARE(itemLine(written, QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Post the parcel"));
        // The property is in the fixture's file and means nothing to the store. Its survival shows
        // that the commit keeps the unknown parts of the file.
        QVERIFY(written.contains("X-KEEP-ME:unknown property kept"));
        QVERIFY(s.services->calls.contains(QStringLiteral("todayNotifications")));
        QCOMPARE(containerFiles(), filesBefore);
        QVERIFY(!s.services->calls.contains(QStringLiteral("upload")));

        s.advance(0.01);
        QVERIFY(s.services->calls.contains(QStringLiteral("upload")));
        // The comparison shows that something was rewritten, and the search after it that the new
        // title is in what was written.
        QVERIFY(containerFiles() != filesBefore);
        QVERIFY(containerHolds("Post the parcel"));
    }

    // Only a change between active and not active runs a cycle.
    void applicationStates_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<int>("activations");
        QTest::addColumn<int>("deactivations");
        // The states are kept as plain integers because the column is a list of int. They are cast
        // back when they are handed to the window.
        const int active = Qt::ApplicationActive;
        const int inactive = Qt::ApplicationInactive;
        const int hidden = Qt::ApplicationHidden;
        QTest::newRow("active twice") << QList<int>{active, active} << 1 << 0;
        // Three states make three changes here, as the window starts out inactive: two activations
        // with one deactivation between them.
        QTest::newRow("away and back") << QList<int>{active, inactive, active} << 2 << 1;
        // Inactive and hidden both count as not active, so going from one to the other runs no
        // second deactivation.
        QTest::newRow("inactive then hidden") << QList<int>{active, inactive, hidden} << 1 << 1;
        QTest::newRow("never active") << QList<int>{inactive, hidden} << 0 << 0;
    }

    void applicationStates()
    {
        QFETCH(QList<int>, states);
        QFETCH(int, activations);
        QFETCH(int, deactivations);
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        // Puts the window into a known state first, whatever the platform reported while it was
        // built. The calls recorded up to here are then dropped, so that only the states of the
        // case are counted.
        window.applicationStateSettled(Qt::ApplicationInactive);
        s.services->calls.clear();
        for (const int state : states)
            window.applicationStateSettled(Qt::ApplicationState(state));
        QCOMPARE(s.services->activations, activations);
        // Each deactivation asks for today's notifications once, so the number of these calls
        // stands for the number of deactivations.
        QCOMPARE(int(s.services->calls.count(QStringLiteral("todayNotifications"))), deactivations);
    }

    // Two activations in a row: the due automations are checked once, 1.0 s after the first.
    void automationCheckIsSingleFlight()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        // The check becomes due 1.0 s from here. The second activation, at 0.3 s, must neither
        // start another one nor push the first back.
        window.applicationBecameActive();
        s.advance(0.3);
        window.applicationBecameActive();
        QCOMPARE(s.services->activations, 2);
        // The clock stands at 0.3 + 0.69 = 0.99 s, just before the check is due. The next step
        // takes it to 1.01 s.
        s.advance(0.69);
        QCOMPARE(s.services->automationChecks, 0);
        s.advance(0.02);
        QCOMPARE(s.services->automationChecks, 1);
        // A second check from the activation at 0.3 s would have been due at 1.3 s, so waiting
        // until 3.01 s shows that there is none.
        s.advance(2.0);
        QCOMPARE(s.services->automationChecks, 1);
        // A later activation checks again.
        window.applicationBecameActive();
        s.advance(1.0);
        QCOMPARE(s.services->automationChecks, 2);
    }

    void fetchIndicatorFollowsTheStore()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        window.show();
        QVERIFY(!window.fetchIndicator()->isAnimating());
        // The store's signal is emitted by hand, so no fetch has to run. The animation state
        // follows at once, while the visibility is waited for.
        emit JVDB::shared().syncIndicatorChanged(true);
        QVERIFY(window.fetchIndicator()->isAnimating());
        QTRY_VERIFY(window.fetchIndicator()->isVisible());
        emit JVDB::shared().syncIndicatorChanged(false);
        QVERIFY(!window.fetchIndicator()->isAnimating());
        QTRY_VERIFY(!window.fetchIndicator()->isVisible());
    }

    // "inWindowTaskDetail": a first launch has two panes; the setting off removes the third
    // pane and on adds it again.
    void detailPlacement()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        const QString key = settingsKeyName(SettingsKey::inWindowTaskDetail);
        standard().setBool(key, true);
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        window.show();
        SplitView *split = window.splitView();
        // The setting alone doesn't open the detail: with it on, the pane still has to be asked
        // for once.
        QCOMPARE(split->count(), 2);
        split->toggleItemView();
        QCOMPARE(split->count(), 3);
        QCOMPARE(split->detailWidget()->objectName(), QStringLiteral("detail"));

        window.toggleDetailPlacement();
        QVERIFY(!standard().boolForKey(key));
        QCOMPARE(split->count(), 2);
        // Turning the setting off takes the pane out of the split view but doesn't open the
        // separate window in its place.
        QVERIFY(!split->detailWindow());
        window.toggleDetailPlacement();
        QVERIFY(standard().boolForKey(key));
        // The pane comes back without another toggle of the item view, because it was open when it
        // was taken out.
        QCOMPARE(split->count(), 3);

        // Kept apart, the detail lives in its own window, which the toggle opens and closes.
        window.toggleDetailPlacement();
        split->toggleItemView();
        QVERIFY(split->detailWindow());
        QVERIFY(split->detailWindow()->isVisible());
        QCOMPARE(split->count(), 2);
        split->toggleItemView();
        // Closing the separate window also ends it as far as the split view is concerned, which
        // then returns null for it.
        QVERIFY(!split->detailWindow());
    }

    // The frame and the three panes come back as they were after a restart; each divider
    // where it was, not at the width of the pane before it.
    void layoutSurvivesARestart()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        standard().setBool(settingsKeyName(SettingsKey::inWindowTaskDetail), true);
        QList<int> sizes;
        QRect frame;
        {
            // The inner scope ends the first window completely before the second one is built. The
            // session stays outside it, because a new one would clear the settings that carry the
            // layout over.
            RecordingPanes panes;
            MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
            window.setGeometry(120, 80, 1180, 720);
            window.show();
            window.splitView()->addDetailPane();
            window.splitView()->setSizes({260, 600, 319});
            QCoreApplication::processEvents();
            // Read back after the events have run and not taken from the numbers set above, since
            // a splitter may adjust the sizes it is given to the room and the minimum widths.
            sizes = window.splitView()->sizes();
            frame = window.geometry();
            window.close();
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(sizes.size(), 3);
        // Makes sure that the outer panes really have a width. Collapsed panes would otherwise be
        // restored just as faithfully and the comparison below would say little.
        QVERIFY(sizes.at(0) >= 150 && sizes.at(2) >= 200);

        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(window.splitView()->count(), 3);
        // Only the size of the frame is compared, not its position.
        QCOMPARE(window.geometry().size(), frame.size());
        QCOMPARE(window.splitView()->sizes(), sizes);

        // Without "inWindowTaskDetail" the saved third pane is not restored.
        window.close();
        standard().setBool(settingsKeyName(SettingsKey::inWindowTaskDetail), false);
        // The saved layout still has three panes, so it is the setting alone that brings the
        // number down to two.
        MainWindow apart(JVData::shared(), jv::test::engineEdits(), panes.panes());
        QCOMPARE(apart.splitView()->count(), 2);
    }

    // After a publication of the store or a refresh request of the window's view state the
    // shown board reloads, once (the task list page follows both by itself); a new current
    // list with the board shown reloads the board with its columns at the top.
    void middlePaneRefreshesTheShownPage_data()
    {
        QTest::addColumn<qlonglong>("view");
        QTest::addColumn<bool>("byRequest");
        QTest::addColumn<QStringList>("boardCalls");
        QTest::newRow("board, publication")
            << qlonglong(10) << false << QStringList{"refreshItems"};
        QTest::newRow("board, refresh request")
            << qlonglong(10) << true << QStringList{"refreshItems"};
        // The recording task list doesn't reload by itself as the real page does, so an empty list
        // of calls shows that the window leaves the reload to the page.
        QTest::newRow("list, publication") << qlonglong(0) << false << QStringList{};
        QTest::newRow("list, refresh request") << qlonglong(0) << true << QStringList{};
    }

    void middlePaneRefreshesTheShownPage()
    {
        QFETCH(qlonglong, view);
        QFETCH(bool, byRequest);
        QFETCH(QStringList, boardCalls);
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        standard().setInteger(QStringLiteral("currentView"), view);
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        // Building the window may already have called the panes. Clearing both lists leaves only
        // the calls made by the step under test.
        panes.board->calls.clear();
        panes.taskList->calls.clear();
        if (byRequest)
            JVData::shared().viewState().requestItemsRefresh();
        else
            emit JVDB::shared().tasksPublished();
        QCOMPARE(panes.board->calls, boardCalls);
        QVERIFY(panes.taskList->calls.isEmpty());
        // The rest concerns saved column offsets, which matter only while the board is shown.
        if (view != 10)
            return;

        // An offset is stored first so that its removal can be seen. Left in place, it would
        // belong to the columns of the list shown before.
        JVData::shared().viewState().saveBoardTableOffsetY(QStringLiteral("list"),
                                                           {{QStringLiteral("a"), 40.0}});
        panes.board->calls.clear();
        // Unlike the plain request above, this announcement stands for a new current list: the
        // board reloads first, then its columns go to the top.
        JVData::shared().viewState().announceItemsRefresh();
        QCOMPARE(panes.board->calls, (QStringList{"refreshItems", "scrollColumnsToTop"}));
        QVERIFY(JVData::shared().viewState().savedBoardTableOffsetY().isEmpty());
        QVERIFY(panes.taskList->calls.isEmpty());
    }

    // A change of the week settings asks for today anew ("MoveToTodayNotification"): the week
    // the window shows starts as the settings now say, around today, and the shown page is
    // refreshed with its tasks.
    void weekSettingsTakeEffectAtOnce_data()
    {
        QTest::addColumn<bool>("next7Days");
        QTest::addColumn<int>("startWeek"); // 1 Sunday .. 7 Saturday
        QTest::addColumn<QDate>("weekStart");
        // Day 4 is Wednesday. Today is Thursday 17 December, so the week around it began the day
        // before, on the 16th.
        QTest::newRow("Start Week on Wednesday") << false << 4 << QDate(2026, 12, 16);
        // With the next seven days shown the week begins today, on the 17th. The start day 1 has
        // no say: a week from Sunday would begin on the 13th.
        QTest::newRow("Next 7 Days") << true << 1 << QDate(2026, 12, 17);
    }
    void weekSettingsTakeEffectAtOnce()
    {
        QFETCH(bool, next7Days);
        QFETCH(int, startWeek);
        QFETCH(QDate, weekStart);
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        standard().setInteger(QStringLiteral("currentView"), 2);
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        JVData &data = JVData::shared();
        // A week shown some time ago, under the first settings.
        data.setCurrentDate(localTime(2026, 11, 4, 0, 0));
        panes.taskList->calls.clear();
        JVUser::shared().setValue(SettingsKey::v3StartWeek, qint64(startWeek));
        JVUser::shared().setValue(SettingsKey::v3Next7Days, next7Days);
        // Posted after both settings are in place, so that the week is worked out once from the
        // new values.
        NotificationCenter::defaultCenter().post(NotificationNames::MoveToToday);
        // The date is optional, so it is checked before it is read.
        QVERIFY(data.startingDateWeekView());
        QCOMPARE(data.startingDateWeekView()->date(), weekStart);
        QVERIFY(data.currentDate());
        QCOMPARE(data.currentDate()->date(), QDate(2026, 12, 17));
        QTRY_VERIFY(!panes.taskList->calls.isEmpty());
    }

    // A list shown with its view announced right after, as a click in the sidebar does: the
    // shown page is rebuilt once, by the view's announcement. Without an announcement the
    // page is rebuilt when the announcing scope ends.
    void aListShownWithItsViewRebuildsThePageOnce_data()
    {
        QTest::addColumn<qlonglong>("view");
        QTest::addColumn<bool>("announce");
        QTest::addColumn<QStringList>("listCalls");
        QTest::addColumn<QStringList>("boardCalls");
        // The announcement of the view rebuilds the page, and the end of the scope must then add
        // nothing. A "currentListChanged" after it would be a second rebuild.
        QTest::newRow("list, view announced")
            << qlonglong(0) << true << QStringList{"changeCurrentView"} << QStringList{};
        QTest::newRow("list, no announcement")
            << qlonglong(0) << false << QStringList{"currentListChanged"} << QStringList{};
        QTest::newRow("board, view announced")
            << qlonglong(10) << true << QStringList{}
            << QStringList{"scrollColumnsToTop", "changeCurrentView"};
        // Both board cases begin with a scroll to the top. Without an announcement the end of the
        // scope adds the reload followed by another scroll, the same pair as for an announced
        // refresh of the items.
        QTest::newRow("board, no announcement")
            << qlonglong(10) << false << QStringList{}
            << QStringList{"scrollColumnsToTop", "refreshItems", "scrollColumnsToTop"};
    }

    void aListShownWithItsViewRebuildsThePageOnce()
    {
        QFETCH(qlonglong, view);
        QFETCH(bool, announce);
        QFETCH(QStringList, listCalls);
        QFETCH(QStringList, boardCalls);
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        standard().setInteger(QStringLiteral("currentView"), view);
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        JVData &data = JVData::shared();
        data.viewState().saveBoardTableOffsetY(QStringLiteral("list"),
                                               {{QStringLiteral("a"), 40.0}});
        panes.board->calls.clear();
        panes.taskList->calls.clear();
        List other;
        other.identifier = QStringLiteral("another list");
        other.title = QStringLiteral("Another list");
        {
            // The scope object holds the rebuild back until it is destroyed at the closing brace,
            // so the calls may only be compared after the block.
            const ViewState::ListAndViewScope once(data.viewState());
            data.viewState().showCurrentList(other);
            // Announces the view that is already current. The rebuild comes from the announcement
            // itself, not from a change of view.
            if (announce)
                data.viewState().announceCurrentView(data.currentView());
        }
        QCOMPARE(panes.taskList->calls, listCalls);
        QCOMPARE(panes.board->calls, boardCalls);
        // The offsets saved before belong to the previous list's columns, so a board that now
        // shows another list must have dropped them.
        if (view >= 10)
            QVERIFY(data.viewState().savedBoardTableOffsetY().isEmpty());
    }

    // Previous and next date: a column of the board at a time; the task list steps its period.
    void previousAndNextDate()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        standard().setInteger(QStringLiteral("currentView"), 11);
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        window.splitView()->openNextDate();
        // One column of the recording board is 370 wide, and its scroll bar goes up to five times
        // that. The value is waited for, as it need not be reached at once.
        QTRY_COMPARE(panes.board->bar->value(), 370);
        window.splitView()->openNextDate();
        // A step forward and a step back cancel each other out: from 370 towards 740 and back to
        // 370.
        window.splitView()->openPreviousDate();
        QTRY_COMPARE(panes.board->bar->value(), 370);
        window.toggleListAndBoard();
        // After the switch the task list is shown, so the same method now passes the step on to
        // that pane instead of moving the scroll bar.
        window.splitView()->openPreviousDate();
        QVERIFY(panes.taskList->calls.contains(QStringLiteral("openPreviousDate")));
    }

    // The focus moves name the pane with the keyboard in the window's own view state, and
    // leave the process's untouched.
    void focusMovesNameThePaneInTheWindowsViewState()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        // A second set of view data beside the shared one. It is declared before the window, which
        // works on it, and so outlives it.
        JVData own;
        RecordingPanes panes;
        MainWindow window(own, jv::test::engineEdits(), panes.panes());
        window.splitView()->focusListPane();
        QCOMPARE(own.viewState().focusOn(), FocusOnType::left);
        // Checked after each move: a window that wrote to the shared view state would change this
        // value although it was given its own.
        QCOMPARE(JVData::shared().viewState().focusOn(), FocusOnType::notDetermined);
        window.splitView()->focusMidPane();
        QCOMPARE(own.viewState().focusOn(), FocusOnType::mid);
        QCOMPARE(JVData::shared().viewState().focusOn(), FocusOnType::notDetermined);
    }

    // Next and previous list wrap around and pass over folders and separators, keeping the
    // view state.
    void nextAndPreviousList_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("direction");
        // Written as "row:view", the form in which the recording sidebar notes a restore. The view
        // -1 names no view and stands for keeping the present one.
        QTest::addColumn<QString>("restored");
        // The rows are 0 folder, 1 Home, 2 separator, 3 Work and 4 Errands. One step down from
        // Home lands on the separator at 2 and goes on to 3.
        QTest::newRow("next over a separator")
            << QStringLiteral("Home") << 1 << QStringLiteral("3:-1");
        // From row 4 the step wraps to row 0, which is the folder, and goes on to Home at row 1.
        QTest::newRow("next from the last row wraps")
            << QStringLiteral("Errands") << 1 << QStringLiteral("1:-1");
        // From row 1 the step up meets the folder at row 0, then wraps to the last row, 4.
        QTest::newRow("previous from the first list wraps over the folder")
            << QStringLiteral("Home") << -1 << QStringLiteral("4:-1");
    }

    void nextAndPreviousList()
    {
        QFETCH(QString, current);
        QFETCH(int, direction);
        QFETCH(QString, restored);
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        // Can only be filled in now, since the sidebar is made while the window is built.
        panes.sidebar->rows = {QStringLiteral("#Folder"), QStringLiteral("Home"), QString(),
                               QStringLiteral("Work"), QStringLiteral("Errands")};
        List list;
        // The recording sidebar finds a list by comparing its identifier with the row titles, so
        // the identifier alone is enough to place the current list.
        list.identifier = current;
        JVData::shared().viewState().setCurrentList(list);
        if (direction > 0)
            window.splitView()->openNextList();
        else
            window.splitView()->openPreviousList();
        // Compares the whole record, so a restore of a passed-over row on the way, or a second
        // restore, would fail the case.
        QCOMPARE(panes.sidebar->restored, QStringList{restored});
    }
};

JV_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
