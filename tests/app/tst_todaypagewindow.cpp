// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "app/AppDelegate.h"
#include "app/JVMain.h"
#include "app/TodayPageWindow.h"
#include "model/JVUser.h"
#include "pages/PageWindow.h"
#include "pages/TodayPage.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "window/MainWindow.h"
#include "window/MainWindowServices.h"
#include "window/SidebarWidget.h"
#include "window/WindowNotifications.h"

#include <QDir>
#include <QMenuBar>
#include <QToolButton>

using namespace jv;
using namespace jv::test;

namespace {

// Every wait here is for a condition (a window shown or gone); its bound only has to outlast a
// loaded machine.
constexpr int kLoadedWait = 60000;

// The manual clock is set to this moment before each test, so the page's "today" does not depend
// on the day the test runs.
const QDateTime kNow(QDate(2026, 12, 17), QTime(15, 0));

// The routes that open() can take. A new one needs a case there and a row in opensOnce_data().
enum class OpenPath { WindowMenu, SidebarButton, OpenTodayUrl, Favourite, Services };

// Finds an action by its exact text, with the "&" of the mnemonic included in the menu's title.
// Submenus are not searched. The result is null when nothing matches; open() then does nothing,
// and the test fails at its wait for the window.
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

// Lets QTest carry the enum in a data column. The macro has to stand outside any namespace and
// before the first use of the type in addColumn() or QFETCH.
Q_DECLARE_METATYPE(OpenPath)

// Every way to the Today page opens the one window; a second opening raises it instead of
// making another; its frame is kept as "todayPanel" and its pin is read when it is made.
class TestTodayPageWindow : public QObject
{
    Q_OBJECT

private:
    QString m_calendars;
    // Declared before the app so that it is destroyed after it, the same order that cleanup()
    // follows.
    std::optional<ScopedManualClock> m_clock;
    std::optional<AppDelegate> m_app;

    // Starts a fresh app and returns its main window, or null if that is not a MainWindow, which
    // the callers check. The wait for exposure only gives the window time to appear: its result is
    // dropped, so running out of time is no failure here.
    MainWindow *launch()
    {
        m_app.emplace();
        m_app->finishLaunching();
        auto *window = qobject_cast<MainWindow *>(m_app->mainWindow());
        if (window) [[maybe_unused]]
            const bool exposed = QTest::qWaitForWindowExposed(window, kLoadedWait);
        return window;
    }

    void open(MainWindow *window, OpenPath path)
    {
        switch (path) {
        case OpenPath::WindowMenu:
            if (QAction *action =
                    menuAction(window, QStringLiteral("&Window"), QStringLiteral("Today Page")))
                action->trigger();
            break;
        case OpenPath::SidebarButton:
            for (auto *button : window->findChildren<QToolButton *>()) {
                // isVisibleTo() tells whether the button would show with its window, so a hidden
                // button of the same name is passed over.
                if (button->accessibleName() == QLatin1String("Today Page") &&
                    button->isVisibleTo(window))
                    button->click();
            }
            break;
        case OpenPath::OpenTodayUrl:
            m_app->handleOpenRequest({QStringLiteral("jorvane3://opentoday")});
            break;
        case OpenPath::Favourite:
            // Posts what selecting a favourite would announce. The type 4 stands for the Today
            // page, the same number that openPage() takes below.
            NotificationCenter::defaultCenter().post(
                QString(WindowNotifications::FavSelected), nullptr,
                {{QStringLiteral("title"), QStringLiteral("Today")}, {QStringLiteral("type"), 4}});
            break;
        case OpenPath::Services:
            MainWindowServices::shared().openPage(4);
            break;
        }
    }

private slots:
    void initTestCase()
    {
        m_calendars = QDir(qEnvironmentVariable("XDG_DATA_HOME"))
                          .filePath(QStringLiteral("jorvane/calendars"));
    }
    void init()
    {
        resetProcessState();
        m_clock.emplace(kNow);
    }
    // The order matters: the page window goes first, while the app it belongs to still exists, and
    // the clock goes after everything that may read it. This also runs after a failed test, which
    // can leave the window open. It is deleted and not closed, so that it is gone at once.
    void cleanup()
    {
        if (QWidget *today = TodayPageWindow::current())
            delete today;
        m_app.reset();
        JVMain::reset();
        resetProcessState();
        m_clock.reset();
        QDir(m_calendars).removeRecursively();
    }

