// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "app/AppDelegate.h"
#include "app/GoalsWindow.h"
#include "app/JVMain.h"
#include "app/NextPageWindow.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "pages/GoalsPage.h"
#include "pages/NextPage.h"
#include "pages/PageWindow.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "window/MainWindow.h"
#include "window/MainWindowServices.h"
#include "window/SidebarWidget.h"
#include "window/WindowNotifications.h"

#include <QDir>
#include <QLabel>
#include <QToolButton>

using namespace jv;
using namespace jv::test;

namespace {

// Every wait here is for a condition (a window shown or gone); its bound only has to outlast a
// loaded machine.
constexpr int kLoadedWait = 60000;

// The manual clock is set to this time before each test, so the program never runs on the
// machine's time here.
const QDateTime kNow(QDate(2026, 3, 1), QTime(9, 5, 7));

// The ways a user or another program can bring up a page. Each value is one branch of `open()`, so
// a new one needs a branch there and a row in `opensOnce_data()`.
enum class OpenPath { SidebarButton, Url, Favourite, Services };

// What differs between the two pages, so that one test body can serve both.
struct Page
{
    // Matched against the button's accessible name, and also posted as the favourite's title.
    QString button; // the sidebar button's name
    QString url;
    int type = 0; // the favourite's type and `openPage`'s argument
    // The window now open, or null when there is none; the tests poll it to see a window appear.
    QWidget *(*current)() = nullptr;
    QWidget *(*open)() = nullptr;
};

const Page kNext{QStringLiteral("Next Page"), QStringLiteral("jorvane3://opennext"), 5,
                 &NextPageWindow::current, &NextPageWindow::open};
const Page kGoals{QStringLiteral("Goals"), QStringLiteral("jorvane3://opengoals"), 2,
                  &GoalsWindow::current, &GoalsWindow::open};

} // namespace

// Lets `OpenPath` travel through a QVariant, which the test's data column and QFETCH need. The
// macro has to stand at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(OpenPath)

// Every way to the Next page and to the goals opens the one window of each; a second opening
// raises it; the Next window keeps its width of 400 and both keep their frames.
class TestNextGoalsWindows : public QObject
{
    Q_OBJECT

private:
    QString m_calendars;
    // Optional, so that each test builds its own clock and program and `cleanup()` can destroy
    // them at a chosen moment.
    std::optional<ScopedManualClock> m_clock;
    std::optional<AppDelegate> m_app;

    // Starts the program as a user would and returns its main window, or null when that is not a
    // MainWindow; callers check for null before going on.
    MainWindow *launch()
    {
        m_app.emplace();
        m_app->finishLaunching();
        auto *window = qobject_cast<MainWindow *>(m_app->mainWindow());
        // The result of the wait is dropped on purpose: a window not exposed in time does not fail
        // the test here.
        if (window) [[maybe_unused]]
            const bool exposed = QTest::qWaitForWindowExposed(window, kLoadedWait);
        return window;
    }

