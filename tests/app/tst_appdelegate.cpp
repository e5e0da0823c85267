// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "app/AppDelegate.h"
#include "app/AppKeys.h"
#include "app/IntroWindow.h"
#include "app/JVMain.h"
#include "app/MainWindowPaneWidgets.h"
#include "app/StoreAccess.h"
#include "app/WindowFactory.h"
#include "itemstore/ContainerFiles.h"
#include "itemstore/JVDB.h"
#include "itemstore/StoreChangeRefresher.h"
#include "platform/Paths.h"
#include "window/MainWindow.h"
#include "window/SplitView.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMutex>
#include <QPushButton>
#include <QSemaphore>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace jv;
using namespace jv::test;

namespace {

// The lines of the launch log, caught as they are written.
QStringList g_launchLog;
QtMessageHandler g_previousHandler = nullptr;

void catchLaunchLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "jv.app.launch")
        g_launchLog << message;
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

} // namespace

// The launch of the application, its windows and its sleep and wake.
class TestAppDelegate : public QObject
{
    Q_OBJECT

private:
    QString m_calendars;

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("jv.app.launch.info=true"));
        g_previousHandler = qInstallMessageHandler(catchLaunchLines);
        m_calendars = QDir(qEnvironmentVariable("XDG_DATA_HOME"))
                          .filePath(QStringLiteral("jorvane/calendars"));
    }

    void init()
    {
        resetProcessState();
        g_launchLog.clear();
    }

    void cleanup()
    {
        JVMain::reset();
        resetProcessState();
        QDir(m_calendars).removeRecursively();
    }

    // The launch on an empty home: the services first, then the twelve steps in their order;
    // it makes the default store and opens the main window.
    void launchOrderOnAnEmptyHome()
    {
        QVERIFY(!QFileInfo::exists(m_calendars));
        {
            AppDelegate app;
            app.willFinishLaunching(nullptr);
            app.finishLaunching();

            const QStringList expected = {
                QStringLiteral("launch: open requests of other instances are answered"),
                QStringLiteral("launch: services installed"),
                QStringLiteral("launch 1: crash on exceptions off"),
                QStringLiteral("launch 2: defaults registered"),
                QStringLiteral("launch 3: usage analytics started"),
                QStringLiteral("launch 4: settings migrated"),
                QStringLiteral("launch 5: launcher icon set"),
                QStringLiteral("launch 6: share entry installed"),
                QStringLiteral("launch 7: notifications started"),
                QStringLiteral("launch 8: view state and item store set up"),
                QStringLiteral("launch 9: coordinator started"),
                QStringLiteral("launch 10: main window opened"),
                QStringLiteral("launch 11: no launch notification"),
                QStringLiteral("launch 12: screen sleep and wake observed"),
            };
            QCOMPARE(g_launchLog, expected);
            QCOMPARE(Defaults::standard().integerForKey(AppKeys::CurrentVersion), 764);
            auto *window = qobject_cast<MainWindow *>(app.mainWindow());
            QVERIFY(window);
            QVERIFY(app.mainWindow()->isVisible());
            QCOMPARE(app.mainWindow()->windowTitle(), QStringLiteral("Jorvane"));
            QVERIFY(!app.introWindow());

            QCOMPARE(readText(m_calendars + QStringLiteral("/local/reminders/displayname")),
                     QStringLiteral("Reminders"));
            QCOMPARE(readText(m_calendars + QStringLiteral("/local/calendar/displayname")),
                     QStringLiteral("Calendar"));
            // The store's reminder list reaches the window's sidebar once fetched.
            auto *sidebar = qobject_cast<SidebarPaneWidget *>(window->splitView()->sidebarWidget());
            QVERIFY(sidebar);
            QTRY_VERIFY_WITH_TIMEOUT(sidebar->listTitles().contains(QStringLiteral("Reminders")),
                                     10000);
            app.prepareForTermination();
        }
    }

    // A quit on a loaded machine, where the container files take seconds to write: the quit
    // waits for them, so the widgets and the Today widget read the task added last, and
    // nothing is left for the next start.
    void aSlowQuitStillWritesTheContainerFiles()
    {
        AppDelegate app;
        app.finishLaunching();
        JVDB &store = JVDB::shared();
        const auto published = [&store](const QString &title) {
            return std::any_of(store.tasksArray().cbegin(), store.tasksArray().cend(),
                               [&title](const JVItem &item) { return item.title == title; });
        };
        const QString reminders = m_calendars + QStringLiteral("/local/reminders");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(reminders).isDir(), 30000);
        // The writer is held from here on: whatever the store hands it waits for the quit.
        QSemaphore hold;
        store.fileQueue().async([&hold] { hold.acquire(); });
        QFile file(reminders + QStringLiteral("/late.ics"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\n"
                   "UID:late-task\r\nSUMMARY:Added just before the quit\r\n"
                   "STATUS:NEEDS-ACTION\r\nDTSTAMP:20261201T090000Z\r\nEND:VTODO\r\n"
                   "END:VCALENDAR\r\n");
        file.close();
        QTRY_VERIFY_WITH_TIMEOUT(published(QStringLiteral("Added just before the quit")), 60000);
        // The writer gets going two seconds into the quit, as on a machine under load.
        std::thread slow([&hold] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            hold.release();
        });
        app.prepareForTermination();
        slow.join();

        const QString folder = Paths::containerDataFolder();
        QVERIFY(!QFileInfo::exists(folder + QLatin1Char('/') + ContainerFiles::kWritesPending));
        QFile tasks(folder + QLatin1Char('/') + ContainerFiles::kTasks);
        QVERIFY(tasks.open(QIODevice::ReadOnly));
        const std::optional<QList<JVItem>> written =
            ContainerFiles::itemsFromArchive(tasks.readAll());
        QVERIFY(written);
        QVERIFY(std::any_of(written->cbegin(), written->cend(), [](const JVItem &item) {
            return item.title == QStringLiteral("Added just before the quit");
        }));
    }

    // A calendar folder that cannot be used opens the intro window, which names it.
    void unusableFolderOpensTheIntroWindow()
    {
        QTemporaryDir dir;
        const QString notAFolder = dir.filePath(QStringLiteral("calendars"));
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        calstore::CalendarStore::Options options;
        options.root = notAFolder;
        StoreBridge::setStoreOptions(options);

        AppDelegate app;
        app.finishLaunching();
        QVERIFY(g_launchLog.contains(QStringLiteral("launch 10: intro window opened")));
        QVERIFY(!app.mainWindow());
        auto *intro = qobject_cast<IntroWindow *>(app.introWindow());
        QVERIFY(intro);
        QVERIFY(intro->isVisible());
        QVERIFY2(intro->message().contains(notAFolder), qPrintable(intro->message()));

        // Opening it again brings the same window forward.
        app.openIntroWindow();
        QCOMPARE(app.introWindow(), intro);

        // "Try Again" with the folder still unusable keeps the intro; once the user made it a
        // folder, the main window opens in its place.
        auto *button = intro->findChild<QPushButton *>();
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!app.mainWindow());
        QVERIFY(intro->isVisible());
        QVERIFY(QFile::remove(notAFolder));
        QVERIFY(QDir().mkpath(notAFolder));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(app.mainWindow());
        QVERIFY(app.mainWindow()->isVisible());
        QVERIFY(!intro->isVisible());
    }

    // The main, about and what's-new windows are reused while visible, the main window made
    // anew once closed; an identifier this build does not have makes no window.
    void windowsAreReusedWhileVisible()
    {
        AppDelegate app;
        app.finishLaunching();
        QWidget *first = app.mainWindow();
        QVERIFY(first);
        app.openMainWindow();
        QCOMPARE(app.mainWindow(), first);
        first->close();
        app.openMainWindow();
        QVERIFY(app.mainWindow());
        QVERIFY(app.mainWindow()->isVisible());
        const auto visibleWindows = [] {
            int visible = 0;
            for (QWidget *window : QApplication::topLevelWidgets())
                visible += window->isVisible() ? 1 : 0;
            return visible;
        };
        app.openAboutWindow();
        app.openUpdateWindow();
        QCOMPARE(visibleWindows(), 3);
        app.openAboutWindow();
        app.openUpdateWindow();
        QCOMPARE(visibleWindows(), 3);
        QVERIFY(!WindowFactory::make(QStringLiteral("noSuchWindowController")));
    }

    // Sleep stops the store-change observer; each wake puts exactly one back.
    void sleepAndWake()
    {
        AppDelegate app;
        app.finishLaunching();
        StoreChangeRefresher &changes = StoreChangeRefresher::shared();
        QVERIFY(changes.isObserving());
        app.receiveDisplaySleep();
        QVERIFY(changes.isSleeping());
        QVERIFY(!changes.isObserving());
        app.receiveDisplayWake();
        app.receiveDisplayWake();
        QVERIFY(changes.isSleeping());
        QTRY_VERIFY(!changes.isSleeping());
        QVERIFY(changes.isObserving());
    }

    void feedbackVersionText_data()
    {
        QTest::addColumn<qint64>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("patch") << qint64(764) << QStringLiteral("7.6.4(1234)");
        QTest::newRow("no patch") << qint64(760) << QStringLiteral("7.6(1234)");
        QTest::newRow("minor zero") << qint64(503) << QStringLiteral("5.0.3(1234)");
    }

    void feedbackVersionText()
    {
        QFETCH(qint64, version);
        QFETCH(QString, text);
        QCOMPARE(AppDelegate::feedbackVersionText(version, QStringLiteral("1234")), text);
    }
};

JV_TEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