    void opensOnce_data()
    {
        QTest::addColumn<OpenPath>("path");
        QTest::newRow("Window menu") << OpenPath::WindowMenu;
        QTest::newRow("sidebar button") << OpenPath::SidebarButton;
        QTest::newRow("jorvane3://opentoday") << OpenPath::OpenTodayUrl;
        QTest::newRow("favourite of type 4") << OpenPath::Favourite;
        QTest::newRow("openPage(4)") << OpenPath::Services;
    }
    void opensOnce()
    {
        QFETCH(OpenPath, path);
        MainWindow *window = launch();
        QVERIFY(window);
        // No window may exist yet, or the wait below would succeed without the route having done
        // anything.
        QVERIFY(!TodayPageWindow::current());
        open(window, path);
        QTRY_VERIFY_WITH_TIMEOUT(TodayPageWindow::current(), kLoadedWait);
        // A QPointer turns null if the window is deleted, so a replaced window shows up as a
        // mismatch and not as a dangling pointer.
        QPointer<QWidget> first = TodayPageWindow::current();
        QTRY_VERIFY_WITH_TIMEOUT(first->isVisible(), kLoadedWait);
        QCOMPARE(first->objectName(), QStringLiteral("todayPageWindow"));
        QVERIFY(qobject_cast<TodayPage *>(qobject_cast<PageWindow *>(first.data())->page()));
        QCOMPARE(first->width(), PageWindow::kWidth);

        // A second opening raises the same window.
        open(window, path);
        // Handles the events that the second opening queued, so that a window made by them is
        // counted below.
        QApplication::processEvents();
        QCOMPARE(TodayPageWindow::current(), first.data());
        // current() names a single window and would not reveal an extra one, so the visible page
        // windows are counted among all top-level widgets.
        int shown = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            shown += qobject_cast<PageWindow *>(top) && top->isVisible() ? 1 : 0;
        QCOMPARE(shown, 1);
    }

    // Closed and opened again: a new page where the last window was, pinned as it was left.
    void keepsItsFrameAndPin()
    {
        MainWindow *window = launch();
        QVERIFY(window);
        auto *today = qobject_cast<PageWindow *>(TodayPageWindow::open());
        QVERIFY(today);
        // togglePinned() flips the state, so it pins the window only if it starts unpinned.
        QVERIFY(!today->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        today->togglePinned();
        // Moves the window off the place it opened at; otherwise a window that ignored the saved
        // frame could pass.
        today->move(today->pos() + QPoint(37, 23));
        const QRect frame = today->geometry();
        QPointer<QWidget> closed = today;
        today->close();
        // The closed window is deleted a little later. Opening before that could bring back the
        // old window and not test the saved frame.
        QTRY_VERIFY_WITH_TIMEOUT(closed.isNull(), kLoadedWait);
        QVERIFY(!TodayPageWindow::current());

        auto *again = qobject_cast<PageWindow *>(TodayPageWindow::open());
        QVERIFY(again);
        QVERIFY(again->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Only the position is compared, not the size.
        QCOMPARE(again->geometry().topLeft(), frame.topLeft());
        QVERIFY(Defaults::standard().boolForKey(settingsKeyName(SettingsKey::isPinnedTodayPage)));
    }

    // A frame left partly off the screen (saved on a larger screen, or dragged down) opens
    // whole on the screen, its buttons within reach.
    void aRestoredFrameIsKeptOnScreen_data()
    {
        QTest::addColumn<QPoint>("offset"); // from the bottom right corner of the free area
        // On a free area of 1920 by 1080 at the origin, the corner is 1919,1079 and the window
        // moves to 1719,1019, which leaves 60 pixels above the bottom edge.
        QTest::newRow("below the bottom edge") << QPoint(-200, -60);
        QTest::newRow("beyond the right edge") << QPoint(-80, -400);
        // Entirely outside, not just partly: with the same area the window would be at
        // -3081,-3921.
        QTest::newRow("above and left of the screen") << QPoint(-5000, -5000);
    }
    void aRestoredFrameIsKeptOnScreen()
    {
        QFETCH(QPoint, offset);
        MainWindow *window = launch();
        QVERIFY(window);
        // The free area leaves out panels and docks, so it can be smaller than the screen.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        auto *today = qobject_cast<PageWindow *>(TodayPageWindow::open());
        QVERIFY(today);
        today->move(available.bottomRight() + offset);
        QPointer<QWidget> closed = today;
        today->close();
        QTRY_VERIFY_WITH_TIMEOUT(closed.isNull(), kLoadedWait);

        auto *again = qobject_cast<PageWindow *>(TodayPageWindow::open());
        QVERIFY(again);
        // contains() needs the whole rectangle inside, so a window that shows only in part fails.
        // The message gives its position and size.
        QVERIFY2(available.contains(again->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                       .arg(again->geometry().x())
                                                                       .arg(again->geometry().y())
                                                                       .arg(again->width())
                                                                       .arg(again->height())));
    }
};

JV_TEST_MAIN(TestTodayPageWindow)
#include "tst_todaypagewindow.moc"