    // Only triggers the opening and reports nothing; the caller looks at `page.current()` for the
    // outcome.
    void open(MainWindow *window, const Page &page, OpenPath path)
    {
        switch (path) {
        case OpenPath::SidebarButton:
            for (auto *button : window->findChildren<QToolButton *>()) {
                // Visibility is asked relative to the window, so a button hidden inside it is
                // passed over even if its name matches.
                if (button->accessibleName() == page.button && button->isVisibleTo(window))
                    button->click();
            }
            break;
        case OpenPath::Url:
            m_app->handleOpenRequest({page.url});
            break;
        case OpenPath::Favourite:
            NotificationCenter::defaultCenter().post(
                QString(WindowNotifications::FavSelected), nullptr,
                {{QStringLiteral("title"), page.button}, {QStringLiteral("type"), page.type}});
            break;
        case OpenPath::Services:
            MainWindowServices::shared().openPage(page.type);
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
    void cleanup()
    {
        // Deleted directly, because closing would leave the deletion to a later turn of the event
        // loop. Deleting null does nothing, so this also suits tests that opened one window or
        // none.
        delete NextPageWindow::current();
        delete GoalsWindow::current();
        // The program goes before the shared state it runs on, and the clock after both, so the
        // teardown still sees the fixed time. The calendars are removed last, when nothing here
        // uses them any more.
        m_app.reset();
        JVMain::reset();
        resetProcessState();
        m_clock.reset();
        QDir(m_calendars).removeRecursively();
    }

    void opensOnce_data()
    {
        QTest::addColumn<bool>("next");
        QTest::addColumn<OpenPath>("path");
        // Two pages by four paths give eight rows, each with a freshly launched program.
        for (const bool next : {true, false}) {
            const char *name = next ? "Next" : "Goals";
            QTest::addRow("%s: sidebar button", name) << next << OpenPath::SidebarButton;
            QTest::addRow("%s: URL", name) << next << OpenPath::Url;
            QTest::addRow("%s: favourite", name) << next << OpenPath::Favourite;
            QTest::addRow("%s: openPage", name) << next << OpenPath::Services;
        }
    }
    void opensOnce()
    {
        QFETCH(bool, next);
        QFETCH(OpenPath, path);
        const Page &page = next ? kNext : kGoals;
        MainWindow *window = launch();
        QVERIFY(window);
        // Launching alone opens neither page, so a window found later comes from the path under
        // test.
        QVERIFY(!page.current());
        open(window, page, path);
        QTRY_VERIFY_WITH_TIMEOUT(page.current(), kLoadedWait);
        QPointer<QWidget> first = page.current();
        QTRY_VERIFY_WITH_TIMEOUT(first->isVisible(), kLoadedWait);
        if (next) {
            auto *pageWindow = qobject_cast<PageWindow *>(first.data());
            QVERIFY(pageWindow && qobject_cast<NextPage *>(pageWindow->page()));
            // Next has one fixed width, while the goals may be sized between 400x200 and 800x1600.
            QCOMPARE(first->width(), PageWindow::kWidth);
        } else {
            QVERIFY(first->findChild<GoalsPage *>());
            QCOMPARE(first->minimumSize(), QSize(400, 200));
            QCOMPARE(first->maximumSize(), QSize(800, 1600));
        }
        open(window, page, path);
        // Lets an opening that was only queued take place before the comparison. Had the first
        // window been deleted and replaced, `first` would be null and the comparison would fail.
        QApplication::processEvents();
        QCOMPARE(page.current(), first.data());
    }

    // While a focus period runs the sidebar's Next button carries its dot; closing the window
    // leaves the period running, and a page that finds no task for it ends it.
    void theSidebarShowsARunningPeriod()
    {
        MainWindow *window = launch();
        QVERIFY(window);
        auto *sidebar = window->findChild<SidebarWidget *>();
        QVERIFY(sidebar);
        // Relative to the sidebar, this tells whether the dot itself is hidden, whatever the state
        // of the windows around it.
        QVERIFY(!sidebar->nextDot()->isVisibleTo(sidebar));
        QString first;
        for (const List &list : JVDB::shared().listsArray()) {
            // Folders, blanks and lists without an identifier are skipped, as the setting below
            // refers to a list by its identifier.
            if (list.identifier && list.type != ListType::Folder && list.type != ListType::Blank) {
                first = *list.identifier;
                break;
            }
        }
        QVERIFY(!first.isEmpty());
        // Written before the window opens, since the page takes its entries from it: one map here,
        // one entry below.
        JVUser::shared().setValue(SettingsKey::jvNext,
                                  QVariantList{QVariantMap{{"identifier", first}, {"view", 0}}});
        auto *next = qobject_cast<PageWindow *>(NextPageWindow::open());
        QVERIFY(next);
        auto *page = qobject_cast<NextPage *>(next->page());
        QCOMPARE(page->entries().size(), 1);
        page->startFocus(0, false);
        QVERIFY(sidebar->nextDot()->isVisibleTo(sidebar));
        QPointer<QWidget> closed = next;
        next->close();
        // The window is deleted some time after `close()`; waiting for that makes the next
        // `open()` build a new page.
        QTRY_VERIFY_WITH_TIMEOUT(closed.isNull(), kLoadedWait);
        // The period is kept in the shared view state and not in the page, which is why it
        // outlives the window.
        QVERIFY(JVData::shared().viewState().isFocusRunning());
        // Opened again on a list without an open task: the period ends.
        auto *again = qobject_cast<PageWindow *>(NextPageWindow::open());
        QVERIFY(again);
        QVERIFY(!qobject_cast<NextPage *>(again->page())->isOnFocus());
        QVERIFY(!JVData::shared().viewState().isFocusRunning());
        QVERIFY(!sidebar->nextDot()->isVisibleTo(sidebar));
    }

    // Closed and opened again: a new window where the last one was; Next 400 wide whatever
    // the width asked for.
    void keepTheirFrames()
    {
        QVERIFY(launch());
        for (const Page *page : {&kNext, &kGoals}) {
            QWidget *shown = page->open();
            QVERIFY(shown);
            // Moved off its first position, so that a window reopened at the default place would
            // not pass for a restored one.
            shown->move(shown->pos() + QPoint(37, 23));
            // The 700 asked of Next is held to 400, while 520x480 lies within the goals' limits
            // and is taken as it is.
            shown->resize(page == &kNext ? 700 : 520, 480);
            if (page == &kNext)
                QCOMPARE(shown->width(), PageWindow::kWidth);
            // Read after the resize, so for Next it holds the width of 400 and not the 700 asked
            // for.
            const QRect frame = shown->geometry();
            QPointer<QWidget> closed = shown;
            shown->close();
            QTRY_VERIFY_WITH_TIMEOUT(closed.isNull(), kLoadedWait);
            QWidget *again = page->open();
            QVERIFY(again);
            QCOMPARE(again->geometry(), frame);
        }
        const QString next = QStringLiteral("NSWindow Frame nextPanel");
        const QString goals = QStringLiteral("NSWindow Frame goalsPanel");
        // Both frames must also be in the stored defaults, under a key of their own for each
        // window.
        QVERIFY(Defaults::standard().objectForKey(next).isValid());
        QVERIFY(Defaults::standard().objectForKey(goals).isValid());
    }
};

JV_TEST_MAIN(TestNextGoalsWindows)
#include "tst_nextgoalswindows.moc"
