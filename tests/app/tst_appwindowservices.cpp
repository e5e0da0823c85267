// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "app/AppDelegate.h"
#include "app/AppWindowServices.h"
#include "app/JVMain.h"
#include "app/MainWindowPaneWidgets.h"
#include "editors/NewEventSheet.h"
#include "itemstore/JVDB.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "views/BoardPage.h"
#include "window/MainWindow.h"
#include "window/SearchPanel.h"
#include "window/SectionHeaderDelegate.h"
#include "window/SplitView.h"
#include "window/TaskListModel.h"
#include "window/WindowNotifications.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

using namespace jv;
using namespace jv::test;

namespace {

// Tuesday 10 March 2026, 10:15 in Berlin: a sheet opened "now" starts at 11:00.
const QDateTime kNow(QDate(2026, 3, 10), QTime(10, 15));

// Each value becomes one row in a data function below, and the test's switch turns it into the
// matching input, so the same checks follow every way in.
enum class SearchPath { CtrlF, FileMenu, ToolbarButton, OpenSearchUrl, Favourite };
enum class EventPath { SidebarAddMenu, SectionHeader, BoardColumn, OpenAddEventUrl, Favourite };

// Both texts are compared exactly, mnemonic marks included: the menu title has to be passed as
// "&File", while its entry is plain "Search". The result is null when nothing matches, so callers
// check it before triggering.
QAction *menuAction(QMainWindow *window, const QString &menuTitle, const QString &text)
{
    for (QAction *top : window->menuBar()->actions()) {
        if (!top->menu() || top->text() != menuTitle)
            continue;
        for (QAction *action : top->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

} // namespace

// QTest::addColumn and QFETCH carry the enums in a QVariant, which needs them declared as
// metatypes. The macro has to stand at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(SearchPath)
Q_DECLARE_METATYPE(EventPath)

// The commands of the composed program that open the search panel and the new-event sheet: the
// application's window services answer them over the main window.
class TestAppWindowServices : public QObject
{
    Q_OBJECT

private:
    // Set once in initTestCase(); the section header case writes a task file below it, and
    // cleanup() deletes the whole directory after each test.
    QString m_calendars;
    // The clock and the application are optionals so that each test builds them afresh and
    // cleanup() can destroy them at a chosen moment instead of with the test object.
    std::optional<ScopedManualClock> m_clock;
    std::optional<AppDelegate> m_app;

    // Returns null instead of asserting, because QVERIFY contains a plain return and does not
    // compile in a function with a result. Callers therefore QVERIFY the pointer first. The window
    // belongs to m_app and must not be used after cleanup().
    MainWindow *launch()
    {
        m_app.emplace();
        m_app->finishLaunching();
        auto *window = qobject_cast<MainWindow *>(m_app->mainWindow());
        if (!window)
            return nullptr;
        // activateWindow() only asks the window system, so the wait is needed before a test can
        // rely on the active window or on keyboard focus.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }

private slots:
    // XDG_DATA_HOME has to be set before this runs: with an empty value the path would be relative
    // to the working directory, and cleanup() removes whatever it points to.
    void initTestCase()
    {
        m_calendars = QDir(qEnvironmentVariable("XDG_DATA_HOME"))
                          .filePath(QStringLiteral("jorvane/calendars"));
    }

    // The clock is set before any launch(), so the application starts at 10:15 and the expected
    // sheet times do not depend on the real time of day.
    void init()
    {
        resetProcessState();
        m_clock.emplace(kNow);
    }

    // QtTest runs this after a failed test too. The order matters: the application goes first,
    // while the shared JVMain and the manual clock still exist, and the calendars are deleted
    // last, when the application that used them is gone.
    void cleanup()
    {
        m_app.reset();
        JVMain::reset();
        resetProcessState();
        m_clock.reset();
        QDir(m_calendars).removeRecursively();
    }

    // A second start that hands over a request which shows nothing in the main window (a link
    // of no action, other text) leaves the keyboard in the window being typed in; a plain
    // second start brings the main window forward.
    void aSecondStartTakesTheKeyboardOnlyWhenAsked_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("mainWindowActive");
        QTest::newRow("a link") << QStringList{QStringLiteral("jorvane3://nothing-here")} << false;
        QTest::newRow("other text") << QStringList{QStringLiteral("--unknown")} << false;
        QTest::newRow("no arguments") << QStringList{} << true;
    }

    void aSecondStartTakesTheKeyboardOnlyWhenAsked()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, mainWindowActive);
        MainWindow *window = launch();
        QVERIFY(window);
        QWidget typing;
        typing.setWindowTitle(QStringLiteral("Typing"));
        typing.show();
        typing.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&typing));
        m_app->handleOpenRequest(arguments);
        if (mainWindowActive) {
            QVERIFY(QTest::qWaitForWindowActive(window));
        } else {
            // An activation that must not happen cannot be waited for, so the pending events are
            // handled once to let a queued one take effect before the comparison.
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::activeWindow(), &typing);
        }
    }

    void searchCommandsOpenTheSearchPanel_data()
    {
        QTest::addColumn<SearchPath>("path");
        QTest::newRow("Ctrl+F") << SearchPath::CtrlF;
        QTest::newRow("File > Search") << SearchPath::FileMenu;
        QTest::newRow("toolbar button") << SearchPath::ToolbarButton;
        QTest::newRow("jorvane3://opensearch") << SearchPath::OpenSearchUrl;
        QTest::newRow("favourite of type 7") << SearchPath::Favourite;
    }

    // Each way in opens one search panel, a child of the main window run modally; a second
    // request while it is open makes no second panel but puts the focus into its field; Escape
    // ends the run and the panel goes.
    void searchCommandsOpenTheSearchPanel()
    {
        QFETCH(SearchPath, path);
        MainWindow *window = launch();
        QVERIFY(window);

        // The QPointer does two jobs: while set it keeps the handler from running its steps again
        // on later ticks, and it turns null when the panel is destroyed, which the end of the test
        // waits for.
        QPointer<SearchPanel> seen;
        // The handler only records what it saw. A QVERIFY inside the lambda would return from the
        // lambda alone and let the test run on.
        bool opened = false;
        QWidget *parent = nullptr;
        bool modal = false;
        int secondPanels = 0;
        bool fieldFocused = false;
        QTimer poll;
        poll.setInterval(20);
        // The command below does not return while the panel's modal run lasts, so the open panel
        // can only be examined from a timer that fires inside that run. It has to be connected and
        // started before the command.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *panel = qobject_cast<SearchPanel *>(QApplication::activeModalWidget());
            if (!panel || seen)
                return;
            seen = panel;
            opened = true;
            parent = panel->parentWidget();
            modal = panel->isModal() && panel->isVisible();
            // The focus is taken away first; otherwise the field could still hold it from the
            // opening, and the check would pass without the second request doing anything.
            panel->searchField()->clearFocus();
            MainWindowServices::shared().showSearchPanel();
            // hasFocus() also needs the panel's window to be active. focusWidget() covers the case
            // where the field is the panel's focus target but the window is not active at that
            // moment.
            fieldFocused =
                panel->searchField()->hasFocus() || panel->focusWidget() == panel->searchField();
            QTest::keyClick(panel->searchField(), Qt::Key_Escape);
        });
        poll.start();
        // A second panel run inside the first is counted and closed (by a timer of its own: a
        // timer does not fire again while its own handler runs).
        QTimer second;
        second.setInterval(20);
        // If the second request started a nested run, the first handler would be stuck inside it.
        // Closing the extra panel lets that run end, so the test fails on the count instead of
        // hanging.
        connect(&second, &QTimer::timeout, this, [&] {
            auto *panel = qobject_cast<SearchPanel *>(QApplication::activeModalWidget());
            if (panel && seen && panel != seen) {
                ++secondPanels;
                panel->closePanel();
            }
        });
        second.start();

        switch (path) {
        case SearchPath::CtrlF:
            QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
            break;
        case SearchPath::FileMenu: {
            QAction *search = menuAction(window, QStringLiteral("&File"), QStringLiteral("Search"));
            QVERIFY(search);
            search->trigger();
            break;
        }
        case SearchPath::ToolbarButton: {
            auto *action = window->findChild<QAction *>(QStringLiteral("search"));
            QVERIFY(action);
            QWidget *button = nullptr;
            // widgetForAction() gives null for a toolbar without the action, so the loop passes
            // over those and keeps the first button found.
            for (QToolBar *bar : window->findChildren<QToolBar *>())
                button = button ? button : bar->widgetForAction(action);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        case SearchPath::OpenSearchUrl:
            m_app->handleOpenRequest({QStringLiteral("jorvane3://opensearch")});
            break;
        case SearchPath::Favourite:
            NotificationCenter::defaultCenter().post(
                QString(WindowNotifications::FavSelected), nullptr,
                {{QStringLiteral("title"), QStringLiteral("Search")}, {QStringLiteral("type"), 7}});
            break;
        }
        // The request returned when the panel's run ended; a dead command returns at once.
        QTRY_VERIFY2_WITH_TIMEOUT(opened, "no search panel opened", 3000);
        poll.stop();
        QCOMPARE(parent, static_cast<QWidget *>(window));
        QVERIFY(modal);
        QCOMPARE(secondPanels, 0);
        QVERIFY(fieldFocused);
        // The panel may be deleted only when control returns to the event loop, so its end is
        // waited for.
        QTRY_VERIFY(seen.isNull());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void newEventCommandsOpenTheSheet_data()
    {
        QTest::addColumn<EventPath>("path");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");
        // A way in that names no day takes the next full hour and lasts one hour: 10:15 gives
        // 11:00 to 12:00.
        const QDateTime eleven(kNow.date(), QTime(11, 0));
        const QDateTime noon(kNow.date(), QTime(12, 0));
        QTest::newRow("sidebar Add > Calendar Event")
            << EventPath::SidebarAddMenu << eleven << noon << false;
        QTest::newRow("jorvane3://openaddevent")
            << EventPath::OpenAddEventUrl << eleven << noon << false;
        QTest::newRow("favourite of type 6") << EventPath::Favourite << eleven << noon << false;
        // The day of the header or column stays: an all-day event on it.
        const QDateTime thursday(QDate(2026, 3, 12), QTime(0, 0));
        QTest::newRow("board date column")
            << EventPath::BoardColumn << thursday << thursday << true;
        QTest::newRow("section header Add New Event")
            << EventPath::SectionHeader << thursday << thursday << true;
    }

    // Each way in opens a new-event sheet, window-modal on the main window, with the start its
    // opener stands for.
    void newEventCommandsOpenTheSheet()
    {
        QFETCH(EventPath, path);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        // Both settings are stored before launch() so that the window is already built with them.
        if (path == EventPath::SectionHeader) {
            // The week view shows a section per day, each with its add button.
            Defaults::standard().setInteger(QStringLiteral("currentView"), 2);
            JVUser::shared().setValue(SettingsKey::listViewAddButton, 0);
        }
        MainWindow *window = launch();
        QVERIFY(window);
        // With no sheet at the start, the single one found later must come from the command under
        // test.
        QVERIFY(window->findChildren<NewEventSheet *>().isEmpty());

        switch (path) {
        case EventPath::SidebarAddMenu: {
            auto *sidebar = window->findChild<SidebarPaneWidget *>();
            QVERIFY(sidebar);
            QMenu *menu = sidebar->addMenu();
            QAction *event = nullptr;
            for (QAction *action : menu->actions())
                event = action->text() == QStringLiteral("Calendar Event") ? action : event;
            QVERIFY(event);
            event->trigger();
            break;
        }
        case EventPath::SectionHeader: {
            auto *page = window->findChild<TaskListPaneWidget *>();
            QVERIFY(page);
            // A task due on Thursday gives the week its dated sections.
            QFile file(m_calendars + QStringLiteral("/local/reminders/thursday.ics"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                       "BEGIN:VTODO\r\nUID:thursday\r\nDTSTAMP:20260301T000000Z\r\n"
                       "SUMMARY:Call the plumber\r\nDUE:20260312T080000Z\r\n"
                       "END:VTODO\r\nEND:VCALENDAR\r\n");
            file.close();
            // The file was written after the launch, so the store is reset and fetched again to
            // pick it up. Its due time of 08:00 UTC is 09:00 in Berlin, Thursday in both zones.
            JVDB::shared().resetEventStore();
            JVDB::shared().refreshData();
            const TaskListModel &model = page->model();
            // Gives the row of the first header whose add value is a date on 12 March, or -1. The
            // type is checked first because a QVariant holding text could also convert to a date.
            // It is called again after the wait, since the wait keeps no row.
            const auto datedHeader = [&model] {
                for (int row = 0; row < model.rowCount(); ++row) {
                    if (model.kind(row) != TaskListModel::Kind::Header)
                        continue;
                    const QVariant value =
                        model.header(model.rows().sectionAndRowForRow(row).section).addValue;
                    if (value.typeId() == QMetaType::QDateTime &&
                        value.toDateTime().date() == QDate(2026, 3, 12))
                        return row;
                }
                return -1;
            };
            QTRY_VERIFY2_WITH_TIMEOUT(datedHeader() >= 0, "no section for Thursday", 10000);
            const int header = datedHeader();
            QCOMPARE(model.header(model.rows().sectionAndRowForRow(header).section)
                         .addValue.toDateTime(),
                     start);
            auto *headers = page->findChild<SectionHeaderDelegate *>();
            QVERIFY(headers);
            // visualRect() is in viewport coordinates, so the click goes to the viewport, at the
            // place the delegate works out for the button within that row.
            const QRect rect = page->tableView()->visualRect(model.index(header, 0));
            QTest::mouseClick(page->tableView()->viewport(), Qt::RightButton, {},
                              headers->addButtonRect(rect).center());
            QMenu *menu = page->addMenu();
            QVERIFY(menu);
            QAction *event = nullptr;
            for (QAction *action : menu->actions())
                event =
                    action->text().startsWith(QStringLiteral("Add New Event: ")) ? action : event;
            QVERIFY(event);
            event->trigger();
            // trigger() runs the action without closing the menu, so it is closed here before the
            // sheet is used.
            menu->close();
            break;
        }
        case EventPath::BoardColumn: {
            auto *board = window->findChild<BoardPage *>();
            QVERIFY(board);
            // The board's signal is emitted directly, so this case covers the way from the signal
            // to the sheet and not the clicking of a column.
            emit board->openNewEventSheetRequested(start);
            break;
        }
        case EventPath::OpenAddEventUrl:
            m_app->handleOpenRequest({QStringLiteral("jorvane3://openaddevent")});
            break;
        case EventPath::Favourite:
            NotificationCenter::defaultCenter().post(
                QString(WindowNotifications::FavSelected), nullptr,
                {{QStringLiteral("title"), QStringLiteral("Event")}, {QStringLiteral("type"), 6}});
            break;
        }

        // There is no wait here: the sheet must exist when the command returns. Searching the
        // window's children also proves that the sheet belongs to it.
        const QList<NewEventSheet *> sheets = window->findChildren<NewEventSheet *>();
        QCOMPARE(sheets.size(), 1);
        NewEventSheet *sheet = sheets.first();
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->range().allDay, allDay);
        QCOMPARE(sheet->range().start, start);
        QCOMPARE(sheet->range().end, end);
        // The sheet offers the store's event calendar.
        QVERIFY(sheet->calendarSelectionButton()->count() > 0);
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(window->findChildren<NewEventSheet *>().isEmpty());
    }

    // Before a main window exists (the intro's state) the commands open nothing.
    void nothingOpensWithoutTheMainWindow()
    {
        // Nothing is launched in this test, and cleanup() has removed the application of the one
        // before, so there is no main window to find.
        AppWindowServices services;
        QVERIFY(!AppWindowServices::mainWindow());
        services.openNewEventSheet();
        services.showSearchPanel();
        QVERIFY(!QApplication::activeModalWidget());
        // A sheet or panel made without a main window would have no parent to be found under, so
        // the top-level widgets are searched.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<NewEventSheet *>(widget) && !qobject_cast<SearchPanel *>(widget));
    }
};

JV_TEST_MAIN(TestAppWindowServices)
#include "tst_appwindowservices.moc"
