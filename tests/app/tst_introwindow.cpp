// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "app/AppDelegate.h"
#include "app/IntroWindow.h"
#include "app/JVMain.h"
#include "app/MainWindowPaneWidgets.h"
#include "app/StoreAccess.h"
#include "app/StoreRoot.h"
#include "window/MainWindow.h"
#include "window/SplitView.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <unistd.h>

using namespace jv;
using namespace jv::test;

namespace {

QPushButton *button(IntroWindow &window, const char *name)
{
    return window.findChild<QPushButton *>(QString::fromLatin1(name));
}

void useRoot(const QString &root)
{
    calstore::CalendarStore::Options options;
    options.root = root;
    StoreBridge::setStoreOptions(options);
}

void writeFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a folder\n");
}

} // namespace

// The intro tour: its pages, the tour from the menu, and the folder check at launch.
class TestIntroWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetProcessState();
        Defaults::standard().removeObjectForKey(QStringLiteral("calendarRoot"));
    }

    void cleanup()
    {
        JVMain::reset();
        resetProcessState();
        Defaults::standard().removeObjectForKey(QStringLiteral("calendarRoot"));
    }

    // The arrows page through the nine pages and stop at both ends; the board page shows its
    // own picture.
    void paging()
    {
        IntroWindow window;
        window.show();
        QCOMPARE(window.currentPage(), 0);
        QCOMPARE(window.imageName(), QStringLiteral("Intro1"));
        QTest::mouseClick(button(window, "leftButton"), Qt::LeftButton);
        QCOMPARE(window.currentPage(), 0);
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(button(window, "rightButton"), Qt::LeftButton);
        QCOMPARE(window.currentPage(), 4);
        QCOMPARE(window.imageName(), QStringLiteral("Intro3a"));
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("introDesc"))
                    ->text()
                    .contains(QStringLiteral("Board View")));
        for (int i = 0; i < 6; ++i)
            QTest::mouseClick(button(window, "rightButton"), Qt::LeftButton);
        QCOMPARE(window.currentPage(), 8);
        QCOMPARE(window.imageName(), QStringLiteral("Intro8"));
    }

    // From the menu the tour never offers the folder step, and start only closes it, whether
    // or not the folder can be used.
    void tourFromTheMenu_data()
    {
        QTest::addColumn<bool>("usable");
        QTest::newRow("usable folder") << true;
        QTest::newRow("folder is a file") << false;
    }

    void tourFromTheMenu()
    {
        QFETCH(bool, usable);
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("calendars"));
        if (usable)
            QVERIFY(QDir().mkpath(root));
        else
            writeFile(root);
        useRoot(root);

        IntroWindow window;
        window.setFromMenu(true);
        window.show();
        QSignalSpy granted(&window, &IntroWindow::accessGranted);
        for (int i = 0; i < 8; ++i)
            QTest::mouseClick(button(window, "rightButton"), Qt::LeftButton);
        QCOMPARE(window.currentPage(), 8);
        QVERIFY(!button(window, "permissionButton")->isVisible());
        QVERIFY(button(window, "startButton")->isVisible());
        QTest::mouseClick(button(window, "startButton"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(granted.count(), 0);
    }

    // At launch on a folder that cannot be used the window names the folder and what is wrong;
    // start does nothing; once the user chose a usable folder, start opens the main window on
    // it, and the choice is kept for the next start.
    void unusableRootThenChooseAnother_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only folder") << QStringLiteral("read-only");
        QTest::newRow("a file") << QStringLiteral("file");
    }

    void unusableRootThenChooseAnother()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("calendars"));
        if (kind == QLatin1String("read-only")) {
            if (::geteuid() == 0)
                QSKIP("a read-only folder is writable for root");
            QVERIFY(QDir().mkpath(bad));
            QFile::setPermissions(bad, QFile::ReadOwner | QFile::ExeOwner);
        } else {
            writeFile(bad);
        }
        useRoot(bad);
        FixtureCopy good(QStringLiteral("app/vdir"));

        AppDelegate app;
        app.finishLaunching();
        QVERIFY(!app.mainWindow());
        auto *intro = qobject_cast<IntroWindow *>(app.introWindow());
        QVERIFY(intro);
        QVERIFY(!intro->isAuthorized());
        QVERIFY2(intro->message().contains(bad), qPrintable(intro->message()));
        QVERIFY(intro->findChild<QLabel *>(QStringLiteral("storeCheck"))->isVisible());

        // Start without a usable folder keeps the tour.
        QTest::mouseClick(button(*intro, "startButton"), Qt::LeftButton);
        QVERIFY(!app.mainWindow());
        QVERIFY(intro->isVisible());

        // The folder step is on the last page.
        for (int i = 0; i < 8; ++i)
            QTest::mouseClick(button(*intro, "rightButton"), Qt::LeftButton);
        QVERIFY(button(*intro, "permissionButton")->isVisible());

        // Another unusable folder is refused with its name; nothing is kept.
        const QString alsoBad = dir.filePath(QStringLiteral("missing"));
        QVERIFY(!intro->chooseRoot(alsoBad));
        QVERIFY2(intro->message().contains(alsoBad), qPrintable(intro->message()));
        QVERIFY(StoreRoot::saved().isEmpty());

        QVERIFY(intro->chooseRoot(good.root()));
        QVERIFY(intro->isAuthorized());
        QCOMPARE(StoreRoot::saved(), QDir::cleanPath(good.root()));
        QTest::mouseClick(button(*intro, "startButton"), Qt::LeftButton);
        QVERIFY(app.mainWindow());
        QVERIFY(app.mainWindow()->isVisible());
        QVERIFY(!intro->isVisible());
        QCOMPARE(StoreAccess::rootPath(), QDir::cleanPath(good.root()));
        auto *window = qobject_cast<MainWindow *>(app.mainWindow());
        QVERIFY(window);
        auto *sidebar = qobject_cast<SidebarPaneWidget *>(window->splitView()->sidebarWidget());
        QVERIFY(sidebar);
        QTRY_VERIFY_WITH_TIMEOUT(sidebar->listTitles().contains(QStringLiteral("Work Projects")),
                                 10000);
        app.prepareForTermination();
        QFile::setPermissions(bad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The saved folder is used at the next start, unless the store was pointed elsewhere.
    void savedRootAtTheNextStart()
    {
        Defaults::standard().setString(QStringLiteral("calendarRoot"), QStringLiteral("/srv/cal"));
        StoreRoot::applySaved();
        QCOMPARE(StoreBridge::storeOptions().root, QStringLiteral("/srv/cal"));

        useRoot(QStringLiteral("/home/given"));
        StoreRoot::applySaved();
        QCOMPARE(StoreBridge::storeOptions().root, QStringLiteral("/home/given"));
    }
};

JV_TEST_MAIN(TestIntroWindow)
#include "tst_introwindow.moc"
